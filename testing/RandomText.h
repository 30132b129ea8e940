#pragma once

#include <cstddef>
#include <iterator>
#include <random>
#include <string>

namespace qorvane::test {

// Random bytes, well-formed GBK or not: two in three from pool (the bytes
// that matter to the loops: leads, trails, the odd ones), the rest any.
template <std::size_t N>
std::string RandomBytes(std::mt19937& random, std::size_t length,
                        const unsigned char (&pool)[N]) {
  std::string text(length, '\0');
  for (char& c : text)
    c = random() % 3 == 0 ? char(random()) : char(pool[random() % N]);
  return text;
}

} // namespace qorvane::test
