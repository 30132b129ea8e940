// Writes or checks the list of options in pinyincode's manual page, which
// is made from the command's option table (CliOptions.cpp) and committed,
// so that the page is read as it is shipped.
//   pinyincode_man_options PAGE           fails, showing the difference,
//                                         where the page's list is not the table's
//   pinyincode_man_options --write PAGE   writes the table's list into it
#include "cli/CliOptions.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr std::string_view kStart =
    ".\\\" The options below are written from the command's option table: "
    "cmake --build build --target regen-man-options\n";
constexpr std::string_view kEnd = ".\\\" The end of the options.\n";

} // namespace

int main(int argc, char** argv) {
  const bool write = argc == 3 && std::string_view(argv[1]) == "--write";
  if (argc != 2 && !write) {
    std::cerr << "usage: pinyincode_man_options [--write] PAGE\n";
    return 2;
  }
  const std::string path = argv[argc - 1];
  std::ifstream file(path, std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(file)), {});
  const std::size_t start = page.find(kStart);
  const std::size_t end = page.find(kEnd);
  if (!file || start == std::string::npos || end == std::string::npos ||
      end < start) {
    std::cerr << path << ": cannot read it, or it lacks the lines that "
              << "mark the list of options\n";
    return 2;
  }
  const std::size_t from = start + kStart.size();
  const std::string list = qorvane::ManOptionList();
  if (write) {
    std::ofstream(path, std::ios::binary)
        << page.substr(0, from) << list << page.substr(end);
    return 0;
  }
  if (page.compare(from, end - from, list) == 0)
    return 0;
  std::cerr << path << ": the list of options is not the option table's; "
            << "the table gives:\n"
            << list;
  return 1;
}
