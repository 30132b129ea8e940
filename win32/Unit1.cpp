#include "win32/Unit1.h"

#include "app/Form1Controls.h"
#include "win32/WideText.h"
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <commctrl.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace qorvane {

namespace {

constexpr std::int32_t kMaxCodeLength = 255;

// A fixed single frame with the system menu and the close box only.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Windows finds 宋体 by its Chinese name as by SimSun; where neither is
// installed, the GB2312 character set leads the font mapper to a face that
// has the hanzi.

using form::ControlKind;
using form::Control;
using form::kControls;

// The identifiers follow the description's creation order, and the order
// of the children is the tab order: both hold only if the enum and the
// table agree.
constexpr bool IdsFollowTheDescription() {
  constexpr std::pair<ControlId, std::string_view> ids[] = {
      {Label1, "Label1"}, {Label2, "Label2"}, {Label3, "Label3"},
      {Label4, "Label4"}, {Label5, "Label5"}, {Label6, "Label6"},
      {Label7, "Label7"}, {Label8, "Label8"}, {Label9, "Label9"},
      {Label10, "Label10"}, {Button1, "Button1"}, {Edit1, "Edit1"},
      {Edit2, "Edit2"}, {Edit3, "Edit3"}, {Edit4, "Edit4"},
      {Button2, "Button2"}};
  if (std::size(ids) != form::kControlCount)
    return false;
  for (const auto& [id, name] : ids)
    if (form::IndexOf(name) != static_cast<std::size_t>(id - Label1))
      return false;
  int lastTab = -1;
  for (const Control& control : kControls) {
    if (!form::TakesFocus(control))
      continue;
    if (control.tabOrder <= lastTab)
      return false;
    lastTab = control.tabOrder;
  }
  return true;
}
static_assert(IdsFollowTheDescription());

ControlId IdAt(std::size_t index) {
  return static_cast<ControlId>(Label1 + static_cast<int>(index));
}

bool IsBlue(int id) {
  const int index = id - Label1;
  return index >= 0 && index < static_cast<int>(form::kControlCount) &&
         kControls[index].blue;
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
// button the default while it has the focus and would keep it so, drawn
// with the default's thick frame, after the focus moved on to Edit1; Enter
// on a focused button is then answered in OnMessage, as IDOK.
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
  CreateWindowExW(0, kFormClass, WideFromUtf8(form::kTitle).c_str(), kFormStyle, 0, 0, 0, 0,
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
  for (std::size_t i = 0; i < form::kControlCount; ++i) {
    const Control& control = kControls[i];
    DWORD style = WS_CHILD | (control.shown ? WS_VISIBLE : 0);
    DWORD exStyle = 0;
    const wchar_t* windowClass = L"STATIC";
    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::FixedLabel:
      style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
      break;
    case ControlKind::Button:
      windowClass = L"BUTTON";
      style |= BS_PUSHBUTTON | WS_TABSTOP;
      break;
    case ControlKind::Edit:
      windowClass = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    }
    const HWND window = CreateWindowExW(
        exStyle, windowClass, WideFromUtf8(control.caption).c_str(), style, 0,
        0, 0, 0, handle_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdAt(i))),
        instance, nullptr);
    if (control.kind == ControlKind::Button)
      SetWindowSubclass(window, NeverDefault, 0, 0);
    if (control.kind == ControlKind::Edit) {
      SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no limit but memory
      SetWindowSubclass(window, PasteWholeText, 0, 0);
    }
  }
}

void TForm1::Layout(UINT dpi) {
  const HFONT font = CreateFontW(
      -Scale(form::kFontPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
      GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
      DEFAULT_PITCH | FF_DONTCARE, WideFromUtf8(form::kFontFace).c_str());
  const HDC dc = GetDC(handle_);
  const HGDIOBJ oldFont = SelectObject(dc, font);
  for (std::size_t i = 0; i < form::kControlCount; ++i) {
    const Control& control = kControls[i];
    const HWND window = Item(IdAt(i));
    int width = Scale(control.width, dpi);
    int height = Scale(control.height, dpi);
    if (control.kind == ControlKind::Label) {
      const std::wstring caption = WideFromUtf8(control.caption);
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
      {0, 0, Scale(form::kClientWidth, dpi), Scale(form::kClientHeight, dpi)},
      dpi);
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
    // Enter, which the dialog manager turns into IDOK since no button is
    // the default: a focused push button is pressed by it, as by Space,
    // and in a box it starts nothing.
    if (LOWORD(wparam) == IDOK) {
      const HWND focus = GetFocus();
      if (focus == Item(Button1) || focus == Item(Button2))
        SendMessageW(focus, BM_CLICK, 0, 0);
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
