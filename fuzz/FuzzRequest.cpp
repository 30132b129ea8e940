// The core's request on any bytes: the first byte chooses the kind, the
// options, the limit and the mode, the rest is the text.
// Properties: the UTF-8 entry gives what the core gives through GBK, or
// refuses invalid UTF-8 at FindInvalidUtf8's offset leaving the code as it
// was; the size query then the call, with a short buffer and a long one
// between, give the same bytes, and a call for another text in between
// never gets the first text's result; the UTF-16 form of valid text gives
// the UTF-16 of the UTF-8 code.
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Request.h>

#include "codepage/Utf8Char.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace qorvane;

void Require(bool property) {
  if (!property)
    std::abort();
}

std::u16string Utf16Of(std::string_view utf8) {
  std::u16string units;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    const std::size_t n = DecodeUtf8(utf8, i, c);
    i += n;
    if (c >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  return units;
}

// The code through the buffer, as a C caller asks for it.
std::string ThroughBuffer(const CodeRequest& r, std::string_view text,
                          std::ptrdiff_t& length) {
  length = CodeIntoBuffer(r, TextEncoding::kUtf8, text, nullptr, 0);
  if (length < 0)
    return {};
  std::string out(static_cast<std::size_t>(length) + 1, '#');
  if (length > 0) { // a short buffer first: a NUL alone, the result kept
    char one = '#';
    Require(CodeIntoBuffer(r, TextEncoding::kUtf8, text, &one, 1) == length &&
            one == '\0');
  }
  Require(CodeIntoBuffer(r, TextEncoding::kUtf8, text, out.data(),
                         out.size()) == length);
  Require(out.back() == '\0');
  out.pop_back();
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0)
    return 0;
  const unsigned choice = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  constexpr ReadingMode kModes[] = {ReadingMode::kLegacy, ReadingMode::kPhrases,
                                    ReadingMode::kNames, ReadingMode::kAll};
  CodeRequest r;
  r.kind = choice & 1 ? CodeKind::kPinyinCode : CodeKind::kInitials;
  r.options = static_cast<std::int32_t>(choice >> 1 & 7);
  r.maxLen = choice & 0x10 ? static_cast<std::int32_t>(choice >> 5) : INT32_MAX;
  r.mode = (choice & 0x80) ? kModes[choice >> 5 & 3] : ReadingMode::kLegacy;

  std::string code = "kept";
  std::size_t at = 0;
  const CodeStatus status = AppendCodeOfUtf8(r, text, code, &at);
  const std::size_t invalid = FindInvalidUtf8(text);
  std::ptrdiff_t length = 0;
  const std::string viaBuffer = ThroughBuffer(r, text, length);
  if (invalid != std::string_view::npos) {
    Require(status == CodeStatus::kInvalidText && at == invalid &&
            code == "kept" && length == kBufferInvalidText);
    return 0;
  }
  const std::string gbk = *GbkFromUtf8(text);
  const std::string core = Utf8FromGbk(
      r.kind == CodeKind::kInitials
          ? (r.mode == ReadingMode::kLegacy ? ConvertToInitials(gbk)
                                            : ConvertToInitials(gbk, r.mode))
          : (r.mode == ReadingMode::kLegacy
                 ? GetPinyinCode(gbk, r.options, r.maxLen)
                 : GetPinyinCode(gbk, r.options, r.maxLen, r.mode)));
  Require(status == CodeStatus::kOk && code == "kept" + core);
  Require(viaBuffer == core);

  // The size of this text asked, then another text coded: its own code.
  if (!core.empty()) {
    Require(CodeIntoBuffer(r, TextEncoding::kUtf8, text, nullptr, 0) ==
            static_cast<std::ptrdiff_t>(core.size()));
    char out[4] = "###";
    Require(CodeIntoBuffer(r, TextEncoding::kUtf8, "", out, sizeof out) == 0 &&
            out[0] == '\0');
  }

  std::u16string code16;
  Require(AppendCodeOfUtf16(r, Utf16Of(text), code16) == CodeStatus::kOk);
  Require(code16 == Utf16Of(core));
  return 0;
}
