#include "app/GbkText.h"

#include <qorvane/CodePage936.h>

#include <QByteArray>

namespace qorvane {

std::string GbkFromQString(const QString& text) {
  // toUtf8 writes a lone surrogate as "?", so its result is always valid
  // UTF-8 and GbkFromUtf8 always answers.
  const QByteArray utf8 = text.toUtf8();
  return GbkFromUtf8(std::string_view(utf8.constData(), utf8.size())).value();
}

QString QStringFromGbk(std::string_view gbk) {
  const std::string utf8 = Utf8FromGbk(gbk);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace qorvane
