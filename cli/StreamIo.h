#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qorvane {

/// How standard input is read: in blocks of blockSize bytes, or from a
/// terminal a line at a time, each line's output flushed at once.
struct StreamSettings {
  std::size_t blockSize = std::size_t(1) << 16;
  bool interactive = false;
};

/// Where the output goes: coded bytes gather in buffer and are written in
/// blocks; a refused line or row is reported on err after everything before
/// it has been written.
struct StreamOutput {
  std::ostream& out;
  std::ostream& err;
  std::string buffer;
  int status = 0;
  bool writeFailed = false;
};

/// Reads up to size bytes into data, or in interactive mode up to the end of
/// a line; returns how many were read, 0 at the end of the input.
std::size_t ReadBlock(std::istream& in, const StreamSettings& settings,
                      char* data, std::size_t size);

/// Writes out the buffer, and flushes the stream when flush is true; on
/// failure reports it once and returns false.
bool WriteOut(StreamOutput& output, bool flush = false);

/// Writes out the first size bytes of the buffer and takes them off it.
bool WriteOutStart(StreamOutput& output, std::size_t size, bool flush);

/// Writes out the buffer and then "pinyincode: KIND NUMBER: WHAT" on err;
/// the exit status becomes 1.
void Report(StreamOutput& output, std::string_view kind, std::uint64_t number,
            std::string_view what);

/// The UTF-8 byte-order mark, carried to the output, never coded.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Whether the first bytes of the input may still turn out to be a
/// byte-order mark once more of it is read.
inline bool MayBeByteOrderMark(std::string_view start) {
  return start.size() < kByteOrderMark.size() &&
         kByteOrderMark.starts_with(start);
}

/// The number of LF bytes in text.
std::size_t CountLines(std::string_view text);

} // namespace qorvane
