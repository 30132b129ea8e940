// Writes an XPM icon as a PNG, for the desktop's icon theme, which wants
// PNG; the window itself compiles its XPM in.
//
//   icon_to_png INPUT.xpm OUTPUT.png

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_to_png INPUT.xpm OUTPUT.png\n");
    return 2;
  }
  const QImage icon(QString::fromLocal8Bit(argv[1]), "XPM");
  if (icon.isNull()) {
    std::fprintf(stderr, "icon_to_png: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "icon_to_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
