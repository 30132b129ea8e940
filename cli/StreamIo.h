#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qorvane {

/// How the input is read: in blocks of blockSize bytes, or from a terminal
/// a line at a time, each line's output flushed at once. ahead holds the
/// bytes already read to choose the encoding; they come first. A UTF-16
/// input is turned into UTF-8 as it is read and the output back into UTF-16
/// as it is written, so that the coders see UTF-8 alone.
struct StreamSettings {
  std::size_t blockSize = std::size_t(1) << 16;
  bool interactive = false;
  std::string ahead{};
  int aheadError = 0; // the system's reason when reading ahead failed
  std::string hint{};  // what to suggest if many lines are refused
  bool utf16 = false;
  bool bigEndian = false; // of UTF-16
  // GBK found by the encoding's choice: a line or row of UTF-8 in it (two
  // exports pasted together) is named and left uncoded, not misread.
  bool refuseUtf8Lines = false;
  // UTF-8 found so: a line that is not UTF-8 but reads as GBK says so.
  bool nameGbkLines = false;
};

/// Where a stream reads from, and what it keeps between reads.
struct StreamInput {
  std::istream& in;
  const StreamSettings& settings;
  std::size_t aheadTaken = 0;
  std::string raw{}, carry{}, decoded{}; // of UTF-16
  std::size_t decodedTaken = 0;
  int error = 0; // the system's reason when a read failed
  // UTF-16 that ends inside a character, an odd last byte: the byte, which
  // reaches the coders as 0xFF, no UTF-8; -1 for none.
  int oddLastByte = -1;
};

/// Where the output goes: coded bytes gather in buffer and are written in
/// blocks; a refused line or row is reported on err after everything before
/// it has been written. stopped tells that the output ends short of the
/// input: a read or write failed, or memory ran out.
struct StreamOutput {
  std::ostream& out;
  std::ostream& err;
  bool utf16 = false;
  bool bigEndian = false;
  std::string buffer{};
  int status = 0;
  bool writeFailed = false;
  bool stopped = false;
  std::uint64_t refused = 0; // lines or rows refused, named or not
  std::string hint{};          // what the summary suggests, if anything
  std::string carry{}, encoded{}; // of UTF-16
  std::string rawEnd{}; // written as it is after the rest: an odd last byte
};

/// The message for a line or row that the end of UTF-16 input cuts inside
/// a character.
inline constexpr std::string_view kOddLastByte =
    "the input ends inside a UTF-16 character (an odd last byte)";

/// What a stream gives back: the exit status, and whether every line or
/// row of the input has its line or row in the output.
struct StreamResult {
  int status = 0;
  bool complete = true;
};

/// Reads up to size bytes into data, or in interactive mode up to the end of
/// a line; returns how many were read, 0 at the end of the input.
std::size_t ReadBlock(StreamInput& input, char* data, std::size_t size);

/// Whether reading failed, rather than reached the end of the input.
bool ReadFailed(const StreamInput& input);

/// "cannot read the input", with the system's reason where it gave one.
std::string ReadFailure(const StreamInput& input);

/// Writes out the buffer, and flushes the stream when flush is true; on
/// failure reports it once, with the system's reason, and returns false.
/// atEnd tells that nothing more will be written.
bool WriteOut(StreamOutput& output, bool flush = false, bool atEnd = false);

/// Writes out the first size bytes of the buffer and takes them off it.
bool WriteOutStart(StreamOutput& output, std::size_t size, bool flush,
                   bool atEnd = false);

/// How many refused lines or rows are named one by one; the rest are only
/// counted, in the summary.
inline constexpr std::uint64_t kNamedRefusals = 10;

/// Writes out the buffer and then "pinyincode: KIND NUMBER: WHAT" on err,
/// for the first kNamedRefusals; the exit status becomes 1.
void Refuse(StreamOutput& output, std::string_view kind, std::uint64_t number,
            std::string_view what);

/// Like Refuse, for a failure that ends the output: always named, and the
/// output is marked stopped.
void Report(StreamOutput& output, std::string_view kind, std::uint64_t number,
            std::string_view what);

/// Writes out the rest and the summary of the refusals, when some went
/// unnamed, or when more than one was refused and there is a hint; kinds
/// is "lines" or "rows".
StreamResult Finish(StreamOutput& output, std::string_view kinds);

/// The UTF-8 byte-order mark, carried to the output, never coded.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Whether the first bytes of the input may still turn out to be a
/// byte-order mark once more of it is read.
inline bool MayBeByteOrderMark(std::string_view start) {
  return start.size() < kByteOrderMark.size() &&
         kByteOrderMark.starts_with(start);
}

/// A line's text and its line end, LF or CR LF, or none where text ends
/// first.
struct Line {
  std::string_view text;
  std::string_view end;
};

/// Takes the first line off text.
Line TakeLine(std::string_view& text);

/// The number of LF bytes in text.
std::size_t CountLines(std::string_view text);

} // namespace qorvane
