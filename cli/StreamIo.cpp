#include "StreamIo.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <ostream>

namespace qorvane {

std::size_t ReadBlock(std::istream& in, const StreamSettings& settings,
                      char* data, std::size_t size) {
  if (!settings.interactive) {
    in.read(data, static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount());
  }
  // A terminal gives a line per read; asking for a whole block would wait
  // for more lines than the user has typed.
  std::streambuf* buffer = in.rdbuf();
  std::size_t count = 0;
  while (count < size) {
    int c;
    try {
      c = buffer->sbumpc();
    } catch (const std::exception&) { // a read error, as in.read tells it
      in.setstate(std::ios::badbit);
      break;
    }
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      break;
    }
    data[count++] = static_cast<char>(c);
    if (c == '\n')
      break;
  }
  return count;
}

bool WriteOut(StreamOutput& output, bool flush) {
  return WriteOutStart(output, output.buffer.size(), flush);
}

bool WriteOutStart(StreamOutput& output, std::size_t size, bool flush) {
  if (output.writeFailed)
    return false;
  if (size > 0) {
    output.out.write(output.buffer.data(), static_cast<std::streamsize>(size));
    output.buffer.erase(0, size);
  }
  if (flush)
    output.out.flush();
  if (!output.out) {
    output.err << "pinyincode: cannot write the output\n";
    output.writeFailed = true;
    output.status = 1;
    return false;
  }
  return true;
}

void Report(StreamOutput& output, std::string_view kind, std::uint64_t number,
            std::string_view what) {
  WriteOut(output, true);
  output.err << "pinyincode: " << kind << ' ' << number << ": " << what << '\n';
  output.status = 1;
}

std::size_t CountLines(std::string_view text) {
  // Counted in runs of 255 bytes into a byte, which the compiler turns into
  // byte-wide vector sums: seven times as fast as std::count's 64-bit ones.
  std::size_t lines = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += 255) {
    const std::size_t size = std::min<std::size_t>(255, text.size() - pos);
    const char* run = text.data() + pos;
    unsigned char count = 0;
    for (std::size_t i = 0; i < size; ++i)
      count += run[i] == '\n';
    lines += count;
  }
  return lines;
}

} // namespace qorvane
