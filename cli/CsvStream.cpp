#include "cli/CsvStream.h"

#include "cli/InputEvidence.h"
#include "cli/MessageForms.h"
#include "cli/Messages.h"

#include <qorvane/CodePage936.h>

#include <istream>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace qorvane {
namespace {

// Where the reader stands in a field, as Python's csv module reads a row
// (its default dialect, which is how Excel writes): a field that opens
// with a quote runs to the next quote that is not doubled; text after that
// quote still belongs to the field, and a quote in a field that did not
// open with one is text.
enum class FieldState { kStart, kUnquoted, kQuoted, kQuoteInQuoted };

struct CsvCoder {
  const CodeSettings& settings;
  const CsvSettings& csv;
  StreamOutput& output;
  std::size_t column;     // 0-based; SIZE_MAX until the header names it
  std::string row{};        // the row's bytes as read, its line end included
  std::size_t fields = 0; // fields of the row ended so far
  std::string field{};      // the text of the field being read, if kept
  std::string value{};      // the text of the coded field
  std::vector<std::string> headerFields{};
  FieldState state = FieldState::kStart;
  bool crEnded = false; // the row ended at CR; an LF may follow
  std::uint64_t number = 1; // the row's number, the header's being 1
  std::string code{}, gbk{}, gbkCode{}; // reused from row to row
  const MatchSettings* match = nullptr; // searching, not coding: --match
  std::uint64_t selected = 0;           // rows the search selected
  bool markHeld = false; // the byte-order mark, until a searched row is written
  bool passing = false; // the row is past kMaxRowBytes: its bytes pass on
  bool refuseUtf8Rows = false; // GBK found by the choice: see StreamSettings
  bool nameGbkRows = false;    // UTF-8 found so
};

bool IsHeader(const CsvCoder& coder) {
  return coder.csv.header && coder.number == 1;
}

// Whether the text of the current field is wanted: the coded field's, and
// every field of the header, which names them.
bool KeepsField(const CsvCoder& coder) {
  return !coder.passing && (IsHeader(coder) || coder.fields == coder.column);
}

void EndField(CsvCoder& coder) {
  if (IsHeader(coder))
    coder.headerFields.push_back(coder.field);
  if (coder.fields == coder.column)
    coder.value.swap(coder.field);
  coder.field.clear();
  ++coder.fields;
  coder.state = FieldState::kStart;
}

void StartRow(CsvCoder& coder) {
  coder.passing = false;
  coder.row.clear();
  coder.fields = 0;
  coder.field.clear();
  coder.value.clear();
  coder.state = FieldState::kStart;
  ++coder.number;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Text of the data as the terminal shows it.
std::string ForMessage(const CsvCoder& coder, std::string_view text) {
  return coder.settings.gbk ? Utf8FromGbk(text) : std::string(text);
}

// "'a', 'b', 'c'": the header's fields, for a message.
std::string HeaderFieldList(const CsvCoder& coder) {
  std::string list{};
  for (const std::string& name : coder.headerFields)
    list += (list.empty() ? "'" : ", '") + ForMessage(coder, name) + "'";
  return list.empty() ? "none" : list;
}

// Finds the coded field in the header: the named field, its name compared
// as it is, then without spaces around; or the field number, which the
// header must have. Returns why not, or empty.
std::string FindColumn(CsvCoder& coder) {
  const std::vector<std::string>& names = coder.headerFields;
  if (coder.column == SIZE_MAX) {
    const std::string_view wanted = coder.csv.columnName;
    for (std::size_t i = 0; i < names.size() && coder.column == SIZE_MAX; ++i)
      if (names[i] == wanted)
        coder.column = i;
    for (std::size_t i = 0; i < names.size() && coder.column == SIZE_MAX; ++i)
      if (Trimmed(names[i]) == Trimmed(wanted))
        coder.column = i;
    if (coder.column == SIZE_MAX)
      return "the header has no field '" + ForMessage(coder, wanted) +
             "'; its fields are " + HeaderFieldList(coder);
  } else if (coder.column >= names.size()) {
    return "--column " + std::to_string(coder.column + 1) +
           " is beyond the header, whose fields are " +
           HeaderFieldList(coder);
  }
  return {};
}

// A row shorter than the header gets empty fields up to the header's
// width, so that its code stands under the added field's name; a longer
// row gets it after its last field, since the fields past the header's
// belong to the row.
void AppendRowWithField(const CsvCoder& coder, std::string_view fields,
                        std::string_view field, std::string_view lineEnd,
                        std::string& out) {
  const char delimiter = coder.csv.delimiter;
  out += fields;
  if (coder.csv.header && coder.number > 1 &&
      coder.fields < coder.headerFields.size())
    out.append(coder.headerFields.size() - coder.fields, delimiter);
  out += delimiter;
  AppendCsvField(field, delimiter, out);
  out += lineEnd;
}

// Writes the row as it was read, the byte-order mark before the first.
void AppendRowAsRead(CsvCoder& coder) {
  if (coder.markHeld) {
    coder.output.buffer += kByteOrderMark;
    coder.markHeld = false;
  }
  coder.output.buffer += coder.row;
}

// Selects the row, when it matches or with --invert-match when it does
// not, and writes it unless only the selected rows are counted.
void SelectRow(CsvCoder& coder, bool matches) {
  if (matches == coder.match->invert)
    return;
  ++coder.selected;
  if (!coder.match->count)
    AppendRowAsRead(coder);
}

// Searches the row's field, which must be there and be valid text; a row
// whose field is not is named and taken as not matching.
void SearchRow(CsvCoder& coder) {
  const std::string field = std::to_string(coder.column + 1);
  if (coder.fields <= coder.column) {
    Refuse(coder.output, "row", coder.number,
           "no field " + field + ", taken as not matching");
    return SelectRow(coder, false);
  }
  const std::size_t bad =
      coder.settings.gbk ? std::string::npos : FindInvalidUtf8(coder.value);
  if (bad != std::string::npos)
    Refuse(coder.output, "row", coder.number,
           "field " + field + ": " + DecodeError(coder.settings, bad + 1) +
               ", taken as not matching");
  SelectRow(coder, bad == std::string::npos &&
                       TextMatches(*coder.match, coder.value, coder.gbk));
}

// How long a row is held whole: past it, the row's bytes are written as
// they come and its code is left empty, so that memory stays bounded.
constexpr std::size_t kMaxRowBytes = std::size_t(64) << 20;
constexpr const char* kTooLongRow =
    "longer than 64 MiB, the longest row that is coded; written as it was, "
    "its code left empty";

// Writes the row, whose last lineEnd bytes are its line end, with its code
// added, or an empty field where it cannot be coded; or when searching, as
// it was if it is selected. Returns why the header cannot be used, or
// empty.
std::string WriteRow(CsvCoder& coder, std::size_t lineEnd) {
  EndField(coder); // the row's last field ends with the row
  const std::string_view row(coder.row);
  const std::string_view fields = row.substr(0, row.size() - lineEnd);
  const std::string_view end = row.substr(fields.size());
  std::string& out = coder.output.buffer;
  if (IsHeader(coder)) {
    std::string why = FindColumn(coder);
    if (!why.empty())
      return why;
    if (!coder.match)
      AppendRowWithField(coder, fields, coder.csv.headerName, end, out);
    else if (!coder.match->count)
      AppendRowAsRead(coder); // the header is kept
  } else if (coder.match) {
    SearchRow(coder);
  } else if (coder.passing) {
    AppendRowWithField(coder, fields, {}, end, out);
    Refuse(coder.output, "row", coder.number, kTooLongRow);
  } else if (coder.fields <= coder.column) {
    AppendRowWithField(coder, fields, {}, end, out);
    Refuse(coder.output, "row", coder.number,
           "no field " + std::to_string(coder.column + 1) +
               ", its code left empty");
  } else if (coder.refuseUtf8Rows && LooksLikeUtf8Line(coder.value)) {
    AppendRowWithField(coder, fields, {}, end, out);
    Refuse(coder.output, "row", coder.number,
           "field " + std::to_string(coder.column + 1) +
               ": it reads as UTF-8, the input as GBK (its majority), its "
               "code left empty");
  } else {
    coder.code.clear();
    if (AppendTextCode(coder.settings, coder.value, coder.code, coder.gbk,
                       coder.gbkCode)) {
      AppendRowWithField(coder, fields, coder.code, end, out);
    } else {
      AppendRowWithField(coder, fields, {}, end, out);
      Refuse(coder.output, "row", coder.number,
             "field " + std::to_string(coder.column + 1) + ": " +
                 DecodeError(coder.settings,
                             FindInvalidUtf8(coder.value) + 1) +
                 (coder.nameGbkRows && ReadsAsGbk(coder.value)
                      ? " (it reads as GBK, the input as UTF-8)"
                      : "") +
                 ", its code left empty");
    }
  }
  StartRow(coder);
  return {};
}

bool IsRowEnd(char c) { return c == '\r' || c == '\n'; }

// Takes the text of the field from pos up to next (npos: the end of the
// block) into the row; returns where it stopped.
std::size_t TakeText(CsvCoder& coder, std::string_view block, std::size_t pos,
                     std::size_t next) {
  if (next == std::string_view::npos)
    next = block.size();
  const std::string_view text = block.substr(pos, next - pos);
  coder.row += text;
  if (KeepsField(coder))
    coder.field += text;
  return next;
}

// Reads block into the row; writes each row that ends. Returns why the
// header cannot be used, or empty.
std::string ReadRows(CsvCoder& coder, std::string_view block) {
  const char delimiter = coder.csv.delimiter;
  const char stops[] = {delimiter, '\r', '\n'};
  std::size_t pos = 0;
  while (pos < block.size()) {
    const char c = block[pos];
    if (coder.crEnded) {
      coder.crEnded = false;
      if (c == '\n') {
        coder.row += c;
        ++pos;
      }
      std::string why = WriteRow(coder, coder.row.ends_with("\r\n") ? 2 : 1);
      if (!why.empty())
        return why;
      continue;
    }
    switch (coder.state) {
    case FieldState::kStart:
    case FieldState::kQuoteInQuoted:
      if (c == '"') {
        if (coder.state == FieldState::kQuoteInQuoted && KeepsField(coder))
          coder.field += c; // a doubled quote
        coder.state = FieldState::kQuoted;
      } else if (c == delimiter) {
        EndField(coder);
      } else if (IsRowEnd(c)) {
        coder.row += c;
        ++pos;
        if (c == '\r') {
          coder.crEnded = true;
          continue;
        }
        std::string why = WriteRow(coder, 1);
        if (!why.empty())
          return why;
        continue;
      } else {
        coder.state = FieldState::kUnquoted;
        continue; // read as text below
      }
      coder.row += c;
      ++pos;
      break;
    case FieldState::kUnquoted:
      pos = TakeText(coder, block, pos,
                     block.find_first_of(std::string_view(stops, 3), pos));
      if (pos < block.size())
        coder.state = FieldState::kStart; // the delimiter or line end
      break;
    case FieldState::kQuoted:
      pos = TakeText(coder, block, pos, block.find('"', pos));
      if (pos < block.size()) {
        coder.row += '"';
        ++pos;
        coder.state = FieldState::kQuoteInQuoted;
      }
      break;
    }
  }
  return {};
}

// Reads the rows of the input into the coder, which writes them; returns
// the result when the run stops short, else nullopt, the summary being
// still to write.
std::optional<StreamResult>
ReadInput(CsvCoder& coder, const StreamSettings& stream, StreamInput& source) {
  StreamOutput& output = coder.output;
  const CsvSettings& csv = coder.csv;
  const auto refuseHeader = [&](const std::string& why) {
    output.err << "pinyincode: " << Format(Tr("row %s"), {"1"}) << ": "
               << Format(Tr("%s (see pinyincode --help)"), {Localized(why)})
               << '\n';
    return StreamResult{2, false};
  };
  const auto stopForMemory = [&] {
    Report(output, "row", coder.number, "out of memory, stopped");
    return StreamResult{1, false};
  };

  std::string input(stream.blockSize, '\0');
  std::string start{}; // the first bytes, while they may be a byte-order mark
  bool atStart = !coder.settings.gbk;
  try {
    for (;;) {
      const std::size_t count = ReadBlock(source, input.data(), input.size());
      std::string_view block(input.data(), count);
      if (atStart) {
        start += block;
        if (count > 0 && MayBeByteOrderMark(start))
          continue;
        atStart = false;
        if (start.starts_with(kByteOrderMark)) {
          if (coder.match)
            coder.markHeld = true;
          else
            output.buffer += kByteOrderMark;
          start.erase(0, kByteOrderMark.size());
        }
        block = start;
      }
      const std::string why = ReadRows(coder, block);
      if (!why.empty())
        return refuseHeader(why);
      // A row past the limit passes on as it comes, its code left empty
      // at its end.
      if (!coder.match && !IsHeader(coder) && !coder.crEnded &&
          (coder.passing || coder.row.size() > kMaxRowBytes)) {
        if (!coder.passing) {
          std::string().swap(coder.field);
          std::string().swap(coder.value);
          coder.passing = true;
        }
        output.buffer += coder.row;
        coder.row.clear();
      }
      // Nothing is written before the header is known to name the field:
      // a refused header leaves the output empty.
      const bool headerDone = !csv.header || coder.number > 1;
      if (headerDone &&
          (output.buffer.size() >= stream.blockSize || stream.interactive))
        if (!WriteOut(output, stream.interactive))
          return StreamResult{1, false};
      if (count == 0)
        break;
    }
    if (ReadFailed(source)) {
      Report(output, "row", coder.number, ReadFailure(source));
      return StreamResult{1, false};
    }
    if (coder.crEnded || !coder.row.empty()) {
      if (coder.state == FieldState::kQuoted && coder.match) {
        Refuse(output, "row", coder.number,
               "quote not closed at the end of the input, taken as not "
               "matching");
        if (!IsHeader(coder))
          SelectRow(coder, false);
      } else if (source.oddLastByte >= 0 && !coder.match &&
                 coder.row.ends_with('\xFF')) {
        // Its bytes as they came, the odd one last, without a code.
        coder.row.pop_back();
        output.buffer += coder.row;
        output.rawEnd = std::string(1, static_cast<char>(source.oddLastByte));
        Refuse(output, "row", coder.number,
               std::string(kOddLastByte) + ", written as it was, without a code");
      } else if (coder.state == FieldState::kQuoted) {
        // Everything after the quote is the field: the row goes out as it
        // came, since no field can be added after it.
        output.buffer += coder.row;
        Refuse(output, "row", coder.number,
               "quote not closed at the end of the input, written unchanged");
      } else {
        const std::string why = WriteRow(
            coder, coder.crEnded ? (coder.row.ends_with("\r\n") ? 2 : 1) : 0);
        if (!why.empty())
          return refuseHeader(why);
      }
    }
  } catch (const std::bad_alloc&) {
    return stopForMemory();
  } catch (const std::exception& e) {
    Report(output, "row", coder.number, std::string(e.what()) + ", stopped");
    return StreamResult{1, false};
  }
  return std::nullopt;
}

std::size_t FirstColumn(const CsvSettings& csv) {
  return csv.columnName.empty() ? csv.column - 1 : SIZE_MAX;
}

} // namespace

void AppendCsvField(std::string_view field, char delimiter, std::string& out) {
  const char special[] = {delimiter, '"', '\r', '\n'};
  if (field.find_first_of(std::string_view(special, 4)) ==
      std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"')
      out += '"';
    out += c;
  }
  out += '"';
}

StreamResult CodeCsvStream(const CodeSettings& settings, const CsvSettings& csv,
                           const StreamSettings& stream, std::istream& in,
                           std::ostream& out, std::ostream& err) {
  StreamOutput output{out, err, stream.utf16, stream.bigEndian};
  StreamInput source{in, stream};
  output.hint = stream.hint;
  CsvCoder coder{settings, csv, output, FirstColumn(csv)};
  coder.refuseUtf8Rows = stream.refuseUtf8Lines;
  coder.nameGbkRows = stream.nameGbkLines;
  if (const std::optional<StreamResult> stopped =
          ReadInput(coder, stream, source))
    return *stopped;
  return Finish(output, "rows");
}

StreamResult MatchCsvStream(const MatchSettings& settings,
                            const CsvSettings& csv,
                            const StreamSettings& stream, std::istream& in,
                            std::ostream& out, std::ostream& err) {
  StreamOutput output{out, err, stream.utf16 && !settings.count,
                      stream.bigEndian};
  StreamInput source{in, stream};
  output.hint = stream.hint;
  CsvCoder coder{settings.text, csv, output, FirstColumn(csv)};
  coder.match = &settings;
  if (ReadInput(coder, stream, source))
    return {2, false};
  if (settings.count)
    output.buffer += std::to_string(coder.selected) + '\n';
  const StreamResult result = Finish(output, "rows");
  return {SearchStatus(!result.complete, coder.selected), result.complete};
}

} // namespace qorvane
