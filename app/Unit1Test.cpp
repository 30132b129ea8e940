/*
 * Drives a shown TForm1 as a user would and holds it to the stored description and to the
 * library's answers. WindowTest shows a fresh form before each test and waits until it is active,
 * so focus and key clicks reach its controls. Controls are found by the object names the
 * description gives, hanzi are typed as input-method commits, and Button2 is clicked to convert.
 * Further tests check the tab chain, the fixed window, the font, Enter handling, the hidden
 * command's three options, RunHandler's message box and the MAINICON image.
 */
#include "app/Unit1.h"

#include "app/Form1Controls.h"

#include "app/GbkText.h"
#include "testing/GbkLiteral.h"
#include "MAINICON.xpm"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>
#include <stdexcept>

namespace qorvane {
namespace {

using test::Gbk;

// Each test gets its own TForm1 member, built before SetUp runs and destroyed after the test.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    form.show();
    // Focus checks and key clicks need the window active; a fatal failure here keeps the test body
    // from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // findChild searches by the object name MakeControl copied from the description.
  QLineEdit* Edit(const char* name) {
    return form.findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  QPushButton* Button(const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
  }
  // Empty when nothing has the focus, so a comparison fails instead of dereferencing null.
  QString FocusName() const {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
  }

  // Types text as a user would: ASCII on the keys, anything else committed
  // by an input method, the way a Chinese input method delivers a hanzi.
  static void Type(QWidget* box, const QString& text) {
    for (const QChar ch : text) {
      // Below 0x80 toLatin1 gives the key's own character, which QTest sends as a press and
      // release.
      if (ch.unicode() < 0x80) {
        QTest::keyClick(box, ch.toLatin1());
      } else {
        // A commit-only input method event inserts the string at the cursor with no key press at
        // all.
        QInputMethodEvent commit;
        commit.setCommitString(ch);
        QCoreApplication::sendEvent(box, &commit);
      }
    }
  }

  // Types text into the input box and clicks "转换".
  QString Convert(const QString& text) {
    // Clearing first keeps each call free of text left by an earlier case.
    Edit("Edit1")->clear();
    Type(Edit("Edit1"), text);
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    return Edit("Edit2")->text();
  }

  TForm1 form;
};

// The Qt class MakeControl creates for each kind; both label kinds become a QLabel.
const char* QtClass(form::ControlKind kind) {
  switch (kind) {
  case form::ControlKind::Label:
  case form::ControlKind::FixedLabel:
    return "QLabel";
  case form::ControlKind::Button:
    return "QPushButton";
  case form::ControlKind::Edit:
    return "QLineEdit";
  }
  // Reached by no listed kind; an empty name would fail the STREQ below.
  return "";
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Caption(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control))
    return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(control))
    return button->text();
  // Any control that is neither a label nor a button is taken to be an edit, the only kind left.
  return qobject_cast<const QLineEdit*>(control)->text();
}

// Whether the control as drawn has a pixel of clear blue, as the strokes of
// blue text have even where they are smoothed.
bool DrawsInBlue(QWidget* control) {
  // grab paints the control into a pixmap as it would appear on screen.
  const QImage image = control->grab().toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // These bounds accept smoothed stroke pixels of near-pure blue but not black or grey text,
      // whose three channels stay close together.
      if (pixel.blue() > 160 && pixel.red() < 120 && pixel.green() < 120)
        return true;
    }
  return false;
}

TEST_F(WindowTest, ControlsAreCreatedAndPlacedAsTheLayoutSays) {
  // The test relies on direct children coming back in creation order, so they line up index for
  // index with kControls.
  const QList<QWidget*> children =
      form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), form::kControlCount);
  // A control that is not blue must keep the form's own text colour unchanged.
  const QColor windowText = form.palette().color(QPalette::WindowText);
  for (std::size_t i = 0; i < form::kControlCount; ++i) {
    const form::Control& row = form::kControls[i];
    QWidget* control = children[i];
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(control->objectName(), FromUtf8(row.name));
    EXPECT_STREQ(control->metaObject()->className(), QtClass(row.kind));
    EXPECT_EQ(control->geometry(),
              QRect(row.left, row.top, row.width, row.height));
    // Shown rows read as visible only because SetUp showed the form.
    EXPECT_EQ(control->isVisible(), row.shown);
    EXPECT_EQ(Caption(control), FromUtf8(row.caption));
    EXPECT_EQ(control->palette().color(QPalette::WindowText),
              row.blue ? QColor(0, 0, 255) : windowText);
    EXPECT_EQ(control->focusPolicy() != Qt::NoFocus, form::TakesFocus(row));
    // Only shown labels are grabbed; their painted caption must hold blue exactly when the row is
    // blue.
    if (row.shown && qobject_cast<const QLabel*>(control)) {
      EXPECT_EQ(DrawsInBlue(control), row.blue);
    }
  }
}

// The chain that Tab follows through every control that takes the focus,
// hidden ones included, is the description's TabOrder.
TEST_F(WindowTest, TabChainIsTheDescriptionsTabOrder) {
  std::vector<std::pair<int, QString>> stops;
  for (const form::Control& row : form::kControls)
    if (form::TakesFocus(row))
      stops.emplace_back(row.tabOrder, FromUtf8(row.name));
  // Pairs sort by tabOrder first, giving Button1, Edit1, Edit2, Edit3, Edit4, Button2 for the
  // stored table.
  std::sort(stops.begin(), stops.end());
  QWidget* first = form.findChild<QWidget*>(stops.front().second);
  QWidget* at = first;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    at = at->nextInFocusChain();
    // Labels sit in the focus chain with NoFocus and are stepped over; the hidden Button1, Edit3
    // and Edit4 are expected in it.
    while (at->focusPolicy() == Qt::NoFocus)
      at = at->nextInFocusChain();
    EXPECT_EQ(at->objectName(), stops[i].second) << i;
  }
}

TEST_F(WindowTest, StartsWithEmptyBoxesAndTheFocusInTheInput) {
  for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
    EXPECT_TRUE(Edit(name)->text().isEmpty()) << name;
    EXPECT_FALSE(Edit(name)->isReadOnly()) << name;
    EXPECT_EQ(Edit(name)->echoMode(), QLineEdit::Normal) << name;
  }
  // The constructor's setFocus on Edit1 holds once the window is active.
  EXPECT_EQ(FocusName(), "Edit1");
}

TEST_F(WindowTest, WindowHasAFixedSizeAndOnlyACloseBox) {
  const QSize client(form::kClientWidth, form::kClientHeight);
  EXPECT_EQ(form.windowTitle(), FromUtf8(form::kTitle));
  // setFixedSize makes minimum, maximum and actual size all the client size.
  EXPECT_EQ(form.size(), client);
  EXPECT_EQ(form.minimumSize(), client);
  EXPECT_EQ(form.maximumSize(), client);
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  // Listing hints after CustomizeWindowHint leaves out the minimize and maximize boxes.
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  // The client area is centred; a frame may shift it by its margins.
  const QPoint offset =
      form.geometry().center() - form.screen()->availableGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 6) << "not centred on the screen";
}

TEST_F(WindowTest, FontIsSongOrAMingStandInThatDrawsEveryCaption) {
  const QFontInfo info(form.font());
  EXPECT_EQ(info.pixelSize(), 12);
  // A face Qt substitutes for a missing one is not in the list, so a fallback fails here.
  EXPECT_TRUE(form.font().families().contains(info.family()))
      << "fell back to " << info.family().toStdString();
  const QFontMetrics metrics(form.font());
  // Every caption character, full-width colons and brackets included, needs a glyph in the face
  // chosen.
  for (const form::Control& row : form::kControls)
    for (char32_t ch : FromUtf8(row.caption).toUcs4())
      EXPECT_TRUE(metrics.inFontUcs4(ch))
          << row.name << " U+" << std::hex << unsigned(ch);
}

struct ConvertCase {
  QString input;
  QString initials;
};

TEST_F(WindowTest, ConvertGivesTheInitialsOfTypedText) {
  // ASCII and spaces pass through, the full-width comma comes out as ",", and empty input gives
  // empty output.
  const ConvertCase cases[] = {
      {"中国", "ZG"},
      {"中国abc 123", "ZGabc 123"},
      {"你好，北京", "NH,BJ"},
      {"", ""},
  };
  for (const ConvertCase& c : cases)
    EXPECT_EQ(Convert(c.input), c.initials) << c.input.toStdString();
}

TEST_F(WindowTest, ConvertReplacesWhateverTheOutputHeld) {
  struct Case {
    QString before;
    QString input;
    QString after;
  } const cases[] = {
      {"ZG", "", ""},
      {"typed by hand", "北京", "BJ"},
      {"BJ", "北京", "BJ"},
  };
  for (const Case& c : cases) {
    // Edit2 is filled by hand first, so each case shows the result replaces it, even for empty
    // input.
    Edit("Edit2")->setText(c.before);
    EXPECT_EQ(Convert(c.input), c.after) << c.before.toStdString();
  }
}

TEST_F(WindowTest, EnterInTheInputStartsNothing) {
  Type(Edit("Edit1"), "中国");
  // Return and Enter go to Edit1, not a button; with no default or auto-default button neither
  // converts.
  QTest::keyClick(Edit("Edit1"), Qt::Key_Return);
  QTest::keyClick(Edit("Edit1"), Qt::Key_Enter);
  EXPECT_EQ(Edit("Edit2")->text(), "");
  for (const char* name : {"Button1", "Button2"}) {
    EXPECT_FALSE(Button(name)->isDefault()) << name;
    EXPECT_FALSE(Button(name)->autoDefault()) << name;
  }
}

// Return (the main keyboard's) and Enter (the keypad's) on the focused
// "转换" convert, as Space does; with a modifier held they do nothing.
TEST_F(WindowTest, EnterOnTheFocusedConvertButtonConverts) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString output;
  } const cases[] = {
      {Qt::Key_Return, Qt::NoModifier, "NH"},
      {Qt::Key_Enter, Qt::NoModifier, "NH"},
      {Qt::Key_Space, Qt::NoModifier, "NH"},
      {Qt::Key_Return, Qt::ControlModifier, ""},
  };
  Type(Edit("Edit1"), "你好");
  for (const Case& c : cases) {
    Edit("Edit2")->clear();
    // Each case empties Edit2 and puts the focus back on Button2, so it sees only its own key.
    Button("Button2")->setFocus();
    ASSERT_EQ(FocusName(), "Button2");
    QTest::keyClick(Button("Button2"), c.key, c.modifiers);
    // With Ctrl held the event filter passes the key on and the non-default button does not click,
    // so Edit2 stays empty.
    EXPECT_EQ(Edit("Edit2")->text(), c.output) << c.key;
    EXPECT_EQ(FocusName(), "Button2");
  }
}

TEST_F(WindowTest, TabCyclesThroughTheShownControlsAndSpaceConverts) {
  Type(Edit("Edit1"), "你好");
  // From Edit1 the shown stops Edit2 and Button2 wrap back to Edit1; the hidden Edit3, Edit4 and
  // Button1 are skipped.
  const char* const forward[] = {"Edit2", "Button2", "Edit1", "Edit2",
                                 "Button2"};
  for (const char* name : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(), name);
  }
  // Tabbing onto Button2 presses nothing.
  EXPECT_EQ(Edit("Edit2")->text(), "");
  QTest::keyClick(Button("Button2"), Qt::Key_Space);
  EXPECT_EQ(Edit("Edit2")->text(), "NH");

  // Backtab walks the same cycle in reverse from Button2.
  const char* const backward[] = {"Edit2", "Edit1", "Button2"};
  for (const char* name : backward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(FocusName(), name);
  }
}

TEST_F(WindowTest, CharactersOutsideCodePage936BecomeQuestionMarks) {
  const ConvertCase cases[] = {
      {"😀", "?"},
      {"中😀国", "Z?G"},
      {"한글", "??"},
  };
  for (const ConvertCase& c : cases) {
    // setText puts the emoji in as one surrogate pair, which GbkFromQString writes as a single
    // "?"; hangul also has no code page 936 form.
    Edit("Edit1")->setText(c.input);
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    EXPECT_EQ(Edit("Edit2")->text(), c.initials) << c.input.toStdString();
  }
}

TEST_F(WindowTest, PasteOfAHundredThousandCharactersConvertsWithoutLoss) {
  // 20000 repeats of five characters make 100000, past QLineEdit's default 32767-character limit
  // that MakeControl lifts.
  const QString input = QString("中国abc").repeated(20000);
  ASSERT_EQ(input.size(), 100000);
  QApplication::clipboard()->setText(input);
  // Ctrl+V pastes the clipboard, the way a user would enter this much text.
  QTest::keyClick(Edit("Edit1"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit("Edit1")->text(), input);
  QTest::mouseClick(Button("Button2"), Qt::LeftButton);
  // Button2's conversion has no length cap, unlike the hidden command's 255 bytes.
  EXPECT_EQ(Edit("Edit2")->text(), QString("ZGabc").repeated(20000));
}

struct HiddenCase {
  QString input;
  QString syllables, marked, keepAll;
};

TEST_F(WindowTest, HiddenCommandFillsItsThreeBoxesFromTheInput) {
  // Three hundred 中 would give 1500 bytes of syllables; kMaxCodeLength cuts each box at 255, which
  // is 51 whole ZHONG or 255 initials.
  const HiddenCase cases[] = {
      {"中国", "ZHONGGUO", "ZG", "ZG"},
      {"", "", "", ""},
      // Each box holds 255 bytes at most.
      {QString("中").repeated(300), QString("ZHONG").repeated(51),
       QString("Z").repeated(255), QString("Z").repeated(255)},
  };
  for (const HiddenCase& c : cases) {
    Edit("Edit1")->setText(c.input);
    // Calling the slot directly needs no click on the hidden Button1.
    form.Button1Click();
    EXPECT_EQ(Edit("Edit2")->text(), c.syllables);
    EXPECT_EQ(Edit("Edit3")->text(), c.marked);
    EXPECT_EQ(Edit("Edit4")->text(), c.keepAll);
  }
}

TEST_F(WindowTest, HiddenCommandPassesOneOptionToEachBox) {
  // Spaces and lower case tell the three options apart.
  const std::string input = Gbk("中国abc 123");
  const QString expected[] = {
      QStringLiteral("ZHONGGUOABC123"), // pcFullSyllable
      QStringLiteral("ZGABC123"),       // pcMarkUnknown: the space dropped
      QStringLiteral("ZGABC 123"),      // pcKeepAll
  };
  Edit("Edit1")->setText(QStringFromGbk(input));
  // click() works on the hidden button and goes through the connected slot, unlike the direct call
  // above.
  Button("Button1")->click();
  EXPECT_EQ(Edit("Edit2")->text(), expected[0]);
  EXPECT_EQ(Edit("Edit3")->text(), expected[1]);
  EXPECT_EQ(Edit("Edit4")->text(), expected[2]);
  // Edit3 receives its text while it stays hidden.
  EXPECT_FALSE(Edit("Edit3")->isVisible());
}

TEST_F(WindowTest, ExceptionFromAHandlerIsShownAndTheWindowCarriesOn) {
  struct Case {
    std::function<void()> handler;
    QString message;
  } const cases[] = {
      {[] { throw std::runtime_error("out of memory"); }, "out of memory"},
      {[] { throw std::bad_alloc(); }, "std::bad_alloc"},
      {[] { throw 42; }, "unknown exception"},
  };
  for (const Case& c : cases) {
    QString shown;
    QTimer closer;
    // The message box is modal and RunHandler waits in its event loop; this timer, served by that
    // loop, reads the text and accepts the box so RunHandler returns.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box =
              qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    // Fires every 10 ms until a box appears; closer stops when it leaves scope at the end of the
    // case.
    closer.start(10);
    RunHandler(&form, c.handler);
    EXPECT_EQ(shown, c.message);
  }
  // A conversion afterwards shows the window still works after three escaped exceptions.
  EXPECT_EQ(Convert("北京"), "BJ");
}

TEST(MainIcon, IsA32By32BlueFigureOnATransparentGround) {
  const QImage icon(MAINICON);
  ASSERT_EQ(icon.size(), QSize(32, 32));
  EXPECT_LE(icon.colorCount(), 17) << "16 colours and the transparent one";
  int opaque = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QColor pixel = icon.pixelColor(x, y);
      if (pixel.alpha() == 0)
        continue;
      ++opaque;
      // Every pixel that is not fully transparent must be fully opaque and bluer than it is red or
      // green.
      EXPECT_EQ(pixel.alpha(), 255);
      EXPECT_GT(pixel.blue(), pixel.red()) << x << "," << y;
      EXPECT_GT(pixel.blue(), pixel.green()) << x << "," << y;
    }
  // More than an eighth of the 1024 pixels, so over 128, must be opaque, so the figure is more
  // than a speck.
  EXPECT_GT(opaque, 32 * 32 / 8);
  // Three transparent corners show the ground around the figure is transparent, not blue.
  for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31)})
    EXPECT_EQ(icon.pixelColor(corner).alpha(), 0);
}

} // namespace
} // namespace qorvane
