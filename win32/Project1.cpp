#include "win32/Unit1.h"

#include <windows.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  try {
    qorvane::TForm1 form(instance);
    ShowWindow(form.Handle(), show);
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
      // The dialog manager moves the focus with Tab and Shift+Tab and
      // presses the focused button with Space.
      if (!IsDialogMessageW(form.Handle(), &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), "Qorvane", MB_OK | MB_ICONERROR);
    return 1;
  }
}
