/*
 * Checks date formatting, arithmetic and parsing by comparing results with exact expected values,
 * mostly in tables whose rows run through one loop. A fixed sample time serves the formatting and
 * arithmetic tests, so their results don't depend on the clock.
 */
#include "guestbridge/core/date_time.h"

#include <gtest/gtest.h>

namespace tavik::testing {
namespace {

// The 45 milliseconds have fewer than three digits, so the expected "045" shows the zero padding.
const Timestamp kSample{2014, 4, 16, 10, 20, 30, 45};

TEST(DateTimeFormat, EachFormatOfTheBridge) {
  EXPECT_EQ(FormatLogStamp(kSample), "2014-04-16 10:20:30:045");
  EXPECT_EQ(FormatCompact(kSample), "20140416102030");
  EXPECT_EQ(FormatPackageStamp(kSample), "20140416102030045");
  EXPECT_EQ(FormatMinutes(kSample), "2014-04-16 10:20");
}

// Negative amounts go back in time: two days before 1 March 2014 is 27 February, and one
// millisecond before 1 March 2016 is 29 February, a leap day.
TEST(DateTimeArithmetic, CrossesDaysMonthsAndYears) {
  struct Case {
    Timestamp from;
    long long ms;
    Timestamp expected;
  } cases[] = {
      {kSample, 0, kSample},
      {{2014, 4, 16, 10, 0, 0, 0}, 12LL * 3600 * 1000, {2014, 4, 16, 22, 0, 0, 0}},
      {{2014, 4, 16, 23, 0, 0, 0}, 2LL * 3600 * 1000, {2014, 4, 17, 1, 0, 0, 0}},
      {{2014, 3, 1, 1, 0, 0, 0}, -2LL * 86400 * 1000, {2014, 2, 27, 1, 0, 0, 0}},
      {{2016, 3, 1, 0, 0, 0, 0}, -1, {2016, 2, 29, 23, 59, 59, 999}},
      {{2014, 12, 31, 23, 59, 59, 999}, 1, {2015, 1, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddMilliseconds(c.from, c.ms), c.expected) << FormatLogStamp(c.from) << " + " << c.ms;
  }
  EXPECT_EQ(AddDays(kSample, -2), (Timestamp{2014, 4, 14, 10, 20, 30, 45}));
  EXPECT_EQ(AddHours(kSample, 13), (Timestamp{2014, 4, 16, 23, 20, 30, 45}));
}

TEST(BuildDateTime, ValidTextsOrTheFallback) {
  // No valid row expects this value, so a rejected text can't be mistaken for a parsed one.
  const Timestamp fallback{2000, 1, 1, 0, 0, 0, 0};
  struct Case {
    const char* y;
    const char* m;
    const char* d;
    const char* h;
    const char* n;
    const char* s;
    Timestamp expected;
  } cases[] = {
      {"2014", "04", "16", "10", "20", "30", {2014, 4, 16, 10, 20, 30, 0}},
      {"2016", "02", "29", "23", "59", "59", {2016, 2, 29, 23, 59, 59, 0}},
      {"2015", "02", "29", "00", "00", "00", fallback},  // no such day
      {"2014", "13", "01", "00", "00", "00", fallback},
      {"2014", "04", "16", "24", "00", "00", fallback},
      {"2014", "04", "16", "10", "60", "00", fallback},
      {"2014", "04", "1a", "10", "20", "30", fallback},
      {"2014", "04", "", "10", "20", "30", fallback},
      {"2014", "-4", "16", "10", "20", "30", fallback},
      {"0000", "04", "16", "10", "20", "30", fallback},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildDateTime(c.y, c.m, c.d, c.h, c.n, c.s, fallback), c.expected)
        << c.y << c.m << c.d << c.h << c.n << c.s;
  }
}

// The clock's value can't be predicted, so only its validity is checked.
TEST(LocalNow, IsAValidTime) { EXPECT_TRUE(IsValid(LocalNow())); }

}  // namespace
}  // namespace tavik::testing
