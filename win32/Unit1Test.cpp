/*
 * Tests the window on Windows by driving a real TForm1 inside the test process. Each test gets a
 * new window that SetUp shows and brings to the foreground, and TearDown destroys. Tests reach
 * controls through GetDlgItem by ControlId, read them with TextOf, and click them with BM_CLICK or
 * by calling a handler directly. There is no message loop, so the tests pump messages by hand.
 * They check fonts, colours, the icon, DPI awareness, focus, keys, conversion, paste and how
 * RunHandler shows an exception.
 */
#include "win32/Unit1.h"

#include "win32/ClipboardText.h"

#include "MAINICON.xpm"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qorvane {
namespace {

// Dispatches every message already queued for this thread and returns once the queue is empty; it
// never waits for a new one.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Pumps messages until the condition holds, for up to five seconds.
bool PumpUntil(const std::function<bool()>& condition) {
  // 250 rounds with a 20 ms sleep each make about five seconds; the call after the loop reports
  // the state after the last pump.
  for (int i = 0; i < 250 && !condition(); ++i) {
    Pump();
    Sleep(20);
  }
  return condition();
}

// Three bytes per UTF-16 unit always suffice, since a BMP character takes at most three bytes and
// a surrogate pair (two units) four; the string is then cut to the count WideCharToMultiByte
// wrote.
std::string Utf8(const std::wstring& text) {
  std::string utf8(text.size() * 3, '\0');
  utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
      static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

// Every ControlId in creation order, for checks that cover each control; kLabels below holds only
// the ten static labels.
const ControlId kAll[] = {Label1, Label2, Label3, Label4, Label5, Label6,
                          Label7, Label8, Label9, Label10, Button1, Edit1,
                          Edit2,  Edit3,  Edit4,  Button2};
const ControlId kLabels[] = {Label1, Label2, Label3, Label4, Label5,
                             Label6, Label7, Label8, Label9, Label10};

// The window lives in a std::optional so that SetUp can build it from the module handle and
// TearDown can destroy it before pumping; TForm1 cannot be copied.
class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    form.emplace(GetModuleHandleW(nullptr));
    ShowWindow(form->Handle(), SW_SHOW);
    SetForegroundWindow(form->Handle());
    // SetForegroundWindow can be refused or take effect late, so the assertion waits until the
    // window is really in the foreground, which the focus and key tests need.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form->Handle(); }));
    // Paints the window and all its children at once, so tests that sample the screen find them
    // drawn.
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  void TearDown() override {
    form.reset();
    Pump(); // takes the quit message that closing the window posts
  }

  HWND Item(ControlId id) const { return GetDlgItem(form->Handle(), id); }
  void Set(ControlId id, const std::wstring& text) {
    SetWindowTextW(Item(id), text.c_str());
  }
  std::wstring Get(ControlId id) const { return TextOf(Item(id)); }
  // BM_CLICK makes Button2 send its click to the window before SendMessageW returns, so Edit2
  // already holds the handler's result when it is read.
  std::wstring Convert(const std::wstring& text) {
    Set(Edit1, text);
    SendMessageW(Item(Button2), BM_CLICK, 0, 0);
    return Get(Edit2);
  }

  std::optional<TForm1> form;
};

TEST_F(FormTest, EveryControlHasSongAt12PixelsInGb2312) {
  for (ControlId id : kAll) {
    SCOPED_TRACE(id);
    // WM_GETFONT answers null for a control left on the system font, so null means the window
    // never gave that control its font.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Item(id), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW log{};
    // GetObjectW returns the bytes it wrote; anything but a whole LOGFONTW means the handle is no
    // font.
    ASSERT_EQ(GetObjectW(font, sizeof(log), &log), static_cast<int>(sizeof(log)));
    EXPECT_STREQ(log.lfFaceName, L"宋体");
    // A negative lfHeight asks for the character height, here 12 pixels, rather than the cell
    // height.
    EXPECT_EQ(log.lfHeight, -12);
    EXPECT_EQ(log.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(log.lfWeight, FW_NORMAL);
    EXPECT_FALSE(log.lfItalic || log.lfUnderline || log.lfStrikeOut);
  }
}

// The face that stands in where 宋体 is missing has every character of the
// captions, and each label is wide enough for its whole caption.
TEST_F(FormTest, LabelsShowTheirWholeCaptionInAFaceThatHasIt) {
  const HDC dc = GetDC(form->Handle());
  for (ControlId id : kAll) {
    SCOPED_TRACE(id);
    const std::wstring caption = TextOf(Item(id));
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(
                                             SendMessageW(Item(id), WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    // The face actually selected, which may stand in for 宋体; it only appears in the failure
    // message.
    GetTextFaceW(dc, LF_FACESIZE, face);
    std::vector<WORD> glyphs(caption.size());
    GetGlyphIndicesW(dc, caption.c_str(), static_cast<int>(caption.size()),
                     glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
      EXPECT_NE(glyphs[i], 0xFFFF) << Utf8(face) << " lacks U+" << std::hex
                                   << unsigned(caption[i]);
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, old);
    // Glyphs are checked for every control but size only for the labels: every ID from Button1 on
    // is a button or an edit box.
    if (GetDlgCtrlID(Item(id)) >= Button1)
      continue;
    RECT rect;
    GetClientRect(Item(id), &rect);
    // A client rectangle starts at 0, so right is its width.
    EXPECT_GE(rect.right, extent.cx) << Utf8(caption);
    // Label7 and Label8 keep the height of 宋体's line, which a stand-in
    // face may exceed by its leading below the hanzi.
    if (id != Label7 && id != Label8) {
      EXPECT_GE(rect.bottom, extent.cy) << Utf8(caption);
    }
  }
  ReleaseDC(form->Handle(), dc);
}

// Whether the control as drawn on the screen has a pixel of clear blue, as
// the strokes of blue text have even where they are smoothed.
bool DrawsInBlue(HWND control) {
  RECT rect;
  GetClientRect(control, &rect);
  const HDC screen = GetDC(control);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A negative height makes the DIB top-down; at 32 bits each pixel is blue, green, red and an
  // unused byte, as the loop reads them.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), rect.right, -rect.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, rect.right, rect.bottom, screen, 0, 0, SRCCOPY);
  // Makes sure the BitBlt has written into bits before they are read.
  GdiFlush();
  bool blue = false;
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (int i = 0; i < rect.right * rect.bottom; ++i) {
    const std::uint8_t b = pixels[4 * i], g = pixels[4 * i + 1], r = pixels[4 * i + 2];
    // Grey and black text keep their channels close together, so they fail this test, while
    // smoothed blue strokes still pass it.
    blue = blue || (b > 160 && r < 120 && g < 120);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(control, screen);
  return blue;
}

TEST_F(FormTest, Label1Label9AndLabel10AreBlueTheOthersWindowText) {
  const HDC dc = CreateCompatibleDC(nullptr);
  for (ControlId id : kLabels) {
    SCOPED_TRACE(id);
    const bool blue = id == Label1 || id == Label9 || id == Label10;
    // Sends the message a static control sends before it draws, with a memory DC, so that the
    // colours the window sets can be read back from the DC along with the brush it returns.
    const auto brush = SendMessageW(form->Handle(), WM_CTLCOLORSTATIC,
                                    reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(Item(id)));
    EXPECT_EQ(GetTextColor(dc), blue ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    // Only a shown label is on the screen to sample; a hidden one is checked through the message
    // alone.
    if (IsWindowVisible(Item(id))) {
      EXPECT_EQ(DrawsInBlue(Item(id)), blue);
    }
  }
  DeleteDC(dc);
  // COLOR_BTNFACE + 1 as a class brush names that system colour.
  EXPECT_EQ(GetClassLongPtrW(form->Handle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(FormTest, ProgramIsAwareOfEachMonitorsDpi) {
  // Read on the test's own thread, the thread that created the window.
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
}

// The icon of the window's class, pixel for pixel the picture of
// app/MAINICON.xpm.
TEST_F(FormTest, IconIsThePictureOfTheQtWindowsIcon) {
  int width = 0, height = 0, colours = 0;
  // The first XPM line gives width, height and colour count; each colour line starts with its key
  // character, and anything but "c #RRGGBB" is taken as a transparent pixel.
  ASSERT_EQ(std::sscanf(MAINICON[0], "%d %d %d", &width, &height, &colours), 3);
  std::map<char, std::optional<COLORREF>> palette;
  for (int i = 1; i <= colours; ++i) {
    unsigned rgb = 0;
    if (std::sscanf(MAINICON[i] + 1, " c #%x", &rgb) == 1)
      palette[MAINICON[i][0]] = RGB(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
    else
      palette[MAINICON[i][0]] = std::nullopt;
  }
  const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(form->Handle(), GCLP_HICON));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  ASSERT_NE(info.hbmColor, nullptr);
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  ASSERT_EQ(bitmap.bmWidth, width);
  ASSERT_EQ(bitmap.bmHeight, height);

  // Reads a bitmap as top-down 32-bit pixels, so pixel (x, y) is at y * width + x with blue in the
  // low byte.
  auto read = [&](HBITMAP source) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    BITMAPINFO header{};
    header.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const HDC dc = GetDC(nullptr);
    GetDIBits(dc, source, 0, static_cast<UINT>(height), pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return pixels;
  };
  // In the mask a set pixel marks transparency, as in an icon's AND mask.
  const std::vector<std::uint32_t> colour = read(info.hbmColor), mask = read(info.hbmMask);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  int differences = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Pixel rows follow the header line and the colour lines, so row y is MAINICON[1 + colours +
      // y].
      const std::optional<COLORREF> expected = palette.at(MAINICON[1 + colours + y][x]);
      const std::uint32_t pixel = colour[static_cast<std::size_t>(y * width + x)];
      const bool transparent = (mask[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF) != 0;
      const COLORREF drawn = RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
      // A pixel differs if it is transparent in only one of the two, or opaque in both but of
      // another colour; a transparent pixel's colour is not compared.
      if (transparent != !expected || (expected && drawn != *expected))
        ++differences;
    }
  EXPECT_EQ(differences, 0);
}

TEST_F(FormTest, FocusStartsInEdit1AndComesBackWhereItWas) {
  EXPECT_EQ(GetFocus(), Item(Edit1));
  SetFocus(Item(Edit2));
  // A visible popup with no owner, there only to take the activation away and then give it back.
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE,
                                     0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }));
  SetForegroundWindow(form->Handle());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form->Handle(); }));
  EXPECT_EQ(GetFocus(), Item(Edit2));
  DestroyWindow(other);
}

// A key pressed in the window, as the program's message loop takes it.
void PressInLoop(HWND form, WPARAM key) {
  // The key goes to the focused control, as the loop would take it from the queue. Only a message
  // that IsDialogMessageW does not take goes on to TranslateMessage and DispatchMessageW, and Pump
  // then runs whatever that handling posted.
  MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {0, 0}};
  if (!IsDialogMessageW(form, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Pump();
}

TEST_F(FormTest, EnterAndEscapeStartNothingWhereverTheFocusIs) {
  Set(Edit1, L"中国");
  Set(Edit2, L"");
  SetFocus(Item(Edit1));
  // Tab moves Edit1 to Edit2 to Button2 and back to Edit1, passing over the hidden Button1 and the
  // labels, so each round tries both keys on the next control.
  for (const ControlId focus : {Edit1, Edit2, Button2}) {
    EXPECT_EQ(GetFocus(), Item(focus));
    PressInLoop(form->Handle(), VK_RETURN);
    PressInLoop(form->Handle(), VK_ESCAPE);
    EXPECT_EQ(Get(Edit2), L"") << focus;
    // A BS_DEFPUSHBUTTON style would mean the dialog manager made Button2 the default, which Enter
    // would press.
    EXPECT_EQ(GetWindowLongPtrW(Item(Button2), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    PressInLoop(form->Handle(), VK_TAB);
  }
  EXPECT_EQ(GetFocus(), Item(Edit1)) << "Tab goes round Edit1, Edit2, Button2";
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

struct ConvertCase {
  std::wstring input;
  std::wstring initials;
};

TEST_F(FormTest, ConvertGivesTheInitialsOfTheInput) {
  // ASCII passes through, full-width punctuation comes out in its ASCII form, and a character
  // outside code page 936, a lone surrogate included, becomes one "?".
  const ConvertCase cases[] = {
      {L"中国", L"ZG"},
      {L"中国abc 123", L"ZGabc 123"},
      {L"你好，北京", L"NH,BJ"},
      {L"银行", L"YX"},
      {L"設計", L"YY"},
      {L"", L""},
      {L"😀", L"?"}, // outside code page 936
      {L"中😀国", L"Z?G"},
      {L"한글", L"??"},
      {L"中" + std::wstring(1, wchar_t(0xD800)) + L"国", L"Z?G"},
  };
  for (const ConvertCase& c : cases)
    EXPECT_EQ(Convert(c.input), c.initials) << Utf8(c.initials);
}

// Edit2 is replaced, not added to, even when the input and the result are both empty.
TEST_F(FormTest, ConvertReplacesWhateverTheOutputHeld) {
  struct Case {
    std::wstring before, input, after;
  } const cases[] = {
      {L"ZG", L"", L""},
      {L"typed by hand", L"北京", L"BJ"},
  };
  for (const Case& c : cases) {
    Set(Edit2, c.before);
    EXPECT_EQ(Convert(c.input), c.after) << Utf8(c.before);
  }
}

struct HiddenCase {
  std::wstring input;
  std::wstring syllables, marked, keepAll;
};

std::wstring Repeat(const std::wstring& text, int times) {
  std::wstring result;
  for (int i = 0; i < times; ++i)
    result += text;
  return result;
}

TEST_F(FormTest, HiddenCommandFillsItsThreeBoxesOneOptionEach) {
  // Button1 is hidden, so its handler is called directly. In the last case, 300 syllables of five
  // letters overrun the limit and 255 / 5 = 51 of them fit; the initials stop at 255 of the 300
  // Zs.
  const HiddenCase cases[] = {
      {L"中国", L"ZHONGGUO", L"ZG", L"ZG"},
      {L"", L"", L"", L""},
      // Spaces and lower case tell the three options apart.
      {L"中国abc 123", L"ZHONGGUOABC123", L"ZGABC123", L"ZGABC 123"},
      // Each box holds 255 bytes at most.
      {Repeat(L"中", 300), Repeat(L"ZHONG", 51), Repeat(L"Z", 255), Repeat(L"Z", 255)},
  };
  for (const HiddenCase& c : cases) {
    Set(Edit1, c.input);
    form->Button1Click();
    EXPECT_EQ(Get(Edit2), c.syllables);
    EXPECT_EQ(Get(Edit3), c.marked);
    EXPECT_EQ(Get(Edit4), c.keepAll);
  }
}

// As in the Qt window, a paste takes the whole text, its line breaks kept,
// and the code keeps them too.
TEST_F(FormTest, PasteTakesEveryLineAndConvertKeepsTheBreaks) {
  // The text mixes CRLF and a bare LF; both must come through unchanged.
  const std::wstring lines = L"中国\r\n北京\n上海";
  ASSERT_TRUE(SetClipboardText(form->Handle(), lines));
  for (ControlId box : {Edit1, Edit2}) {
    Set(box, L"");
    SendMessageW(Item(box), WM_PASTE, 0, 0);
    EXPECT_EQ(Get(box), lines) << box;
  }
  Set(Edit1, L"");
  SendMessageW(Item(Edit1), WM_PASTE, 0, 0);
  // The second paste lands after the first because the caret stays at the end of what the first
  // one put in.
  SendMessageW(Item(Edit1), WM_PASTE, 0, 0);
  EXPECT_EQ(Get(Edit1), lines + lines) << "a paste goes in where the caret is";
  SendMessageW(Item(Button2), BM_CLICK, 0, 0);
  EXPECT_EQ(Get(Edit2), L"ZG\r\nBJ\nSHZG\r\nBJ\nSH");

  // 20,000 copies of five UTF-16 units make 100,000; the paste and the conversion must both take
  // all of it.
  const std::wstring long_text = Repeat(L"中国abc", 20000);
  ASSERT_TRUE(SetClipboardText(form->Handle(), long_text));
  Set(Edit1, L"");
  SendMessageW(Item(Edit1), WM_PASTE, 0, 0);
  EXPECT_EQ(Get(Edit1), long_text);
  SendMessageW(Item(Button2), BM_CLICK, 0, 0);
  EXPECT_EQ(Get(Edit2), Repeat(L"ZGabc", 20000));
}

// What the message box of RunHandler showed, read and closed by a timer
// while it is open.
std::wstring shownMessage, shownTitle;

// A message box's text is in a Static child; a Static with no text is passed over, so the one with
// text is kept.
BOOL CALLBACK ReadText(HWND child, LPARAM) {
  wchar_t windowClass[16] = {};
  GetClassNameW(child, windowClass, 16);
  const std::wstring text = TextOf(child);
  if (lstrcmpiW(windowClass, L"Static") == 0 && !text.empty())
    shownMessage = text;
  return TRUE;
}

// RunHandler's message box is modal and blocks the test thread, so this timer callback, dispatched
// by the box's own loop, reads the box and ends it; #32770 is the dialog class of message boxes.
void CALLBACK CloseMessageBox(HWND, UINT, UINT_PTR, DWORD) {
  const HWND box = FindWindowW(L"#32770", nullptr);
  if (!box)
    return;
  shownTitle = TextOf(box);
  EnumChildWindows(box, ReadText, 0);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(FormTest, ExceptionFromAHandlerIsShownAndTheWindowCarriesOn) {
  struct Case {
    std::function<void()> handler;
    std::wstring message;
  } const cases[] = {
      {[] { throw std::runtime_error("out of memory"); }, L"out of memory"},
      {[] { throw std::bad_alloc(); }, L"std::bad_alloc"},
      {[] { throw 42; }, L"unknown exception"},
  };
  for (const Case& c : cases) {
    shownMessage.clear();
    shownTitle.clear();
    // A thread timer with no window: whatever loop dispatches this thread's messages runs its
    // callback, here the message box's.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMessageBox);
    RunHandler(form->Handle(), c.handler);
    KillTimer(nullptr, timer);
    EXPECT_EQ(shownMessage, c.message);
    EXPECT_EQ(shownTitle, L"Qorvane拼音码");
  }
  // The window must still exist and convert after all three boxes, so no exception got past
  // RunHandler.
  EXPECT_TRUE(IsWindow(form->Handle()));
  EXPECT_EQ(Convert(L"北京"), L"BJ");
}

} // namespace
} // namespace qorvane
