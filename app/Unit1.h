#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}

namespace qorvane {

/// The program's one window: the input box Edit1, the output box Edit2 and
/// the command "转换" (Button2), with the hidden command "反查" (Button1)
/// and its boxes Edit3 and Edit4. Its controls come from Unit1.ui.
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

private:
  std::unique_ptr<Ui::TForm1> ui;
};

/// The one instance, set by the program's main.
extern TForm1* Form1;

/// Runs a click handler; an exception that escapes it is shown with its
/// message in a message box over owner, and the window carries on.
void RunHandler(QWidget* owner, const std::function<void()>& handler);

} // namespace qorvane
