// pinyincode's streams on any bytes, in every encoding, as lines and as CSV
// and TSV rows, coding or searching (--match): the output, the messages and
// the status do not depend on where the blocks of the input fall, and as
// lines every input line gives exactly one output line of code.
#include "cli/CsvStream.h"
#include "cli/LineStream.h"
#include "cli/MatchStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

struct Run {
  int status;
  std::string out, err;
  bool operator==(const Run&) const = default;
};

// A stream run on input in blocks of blockSize bytes: run(stream, in, out,
// err) gives the status.
template <class Stream>
Run RunWith(bool utf16, std::size_t blockSize, const std::string& input,
            Stream run) {
  qorvane::StreamSettings stream;
  stream.blockSize = blockSize;
  stream.utf16 = utf16;
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = run(stream, in, out, err);
  return {status, out.str(), err.str()};
}

Run CodeWith(const qorvane::CodeSettings& code, const qorvane::CsvSettings* csv,
             bool utf16, std::size_t blockSize, const std::string& input) {
  return RunWith(utf16, blockSize, input,
                 [&](const auto& stream, auto& in, auto& out, auto& err) {
                   return csv ? qorvane::CodeCsvStream(code, *csv, stream, in,
                                                       out, err)
                                    .status
                              : qorvane::CodeLineStream(code, stream, in, out,
                                                        err)
                                    .status;
                 });
}

Run SearchWith(const qorvane::MatchSettings& match,
               const qorvane::CsvSettings* csv, bool utf16,
               std::size_t blockSize, const std::string& input) {
  return RunWith(utf16, blockSize, input,
                 [&](const auto& stream, auto& in, auto& out, auto& err) {
                   return csv ? qorvane::MatchCsvStream(match, *csv, stream,
                                                        in, out, err)
                                    .status
                              : qorvane::MatchLineStream(match, stream, in,
                                                         out, err)
                                    .status;
                 });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qorvane;
  if (size < 2)
    return 0;
  const unsigned form = data[0] % 3; // lines, CSV, TSV
  const unsigned options = data[0] / 3 % 9; // none, or the bits 0 to 7
  const unsigned encoding = data[1] % 4; // UTF-8, GBK, GB18030, UTF-16
  const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);

  CodeSettings code;
  if (options > 0)
    code.options = static_cast<std::int32_t>(options - 1);
  code.gbk = encoding == 1 || encoding == 2;
  code.fourByte = encoding == 2;
  code.fromUtf16 = encoding == 3;
  CsvSettings csv;
  csv.delimiter = form == 2 ? '\t' : ',';
  csv.header = (data[1] & 4) != 0;
  csv.column = 1 + (data[1] >> 3 & 3);
  const CsvSettings* rows = form == 0 ? nullptr : &csv;

  if (data[1] & 0x20) {
    // A search instead, its query and flags from the options' byte: a
    // query of initials, one still being typed, letters and digits, none.
    const char* const queries[] = {"bj", "zhongg", "a1", ""};
    MatchSettings match{*ParseMatchQuery(queries[options % 4])};
    match.flags = options & 4 ? kMatchAtStart : kMatchAnywhere;
    match.count = options == 8;
    match.invert = (data[1] & 0x40) != 0;
    match.onlyMatching = (data[1] & 0x80) != 0 && !match.invert;
    match.text = code;
    match.text.options.reset();
    const Run whole = SearchWith(match, rows, encoding == 3, 1 << 16, input);
    for (const std::size_t block : {1, 3, 7})
      if (SearchWith(match, rows, encoding == 3, block, input) != whole)
        std::abort();
    return 0;
  }

  const Run whole = CodeWith(code, rows, encoding == 3, 1 << 16, input);
  for (const std::size_t block : {1, 3, 7})
    if (CodeWith(code, rows, encoding == 3, block, input) != whole)
      std::abort();
  if (form == 0 && encoding != 3 &&
      std::count(whole.out.begin(), whole.out.end(), '\n') !=
          std::count(input.begin(), input.end(), '\n'))
    std::abort();
  return 0;
}
