// The one-byte characters' codes that the scalar loops of CodeLoops.h
// look up under each rule.

#include "pinyin/CodeLoops.h"

#include "pinyin/PairCode.h"

namespace qorvane {
namespace {

constexpr OneByteTable BuildOneByte(bool upperCase, bool keepAll) {
  OneByteTable table{};
  for (unsigned c = 0; c < 256; ++c) {
    const auto byte = static_cast<char>(c);
    table[c] = {upperCase ? detail::ToUpper(byte) : byte,
                keepAll || detail::IsAsciiAlnum(static_cast<unsigned char>(c))};
  }
  return table;
}

} // namespace

constinit const OneByteTable kOneByteUpperKept = BuildOneByte(true, true);
constinit const OneByteTable kOneByteUpperAlnum = BuildOneByte(true, false);
constinit const OneByteTable kOneByteAsTyped = BuildOneByte(false, true);

} // namespace qorvane
