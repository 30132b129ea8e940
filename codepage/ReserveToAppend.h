#pragma once

// Room for one more append to a string that is appended to again and
// again (a caller's code, one text after another): reserve() takes exactly
// what it is asked for, so a loop that asked for room for each append
// would copy the whole string each time. The room grows by half at least,
// as appending itself grows it.

#include <algorithm>
#include <cstddef>
#include <string>

namespace qorvane {

inline void ReserveToAppend(std::string& s, std::size_t size) {
  if (size > s.capacity())
    s.reserve(std::max(size, s.capacity() + s.capacity() / 2));
}

} // namespace qorvane
