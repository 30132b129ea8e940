// Writes MAINICON as a PNG for the desktop's icon theme, which wants PNG.
#include "MAINICON.xpm"

#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 2 || !QImage(MAINICON).save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "usage: icon_to_png OUTPUT.png\n");
    return 1;
  }
  return 0;
}
