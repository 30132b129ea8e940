#pragma once

// The stored description of the window TForm1: its title, its client size
// and its 16 controls with their names, kinds, captions, places, sizes,
// visibility, colour and tab order. The Qt window (app/Unit1.cpp) and the
// Win32 window (win32/Unit1.cpp) both build themselves from this one table,
// and their tests hold the built windows to it; no other file repeats a
// position or a caption.

#include <cstddef>
#include <string_view>

namespace qorvane::form {

enum class ControlKind {
  Label,      // sizes itself to its caption
  FixedLabel, // keeps the size given
  Button,
  Edit,
};

struct Control {
  std::string_view name;
  ControlKind kind;
  // Client coordinates and size in pixels at 96 pixels per inch; for a
  // Label, the size of its caption in 宋体 at 12 pixels.
  int left, top, width, height;
  std::string_view caption; // UTF-8
  bool shown;
  bool blue; // the window's font in pure blue, else in the window's colour
  int tabOrder; // -1 for a label, which never takes the focus
};

inline constexpr std::string_view kTitle = "Qorvane拼音码";
inline constexpr int kClientWidth = 251;
inline constexpr int kClientHeight = 159;
// The window's font: 宋体 (SimSun), GB2312 character set, 12-pixel
// characters.
inline constexpr std::string_view kFontFace = "宋体";
inline constexpr int kFontPixels = 12;

/// The controls in creation order. The support number after
/// "技术支持：QQ：" and the address after "E-mail：" are placeholders.
inline constexpr Control kControls[] = {
    {"Label1", ControlKind::Label, 24, 112, 142, 12, "技术支持：QQ：000000000", true, true, -1},
    {"Label2", ControlKind::Label, 8, 84, 48, 12, "全拼音码", false, false, -1},
    {"Label3", ControlKind::Label, 8, 100, 48, 12, "首拼单码", false, false, -1},
    {"Label4", ControlKind::Label, 0, 112, 60, 12, "(不含空格)", false, false, -1},
    {"Label5", ControlKind::Label, 8, 131, 48, 12, "首拼单码", false, false, -1},
    {"Label6", ControlKind::Label, 9, 144, 48, 12, "(含空格)", false, false, -1},
    {"Label7", ControlKind::FixedLabel, 20, 52, 36, 12, "拼音码", true, false, -1},
    {"Label8", ControlKind::FixedLabel, 8, 27, 48, 12, "输入汉字", true, false, -1},
    {"Label9", ControlKind::Label, 24, 128, 144, 12, "E-mail：help@example.com", true, true, -1},
    {"Label10", ControlKind::Label, 24, 83, 60, 12, "100%正确率", true, true, -1},
    {"Button1", ControlKind::Button, 80, 168, 75, 25, "反查", false, false, 0},
    {"Edit1", ControlKind::Edit, 58, 24, 174, 20, "", true, false, 1},
    {"Edit2", ControlKind::Edit, 58, 50, 174, 20, "", true, false, 2},
    {"Edit3", ControlKind::Edit, 58, 96, 174, 20, "", false, false, 3},
    {"Edit4", ControlKind::Edit, 58, 128, 174, 20, "", false, false, 4},
    {"Button2", ControlKind::Button, 157, 78, 75, 25, "转换", true, false, 5},
};
inline constexpr std::size_t kControlCount = std::size(kControls);

/// The index of the control of that name in kControls, or kControlCount.
constexpr std::size_t IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < kControlCount; ++i)
    if (kControls[i].name == name)
      return i;
  return kControlCount;
}

constexpr bool TakesFocus(const Control& control) {
  return control.tabOrder >= 0;
}

} // namespace qorvane::form
