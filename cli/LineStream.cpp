#include "cli/LineStream.h"

#include "cli/Platform.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <cstring>
#include <exception>
#include <istream>
#include <new>
#include <stdexcept>
#include <string>

namespace qorvane {
namespace {

struct LineCoder {
  const CodeSettings& settings;
  StreamOutput& output;
  std::string gbk, gbkCode, scratch; // reused from block to block
  std::uint64_t line = 1;            // the line that the next byte is in
  std::uint64_t lineStart = 0;       // how many bytes of it were coded already
  std::size_t heldFrom = 0;          // where its code starts in output.buffer
  bool skipping = false;             // the rest of it is left out
  bool skippedCr = false;            // the last byte skipped was CR
};

void ReleaseScratch(LineCoder& coder) {
  std::string().swap(coder.gbk);
  std::string().swap(coder.gbkCode);
  std::string().swap(coder.scratch);
}

// Until its LF, a line's code is held in the output buffer: it is left out
// whole if the rest of the line is refused.
void EndLine(LineCoder& coder) {
  ++coder.line;
  coder.lineStart = 0;
  coder.heldFrom = coder.output.buffer.size();
}

// Leaves the code of the line in progress empty and names the line; the
// rest of it up to its LF is skipped unless it has ended, and its line end
// is written all the same, so that every later line keeps its place.
void LeaveOut(LineCoder& coder, const std::string& why, bool ended) {
  coder.output.buffer.resize(coder.heldFrom);
  Refuse(coder.output, "line", coder.line, why + ", its code left empty");
  coder.heldFrom = coder.output.buffer.size();
  coder.skipping = !ended;
}

// Row 0xA3 is kept as its bytes less 0x80 by the initials code and under
// pcKeepAll, so its code with trail 0x8A gives the byte LF, which would
// split the line's code in two and move every later line: such a line is
// refused.
constexpr const char* kLineBreakInCode =
    "its code holds a line break (a code of row 0xA3 kept as LF)";

bool MayCodeLineBreaks(const CodeSettings& settings) {
  return !settings.options || (*settings.options & pcKeepAll);
}

// The pinyin code of each GBK line of text with its line end: the cut to
// --max-len and the dropped control bytes apply to each line on its own.
void AppendLineCodes(const CodeSettings& settings, std::string_view text,
                     std::string& code) {
  while (!text.empty()) {
    const Line line = TakeLine(text);
    AppendGbkCode(settings, line.text, code);
    code += line.end;
  }
}

// Codes the lines of text one at a time, so that a line that is not valid
// UTF-8 or does not fit in memory is left out and named, and the others are
// coded.
void CodeEachLine(LineCoder& coder, std::string_view text) {
  StreamOutput& output = coder.output;
  while (!text.empty()) {
    const Line line = TakeLine(text);
    const bool ended = !line.end.empty();
    try {
      coder.scratch.clear();
      if (!AppendTextCode(coder.settings, line.text, coder.scratch,
                          coder.gbk, coder.gbkCode)) {
        const std::uint64_t at =
            coder.lineStart + FindInvalidUtf8(line.text) + 1;
        LeaveOut(coder, DecodeError(coder.settings, at), ended);
        output.buffer += line.end;
      } else if (coder.scratch.find('\n') != std::string::npos) {
        LeaveOut(coder, kLineBreakInCode, ended);
        output.buffer += line.end;
      } else {
        output.buffer += coder.scratch;
        output.buffer += line.end;
      }
    } catch (const std::bad_alloc&) {
      ReleaseScratch(coder);
      LeaveOut(coder, "out of memory", ended);
      output.buffer += line.end;
    } catch (const std::length_error&) {
      ReleaseScratch(coder);
      LeaveOut(coder, "too long", ended);
      output.buffer += line.end;
    }
    if (ended)
      EndLine(coder);
    else
      coder.lineStart += line.text.size();
    if (coder.skipping) {
      coder.skippedCr = line.text.ends_with('\r'); // a CR LF may be cut
      return;
    }
  }
}

// Codes text, which starts and ends between two characters: at the ends of
// lines for the pinyin code, which is cut line by line. Each character is
// coded on its own and LF and CR pass as they are, so the code of many
// lines at once is the code of each with its line end: text is coded in one
// go unless one of its lines needs a decision of its own.
void CodeBlock(LineCoder& coder, std::string_view text) {
  const CodeSettings& settings = coder.settings;
  StreamOutput& output = coder.output;
  const std::size_t mark = output.buffer.size();
  try {
    if (settings.gbk) {
      if (CodesLineByLine(settings))
        AppendLineCodes(settings, text, output.buffer);
      else
        AppendGbkCode(settings, text, output.buffer);
    } else if (!CodesLineByLine(settings)) {
      if (!AppendInitialsOfUtf8(text, output.buffer))
        return CodeEachLine(coder, text);
    } else {
      coder.gbk.clear();
      if (!AppendGbkFromUtf8(text, coder.gbk))
        return CodeEachLine(coder, text);
      coder.gbkCode.clear();
      AppendLineCodes(settings, coder.gbk, coder.gbkCode);
      AppendUtf8FromGbk(coder.gbkCode, output.buffer);
    }
  } catch (const std::bad_alloc&) {
    output.buffer.resize(mark);
    ReleaseScratch(coder);
    return CodeEachLine(coder, text);
  } catch (const std::length_error&) {
    output.buffer.resize(mark);
    ReleaseScratch(coder);
    return CodeEachLine(coder, text);
  }
  const std::size_t lines = CountLines(text);
  if (MayCodeLineBreaks(settings) &&
      CountLines(std::string_view(output.buffer).substr(mark)) != lines) {
    output.buffer.resize(mark);
    return CodeEachLine(coder, text);
  }
  if (lines == 0) {
    coder.lineStart += text.size();
  } else {
    coder.line += lines;
    coder.lineStart = text.size() - (text.rfind('\n') + 1);
    coder.heldFrom = output.buffer.rfind('\n') + 1;
  }
}

// Where the bytes read so far, data[0, end), may be cut for coding; the new
// ones start at data[begin]. Returns 0 when no cut is possible yet.
std::size_t FindCut(const CodeSettings& settings, const char* data,
                    std::size_t begin, std::size_t end) {
  if (CodesLineByLine(settings)) {
    const char* lf = FindLastByte(data + begin, data + end, '\n');
    return lf ? lf - data + 1 : 0;
  }
  if (settings.gbk) {
    // A byte that cannot lead a GBK pair ends a character (alone, or as the
    // trail of a pair). In GB18030 a digit may be the second byte of a
    // four-byte sequence, so a digit does not.
    for (std::size_t pos = end; pos > begin; --pos) {
      const auto byte = static_cast<unsigned char>(data[pos - 1]);
      const bool digit = byte >= 0x30 && byte <= 0x39;
      if ((byte < 0x81 || byte == 0xFF) && !(settings.fourByte && digit))
        return pos;
    }
    return 0;
  }
  // Before a UTF-8 sequence that the next block completes.
  std::size_t start = end;
  while (start > 0 && end - start < 3 &&
         (static_cast<unsigned char>(data[start - 1]) & 0xC0) == 0x80)
    --start;
  if (start == 0)
    return end;
  const auto lead = static_cast<unsigned char>(data[start - 1]);
  const std::size_t length = lead >= 0xF0   ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  return end - (start - 1) < length ? start - 1 : end;
}

} // namespace

StreamResult CodeLineStream(const CodeSettings& settings,
                            const StreamSettings& stream, std::istream& in,
                            std::ostream& out, std::ostream& err) {
  StreamOutput output{out, err, stream.utf16, stream.bigEndian};
  StreamInput source{in, stream};
  output.hint = stream.hint;
  LineCoder coder{settings, output, {}, {}, {}};
  const std::size_t block = stream.blockSize;
  std::string input;            // the part of a line carried over, then a block
  std::size_t kept = 0;         // how many bytes of input are carried over
  bool atStart = !settings.gbk; // a UTF-8 byte-order mark may come
  // Drops input[0, end) up to the LF that ends a line being skipped, and
  // writes the line's end; returns how many bytes are left.
  const auto skip = [&](std::size_t end) -> std::size_t {
    const void* lf = std::memchr(input.data(), '\n', end);
    if (!lf) {
      if (end > 0)
        coder.skippedCr = input[end - 1] == '\r';
      return 0;
    }
    const std::size_t rest = static_cast<const char*>(lf) - input.data() + 1;
    const bool cr = rest >= 2 ? input[rest - 2] == '\r' : coder.skippedCr;
    output.buffer += cr ? "\r\n" : "\n";
    std::memmove(input.data(), input.data() + rest, end - rest);
    coder.skipping = false;
    coder.skippedCr = false;
    EndLine(coder);
    return end - rest;
  };
  try {
    for (;;) {
      if (input.size() < kept + block) {
        try {
          input.resize(kept + block);
        } catch (const std::exception&) {
          // The line does not fit: what is held of it goes, and the rest.
          coder.skippedCr = kept > 0 && input[kept - 1] == '\r';
          std::string().swap(input);
          ReleaseScratch(coder);
          kept = 0;
          LeaveOut(coder, "too long for the memory", false);
          input.resize(block);
        }
      }
      const std::size_t count = ReadBlock(source, input.data() + kept, block);
      if (count == 0)
        break;
      std::size_t begin = kept, end = kept + count;
      if (coder.skipping) {
        end = skip(end);
        begin = 0;
      }
      if (atStart) {
        const std::string_view start(input.data(), end);
        if (MayBeByteOrderMark(start)) {
          kept = end;
          continue;
        }
        atStart = false;
        if (start.starts_with(kByteOrderMark)) {
          output.buffer += kByteOrderMark;
          coder.heldFrom = output.buffer.size();
          end -= kByteOrderMark.size();
          std::memmove(input.data(), input.data() + kByteOrderMark.size(), end);
        }
        begin = 0;
      }
      const std::size_t cut = FindCut(settings, input.data(), begin, end);
      if (cut > 0) {
        CodeBlock(coder, std::string_view(input.data(), cut));
        std::memmove(input.data(), input.data() + cut, end - cut);
      }
      kept = end - cut;
      if (coder.skipping)
        kept = skip(kept);
      if (coder.heldFrom >= block || stream.interactive) {
        const std::size_t size = coder.heldFrom;
        coder.heldFrom = 0;
        if (!WriteOutStart(output, size, stream.interactive))
          return {1, false};
      }
    }
    if (ReadFailed(source)) {
      output.buffer.resize(coder.heldFrom);
      Report(output, "line", coder.line, ReadFailure(source));
      return {1, false};
    }
    if (kept > 0 && !coder.skipping)
      CodeBlock(coder, std::string_view(input.data(), kept));
  } catch (const std::exception& e) {
    // Anything but memory: the same would befall every later line.
    output.buffer.resize(coder.heldFrom);
    Report(output, "line", coder.line, std::string(e.what()) + ", stopped");
    return {1, false};
  }
  return Finish(output, "lines");
}

} // namespace qorvane
