/*
 * Sets the window icon, builds the one TForm1, records it in Form1 and runs the event loop.
 */
#include "MAINICON.xpm"
#include "app/Unit1.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QPixmap(MAINICON));
  qorvane::TForm1 form;
  qorvane::Form1 = &form;
  form.show();
  return application.exec();
}
