#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace qorvane {

/// The controls of the window, in the order they are created, which is
/// also their tab order among those that take the focus: GetDlgItem(form,
/// Edit1) finds a control. They follow the window's stored description
/// (app/Form1Controls.h) in its order. No identifier is IDOK or IDCANCEL:
/// the dialog manager turns Enter and Escape into those, and the window
/// answers Enter on a focused button by pressing it and Escape by nothing.
enum ControlId : int {
  Label1 = 101,
  Label2,
  Label3,
  Label4,
  Label5,
  Label6,
  Label7,
  Label8,
  Label9,
  Label10,
  Button1,
  Edit1,
  Edit2,
  Edit3,
  Edit4,
  Button2,
};

/// The program's one window on Windows: the input box Edit1, the output box
/// Edit2 and the command "转换" (Button2), with the hidden command "反查"
/// (Button1) and its boxes Edit3 and Edit4. Positions and sizes are pixels
/// at 96 pixels per inch, scaled to the DPI of the window's monitor.
class TForm1 {
public:
  /// Creates the window, hidden, centred on the primary monitor's work
  /// area; ShowWindow shows it.
  explicit TForm1(HINSTANCE instance);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return handle_; }

  /// "反查": the whole syllables, the marked initials and the initials with
  /// everything kept of Edit1, into Edit2, Edit3 and Edit4.
  void Button1Click();
  /// "转换": the initials code of Edit1 into Edit2.
  void Button2Click();

private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                                     LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  void Layout(UINT dpi);
  HWND Item(ControlId id) const { return GetDlgItem(handle_, id); }

  HWND handle_ = nullptr;
  HFONT font_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  // The control that had the focus when the window was last deactivated.
  HWND focus_ = nullptr;
};

/// The window class's name, for FindWindow.
inline constexpr wchar_t kFormClass[] = L"TForm1";

/// Runs a click handler; an exception that escapes it is shown with its
/// message in a message box over owner, and the window carries on.
void RunHandler(HWND owner, const std::function<void()>& handler);

/// The text of a box or a caption.
std::wstring TextOf(HWND window);

} // namespace qorvane
