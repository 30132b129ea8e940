#include "cli/InputEvidence.h"

#include "cli/Messages.h"

#include <qorvane/CodePage936.h>

#include "codepage/Utf8Char.h"

#include <algorithm>
#include <cstddef>

namespace qorvane {
namespace {

unsigned Byte(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

// The start of a file format, as its own specification fixes it, and what
// the file is.
struct Magic {
  std::string_view bytes;
  const char* what;
  const char* hint;
};

constexpr const char* kWorkbookHint =
    "in Excel or WPS, save the sheet as \"CSV UTF-8\" or \"Unicode text\" "
    "and code that file, or use the web page, which reads the pasted column";

constexpr Magic kMagics[] = {
    {"PK\x03\x04",
     "a zip archive (an Excel workbook, .xlsx, or another Office file)",
     kWorkbookHint},
    {std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8),
     "an Office 97-2003 file (an Excel workbook, .xls, or a .doc)",
     kWorkbookHint},
    {"%PDF-", "a PDF document",
     "copy its text into a text file, or export it as text"},
    {"\x89PNG\r\n\x1A\n", "a PNG image", "give a text file"},
    {"\xFF\xD8\xFF", "a JPEG image", "give a text file"},
    {"GIF87a", "a GIF image", "give a text file"},
    {"GIF89a", "a GIF image", "give a text file"},
    {std::string_view("II*\0", 4), "a TIFF image", "give a text file"},
    {std::string_view("MM\0*", 4), "a TIFF image", "give a text file"},
    {std::string_view("\x1F\x8B", 2), "a gzip archive",
     "unpack it and code the text inside"},
    {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive",
     "unpack it and code the text inside"},
    {"Rar!\x1A\x07", "a RAR archive", "unpack it and code the text inside"},
    {"SQLite format 3", "an SQLite database",
     "code its text in SQLite with the qorvane extension, or export it as CSV"},
};

// How UTF-16 without a byte-order mark shows: its ASCII (digits, commas,
// line ends) has a NUL at even places (big-endian) or at odd ones, and
// hardly ever at the others; hanzi have none.
bool LooksLikeUtf16(std::string_view start, bool& bigEndian) {
  std::size_t even = 0, odd = 0;
  for (std::size_t pos = 0; pos < start.size(); ++pos)
    if (start[pos] == '\0')
      ++(pos % 2 == 0 ? even : odd);
  bigEndian = even > odd;
  return std::max(even, odd) >= 2 && std::min(even, odd) * 8 <= std::max(even, odd);
}

// Pairs of the start read as GBK, by the rows of GB 2312 and GBK they fall
// in: Chinese text in GBK is nearly all hanzi and punctuation of GB 2312.
struct GbkRows {
  std::size_t hanzi = 0;     // GB 2312 hanzi, rows 0xB0 to 0xF7
  std::size_t korean = 0;    // of them, in rows 0xB0 to 0xC8
  std::size_t common = 0;    // punctuation, rows 0xA1 to 0xA3, box drawing
  std::size_t odd = 0;       // kana, Greek, Cyrillic, GBK's extensions
  std::size_t broken = 0;    // bytes that are no GBK
};

// A lone byte at the end is cut off a start, but broken in a whole line.
GbkRows CountGbkRows(std::string_view text, bool whole = false) {
  GbkRows rows;
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned lead = Byte(text, pos);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    if (pos + 1 == text.size()) {
      rows.broken += whole;
      break; // cut by the end of the start
    }
    const unsigned trail = Byte(text, pos + 1);
    if (lead == 0x80 || lead == 0xFF || trail < 0x40 || trail == 0x7F ||
        trail == 0xFF) {
      ++rows.broken;
      ++pos;
      continue;
    }
    if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1) {
      ++rows.hanzi;
      rows.korean += lead <= 0xC8;
    } else if (((lead >= 0xA1 && lead <= 0xA3) || lead == 0xA9) &&
               trail >= 0xA1) {
      ++rows.common; // and the box drawing of tables in text
    } else {
      ++rows.odd;
    }
    pos += 2;
  }
  return rows;
}

// Whether every non-ASCII byte of text is in a pair of lead and trail as
// the encoding has them (and single is a one-byte character of it), and
// how many of the pairs lie in [usualFrom, usualTo] by lead byte.
struct PairFit {
  bool fits = true;
  std::size_t chars = 0, usual = 0;
};

template <typename IsLead, typename IsTrail, typename IsSingle>
PairFit FitPairs(std::string_view text, IsLead isLead, IsTrail isTrail,
                 IsSingle isSingle, unsigned usualFrom, unsigned usualTo) {
  PairFit fit;
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned lead = Byte(text, pos);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    ++fit.chars;
    if (isSingle(lead)) {
      ++pos;
      continue;
    }
    if (pos + 1 == text.size())
      break;
    if (!isLead(lead) || !isTrail(Byte(text, pos + 1))) {
      fit.fits = false;
      return fit;
    }
    fit.usual += lead >= usualFrom && lead <= usualTo;
    pos += 2;
  }
  return fit;
}

constexpr ForeignEncoding kBig5{"Big5", "BIG5", 950,
                                "traditional Chinese (Taiwan, Hong Kong)"};
constexpr ForeignEncoding kShiftJis{"Shift-JIS", "SHIFT_JIS", 932,
                                    "Japanese"};
constexpr ForeignEncoding kEucKr{"EUC-KR", "EUC-KR", 949, "Korean"};

// The highest code point of valid UTF-8 text, 0 for ASCII alone.
char32_t HighestCodePoint(std::string_view utf8) {
  char32_t highest = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (Byte(utf8, pos) < 0x80) {
      ++pos;
      continue;
    }
    char32_t ch = 0;
    const std::size_t length = DecodeUtf8(utf8, pos, ch);
    if (length == 0)
      return highest; // a sequence cut by the end of the start
    highest = std::max(highest, ch);
    pos += length;
  }
  return highest;
}

} // namespace

std::optional<NotText> FindNotText(std::string_view start, bool nulIsText) {
  for (const Magic& magic : kMagics)
    if (start.starts_with(magic.bytes))
      return NotText{magic.what, magic.hint};
  if (nulIsText)
    return std::nullopt;
  const std::size_t nul = start.find('\0');
  if (nul == std::string_view::npos)
    return std::nullopt;
  bool bigEndian = false;
  if (LooksLikeUtf16(start, bigEndian))
    return NotText{"UTF-16 text without a byte-order mark",
                   bigEndian ? "give --encoding utf-16be"
                             : "give --encoding utf-16"};
  return NotText{Format(Tr("no text: byte %s is NUL (0x00), which text never "
                           "holds (a program, a database, a document)"),
                        {std::to_string(nul + 1)}),
                 "give a text file, or a CSV file saved from the program "
                 "that made this one"};
}

std::optional<ForeignEncoding> FindForeignEncoding(std::string_view start) {
  const GbkRows rows = CountGbkRows(start);
  const std::size_t pairs = rows.hanzi + rows.common + rows.odd;
  // Korean: hangul only in the rows of GB 2312's first 25, and many of
  // them; Chinese text has two fifths of its hanzi past row 0xC8.
  if (rows.broken == 0 && rows.odd * 10 <= pairs && rows.hanzi >= 32 &&
      (rows.hanzi - rows.korean) * 25 < rows.hanzi)
    return kEucKr;
  // GBK reads well: Chinese text, whatever else might read it. Two fifths
  // of odd pairs or more: none of 3,000 lines of Debian's fortunes-zh in
  // GBK, each on its own (a quarter: 2 of them, an old poem of rare hanzi,
  // 薄言袺之, and ¯\_(ツ)_/¯); 978 of 1,000 of them in Big5.
  const std::size_t strange = rows.odd + rows.broken;
  if (strange < 2 || strange * 5 <= (pairs + rows.broken) * 2)
    return std::nullopt;
  const PairFit big5 = FitPairs(
      start, [](unsigned b) { return b >= 0xA1 && b <= 0xF9; },
      [](unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); },
      [](unsigned) { return false; }, 0xA1, 0xC6);
  const PairFit shiftJis = FitPairs(
      start,
      [](unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); },
      [](unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; },
      [](unsigned b) { return b >= 0xA1 && b <= 0xDF; }, 0x81, 0x9F);
  // Each as its text is: Big5's frequent hanzi and punctuation lie in rows
  // 0xA1 to 0xC6; Japanese text's kana, punctuation and first-level kanji
  // in rows 0x81 to 0x9F, its half-width kana (one byte) seldom.
  const bool isBig5 = big5.fits && big5.usual * 10 >= big5.chars * 7;
  const bool isShiftJis =
      shiftJis.fits && shiftJis.usual * 2 >= shiftJis.chars;
  if (isBig5 && !isShiftJis)
    return kBig5;
  if (isShiftJis && !isBig5)
    return kShiftJis;
  if (isBig5 && isShiftJis)
    return big5.usual * shiftJis.chars >= shiftJis.usual * big5.chars
               ? kBig5
               : kShiftJis;
  return std::nullopt;
}

bool ReadsBetterAsGbk(std::string_view start) {
  if (HighestCodePoint(start) >= 0x800)
    return false;
  const GbkRows rows = CountGbkRows(start);
  if (rows.broken > 0 || rows.odd > 0 || rows.hanzi == 0)
    return false;
  // Two pairs side by side: four non-ASCII bytes in a row.
  std::size_t run = 0;
  for (const char c : start) {
    run = static_cast<unsigned char>(c) >= 0x80 ? run + 1 : 0;
    if (run >= 4)
      return true;
  }
  return false;
}

bool ReadsAsGbk(std::string_view text) {
  // Not UTF-8 with a bad byte or a cut sequence in it: Chinese in UTF-8 has
  // a good sequence for each hanzi, GBK one for four to ten of them.
  std::size_t good = 0, bad = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (Byte(text, pos) < 0x80) {
      ++pos;
      continue;
    }
    char32_t ch = 0;
    const std::size_t length = DecodeUtf8(text, pos, ch);
    good += length > 0;
    bad += length == 0;
    pos += length > 0 ? length : 1;
  }
  if (good >= 2 * bad)
    return false;
  const GbkRows rows = CountGbkRows(text, true);
  return rows.broken == 0 && rows.hanzi + rows.common > 0 &&
         rows.odd * 4 <= rows.hanzi + rows.common;
}

bool LooksLikeUtf8Line(std::string_view line) {
  const auto first = std::find_if(line.begin(), line.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80;
  });
  if (first == line.end())
    return false;
  const std::string_view rest = line.substr(first - line.begin());
  return FindInvalidUtf8(rest) == std::string_view::npos &&
         HighestCodePoint(rest) >= 0x800;
}

} // namespace qorvane
