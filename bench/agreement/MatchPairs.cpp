// Matches UTF-8 "text<TAB>query" lines from standard input for the search
// agreement check (bench/agreement/match_check.sh): for each line, the
// first match's begin and end in code points, or "-".
#include <qorvane/Match.h>

#include <iostream>
#include <string>

int main() {
  using namespace qorvane;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t tab = line.find('\t');
    const std::optional<MatchQuery> query =
        tab == std::string::npos ? std::nullopt
                                 : ParseMatchQuery(line.substr(tab + 1));
    if (!query) {
      std::cout << "bad\n";
      continue;
    }
    const std::optional<MatchSpan> span = MatchUtf8(line.substr(0, tab), *query);
    if (span)
      std::cout << span->begin << ' ' << span->end << '\n';
    else
      std::cout << "-\n";
  }
  return 0;
}
