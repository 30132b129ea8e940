#include "LineStream.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>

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
};

void ReleaseScratch(LineCoder& coder) {
  std::string().swap(coder.gbk);
  std::string().swap(coder.gbkCode);
  std::string().swap(coder.scratch);
}

// The text of a line and its line end, LF or CR LF; text.size() == 0 and end
// empty on a last line without LF.
struct Line {
  std::string_view text;
  std::string_view end;
};

// Takes the first line off text.
Line TakeLine(std::string_view& text) {
  const std::size_t lf = text.find('\n');
  Line line{text.substr(0, lf), {}};
  if (lf == std::string_view::npos) {
    text = {};
    return line;
  }
  line.end = text.substr(lf, 1);
  if (line.text.ends_with('\r')) {
    line.text.remove_suffix(1);
    line.end = text.substr(lf - 1, 2);
  }
  text.remove_prefix(lf + 1);
  return line;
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
    const std::size_t mark = output.buffer.size();
    try {
      coder.scratch.clear();
      if (AppendTextCode(coder.settings, line.text, coder.scratch, coder.gbk,
                         coder.gbkCode)) {
        output.buffer += coder.scratch;
        output.buffer += line.end;
      } else {
        Report(output, "line", coder.line,
               "invalid UTF-8 at byte " +
                   std::to_string(FindInvalidUtf8(line.text) + 1) +
                   ", left out");
      }
    } catch (const std::bad_alloc&) {
      output.buffer.resize(mark);
      ReleaseScratch(coder);
      Report(output, "line", coder.line, "out of memory, left out");
    } catch (const std::length_error&) {
      output.buffer.resize(mark);
      ReleaseScratch(coder);
      Report(output, "line", coder.line, "too long, left out");
    }
    if (!line.end.empty())
      ++coder.line;
  }
}

// Codes text, which ends where a line ends or at the end of the input, or,
// for the initials code of GBK, anywhere between two characters. Each
// character is coded on its own and LF and CR pass as they are, so the code
// of many lines at once is the code of each with its line end: a block is
// coded in one go unless one of its lines needs a decision of its own.
void CodeBlock(LineCoder& coder, std::string_view text) {
  const CodeSettings& settings = coder.settings;
  StreamOutput& output = coder.output;
  const std::size_t mark = output.buffer.size();
  try {
    if (settings.gbk) {
      if (settings.options)
        AppendLineCodes(settings, text, output.buffer);
      else
        AppendInitials(text, output.buffer);
    } else {
      coder.gbk.clear();
      if (!AppendGbkFromUtf8(text, coder.gbk))
        return CodeEachLine(coder, text);
      coder.gbkCode.clear();
      if (settings.options)
        AppendLineCodes(settings, coder.gbk, coder.gbkCode);
      else
        AppendInitials(coder.gbk, coder.gbkCode);
      AppendUtf8FromGbk(coder.gbkCode, output.buffer);
    }
    coder.line += CountLines(text);
  } catch (const std::bad_alloc&) {
    output.buffer.resize(mark);
    ReleaseScratch(coder);
    CodeEachLine(coder, text);
  } catch (const std::length_error&) {
    output.buffer.resize(mark);
    ReleaseScratch(coder);
    CodeEachLine(coder, text);
  }
}

// Where the bytes read so far, data[0, end), may be cut for coding; new
// bytes start at data[begin]. Returns 0 when no cut is possible yet.
std::size_t FindCut(const CodeSettings& settings, const char* data,
                    std::size_t begin, std::size_t end) {
  if (!settings.gbk || settings.options) {
    const void* lf = memrchr(data + begin, '\n', end - begin);
    return lf ? static_cast<const char*>(lf) - data + 1 : 0;
  }
  // A byte that cannot lead a GBK pair ends a character (alone, or as the
  // trail of a pair), so a long line of initials needs no whole holding.
  for (std::size_t pos = end; pos > begin; --pos) {
    const auto byte = static_cast<unsigned char>(data[pos - 1]);
    if (byte < 0x81 || byte == 0xFF)
      return pos;
  }
  return 0;
}

} // namespace

int CodeLineStream(const CodeSettings& settings, const StreamSettings& stream,
                   std::istream& in, std::ostream& out, std::ostream& err) {
  StreamOutput output{out, err, {}};
  LineCoder coder{settings, output, {}, {}, {}};
  const std::size_t block = stream.blockSize;
  std::string input;    // the start of a line carried over, then a block
  std::size_t kept = 0; // bytes of input carried over
  bool atStart = !settings.gbk; // a UTF-8 byte-order mark may come
  bool skipping = false;        // the rest of a line too long for memory
  try {
    for (;;) {
      if (input.size() < kept + block) {
        try {
          input.resize(kept + block);
        } catch (const std::exception&) {
          // The line does not fit: drop what is held of it and skip the
          // rest of it up to its LF.
          std::string().swap(input);
          ReleaseScratch(coder);
          kept = 0;
          Report(output, "line", coder.line, "too long for memory, left out");
          skipping = true;
          input.resize(block);
        }
      }
      const std::size_t count =
          ReadBlock(in, stream, input.data() + kept, block);
      if (count == 0)
        break;
      std::size_t begin = kept, end = kept + count;
      if (skipping) {
        const void* lf = std::memchr(input.data(), '\n', end);
        if (!lf) {
          kept = 0;
          continue;
        }
        const std::size_t rest = static_cast<const char*>(lf) - input.data() + 1;
        std::memmove(input.data(), input.data() + rest, end - rest);
        begin = 0, end -= rest;
        ++coder.line;
        skipping = false;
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
      if (output.buffer.size() >= block || stream.interactive)
        if (!WriteOut(output, stream.interactive))
          return 1;
    }
    if (in.bad()) {
      Report(output, "line", coder.line, "cannot read the input");
      return 1;
    }
    if (kept > 0 && !skipping)
      CodeBlock(coder, std::string_view(input.data(), kept));
  } catch (const std::exception& e) {
    // Anything but memory: the same would befall every later line.
    Report(output, "line", coder.line, e.what());
    return 1;
  }
  WriteOut(output, true);
  return output.status;
}

} // namespace qorvane
