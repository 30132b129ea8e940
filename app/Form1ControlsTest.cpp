// The window's stored description as data: what both windows build from it
// holds only if the table itself keeps the form's rules.
#include "app/Form1Controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane::form {
namespace {

struct Box {
  int left, top, right, bottom;
};
Box BoxOf(const Control& c) {
  return {c.left, c.top, c.left + c.width, c.top + c.height};
}
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

TEST(Form1Controls, NamesComeInTheStoredCreationOrder) {
  const std::vector<std::string_view> expected = {
      "Label1", "Label2", "Label3", "Label4", "Label5", "Label6",
      "Label7", "Label8", "Label9", "Label10", "Button1", "Edit1",
      "Edit2", "Edit3", "Edit4", "Button2"};
  std::vector<std::string_view> names;
  for (const Control& c : kControls)
    names.push_back(c.name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(IndexOf("Edit1"), 11u);
  EXPECT_EQ(IndexOf("Edit9"), kControlCount);
}

TEST(Form1Controls, ContactLabelsFollowTheirFixedCaptionWithAValue) {
  struct Case {
    std::string_view name, start;
  } const cases[] = {{"Label1", "技术支持：QQ："}, {"Label9", "E-mail："}};
  for (const Case& c : cases) {
    const std::string_view caption = kControls[IndexOf(c.name)].caption;
    EXPECT_TRUE(caption.substr(0, c.start.size()) == c.start &&
                caption.size() > c.start.size())
        << c.name << ": " << caption;
  }
}

TEST(Form1Controls, NoTwoShownControlsOverlapAndEachLiesInTheClientArea) {
  const Box client{0, 0, kClientWidth, kClientHeight};
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (!kControls[i].shown)
      continue;
    const Box a = BoxOf(kControls[i]);
    EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right &&
                a.bottom <= client.bottom)
        << kControls[i].name;
    for (std::size_t j = i + 1; j < kControlCount; ++j)
      EXPECT_FALSE(kControls[j].shown && Overlap(a, BoxOf(kControls[j])))
          << kControls[i].name << " and " << kControls[j].name;
  }
}

TEST(Form1Controls, HiddenReverseLookupButtonLiesBelowTheClientArea) {
  const Control& button1 = kControls[IndexOf("Button1")];
  EXPECT_FALSE(button1.shown);
  EXPECT_GT(button1.top, kClientHeight);
}

// Labels take no focus; the others have the TabOrder 0 to 5 in creation
// order, which the Win32 window relies on (its tab order is the order of
// its children); with the hidden ones left out the cycle is Edit1, Edit2,
// Button2.
TEST(Form1Controls, TabOrderFollowsCreationAndCyclesEdit1Edit2Button2) {
  std::vector<int> orders;
  std::vector<std::string_view> shownCycle;
  for (const Control& c : kControls) {
    const bool isLabel =
        c.kind == ControlKind::Label || c.kind == ControlKind::FixedLabel;
    EXPECT_EQ(TakesFocus(c), !isLabel) << c.name;
    if (!TakesFocus(c))
      continue;
    orders.push_back(c.tabOrder);
    if (c.shown)
      shownCycle.push_back(c.name);
  }
  EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(shownCycle,
            (std::vector<std::string_view>{"Edit1", "Edit2", "Button2"}));
}

TEST(Form1Controls, OnlyTheThreeContactAndClaimLabelsAreBlue) {
  std::vector<std::string_view> blue;
  for (const Control& c : kControls)
    if (c.blue)
      blue.push_back(c.name);
  EXPECT_EQ(blue, (std::vector<std::string_view>{"Label1", "Label9", "Label10"}));
}

} // namespace
} // namespace qorvane::form
