#include <qorvane/PinyinCode.h>

#include "CellTable.h"
#include "PairCode.h"
#include "GbkChar.h"
#include "RowTables.h"
#include "SyllableTable.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qorvane {
namespace {

constexpr char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

char* PutUpper(std::string_view piece, char* out) {
  for (char c : piece)
    *out++ = ToUpper(c);
  return out;
}

char* PutUnknown(std::int32_t options, char* out) {
  if (options & pcMarkUnknown)
    *out++ = '?';
  return out;
}

} // namespace

char* PutPairCode(unsigned char lead, unsigned char trail, std::int32_t options,
                  char* out) {
  switch (lead) {
  case 0xA3: {
    // Full-width forms sit 0x80 above their ASCII forms; the byte is kept
    // as it is, so a full-width small letter stays small.
    const auto ascii = static_cast<unsigned char>(trail - 0x80);
    if ((options & pcKeepAll) || IsAsciiAlnum(ascii))
      *out++ = static_cast<char>(ascii);
    return out;
  }
  case 0xA2:
    if (trail >= 0xA1 && trail <= 0xFE) {
      const std::string_view digits = NumberRowText(trail);
      return std::copy(digits.begin(), digits.end(), out);
    }
    return PutUnknown(options, out);
  case 0xA6: {
    const std::string_view greek = GreekRowText(trail);
    return greek.empty() ? PutUnknown(options, out) : PutUpper(greek, out);
  }
  default:
    break;
  }
  const unsigned syllable =
      HasCell(lead, trail) ? CellTable[CellIndex(lead, trail)] : 0;
  if (syllable == 0)
    return PutUnknown(options, out);
  const std::string_view text = SyllableText(syllable);
  if (options & pcFullSyllable)
    return PutUpper(text, out);
  *out++ = ToUpper(text[0]);
  return out;
}

namespace {

// Pieces in eight slots, so that writing one is a fixed-size copy.
struct Piece {
  char text[8];
  std::uint8_t length;
};

// Each syllable upper-cased; index 0 stands for no reading.
std::array<Piece, kSyllableCount + 1> BuildSyllablePieces() {
  std::array<Piece, kSyllableCount + 1> pieces{};
  for (unsigned n = 1; n <= kSyllableCount; ++n) {
    const std::string_view text = SyllableText(n);
    pieces[n].length = static_cast<std::uint8_t>(text.size());
    PutUpper(text, pieces[n].text);
  }
  return pieces;
}

// The upper-case initial of each cell's reading, 0 where it has none. Read
// straight from the cell, it spares the initials loop a second lookup, by
// syllable, before each store.
std::array<char, kCellRows * kCellColumns> BuildCellInitials() {
  std::array<char, kCellRows * kCellColumns> initials{};
  for (std::size_t i = 0; i < initials.size(); ++i)
    if (CellTable[i] != 0)
      initials[i] = ToUpper(SyllableText(CellTable[i])[0]);
  return initials;
}

// One-byte characters upper-cased, and empty unless kept.
std::array<Piece, 256> BuildOneBytePieces(bool keepAll) {
  std::array<Piece, 256> pieces{};
  for (unsigned c = 0; c < 256; ++c)
    pieces[c] = {{ToUpper(static_cast<char>(c))},
                 std::uint8_t(keepAll || IsAsciiAlnum(c))};
  return pieces;
}

const std::array<Piece, kSyllableCount + 1> kSyllablePieces =
    BuildSyllablePieces();
const std::array<char, kCellRows* kCellColumns> kCellInitials =
    BuildCellInitials();
const std::array<Piece, 256> kOneByteKept = BuildOneBytePieces(true);
const std::array<Piece, 256> kOneByteAlnum = BuildOneBytePieces(false);

// Writes a piece of a whole-syllable code as one fixed-size copy, or of an
// initials code, which is one byte or none, as one byte.
template <bool WholeSyllables> char* PutPiece(const Piece& piece, char* out) {
  if constexpr (WholeSyllables)
    std::memcpy(out, piece.text, sizeof piece.text);
  else
    *out = piece.text[0];
  return out + piece.length;
}

// The room beyond the limit that writing a last piece may need: the
// fixed-size copy, or the two bytes of a numeral or Greek letter.
constexpr std::size_t Slack(bool wholeSyllables) {
  return wholeSyllables ? sizeof(Piece::text) : 2;
}

// Writes the code of the text until it ends or out reaches stop; out must
// have Slack() bytes of room beyond stop. One-byte characters and hanzi
// with a reading take one table lookup each; the rarer pairs go to
// PutPairCode.
template <bool WholeSyllables>
char* PutTextCode(std::string_view text, std::int32_t options, char* out,
                  const char* stop) {
  const auto& oneBytePieces =
      (options & pcKeepAll) ? kOneByteKept : kOneByteAlnum;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t pos = 0;
  while (pos + 1 < text.size() && out < stop) {
    const unsigned c = bytes[pos], d = bytes[pos + 1];
    if (GbkCharLength(text, pos) == 1) {
      out = PutPiece<WholeSyllables>(oneBytePieces[c], out);
      pos += 1;
      continue;
    }
    pos += 2;
    if (d > unsigned(kLastTrail)) [[unlikely]] {
      out = PutPairCode(c, d, options, out);
    } else if constexpr (WholeSyllables) {
      const unsigned syllable = CellTable[CellIndex(c, d)];
      out = syllable != 0 ? PutPiece<true>(kSyllablePieces[syllable], out)
                          : PutPairCode(c, d, options, out);
    } else {
      const char initial = kCellInitials[CellIndex(c, d)];
      if (initial != 0) [[likely]]
        *out++ = initial;
      else
        out = PutPairCode(c, d, options, out);
    }
  }
  if (pos < text.size() && out < stop) // a last one-byte character
    out = PutPiece<WholeSyllables>(oneBytePieces[bytes[pos]], out);
  return out;
}

template <bool WholeSyllables>
void AppendCode(std::string_view text, std::int32_t options, std::size_t maxLen,
                std::string& code) {
  // A two-byte character gives at most six bytes (two in an initials
  // code), a one-byte character one.
  const std::size_t bound =
      WholeSyllables ? text.size() / 2 * kMaxPairCodeLength + 1 : text.size();
  const std::size_t size = std::min(maxLen, bound);
  // Written in place: the initials of a name fit the string's own small
  // buffer, slack included, so they need no allocation. Once the limit is
  // reached nothing later can change the cut result.
  const std::size_t start = code.size();
  code.resize(start + size + Slack(WholeSyllables));
  char* const begin = code.data() + start;
  char* const end =
      PutTextCode<WholeSyllables>(text, options, begin, begin + size);
  code.resize(start + std::min<std::size_t>(end - begin, size));
}

} // namespace

void AppendPinyinCode(std::string_view text, std::int32_t options,
                      std::int32_t maxLen, std::string& code) {
  if (options < 0 || maxLen <= 0)
    return;
  const auto limit = static_cast<std::size_t>(maxLen);
  if (options & pcFullSyllable)
    AppendCode<true>(text, options, limit, code);
  else
    AppendCode<false>(text, options, limit, code);
}

std::string GetPinyinCode(std::string_view text, std::int32_t options,
                          std::int32_t maxLen) {
  std::string code;
  AppendPinyinCode(text, options, maxLen, code);
  return code;
}

} // namespace qorvane
