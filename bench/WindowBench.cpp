// The window's "转换" on a megabyte pasted into the input box: the time from
// the click to the result in the output box.
#include "app/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

namespace qorvane::bench {
namespace {

// About 1 MB in GBK: level-1 hanzi and ASCII, each of which gives one
// character of code, so a complete result is exactly as long as the input.
QString MegabyteOfNames() {
  const QString line = QStringLiteral("中国北京市海淀区 Ltd 123，");
  QString text;
  while (text.size() * 3 / 2 < (1 << 20))
    text += line;
  return text;
}

void BM_WindowConvertPastedMegabyte(benchmark::State& state) {
  TForm1 form;
  form.show();
  auto* edit1 = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  auto* edit2 = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
  auto* button2 = form.findChild<QPushButton*>(QStringLiteral("Button2"));
  const QString text = MegabyteOfNames();
  QApplication::clipboard()->setText(text);
  edit1->setFocus();
  QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
  if (edit1->text() != text) {
    state.SkipWithError("the paste did not arrive whole");
    return;
  }
  for (auto _ : state) {
    QTest::mouseClick(button2, Qt::LeftButton);
    benchmark::DoNotOptimize(edit2->text().size());
  }
  // The full-width comma gives a one-byte comma: one character each.
  if (edit2->text().size() != text.size() || edit2->text().contains('?'))
    state.SkipWithError("the result is not complete");
  state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
  state.counters["characters"] = text.size();
}
BENCHMARK(BM_WindowConvertPastedMegabyte)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qorvane::bench

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
