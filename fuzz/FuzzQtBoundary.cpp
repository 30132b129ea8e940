// The window's boundary on any UTF-16, as a box may hold it (lone surrogates
// included): every character becomes its GBK form or one "?", and what comes
// back shows each of them again.
#include "app/GbkText.h"

#include <QList>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qorvane;
  QString text(static_cast<qsizetype>(size / 2), QChar());
  std::memcpy(text.data(), data, size / 2 * 2);

  const QString shown = QStringFromGbk(GbkFromQString(text));
  const QList<uint> before = text.toUcs4(), after = shown.toUcs4();
  if (before.size() != after.size())
    std::abort();
  for (qsizetype i = 0; i < before.size(); ++i)
    if (after[i] != before[i] && after[i] != '?')
      std::abort();
  return 0;
}
