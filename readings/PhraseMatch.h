#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace qorvane {

/// The longest entry of sorted (in GBK byte order, each entry's gbk made of
/// whole two-byte characters) that text begins with, or nullptr. The search
/// walks the entries as a trie, a character at a time: those that share the
/// first k bytes of text are one run of the order, and an entry of exactly
/// k bytes, when there is one, opens it. A caller that knows all of sorted
/// to share text's first known bytes (an even number) starts there.
template <typename Entry>
const Entry* LongestMatch(std::span<const Entry> sorted, std::string_view text,
                          std::size_t known = 0) {
  const Entry* best = nullptr;
  auto first = sorted.begin(), last = sorted.end();
  for (std::size_t k = known; first != last; k += 2) {
    if (first->gbk().size() == k)
      best = &*first++;
    if (k + 2 > text.size())
      break;
    const std::string_view next = text.substr(k, 2);
    auto [from, to] =
        std::equal_range(first, last, next, [k](const auto& a, const auto& b) {
          if constexpr (std::is_same_v<std::decay_t<decltype(a)>,
                                       std::string_view>)
            return a < b.gbk().substr(k, 2);
          else
            return a.gbk().substr(k, 2) < b;
        });
    first = from;
    last = to;
  }
  return best;
}

} // namespace qorvane
