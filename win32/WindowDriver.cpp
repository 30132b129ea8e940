// Drives qorvane-pinyin.exe from outside, as a user would, on Windows or
// under Wine:
//
//   window_driver check PROGRAM DPI alt-f4|close-box
//     starts the program and checks its frame and controls at the system's
//     DPI; sets texts into Edit1 (WM_SETTEXT), clicks "转换" with a real
//     mouse click and reads Edit2 (WM_GETTEXT), each against
//     ConvertToInitials; runs the hidden command through its handler against
//     GetPinyinCode; pastes many lines with Ctrl+V; moves the focus with Tab
//     and Shift+Tab; presses Space and Enter; closes the window with Alt+F4
//     or a click on its close box and checks that the program ends with
//     status 0. Prints a line for each check; the status is the number of
//     failures.
//   window_driver convert PROGRAM TEXT
//     starts the program, pastes TEXT into Edit1, clicks "转换" and prints
//     the window's place on the screen as WIDTHxHEIGHT+X+Y, leaving it open
//     (scripts/screenshot-windows.sh).

#include "app/Form1Controls.h"
#include "win32/ClipboardText.h"
#include "win32/Unit1.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorvane {
namespace {

int failures = 0;

void Check(bool passed, const std::string& name) {
  std::printf("%s: %s\n", passed ? "ok" : "FAILED", name.c_str());
  std::fflush(stdout);
  if (!passed)
    ++failures;
}

std::wstring Wide(std::string_view utf8) {
  std::wstring text(utf8.size(), L'\0');
  text.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                          text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Utf8(std::wstring_view text) {
  std::string utf8(text.size() * 3, '\0');
  utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
      static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

// What the library answers for the text, in UTF-8, to hold the window to.
std::string Initials(std::string_view utf8) {
  return Utf8FromGbk(ConvertToInitials(GbkFromUtf8(utf8).value()));
}
std::string PinyinCode(std::string_view utf8, std::int32_t options) {
  return Utf8FromGbk(GetPinyinCode(GbkFromUtf8(utf8).value(), options, 255));
}

// A box of another process, read and set through messages that Windows
// carries across.
std::string Text(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(SendMessageW(
      window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return Utf8(text);
}
void SetText(HWND window, std::string_view utf8) {
  const std::wstring text = Wide(utf8);
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Polls until the condition holds, for up to ten seconds.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition())
      return true;
    Sleep(20);
  }
  return condition();
}

POINT Centre(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The move and the click go in as one sequence, so that the click lands
// where the pointer was moved to.
void ClickAt(POINT point) {
  INPUT inputs[3] = {};
  for (INPUT& input : inputs)
    input.type = INPUT_MOUSE;
  inputs[0].mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  inputs[0].mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

// Clicks at point until the condition holds, up to three times, each
// followed by three seconds of polling: under load, Wine on Xvfb now and
// then drops a click that SendInput queued (a click on "转换" right after
// a paste, or on the close box), and a test of what the click does should
// not fail on that. Returns whether the condition came to hold.
bool ClickUntil(POINT point, const std::function<bool()>& condition) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ClickAt(point);
    for (int i = 0; i < 150; ++i) {
      if (condition())
        return true;
      Sleep(20);
    }
  }
  return condition();
}

// Presses the key with the modifiers held, and lets them go.
void Press(WORD key, std::vector<WORD> modifiers = {}) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  for (WORD modifier : modifiers)
    add(modifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    add(*it, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

int Scale(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

struct Started {
  PROCESS_INFORMATION process{};
  HWND form = nullptr;
};

// Starts the program and finds its window, shown.
bool Start(const wchar_t* program, Started& started) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &started.process))
    return false;
  WaitForInputIdle(started.process.hProcess, 20000);
  return WaitFor([&] {
    started.form = FindWindowW(kFormClass, nullptr);
    DWORD process = 0;
    if (started.form)
      GetWindowThreadProcessId(started.form, &process);
    return started.form && process == started.process.dwProcessId &&
           IsWindowVisible(started.form);
  });
}

HWND Focus(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

const wchar_t* WindowClass(form::ControlKind kind) {
  switch (kind) {
  case form::ControlKind::Label:
  case form::ControlKind::FixedLabel:
    return L"Static";
  case form::ControlKind::Button:
    return L"Button";
  case form::ControlKind::Edit:
    return L"Edit";
  }
  return L"";
}

void CheckFrame(HWND form, UINT dpi) {
  Check(GetDpiForWindow(form) == dpi, "the window is at " + std::to_string(dpi) + " DPI");
  wchar_t title[64] = {};
  GetWindowTextW(form, title, 64);
  Check(Utf8(title) == form::kTitle, "the title is " + std::string(form::kTitle));
  RECT client;
  GetClientRect(form, &client);
  const int width = Scale(form::kClientWidth, dpi), height = Scale(form::kClientHeight, dpi);
  Check(client.right == width && client.bottom == height,
        "the client area is " + std::to_string(width) + " x " +
            std::to_string(height) + " (" + std::to_string(client.right) +
            " x " + std::to_string(client.bottom) + ")");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE));
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU),
        "a title bar and a system menu");
  Check(!(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)),
        "a fixed frame, no minimise or maximise box");
  Check(!GetMenu(form), "no menu");
  RECT area, frame;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(form, &frame);
  const int dx = (frame.left + frame.right) - (area.left + area.right);
  const int dy = (frame.top + frame.bottom) - (area.top + area.bottom);
  Check(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1, "centred on the screen");
}

void CheckControls(HWND form, UINT dpi) {
  // Creation order is the order of the children, which is the tab order.
  std::vector<int> order;
  for (HWND child = GetWindow(form, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT))
    order.push_back(GetDlgCtrlID(child));
  std::vector<int> expected;
  for (std::size_t i = 0; i < form::kControlCount; ++i)
    expected.push_back(Label1 + static_cast<int>(i));
  Check(order == expected, "16 controls, created in the order Label1 to Label10, Button1, Edit1 to Edit4, Button2");

  RECT client;
  GetClientRect(form, &client);
  for (std::size_t i = 0; i < form::kControlCount; ++i) {
    const form::Control& row = form::kControls[i];
    const std::string name(row.name);
    const wchar_t* const windowClass = WindowClass(row.kind);
    const HWND control = GetDlgItem(form, Label1 + static_cast<int>(i));
    if (!control) {
      Check(false, name + " is there");
      continue;
    }
    wchar_t shownClass[32] = {};
    GetClassNameW(control, shownClass, 32);
    Check(lstrcmpiW(shownClass, windowClass) == 0, name + " is a " + Utf8(windowClass));
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    Check(rect.left == Scale(row.left, dpi) && rect.top == Scale(row.top, dpi),
          name + " at " + std::to_string(rect.left) + ", " + std::to_string(rect.top));
    if (row.kind == form::ControlKind::Label)
      Check(width > 0 && height > 0, name + " sized to its caption (" +
                                         std::to_string(width) + " x " +
                                         std::to_string(height) + ")");
    else
      Check(width == Scale(row.width, dpi) && height == Scale(row.height, dpi),
            name + " is " + std::to_string(width) + " x " + std::to_string(height));
    Check((IsWindowVisible(control) != FALSE) == row.shown,
          name + (row.shown ? " shown" : " hidden"));
    const std::string caption = Text(control);
    Check(caption == row.caption, name + " reads \"" + caption + "\"");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    const bool takesFocus = form::TakesFocus(row);
    Check(((style & WS_TABSTOP) != 0) == takesFocus,
          name + (takesFocus ? " is a tab stop" : " is no tab stop"));
    if (row.kind == form::ControlKind::Button)
      Check((style & BS_TYPEMASK) == BS_PUSHBUTTON, name + " is no default button");
    if (row.kind == form::ControlKind::Edit)
      Check(!(style & (ES_READONLY | ES_PASSWORD | ES_MULTILINE)) &&
                SendMessageW(control, EM_GETLIMITTEXT, 0, 0) >= 0x7FFFFFFE,
            name + " is a plain editable box without a length limit");
  }
  RECT button1;
  GetWindowRect(GetDlgItem(form, Button1), &button1);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&button1), 2);
  Check(button1.top >= client.bottom, "Button1 lies below the client area");
}

// "转换" clicked with the mouse: what Edit2 shows for the text in Edit1.
std::string ConvertByClick(HWND form, std::string_view text) {
  const char* before = "(not converted)";
  SetText(GetDlgItem(form, Edit1), text);
  SetText(GetDlgItem(form, Edit2), before);
  ClickUntil(Centre(GetDlgItem(form, Button2)),
             [&] { return Text(GetDlgItem(form, Edit2)) != before; });
  return Text(GetDlgItem(form, Edit2));
}

std::string Repeat(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i)
    result += text;
  return result;
}

// Texts from every zone of GBK, and beyond it.
const std::string kTexts[] = {
    "中国",                 // level 1
    "北京烤鸭abc 123",      // level 1 and ASCII
    "亍丌兀丐",             // level 2
    "丂丄丅丆",             // GBK/3
    "狜狝狟狢",             // GBK/4
    "設計",                 // traditional, inside level 1's span
    "①Ⅻ⑩⒈",               // numerals of row 0xA2
    "ΘαΩ",                  // Greek of row 0xA6
    "ＡＢＣ１２３，。！",   // full-width forms of row 0xA3
    "abc 123 ~!@#$%^&*()_+", // ASCII
    "",                     // nothing
    "中😀국",               // outside code page 936
    Repeat("中国abc", 20000), // a long text
};

void CheckConversions(HWND form) {
  for (const std::string& text : kTexts) {
    const std::string shown = ConvertByClick(form, text);
    const std::string name = text.size() > 40 ? text.substr(0, 15) + "... (" + std::to_string(text.size()) + " bytes)" : text;
    Check(shown == Initials(text), "转换 of \"" + name + "\" gives \"" +
                                       (shown.size() > 40 ? shown.substr(0, 10) + "..." : shown) + "\"");
  }
}

void CheckHiddenCommand(HWND form) {
  const HWND button1 = GetDlgItem(form, Button1);
  for (const std::string& text : kTexts) {
    SetText(GetDlgItem(form, Edit1), text);
    for (ControlId box : {Edit2, Edit3, Edit4})
      SetText(GetDlgItem(form, box), "(not run)");
    // What a click on the hidden button sends: the handler runs before
    // SendMessage returns.
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(Button1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button1));
    const std::string name = text.size() > 40 ? text.substr(0, 15) + "..." : text;
    Check(Text(GetDlgItem(form, Edit2)) == PinyinCode(text, pcFullSyllable) &&
              Text(GetDlgItem(form, Edit3)) == PinyinCode(text, pcMarkUnknown) &&
              Text(GetDlgItem(form, Edit4)) == PinyinCode(text, pcKeepAll),
          "反查 of \"" + name + "\" gives \"" + Text(GetDlgItem(form, Edit2)) +
              "\", \"" + Text(GetDlgItem(form, Edit3)) + "\", \"" +
              Text(GetDlgItem(form, Edit4)) + "\"");
  }
  Check(!IsWindowVisible(GetDlgItem(form, Edit3)) && !IsWindowVisible(GetDlgItem(form, Edit4)),
        "Edit3 and Edit4 stay hidden");
}

// The clipboard takes data only from a window of the program.
bool SetClipboard(std::string_view utf8) {
  static const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0,
                                            HWND_MESSAGE, nullptr, nullptr, nullptr);
  return SetClipboardText(owner, Wide(utf8));
}

void CheckPaste(HWND form, DWORD thread) {
  const std::string lines = "中国\r\n北京\n上海\r\n";
  const HWND edit1 = GetDlgItem(form, Edit1);
  SetText(edit1, "");
  Check(SetClipboard(lines), "three lines on the clipboard");
  ClickUntil(Centre(edit1), [&] { return Focus(thread) == edit1; });
  Press('V', {VK_CONTROL});
  const bool pasted = WaitFor([&] { return Text(edit1) == lines; });
  Check(pasted, "Ctrl+V pastes the whole text, line breaks included (\"" + Text(edit1) + "\")");
  const std::string shown = ConvertByClick(form, lines);
  Check(shown == Initials(lines), "转换 keeps the line breaks (\"" + shown + "\")");
}

void CheckKeyboard(HWND form, DWORD thread) {
  const HWND edit1 = GetDlgItem(form, Edit1), edit2 = GetDlgItem(form, Edit2),
             button2 = GetDlgItem(form, Button2);
  SetForegroundWindow(form);
  Check(ClickUntil(Centre(edit1), [&] { return Focus(thread) == edit1; }),
        "a click puts the focus in Edit1");
  SetText(edit1, "你好");
  SetText(edit2, "");

  struct Step {
    bool backward;
    HWND focus;
    const char* name;
  } const steps[] = {
      {false, edit2, "Edit2"}, {false, button2, "Button2"}, {false, edit1, "Edit1"},
      {false, edit2, "Edit2"}, {false, button2, "Button2"}, {true, edit2, "Edit2"},
      {true, edit1, "Edit1"},  {true, button2, "Button2"},
  };
  for (const Step& step : steps) {
    if (step.backward)
      Press(VK_TAB, {VK_SHIFT});
    else
      Press(VK_TAB);
    Check(WaitFor([&] { return Focus(thread) == step.focus; }),
          std::string(step.backward ? "Shift+Tab" : "Tab") + " moves to " + step.name);
  }
  Check(Text(edit2).empty(), "moving the focus converts nothing");

  // Each key's effect is known once the Tab after it has moved the focus:
  // the window takes its input in order. The focus is on Button2 here.
  Press(VK_ESCAPE);
  Press(VK_TAB);
  WaitFor([&] { return Focus(thread) == edit1; });
  Press(VK_RETURN);
  Press(VK_TAB);
  WaitFor([&] { return Focus(thread) == edit2; });
  const std::string shown = Text(edit2);
  Check(shown.empty() && IsWindowVisible(form),
        "Escape on Button2 and Enter in Edit1 start nothing (\"" + shown + "\")");

  // Enter and Space on the focused Button2 each convert, and the focus
  // stays on it.
  Press(VK_TAB);
  WaitFor([&] { return Focus(thread) == button2; });
  for (const auto& [key, name] : {std::pair<WORD, const char*>{VK_RETURN, "Enter"},
                                  std::pair<WORD, const char*>{VK_SPACE, "Space"}}) {
    SetText(edit2, "");
    Press(key);
    Check(WaitFor([&] { return Text(edit2) == Initials("你好"); }) &&
              Focus(thread) == button2,
          std::string(name) + " on Button2 converts (\"" + Text(edit2) + "\")");
  }
}

// The close box's place: the point of the title bar that the window itself
// says is its close box.
bool CloseBox(HWND form, POINT& point) {
  RECT frame;
  GetWindowRect(form, &frame);
  POINT client{0, 0};
  ClientToScreen(form, &client);
  const int y = (frame.top + client.y) / 2;
  for (int x = frame.right - 1; x > frame.left; --x)
    if (SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
      point = {x - 4, y};
      return true;
    }
  return false;
}

void CheckClose(const Started& started, std::string_view how) {
  if (how == "close-box") {
    POINT point{};
    Check(CloseBox(started.form, point), "the title bar has a close box");
    ClickUntil(point, [&] {
      return WaitForSingleObject(started.process.hProcess, 0) == WAIT_OBJECT_0;
    });
  } else {
    SetForegroundWindow(started.form);
    Press(VK_F4, {VK_MENU});
  }
  const bool ended = WaitForSingleObject(started.process.hProcess, 10000) == WAIT_OBJECT_0;
  Check(ended, std::string(how == "close-box" ? "a click on the close box" : "Alt+F4") + " ends the program");
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(started.process.hProcess, &status);
  Check(ended && status == 0, "with status " + std::to_string(status));
}

int RunChecks(const wchar_t* program, UINT dpi, std::string_view close) {
  Check(GetACP() != 936, "the system code page is " + std::to_string(GetACP()) + ", not 936");
  Started started;
  if (!Start(program, started)) {
    Check(false, "the window appeared");
    return failures;
  }
  const DWORD thread = GetWindowThreadProcessId(started.form, nullptr);
  Check(WaitFor([&] { return Focus(thread) == GetDlgItem(started.form, Edit1); }),
        "the focus is in Edit1");
  CheckFrame(started.form, dpi);
  CheckControls(started.form, dpi);
  CheckConversions(started.form);
  CheckHiddenCommand(started.form);
  CheckPaste(started.form, thread);
  CheckKeyboard(started.form, thread);
  CheckClose(started, close);
  if (WaitForSingleObject(started.process.hProcess, 0) == WAIT_TIMEOUT)
    TerminateProcess(started.process.hProcess, 1);
  return failures;
}

int ShowConverted(const wchar_t* program, std::string_view text) {
  Started started;
  if (!Start(program, started)) {
    std::fprintf(stderr, "window_driver: the window did not appear\n");
    return 1;
  }
  const DWORD thread = GetWindowThreadProcessId(started.form, nullptr);
  const HWND edit1 = GetDlgItem(started.form, Edit1);
  if (!SetClipboard(text))
    return 1;
  ClickUntil(Centre(edit1), [&] { return Focus(thread) == edit1; });
  Press('V', {VK_CONTROL});
  WaitFor([&] { return Text(edit1) == text; });
  ClickUntil(Centre(GetDlgItem(started.form, Button2)), [&] {
    return Text(GetDlgItem(started.form, Edit2)) == Initials(text);
  });
  SetCursorPos(0, 0); // the pointer leaves the window before the picture
  RECT frame;
  GetWindowRect(started.form, &frame);
  std::printf("%ldx%ld+%ld+%ld\n", frame.right - frame.left, frame.bottom - frame.top,
              frame.left, frame.top);
  return 0;
}

} // namespace
} // namespace qorvane

int wmain(int argc, wchar_t* argv[]) {
  // The driver reads the window's pixels as they are, at any DPI.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::wstring_view mode = argc > 1 ? argv[1] : L"";
  if (mode == L"check" && argc == 5)
    return qorvane::RunChecks(argv[2], static_cast<UINT>(std::wcstoul(argv[3], nullptr, 10)),
                              qorvane::Utf8(argv[4]));
  if (mode == L"convert" && argc == 4)
    return qorvane::ShowConverted(argv[2], qorvane::Utf8(argv[3]));
  std::fprintf(stderr, "usage: window_driver check PROGRAM DPI alt-f4|close-box\n"
                       "       window_driver convert PROGRAM TEXT\n");
  return 2;
}
