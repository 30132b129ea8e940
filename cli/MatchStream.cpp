#include "cli/MatchStream.h"

#include "cli/Platform.h"

#include <qorvane/CodePage936.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <istream>
#include <optional>
#include <string>

namespace qorvane {
namespace {

struct LineSearcher {
  const MatchSettings& settings;
  StreamOutput& output;
  std::string gbk{};          // reused from line to line
  std::uint64_t line = 1;     // the line that the next byte is in
  std::uint64_t selected = 0; // lines selected so far
  bool markHeld = false;      // the byte-order mark, until a line is written
  bool lost = false;          // a line was left out
};

// Selects the line or not, and writes what is printed of it.
void SearchLine(LineSearcher& searcher, const Line& line) {
  const MatchSettings& settings = searcher.settings;
  StreamOutput& output = searcher.output;
  std::optional<std::string_view> part;
  bool matches = false;
  const std::size_t bad =
      settings.text.gbk ? std::string_view::npos : FindInvalidUtf8(line.text);
  if (bad != std::string_view::npos) {
    Refuse(output, "line", searcher.line,
           DecodeError(settings.text, bad + 1) + ", taken as not matching");
  } else if (settings.onlyMatching) {
    part = FindMatch(settings, line.text, searcher.gbk);
    matches = part.has_value();
  } else {
    matches = TextMatches(settings, line.text, searcher.gbk);
  }
  if (!line.end.empty())
    ++searcher.line;
  if (matches == settings.invert)
    return;
  ++searcher.selected;
  // An empty match (an empty query) has nothing to print, as in grep.
  if (settings.count || (part && part->empty()))
    return;
  if (searcher.markHeld) {
    output.buffer += kByteOrderMark;
    searcher.markHeld = false;
  }
  output.buffer += part ? *part : line.text;
  output.buffer += line.end;
}

} // namespace

StreamResult MatchLineStream(const MatchSettings& settings,
                             const StreamSettings& stream, std::istream& in,
                             std::ostream& out, std::ostream& err) {
  // The count is for scripts: ASCII whatever the data's encoding.
  StreamOutput output{out, err, stream.utf16 && !settings.count,
                      stream.bigEndian};
  StreamInput source{in, stream};
  output.hint = stream.hint;
  LineSearcher searcher{settings, output};
  const std::size_t block = stream.blockSize;
  std::string input;    // the start of a line carried over, then a block
  std::size_t kept = 0; // how many bytes of input are carried over
  bool atStart = !settings.text.gbk; // a UTF-8 byte-order mark may come
  bool skipping = false; // the rest of a line left out, up to its LF
  try {
    for (;;) {
      if (input.size() < kept + block) {
        try {
          input.resize(kept + block);
        } catch (const std::exception&) {
          // The line does not fit: what is held of it goes, and the rest.
          std::string().swap(input);
          kept = 0;
          Refuse(output, "line", searcher.line,
                 "too long for the memory, left out");
          searcher.lost = true;
          skipping = true;
          input.resize(block);
        }
      }
      const std::size_t count = ReadBlock(source, input.data() + kept, block);
      if (count == 0)
        break;
      std::size_t begin = kept, end = kept + count;
      if (atStart) {
        const std::string_view start(input.data(), end);
        if (MayBeByteOrderMark(start)) {
          kept = end;
          continue;
        }
        atStart = false;
        if (start.starts_with(kByteOrderMark)) {
          searcher.markHeld = true;
          end -= kByteOrderMark.size();
          std::memmove(input.data(), input.data() + kByteOrderMark.size(), end);
        }
        begin = 0;
      }
      std::size_t from = 0; // where the lines to search start
      if (skipping) {
        const void* lf = std::memchr(input.data() + begin, '\n', end - begin);
        if (!lf) {
          kept = 0;
          continue;
        }
        from = static_cast<const char*>(lf) - input.data() + 1;
        skipping = false;
        ++searcher.line;
      }
      const char* lf =
          FindLastByte(input.data() + begin, input.data() + end, '\n');
      const std::size_t cut = lf ? lf - input.data() + 1 : from;
      std::string_view lines(input.data() + from, cut - from);
      while (!lines.empty())
        SearchLine(searcher, TakeLine(lines));
      if (cut > 0) // a long line stays where it is while it grows
        std::memmove(input.data(), input.data() + cut, end - cut);
      kept = end - cut;
      if (output.buffer.size() >= block || stream.interactive)
        if (!WriteOut(output, stream.interactive))
          return {2, false};
    }
    if (ReadFailed(source)) {
      Report(output, "line", searcher.line, ReadFailure(source));
      return {2, false};
    }
    if (kept > 0 && !skipping) {
      std::string_view last(input.data(), kept);
      SearchLine(searcher, TakeLine(last));
    }
  } catch (const std::exception& e) {
    Report(output, "line", searcher.line, std::string(e.what()) + ", stopped");
    return {2, false};
  }
  if (settings.count)
    output.buffer += std::to_string(searcher.selected) + '\n';
  const StreamResult result = Finish(output, "lines");
  return {SearchStatus(!result.complete || searcher.lost, searcher.selected),
          result.complete};
}

} // namespace qorvane
