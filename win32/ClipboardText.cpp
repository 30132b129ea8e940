#include "win32/ClipboardText.h"

#include <cstring>

namespace qorvane {

bool SetClipboardText(HWND owner, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (data == nullptr)
    return false;
  std::memcpy(GlobalLock(data), text.c_str(), bytes);
  GlobalUnlock(data);
  if (!OpenClipboard(owner)) {
    GlobalFree(data);
    return false;
  }
  EmptyClipboard();
  // Once set, the memory is the clipboard's; until then it is ours.
  const bool set = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
  CloseClipboard();
  if (!set)
    GlobalFree(data);
  return set;
}

} // namespace qorvane
