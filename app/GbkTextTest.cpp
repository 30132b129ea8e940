/*
 * Holds the two conversions between a box's QString and GBK to worked cases: empty text, hanzi
 * mixed with ASCII, the one-byte euro sign, characters code page 936 lacks and lone surrogates
 * becoming "?", and invalid GBK (a stray byte, a lead byte at the end, an unassigned pair)
 * becoming U+FFFD.
 */
#include "app/GbkText.h"

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

namespace qorvane {
namespace {

using test::Gbk;

// Both directions share this struct: text is what the box shows, gbk the bytes the logic reads.
struct ToGbkCase {
  QString text;
  std::string gbk;
};

TEST(GbkText, GbkFromQString) {
  const ToGbkCase cases[] = {
      {QString(), ""},
      {QStringLiteral("中国abc 123"), Gbk("中国abc 123")},
      {QStringLiteral("€"), "\x80"},
      {QStringLiteral("😀"), "?"},
      {QStringLiteral("한"), "?"},
      {QStringLiteral("中😀国"), Gbk("中?国")},
      {QString(QChar(0xD800)), "?"}, // a lone high surrogate
      {QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"), "a?b"},
  };
  for (const ToGbkCase& c : cases)
    EXPECT_EQ(GbkFromQString(c.text), c.gbk) << c.text.toStdString();
}

TEST(GbkText, QStringFromGbk) {
  const QString replacement(QChar(0xFFFD));
  const ToGbkCase cases[] = {
      {QString(), ""},
      {QStringLiteral("中国abc 123"), "\xD6\xD0\xB9\xFA"
                                      "abc 123"},
      {QStringLiteral("€"), "\x80"},
      {replacement, "\xFF"},
      {QStringLiteral("a") + replacement, "a\xD6"}, // a lead byte at the end
      {QStringLiteral("Z") + replacement + QStringLiteral("G"),
       "Z\xAA\xA1G"}, // an unassigned pair
  };
  for (const ToGbkCase& c : cases)
    EXPECT_EQ(QStringFromGbk(c.gbk), c.text) << c.text.toStdString();
}

} // namespace
} // namespace qorvane
