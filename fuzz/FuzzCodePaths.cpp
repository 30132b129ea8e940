// The block loop against the scalar loop on any bytes: the coder under any
// options and limit, and Convert, give the same bytes on both paths; so do
// the UTF-8 form of the bytes as GBK and the initials of that UTF-8. A run
// of ASCII before the text moves every block boundary by its length.
#include "codepage/Utf8Paths.h"
#include "initials/ConvertPath.h"
#include "pinyin/CodeLoops.h"
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qorvane;
  if (size < 3 || !BlockPathSupported())
    return 0;
  const std::int32_t options = data[0] & 7;
  const std::int32_t maxLen = data[1] < 0x80 ? 0x7FFFFFFF : 1 + data[1] * 4;
  std::string text(data[2] % 64, 'a');
  text.append(reinterpret_cast<const char*>(data + 3), size - 3);

  std::string blocks, scalar;
  AppendPinyinCodeOn(CodePath::kScalar, text, options, maxLen, scalar);
  for (CodePath path : {CodePath::kBlocks, CodePath::kWideBlocks}) {
    if (!PathSupported(path))
      continue;
    blocks.clear();
    AppendPinyinCodeOn(path, text, options, maxLen, blocks);
    if (blocks != scalar)
      std::abort();
  }

  scalar.clear();
  AppendInitialsOn(CodePath::kScalar, text, scalar);
  for (CodePath path : {CodePath::kBlocks, CodePath::kWideBlocks}) {
    if (!PathSupported(path))
      continue;
    blocks.clear();
    AppendInitialsOn(path, text, blocks);
    if (blocks != scalar)
      std::abort();
  }

  const std::string_view bytes(reinterpret_cast<const char*>(data + 3),
                               size - 3);
  scalar.clear();
  AppendPinyinCodeOn(CodePath::kScalar, bytes, options, maxLen, scalar);
  if (GetPinyinCode(bytes, options, maxLen) != scalar)
    std::abort();
  scalar.clear();
  AppendInitialsOn(CodePath::kScalar, bytes, scalar);
  if (ConvertToInitials(bytes) != scalar)
    std::abort();

  std::string utf8, utf8Scalar;
  AppendUtf8FromGbkOn(BoundaryPath::kBlocks, text, utf8);
  AppendUtf8FromGbkOn(BoundaryPath::kScalar, text, utf8Scalar);
  if (utf8 != utf8Scalar)
    std::abort();
  scalar.clear();
  if (!AppendInitialsOfUtf8On(CodePath::kScalar, utf8, scalar))
    std::abort();
  for (CodePath path : {CodePath::kBlocks, CodePath::kWideBlocks}) {
    if (!PathSupported(path))
      continue;
    blocks.clear();
    if (!AppendInitialsOfUtf8On(path, utf8, blocks) || blocks != scalar)
      std::abort();
  }
  return 0;
}
