#include "CsvStream.h"

#include <qorvane/CodePage936.h>

#include <csv.h>

#include <cstring>
#include <istream>
#include <new>
#include <string>

namespace qorvane {
namespace {

// What the parser has told of the current row, and the bytes it came from.
struct CsvCoder {
  const CodeSettings& settings;
  const CsvSettings& csv;
  StreamOutput& output;
  std::size_t column;     // 0-based; SIZE_MAX until a named one is found
  std::string row;        // the row's bytes as read, its line end included
  std::size_t fields = 0; // fields of the row seen so far
  std::string value;      // the text of the coded field
  bool rowEnded = false;
  bool outOfMemory = false;
  std::uint64_t number = 1;       // the row's number, the header's being 1
  std::string code, gbk, gbkCode; // reused from row to row
};

bool IsHeader(const CsvCoder& coder) {
  return coder.csv.header && coder.number == 1;
}

// libcsv calls these from C: nothing may be thrown through it.
void OnField(void* text, std::size_t size, void* data) {
  auto& coder = *static_cast<CsvCoder*>(data);
  const std::string_view field(static_cast<const char*>(text), size);
  if (IsHeader(coder) && coder.column == SIZE_MAX &&
      field == coder.csv.columnName)
    coder.column = coder.fields;
  if (coder.fields == coder.column) {
    try {
      coder.value.assign(field);
    } catch (const std::bad_alloc&) {
      coder.outOfMemory = true;
    }
  }
  ++coder.fields;
}

void OnRowEnd(int, void* data) {
  static_cast<CsvCoder*>(data)->rowEnded = true;
}

void StartRow(CsvCoder& coder) {
  coder.row.clear();
  coder.fields = 0;
  coder.value.clear();
  coder.rowEnded = false;
  ++coder.number;
}

// Writes the row as it was, named on err with why.
void WriteUnchanged(CsvCoder& coder, const std::string& why) {
  coder.output.buffer += coder.row;
  Report(coder.output, "row", coder.number, why + ", written unchanged");
}

// Writes the row, whose last lineEnd bytes are its line end, with its code
// added. Returns false when the header lacks the named field.
bool WriteRow(CsvCoder& coder, std::size_t lineEnd) {
  const std::string_view row(coder.row);
  const std::string_view fields = row.substr(0, row.size() - lineEnd);
  std::string& out = coder.output.buffer;
  if (IsHeader(coder)) {
    if (coder.column == SIZE_MAX)
      return false;
    out += fields;
    out += coder.csv.delimiter;
    AppendCsvField(coder.csv.headerName, coder.csv.delimiter, out);
    out += row.substr(fields.size());
  } else if (coder.fields <= coder.column) {
    WriteUnchanged(coder, "no field " + std::to_string(coder.column + 1));
  } else {
    coder.code.clear();
    if (!AppendTextCode(coder.settings, coder.value, coder.code, coder.gbk,
                        coder.gbkCode)) {
      WriteUnchanged(coder,
                     "field " + std::to_string(coder.column + 1) +
                         ": invalid UTF-8 at byte " +
                         std::to_string(FindInvalidUtf8(coder.value) + 1));
    } else {
      out += fields;
      out += coder.csv.delimiter;
      AppendCsvField(coder.code, coder.csv.delimiter, out);
      out += row.substr(fields.size());
    }
  }
  StartRow(coder);
  return true;
}

int SpaceIsText(unsigned char) { return 0; }

struct Parser {
  csv_parser parser;
  Parser() { csv_init(&parser, 0); }
  ~Parser() { csv_free(&parser); }
};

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

int CodeCsvStream(const CodeSettings& settings, const CsvSettings& csv,
                  const StreamSettings& stream, std::istream& in,
                  std::ostream& out, std::ostream& err) {
  StreamOutput output{out, err, {}};
  CsvCoder coder{
      settings, csv, output, csv.columnName.empty() ? csv.column - 1 : SIZE_MAX,
      {},       0,   {},     false,
      false,    1,   {},     {},
      {}};
  Parser parser;
  csv_parser* const p = &parser.parser;
  csv_set_delim(p, static_cast<unsigned char>(csv.delimiter));
  // Spaces around a field are part of it, as RFC 4180 has it.
  csv_set_space_func(p, SpaceIsText);
  csv_set_blk_size(p, 4096);

  const auto missingHeaderField = [&] {
    err << "pinyincode: row 1: the header has no field '" << csv.columnName
        << "' (see pinyincode --help)\n";
    return 2;
  };
  const auto stopForMemory = [&] {
    Report(output, "row", coder.number, "out of memory, stopped");
    return 1;
  };

  std::string input(stream.blockSize, '\0');
  std::string start; // the first bytes, while they may be a byte-order mark
  bool atStart = !settings.gbk;
  bool crEnded = false; // the row ended at CR; an LF may follow
  try {
    for (;;) {
      std::size_t count = ReadBlock(in, stream, input.data(), input.size());
      std::string_view block(input.data(), count);
      if (atStart) {
        start += block;
        if (count > 0 && MayBeByteOrderMark(start))
          continue;
        atStart = false;
        if (start.starts_with(kByteOrderMark)) {
          output.buffer += kByteOrderMark;
          start.erase(0, kByteOrderMark.size());
        }
        block = start;
      }
      std::size_t pos = 0;
      while (pos < block.size()) {
        const char c = block[pos];
        if (crEnded) {
          crEnded = false;
          if (c == '\n') {
            coder.row += c;
            ++pos;
          }
          if (!WriteRow(coder, coder.row.ends_with("\r\n") ? 2 : 1))
            return missingHeaderField();
          continue;
        }
        if (coder.row.empty() && (c == '\r' || c == '\n')) {
          // A blank line is a row of one empty field; libcsv would skip it.
          coder.fields = 1;
          coder.row += c;
          ++pos;
          if (c == '\r')
            crEnded = true;
          else if (!WriteRow(coder, 1))
            return missingHeaderField();
          continue;
        }
        // A row can end only at CR or LF: feeding the parser up to each
        // one tells which bytes made the row.
        const std::size_t lineEnd = block.find_first_of("\r\n", pos);
        const std::size_t next =
            lineEnd == std::string_view::npos ? block.size() : lineEnd + 1;
        const std::string_view piece = block.substr(pos, next - pos);
        coder.row += piece;
        if (csv_parse(p, piece.data(), piece.size(), OnField, OnRowEnd,
                      &coder) != piece.size() ||
            coder.outOfMemory)
          return stopForMemory();
        pos = next;
        if (coder.rowEnded) {
          if (piece.back() == '\r')
            crEnded = true;
          else if (!WriteRow(coder, 1))
            return missingHeaderField();
        }
      }
      if (output.buffer.size() >= stream.blockSize || stream.interactive)
        if (!WriteOut(output, stream.interactive))
          return 1;
      if (count == 0)
        break;
    }
    if (in.bad()) {
      Report(output, "row", coder.number, "cannot read the input");
      return 1;
    }
    if (crEnded) {
      if (!WriteRow(coder, 1))
        return missingHeaderField();
    } else if (!coder.row.empty()) {
      // A last row without a line end; with strict checks for this last
      // call only, libcsv tells an unclosed quote from a closed one.
      csv_set_opts(p, CSV_STRICT | CSV_STRICT_FINI);
      if (csv_fini(p, OnField, OnRowEnd, &coder) != 0) {
        if (IsHeader(coder))
          return missingHeaderField();
        WriteUnchanged(coder, "quote not closed at the end of the input");
      } else if (coder.outOfMemory) {
        return stopForMemory();
      } else if (!WriteRow(coder, 0)) {
        return missingHeaderField();
      }
    }
  } catch (const std::bad_alloc&) {
    return stopForMemory();
  } catch (const std::exception& e) {
    Report(output, "row", coder.number, e.what());
    return 1;
  }
  WriteOut(output, true);
  return output.status;
}

} // namespace qorvane
