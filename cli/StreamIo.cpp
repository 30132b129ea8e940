/*
 * Reads the input and writes the output for the command-line streams. ReadBlock hands out the
 * bytes read ahead before the stream's own, and turns UTF-16 input into UTF-8 a block at a time,
 * keeping the undecoded bytes in StreamInput between calls. Output gathers in StreamOutput's
 * buffer; WriteOutStart turns it back into UTF-16 where set, writes it, and on a failure reports
 * once and marks the output stopped. Refuse and Report write the buffer before their message, and
 * Finish writes the rest and the summary and gives back the status.
 */
#include "cli/StreamIo.h"

#include "cli/Encoding.h"
#include "cli/MessageForms.h"
#include "cli/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <istream>
#include <ostream>

namespace qorvane {
namespace {

// Reads up to size bytes as they come: those read ahead first, then the
// stream's.
std::size_t ReadRaw(StreamInput& input, char* data, std::size_t size) {
  const std::string& ahead = input.settings.ahead;
  // A call takes only from the bytes read ahead while any remain, so it can return fewer than size
  // bytes although the stream has more.
  if (input.aheadTaken < ahead.size()) {
    const std::size_t count = std::min(size, ahead.size() - input.aheadTaken);
    std::memcpy(data, ahead.data() + input.aheadTaken, count);
    input.aheadTaken += count;
    return count;
  }
  std::istream& in = input.in;
  if (!input.settings.interactive) {
    // Cleared so that error holds a reason from this read only, and is set only when the stream
    // went bad.
    errno = 0;
    in.read(data, static_cast<std::streamsize>(size));
    if (in.bad())
      input.error = errno;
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
    // The LF is kept and counted; stopping after it hands each line on as soon as it is typed.
    if (c == '\n')
      break;
  }
  return count;
}

// The system's reason for the last failed call, after ": ", or nothing.
std::string Reason(int error) {
  // An error of 0 means the system gave no reason, so nothing is added.
  return error == 0 ? std::string() : std::string(": ") + std::strerror(error);
}

// "line 3", "row 3", "argument 3" in the user's language.
std::string Where(std::string_view kind, std::uint64_t number) {
  const std::string n = std::to_string(number);
  // A kind other than these three stays untranslated, as "kind number".
  return kind == "line"  ? Format(Tr("line %s"), {n})
         : kind == "row" ? Format(Tr("row %s"), {n})
         : kind == "argument"
             ? Format(Tr("argument %s"), {n})
             : std::string(kind) + ' ' + n;
}

} // namespace

std::size_t ReadBlock(StreamInput& input, char* data, std::size_t size) {
  if (!input.settings.utf16)
    return ReadRaw(input, data, size);
  // A block can decode to nothing when it holds only part of a character, which stays in carry, so
  // blocks are read until some UTF-8 comes out or the input ends.
  while (input.decodedTaken == input.decoded.size()) {
    input.decoded.clear();
    input.decodedTaken = 0;
    input.raw.resize(input.settings.blockSize);
    const std::size_t count =
        ReadRaw(input, input.raw.data(), input.raw.size());
    // At the end, a single byte left in carry is an odd last byte; it is kept before the decoder,
    // told by count == 0 that the input has ended, consumes it.
    if (count == 0 && input.carry.size() == 1)
      input.oddLastByte = static_cast<unsigned char>(input.carry[0]);
    AppendUtf8FromUtf16(std::string_view(input.raw.data(), count),
                        input.settings.bigEndian, count == 0, input.carry,
                        input.decoded);
    // At the end the loop stops even with nothing decoded, so that the call returns 0.
    if (count == 0)
      break;
  }
  const std::size_t count =
      std::min(size, input.decoded.size() - input.decodedTaken);
  std::memcpy(data, input.decoded.data() + input.decodedTaken, count);
  input.decodedTaken += count;
  return count;
}

bool ReadFailed(const StreamInput& input) { return input.in.bad(); }

std::string ReadFailure(const StreamInput& input) {
  // The stream's own read failure is named first; aheadError counts only when no reason came from
  // the stream.
  return "cannot read the input" +
         Reason(input.error ? input.error : input.settings.aheadError);
}

bool WriteOut(StreamOutput& output, bool flush, bool atEnd) {
  return WriteOutStart(output, output.buffer.size(), flush, atEnd);
}

bool WriteOutStart(StreamOutput& output, std::size_t size, bool flush,
                   bool atEnd) {
  if (output.writeFailed)
    return false;
  std::string_view bytes(output.buffer.data(), size);
  if (output.utf16) {
    output.encoded.clear();
    AppendUtf16FromUtf8(bytes, output.bigEndian, atEnd, output.carry,
                        output.encoded);
    bytes = output.encoded;
  }
  errno = 0;
  if (!bytes.empty())
    output.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // rawEnd goes out as it is, after the encoded bytes and only at the end.
  if (atEnd && !output.rawEnd.empty())
    output.out.write(output.rawEnd.data(),
                     static_cast<std::streamsize>(output.rawEnd.size()));
  // The bytes leave the buffer even when the write fails; writeFailed then makes each later call
  // return false at once, so the failure is reported once.
  output.buffer.erase(0, size);
  if (flush)
    output.out.flush();
  if (!output.out) {
    output.err << "pinyincode: "
               << Localized("cannot write the output" + Reason(errno)) << '\n';
    output.writeFailed = true;
    output.stopped = true;
    output.status = 1;
    return false;
  }
  return true;
}

void Refuse(StreamOutput& output, std::string_view kind, std::uint64_t number,
            std::string_view what) {
  WriteOut(output, true);
  // Every refusal is counted, but only the first kNamedRefusals are named: the 11th raises refused
  // to 11 and prints nothing.
  if (++output.refused <= kNamedRefusals)
    output.err << "pinyincode: " << Where(kind, number) << ": " << Localized(what)
               << '\n';
  output.status = 1;
}

void Report(StreamOutput& output, std::string_view kind, std::uint64_t number,
            std::string_view what) {
  WriteOut(output, true);
  output.err << "pinyincode: " << Where(kind, number) << ": " << Localized(what)
             << '\n';
  output.status = 1;
  output.stopped = true;
}

StreamResult Finish(StreamOutput& output, std::string_view kinds) {
  WriteOut(output, true, true);
  // One bad line in a file says little of its encoding; many do.
  const bool hint = !output.hint.empty() && output.refused > 1;
  // With 12 refused and no hint this prints "12 lines refused in all, the first 10 named above";
  // with 3 refused and a hint, "3 lines refused in all; " and the hint.
  if (output.refused > kNamedRefusals || hint) {
    const std::string count = std::to_string(output.refused);
    output.err << "pinyincode: "
               << Format(kinds == "rows" ? Tr("%s rows refused in all")
                                         : Tr("%s lines refused in all"),
                         {count});
    if (output.refused > kNamedRefusals)
      output.err << Format(Tr(", the first %s named above"),
                           {std::to_string(kNamedRefusals)});
    if (hint)
      output.err << Tr("; ") << Localized(output.hint);
    output.err << '\n';
  }
  return {output.status, !output.stopped};
}

Line TakeLine(std::string_view& text) {
  const std::size_t lf = text.find('\n');
  Line line{text.substr(0, lf), {}};
  if (lf == std::string_view::npos) {
    text = {};
    return line;
  }
  line.end = text.substr(lf, 1);
  // The CR is checked only where an LF was found, so a text that ends in a lone CR keeps it in its
  // text.
  if (line.text.ends_with('\r')) {
    line.text.remove_suffix(1);
    line.end = text.substr(lf - 1, 2);
  }
  text.remove_prefix(lf + 1);
  return line;
}

std::size_t CountLines(std::string_view text) {
  // Counted in runs of 255 bytes into a byte, which the compiler turns into
  // byte-wide vector sums: seven times as fast as std::count's 64-bit ones.
  std::size_t lines = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += 255) {
    const std::size_t size = std::min<std::size_t>(255, text.size() - pos);
    const char* run = text.data() + pos;
    // A run is at most 255 bytes, so this byte-wide count cannot wrap.
    unsigned char count = 0;
    for (std::size_t i = 0; i < size; ++i)
      count += run[i] == '\n';
    lines += count;
  }
  return lines;
}

} // namespace qorvane
