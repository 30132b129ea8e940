#pragma once

// Puts text on the clipboard as the window's paste takes it, for the
// tests and the driver that paste into the window.

#include <windows.h>

#include <string>

namespace qorvane {

/// Sets the clipboard to text (CF_UNICODETEXT), owned by owner; false
/// when the clipboard cannot be opened or set.
bool SetClipboardText(HWND owner, const std::wstring& text);

} // namespace qorvane
