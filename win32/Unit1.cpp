#include "win32/Unit1.h"

#include "win32/WideText.h"
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <commctrl.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qorvane {

namespace {

constexpr std::int32_t kMaxCodeLength = 255;

// The client area, in pixels at 96 pixels per inch.
constexpr int kClientWidth = 251;
constexpr int kClientHeight = 159;
// A fixed single frame with the system menu and the close box only.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Windows finds 宋体 by its Chinese name as by SimSun; where neither is
// installed, the GB2312 character set leads the font mapper to a face that
// has the hanzi.
constexpr wchar_t kFontFace[] = L"宋体";
constexpr int kFontHeight = 12;

enum class Kind { Label, FixedLabel, Button, Edit };

struct Control {
  ControlId id;
  Kind kind;
  int left, top, width, height;
  const wchar_t* caption;
  bool shown;
  bool blue;
};

// The 16 controls in creation order. A Label sizes itself to its caption;
// the width and height given are those of the caption in 宋体.
const Control kControls[] = {
    {Label1, Kind::Label, 24, 112, 142, 12, L"技术支持：QQ：000000000", true, true},
    {Label2, Kind::Label, 8, 84, 48, 12, L"全拼音码", false, false},
    {Label3, Kind::Label, 8, 100, 48, 12, L"首拼单码", false, false},
    {Label4, Kind::Label, 0, 112, 60, 12, L"(不含空格)", false, false},
    {Label5, Kind::Label, 8, 131, 48, 12, L"首拼单码", false, false},
    {Label6, Kind::Label, 9, 144, 48, 12, L"(含空格)", false, false},
    {Label7, Kind::FixedLabel, 20, 52, 36, 12, L"拼音码", true, false},
    {Label8, Kind::FixedLabel, 8, 27, 48, 12, L"输入汉字", true, false},
    {Label9, Kind::Label, 24, 128, 144, 12, L"E-mail：help@example.com", true, true},
    {Label10, Kind::Label, 24, 83, 60, 12, L"100%正确率", true, true},
    {Button1, Kind::Button, 80, 168, 75, 25, L"反查", false, false},
    {Edit1, Kind::Edit, 58, 24, 174, 20, L"", true, false},
    {Edit2, Kind::Edit, 58, 50, 174, 20, L"", true, false},
    {Edit3, Kind::Edit, 58, 96, 174, 20, L"", false, false},
    {Edit4, Kind::Edit, 58, 128, 174, 20, L"", false, false},
    {Button2, Kind::Button, 157, 78, 75, 25, L"转换", true, false},
};

bool IsBlue(int id) {
  for (const Control& control : kControls)
    if (control.id == id)
      return control.blue;
  return false;
}

int Scale(int pixels, UINT dpi) {
  return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// GetDpiForWindow and AdjustWindowRectExForDpi came with Windows 10 1607;
// looked up at run time, an earlier Windows 10 still starts the program,
// which then scales by the system's DPI.
template <typename Function> Function User32Function(const char* name) {
  const FARPROC address = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

UINT DpiOf(HWND window) {
  static const auto getDpi =
      User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (getDpi)
    return getDpi(window);
  const HDC dc = GetDC(window);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  return static_cast<UINT>(dpi);
}

RECT FrameAround(RECT client, UINT dpi) {
  static const auto adjust =
      User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(
          "AdjustWindowRectExForDpi");
  if (adjust)
    adjust(&client, kFormStyle, FALSE, 0, dpi);
  else
    AdjustWindowRectEx(&client, kFormStyle, FALSE, 0);
  return client;
}

// A paste puts the clipboard's whole text into the box, line breaks
// included, as the Qt window's boxes take it, and "转换" keeps the breaks
// in the code as it keeps any one-byte character; a single-line edit
// control would keep only the first line.
LRESULT CALLBACK PasteWholeText(HWND box, UINT message, WPARAM wparam,
                                LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (message == WM_PASTE) {
    if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(box)) {
      if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const void* text = GlobalLock(data)) {
          SendMessageW(box, EM_REPLACESEL, TRUE,
                       reinterpret_cast<LPARAM>(text));
          GlobalUnlock(data);
        }
      }
      CloseClipboard();
    }
    return 0;
  }
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(box, PasteWholeText, 0);
  return DefSubclassProc(box, message, wparam, lparam);
}

// Neither button is ever the default one. The dialog manager makes a push
// button the default while it has the focus, and Enter would then press
// it; as in the Qt window, Enter starts nothing.
LRESULT CALLBACK NeverDefault(HWND button, UINT message, WPARAM wparam,
                              LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (message == BM_SETSTYLE && (wparam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
    wparam = (wparam & ~WPARAM{BS_TYPEMASK}) | BS_PUSHBUTTON;
  if (message == WM_GETDLGCODE)
    return (DefSubclassProc(button, message, wparam, lparam) &
            ~LRESULT{DLGC_DEFPUSHBUTTON}) |
           DLGC_UNDEFPUSHBUTTON;
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(button, NeverDefault, 0);
  return DefSubclassProc(button, message, wparam, lparam);
}

std::wstring FromAnsi(const char* text) {
  const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
  wide.resize(wide.size() - 1);
  return wide;
}

} // namespace

TForm1::TForm1(HINSTANCE instance) {
  const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  WNDCLASSEXW form{};
  form.cbSize = sizeof(form);
  form.lpfnWndProc = WindowProc;
  form.hInstance = instance;
  form.hIcon = LoadIconW(instance, L"MAINICON");
  // IDC_ARROW, which without UNICODE defined is a narrow string.
  form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form); // a second window finds the class registered
  CreateWindowExW(0, kFormClass, L"Qorvane拼音码", kFormStyle, 0, 0, 0, 0,
                  nullptr, nullptr, instance, this);
  if (!handle_)
    throw std::runtime_error("the window could not be created");
  CreateControls();
  Layout(DpiOf(handle_));

  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT frame;
  GetWindowRect(handle_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(handle_, nullptr,
               area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TForm1::~TForm1() {
  if (IsWindow(handle_))
    DestroyWindow(handle_);
  if (font_)
    DeleteObject(font_);
}

void TForm1::CreateControls() {
  const auto instance =
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(handle_, GWLP_HINSTANCE));
  for (const Control& control : kControls) {
    DWORD style = WS_CHILD | (control.shown ? WS_VISIBLE : 0);
    DWORD exStyle = 0;
    const wchar_t* windowClass = L"STATIC";
    switch (control.kind) {
    case Kind::Label:
    case Kind::FixedLabel:
      style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
      break;
    case Kind::Button:
      windowClass = L"BUTTON";
      style |= BS_PUSHBUTTON | WS_TABSTOP;
      break;
    case Kind::Edit:
      windowClass = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    }
    const HWND window = CreateWindowExW(
        exStyle, windowClass, control.caption, style, 0, 0, 0, 0, handle_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance,
        nullptr);
    if (control.kind == Kind::Button)
      SetWindowSubclass(window, NeverDefault, 0, 0);
    if (control.kind == Kind::Edit) {
      SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no limit but memory
      SetWindowSubclass(window, PasteWholeText, 0, 0);
    }
  }
}

void TForm1::Layout(UINT dpi) {
  const HFONT font = CreateFontW(
      -Scale(kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
      GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
      DEFAULT_PITCH | FF_DONTCARE, kFontFace);
  const HDC dc = GetDC(handle_);
  const HGDIOBJ oldFont = SelectObject(dc, font);
  for (const Control& control : kControls) {
    const HWND window = Item(control.id);
    int width = Scale(control.width, dpi);
    int height = Scale(control.height, dpi);
    if (control.kind == Kind::Label) {
      const std::wstring caption = control.caption;
      SIZE extent{};
      GetTextExtentPoint32W(dc, caption.data(), static_cast<int>(caption.size()),
                            &extent);
      width = extent.cx;
      height = extent.cy;
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(window, nullptr, Scale(control.left, dpi),
                 Scale(control.top, dpi), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(handle_, dc);
  if (font_)
    DeleteObject(font_);
  font_ = font;

  const RECT frame = FrameAround(
      {0, 0, Scale(kClientWidth, dpi), Scale(kClientHeight, dpi)}, dpi);
  SetWindowPos(handle_, nullptr, 0, 0, frame.right - frame.left,
               frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(handle_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) {
  TForm1* form;
  if (message == WM_NCCREATE) {
    form = static_cast<TForm1*>(
        reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  } else {
    form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  return form ? form->OnMessage(message, wparam, lparam)
              : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_COMMAND:
    if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == Button1) {
      Button1Click();
      return 0;
    }
    if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == Button2) {
      Button2Click();
      return 0;
    }
    break;
  case WM_CTLCOLORSTATIC: {
    const auto dc = reinterpret_cast<HDC>(wparam);
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
    SetTextColor(dc, IsBlue(id) ? kBlue : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  case WM_ACTIVATE:
    // The focus goes to Edit1 on the first activation, and back to where
    // it was on each later one.
    if (LOWORD(wparam) == WA_INACTIVE) {
      const HWND focus = GetFocus();
      focus_ = IsChild(handle_, focus) ? focus : nullptr;
    } else {
      SetFocus(focus_ ? focus_ : Item(Edit1));
    }
    return 0;
  case WM_DPICHANGED: {
    Layout(HIWORD(wparam));
    const auto* suggested = reinterpret_cast<const RECT*>(lparam);
    SetWindowPos(handle_, nullptr, suggested->left, suggested->top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(handle_, message, wparam, lparam);
}

void TForm1::Button1Click() {
  RunHandler(handle_, [this] {
    const std::pair<std::int32_t, ControlId> steps[] = {
        {pcFullSyllable, Edit2},
        {pcMarkUnknown, Edit3},
        {pcKeepAll, Edit4},
    };
    for (const auto& [options, box] : steps)
      SetWindowTextW(Item(box),
                     WideFromGbk(GetPinyinCode(GbkFromWide(TextOf(Item(Edit1))),
                                               options, kMaxCodeLength))
                         .c_str());
  });
}

void TForm1::Button2Click() {
  RunHandler(handle_, [this] {
    SetWindowTextW(
        Item(Edit2),
        WideFromGbk(ConvertToInitials(GbkFromWide(TextOf(Item(Edit1))))).c_str());
  });
}

void RunHandler(HWND owner, const std::function<void()>& handler) {
  std::wstring message;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    message = FromAnsi(e.what());
  } catch (...) {
    message = L"unknown exception";
  }
  MessageBoxW(owner, message.c_str(), TextOf(owner).c_str(),
              MB_OK | MB_ICONERROR);
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)),
                    L'\0');
  if (!text.empty())
    text.resize(static_cast<std::size_t>(GetWindowTextW(
        window, text.data(), static_cast<int>(text.size()) + 1)));
  return text;
}

} // namespace qorvane
