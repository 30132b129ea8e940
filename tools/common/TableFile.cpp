/*
 * Writes a text file only when its content differs, through a temporary file renamed over the old
 * one.
 */
#include "tools/common/TableFile.h"

#include "tools/common/Diagnostics.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace qorvane {

bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    std::ostringstream content;
    content << old.rdbuf();
    // A missing file leaves old failed, so the text is written.
    if (old && content.str() == text)
      return true;
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out.flush()) {
      Fail(temporary, "cannot write");
      return false;
    }
  }
  // The text reaches path only after it has been flushed in full to the temporary file.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    Fail(path, "cannot replace");
    return false;
  }
  return true;
}

} // namespace qorvane
