// A long value broken into tooltip lines.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QStringList>

#include "sqltool/app/grid/value_tooltip.h"
#include "sqltool/tests/app_test_support.h"

namespace lunvar::testing {
namespace {

QString Repeated(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(WrapValueTest, AddsOnlyLineBreaksAndKeepsEachLineWithinTheWidth) {
  App();
  const QFont font = QApplication::font();
  const QFontMetricsF metrics(font);
  constexpr int kWidth = 300;
  // The counts are lower bounds because the real number of lines depends on the default font; an
  // empty value still splits into one empty line.
  const struct {
    const char* name;
    QString value;
    int lines_at_least;
  } cases[] = {
      {"empty", QString(), 1},
      {"short", QStringLiteral("房号 1203"), 1},
      {"its own line breaks", QStringLiteral("第一行\n\n第三行"), 3},
      {"words", Repeated(QStringLiteral("late check-out, "), 40), 2},
      {"one long word", Repeated(QStringLiteral("w"), 400), 2},
      {"hanzi", Repeated(QStringLiteral("客房备注"), 125), 2},
      {"beyond the first plane", Repeated(QStringLiteral("𠀀𠀁"), 100), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString wrapped = WrapValue(c.value, font, kWidth, 1000);
    // Breaks are removed from both sides, so the value's own breaks and the added ones cancel out
    // and a lost or extra character shows.
    EXPECT_EQ(QString(wrapped).remove(u'\n'), QString(c.value).remove(u'\n'));
    const QStringList lines = wrapped.split(u'\n');
    EXPECT_GE(lines.size(), c.lines_at_least);
    for (const QString& line : lines) {
      // Trimming leaves out a space kept where the line was broken; the half pixel absorbs
      // fractional advances.
      EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), kWidth + 0.5) << line.toStdString();
      if (!line.isEmpty()) {
        // 𠀀 takes two UTF-16 units, so a break between them would leave a high surrogate ending
        // one line and a low one opening the next.
        EXPECT_FALSE(line.back().isHighSurrogate()) << line.toStdString();
        EXPECT_FALSE(line.front().isLowSurrogate()) << line.toStdString();
      }
    }
  }
}

// A value longer than a screenful keeps as many lines as fit, the last
// ending in "…"; a value of megabytes is not laid out whole for that.
TEST(WrapValueTest, AValueBeyondTheLinesIsCutWithAnEllipsis) {
  App();
  const QFont font = QApplication::font();
  // These overflow three lines in different ways: one word with no place to break, two million
  // characters of short words, and fifty lines by the value's own breaks.
  for (const QString& value : {Repeated(QStringLiteral("w"), 10000), Repeated(QStringLiteral("w "), 1'000'000),
                               Repeated(QStringLiteral("行\n"), 50)}) {
    SCOPED_TRACE(value.size());
    const QStringList lines = WrapValue(value, font, 100, 3).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(u'…'));
    EXPECT_TRUE(value.startsWith(lines.first()));
  }
}

}  // namespace
}  // namespace lunvar::testing
