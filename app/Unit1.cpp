#include "app/Unit1.h"

#include "app/GbkText.h"
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

namespace qorvane {

TForm1* Form1 = nullptr;

namespace {

constexpr std::int32_t kMaxCodeLength = 255;

// The window is laid out for 宋体 at 12 pixels. Linux rarely has it, so a
// Ming face of the same style stands in; without one Qt might settle on a
// face that has no hanzi at all.
QFont WindowFont(QFont font) {
  font.setFamilies({QString::fromUtf8(form::kFontFace.data(),
                                      qsizetype(form::kFontFace.size())),
                    QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                    QStringLiteral("AR PL UMing TW")});
  font.setPixelSize(form::kFontPixels);
  return font;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A control as the description has it. Labels keep the size stored for
// their caption, which is the size of the caption in 宋体 at 12 pixels.
QWidget* MakeControl(const form::Control& row, QWidget* parent) {
  const QString caption = FromUtf8(row.caption);
  QWidget* control = nullptr;
  switch (row.kind) {
  case form::ControlKind::Label:
  case form::ControlKind::FixedLabel:
    control = new QLabel(caption, parent);
    break;
  case form::ControlKind::Button: {
    // Neither button is ever the default; Enter on Edit1 presses nothing.
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    control = button;
    break;
  }
  case form::ControlKind::Edit: {
    auto* edit = new QLineEdit(caption, parent);
    edit->setMaxLength(std::numeric_limits<int>::max()); // no limit
    control = edit;
    break;
  }
  }
  control->setObjectName(FromUtf8(row.name));
  control->setGeometry(row.left, row.top, row.width, row.height);
  if (row.blue) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    control->setPalette(palette);
  }
  if (!form::TakesFocus(row))
    control->setFocusPolicy(Qt::NoFocus);
  control->setVisible(row.shown);
  return control;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent) {
  setWindowTitle(FromUtf8(form::kTitle));
  setFixedSize(form::kClientWidth, form::kClientHeight);
  for (std::size_t i = 0; i < form::kControlCount; ++i)
    controls_[i] = MakeControl(form::kControls[i], this);
  // The tab order is the description's TabOrder, whatever the creation
  // order.
  std::array<QWidget*, form::kControlCount> byTab{};
  std::size_t stops = 0;
  for (std::size_t i = 0; i < form::kControlCount; ++i)
    if (form::TakesFocus(form::kControls[i]))
      byTab[std::size_t(form::kControls[i].tabOrder)] = controls_[i], ++stops;
  for (std::size_t i = 1; i < stops; ++i)
    setTabOrder(byTab[i - 1], byTab[i]);
  // The title bar offers the close box only; the window has one fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont(font()));
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());

  auto* button1 = static_cast<QPushButton*>(controls_[form::IndexOf("Button1")]);
  auto* button2 = static_cast<QPushButton*>(controls_[form::IndexOf("Button2")]);
  connect(button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  button1->installEventFilter(this);
  button2->installEventFilter(this);
  Edit("Edit1")->setFocus();
}

TForm1::~TForm1() = default;

QLineEdit* TForm1::Edit(std::string_view name) const {
  return static_cast<QLineEdit*>(controls_[form::IndexOf(name)]);
}

// On Windows a focused push button is pressed by Enter as by Space, also
// when it is not the default button; Qt's own push button takes Enter only
// as a default button, which would make Enter in Edit1 press it too.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() == Qt::NoModifier) {
      if (auto* button = qobject_cast<QPushButton*>(watched)) {
        button->click();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::Button1Click() {
  RunHandler(this, [this] {
    const std::pair<std::int32_t, std::string_view> steps[] = {
        {pcFullSyllable, "Edit2"},
        {pcMarkUnknown, "Edit3"},
        {pcKeepAll, "Edit4"},
    };
    for (const auto& [options, box] : steps)
      Edit(box)->setText(QStringFromGbk(GetPinyinCode(
          GbkFromQString(Edit("Edit1")->text()), options, kMaxCodeLength)));
  });
}

void TForm1::Button2Click() {
  RunHandler(this, [this] {
    Edit("Edit2")->setText(
        QStringFromGbk(ConvertToInitials(GbkFromQString(Edit("Edit1")->text()))));
  });
}

void RunHandler(QWidget* owner, const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    message = QString::fromLocal8Bit(e.what());
  } catch (...) {
    message = QStringLiteral("unknown exception");
  }
  QMessageBox::critical(owner, owner->windowTitle(), message);
}

} // namespace qorvane
