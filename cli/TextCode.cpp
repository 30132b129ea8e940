#include "cli/TextCode.h"

#include "cli/Encoding.h"

#include <qorvane/Request.h>

namespace qorvane {
namespace {

// The core's request for what the settings ask; pinyincode refuses a
// dictionary without a reading mode when it reads its options, so the
// request is always sound.
CodeRequest RequestOf(const CodeSettings& settings) {
  return {settings.options ? CodeKind::kPinyinCode : CodeKind::kInitials,
          settings.options.value_or(0), settings.maxLen, settings.readings,
          settings.dictionary};
}

} // namespace

void AppendGbkCode(const CodeSettings& settings, std::string_view gbk,
                   std::string& code) {
  std::string fromFourByte;
  if (settings.fourByte && HasFourByteSequence(gbk)) {
    AppendGbkFromGb18030(gbk, fromFourByte);
    gbk = fromFourByte;
  }
  AppendCodeOfGbk(RequestOf(settings), gbk, code);
}

bool AppendTextCode(const CodeSettings& settings, std::string_view text,
                    std::string& code, std::string&, std::string&) {
  if (settings.gbk) {
    AppendGbkCode(settings, text, code);
    return true;
  }
  return AppendCodeOfUtf8(RequestOf(settings), text, code) == CodeStatus::kOk;
}

std::string DecodeError(const CodeSettings& settings, std::uint64_t byte) {
  // Reading UTF-16 leaves no byte that is not UTF-8 but for an unpaired
  // surrogate or an odd last byte; its place in the UTF-8 would mislead.
  if (settings.fromUtf16)
    return "not valid UTF-16 (an unpaired surrogate or an odd last byte)";
  return "invalid UTF-8 at byte " + std::to_string(byte);
}

} // namespace qorvane
