// Messages through gettext, which glibc holds.
#include "cli/Messages.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <system_error>

namespace qorvane {
namespace {

bool started = false;

} // namespace

void StartMessages() {
  std::setlocale(LC_ALL, "");
  // Relative to the program, so that the build tree and any install
  // prefix both find their catalogue: PREFIX/bin/pinyincode reads
  // PREFIX/share/locale, build/cli/pinyincode build/share/locale.
  std::error_code ec;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string folder =
      ec ? std::string(QORVANE_LOCALEDIR)
         : (program.parent_path().parent_path() / "share" / "locale")
               .string();
  bindtextdomain("pinyincode", folder.c_str());
  // The command writes UTF-8 whatever the locale's encoding.
  bind_textdomain_codeset("pinyincode", "UTF-8");
  started = true;
}

std::string Tr(std::string_view english) {
  if (!started || english.empty())
    return std::string(english);
  const std::string id(english);
  return dgettext("pinyincode", id.c_str());
}

} // namespace qorvane
