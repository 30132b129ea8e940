// Codes UTF-8 lines from standard input for the agreement measurement
// (bench/agreement/measure.sh): for each line, the legacy initials code,
// the phrase mode's and the names mode's, tab-separated, in UTF-8.
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/Readings.h>

#include <iostream>
#include <string>

int main() {
  using namespace qorvane;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::optional<std::string> gbk = GbkFromUtf8(line);
    if (!gbk) {
      std::cout << "\t\t\n";
      continue;
    }
    std::cout << ConvertToInitials(*gbk) << '\t'
              << ConvertToInitials(*gbk, ReadingMode::kPhrases) << '\t'
              << ConvertToInitials(*gbk, ReadingMode::kNames) << '\n';
  }
  return 0;
}
