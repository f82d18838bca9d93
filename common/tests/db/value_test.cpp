/*
 * Pins how Timestamp parses, prints and moves by days, and how Value converts between text,
 * numbers, flags and times.
 */
#include "common/db/value.h"

#include <gtest/gtest.h>

using korvan::db::Timestamp;
using korvan::db::Value;

TEST(Timestamp, ParsesAndFormats) {
  // Fractions are read as decimals, so .5 is 500 ms, and digits after the third are dropped. A
  // date alone means midnight, but a time without seconds is refused.
  struct Case {
    const char* text;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"2026-12-14 10:00:30.045", "2026-12-14 10:00:30.045"},
      {"2026-12-14T10:00:30.0451234", "2026-12-14 10:00:30.045"},
      {"2026-12-14 10:00:30.5", "2026-12-14 10:00:30.500"},
      {"2026-12-14 10:00:30", "2026-12-14 10:00:30.000"},
      {"2026-12-14", "2026-12-14 00:00:00.000"},
      {"2026-13-14", nullptr},
      {"2026-12-14 10:00", nullptr},
      {"yesterday", nullptr},
  };
  for (const Case& c : cases) {
    auto t = Timestamp::Parse(c.text);
    if (c.expected == nullptr) {
      EXPECT_FALSE(t.has_value()) << c.text;
    } else {
      // Fatal, because t is dereferenced next.
      ASSERT_TRUE(t.has_value()) << c.text;
      EXPECT_EQ(t->ToString(), c.expected);
    }
  }
}

TEST(Timestamp, AddsDaysAcrossMonthsAndLeapYears) {
  // 2024 is a leap year: one day back is 29 February, two are the 28th.
  EXPECT_EQ(Timestamp::Parse("2024-03-01 08:00:00")->AddDays(-2).ToString(), "2024-02-28 08:00:00.000");
  EXPECT_EQ(Timestamp::Parse("2026-12-31 23:59:59.999")->AddDays(1).ToString(), "2027-01-01 23:59:59.999");
}

TEST(Value, ConvertsLikeDatasetFields) {
  // A null converts to empty text and zero without throwing.
  EXPECT_EQ(Value().AsText(), "");
  EXPECT_EQ(Value().AsInt(), 0);
  EXPECT_EQ(Value("42").AsInt(), 42);
  EXPECT_DOUBLE_EQ(Value("12.5").AsDouble(), 12.5);
  EXPECT_TRUE(Value("1").AsBool());
  EXPECT_FALSE(Value("0").AsBool());
  EXPECT_EQ(Value(7LL).AsText(), "7");
  EXPECT_EQ(Value("2026-01-02 03:04:05.006").AsTimestamp()->millisecond, 6);
  // Text that is no time gives an empty optional.
  EXPECT_FALSE(Value("x").AsTimestamp().has_value());
}
