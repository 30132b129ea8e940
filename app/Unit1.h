#pragma once

#include "app/Form1Controls.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string_view>

class QLineEdit;

namespace qorvane {

/// The program's one window: the input box Edit1, the output box Edit2 and
/// the command "转换" (Button2), with the hidden command "反查" (Button1)
/// and its boxes Edit3 and Edit4. Its controls are built from the stored
/// description of Form1Controls.h, each named as there (findChild finds it).
class TForm1 : public QWidget {
  Q_OBJECT

public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

public slots:
  /// "反查": the whole syllables, the marked initials and the initials with
  /// everything kept of Edit1, into Edit2, Edit3 and Edit4.
  void Button1Click();
  /// "转换": the initials code of Edit1 into Edit2.
  void Button2Click();

protected:
  /// Enter or Return on a focused button presses it, as Space does.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* Edit(std::string_view name) const;

  std::array<QWidget*, form::kControlCount> controls_{};
};

/// The one instance, set by the program's main.
extern TForm1* Form1;

/// Runs a click handler; an exception that escapes it is shown with its
/// message in a message box over owner, and the window carries on.
void RunHandler(QWidget* owner, const std::function<void()>& handler);

} // namespace qorvane
