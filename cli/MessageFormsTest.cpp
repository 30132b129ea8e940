#include "cli/MessageForms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace qorvane {
namespace {

// The translations of cli/po/zh_CN.po, msgid to msgstr: each a run of
// quoted strings with C escapes, as msgfmt reads them.
std::map<std::string, std::string> ReadPo(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::map<std::string, std::string> entries;
  std::string line, key, id, text;
  const auto end = [&] {
    if (key == "msgstr")
      entries[id] = text;
    else if (key == "msgid")
      id = text;
    text.clear();
  };
  while (std::getline(file, line)) {
    const std::size_t quote = line.find('"');
    if (line.empty() || line[0] == '#' || quote == std::string::npos)
      continue;
    if (quote > 0) { // "msgid " or "msgstr " starts an entry's part
      end();
      key = line.substr(0, quote - 1);
    }
    for (std::size_t i = quote + 1; i + 1 < line.size(); ++i) {
      char c = line[i];
      if (c == '\\') {
        c = line[++i];
        c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
      }
      text += c;
    }
  }
  end();
  return entries;
}

std::size_t Parts(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("%s"); at != std::string::npos;
       at = text.find("%s", at + 2))
    ++count;
  return count;
}

// A form without its translation would leave its messages English under
// a Chinese locale; one whose translation lacks a part would drop it.
TEST(MessageFormsTest, EveryFormHasATranslationWithItsParts) {
  const std::map<std::string, std::string> po = ReadPo(QORVANE_PO_FILE);
  ASSERT_GT(po.size(), 50u) << QORVANE_PO_FILE;
  for (const MessageForm& form : MessageForms()) {
    const std::string english(form.english);
    const auto entry = po.find(english);
    ASSERT_NE(entry, po.end()) << english;
    EXPECT_FALSE(entry->second.empty()) << english;
    EXPECT_EQ(Parts(entry->second), Parts(english)) << english;
    EXPECT_LE(Parts(english), 3u) << english;
  }
}

} // namespace
} // namespace qorvane
