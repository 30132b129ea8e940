#include "app/Unit1.h"

#include <qorvane/Convert.h>
#include "app/GbkText.h"
#include <qorvane/PinyinCode.h>
#include "ui_Unit1.h"

#include <QMessageBox>
#include <QScreen>

#include <cstdint>
#include <exception>
#include <utility>

namespace qorvane {

TForm1* Form1 = nullptr;

namespace {

constexpr std::int32_t kMaxCodeLength = 255;

// The window is laid out for 宋体 at 12 pixels. Linux rarely has it, so a
// Ming face of the same style stands in; without one Qt might settle on a
// face that has no hanzi at all.
QFont WindowFont(QFont font) {
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                    QStringLiteral("AR PL UMing CN"),
                    QStringLiteral("AR PL UMing TW")});
  font.setPixelSize(12);
  return font;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
  ui->setupUi(this);
  // The title bar offers the close box only; the window has one fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont(font()));
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());

  connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  ui->Edit1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
  RunHandler(this, [this] {
    const std::pair<std::int32_t, QLineEdit*> steps[] = {
        {pcFullSyllable, ui->Edit2},
        {pcMarkUnknown, ui->Edit3},
        {pcKeepAll, ui->Edit4},
    };
    for (const auto& [options, box] : steps)
      box->setText(QStringFromGbk(GetPinyinCode(
          GbkFromQString(ui->Edit1->text()), options, kMaxCodeLength)));
  });
}

void TForm1::Button2Click() {
  RunHandler(this, [this] {
    ui->Edit2->setText(
        QStringFromGbk(ConvertToInitials(GbkFromQString(ui->Edit1->text()))));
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
