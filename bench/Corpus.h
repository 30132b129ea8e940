#pragma once

#include <string>
#include <vector>

namespace qorvane::bench {

/// About size bytes of GBK text like a list of goods and customers: hanzi of
/// all zones, ASCII words, digits, punctuation, full-width forms and
/// numerals. The same every run.
std::string MixedGbkText(std::size_t size);

/// count names of 2 to 6 hanzi each, the same every run.
std::vector<std::string> ShortNames(std::size_t count);

/// The real-text mix that bench/make_real_text.sh writes (Debian's zh_CN
/// man pages, fortunes and message catalogues), in UTF-8, read from path;
/// empty when the file is missing.
std::string ReadRealText(const std::string& path);

} // namespace qorvane::bench
