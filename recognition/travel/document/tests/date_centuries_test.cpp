/*
 * Checks how two-digit years get their century from one another and from a fixed today, and how
 * such dates are parsed. Birth, issue and expiry go in together, because a century that suits one
 * date alone can contradict another.
 */
#include "recognition/travel/document/dates/date_centuries.h"

#include <gtest/gtest.h>

namespace mirrit::travel {
namespace {

// Century 0 means none was stated, so it is left to be chosen.
ShortDate Date(int yy, int mm = 1, int dd = 1, int century = 0) { return {true, yy, mm, dd, century}; }

// Written as yyyymmdd and fixed, so birth 26-12-14 stays 2026 while 26-12-15, a day ahead, becomes
// 1926.
constexpr int kToday = 20261214;

// Birth 25 with expiry 30 could be 2025, but issue 20 rules that out, leaving 1925. Expiry 98 is
// 1998, as 2098 lies over ten years past today, and that makes birth 11 1911.
TEST(ChooseCenturies, DatesAgreeWithEachOther) {
  const ShortDate none;
  const struct {
    const char* what;
    ShortDate birth, issue, expiry;
    int birth_century, issue_century, expiry_century;
  } cases[] = {
      {"a valid passport", Date(85, 3, 15), none, Date(30), 19, 20, 20},
      {"a child's passport", Date(12), none, Date(28), 20, 20, 20},
      {"born today", Date(26, 12, 14), none, Date(31), 20, 20, 20},
      {"born tomorrow is last century", Date(26, 12, 15), none, Date(31), 19, 20, 20},
      {"an expiry beyond ten years from today", Date(50), none, Date(98), 19, 20, 19},
      {"born 1911, expired 1998", Date(11), none, Date(98), 19, 20, 19},
      {"born 1925, expired 2020", Date(25), none, Date(20), 19, 20, 20},
      {"issued 1988, expired 1998", Date(11), Date(88), Date(98), 19, 19, 19},
      {"the issue decides an old birth", Date(25), Date(20), Date(30), 19, 20, 20},
      {"issued 2020, expiring 2030", Date(1), Date(20), Date(30), 20, 20, 20},
      {"an expiry more than ten years after the issue", Date(60), Date(95), Date(25, 6), 19, 19, 20},
      {"a stated century is kept", Date(5, 1, 1, 19), none, Date(30), 19, 20, 20},
      {"unknown dates take the single rule", none, none, none, 20, 20, 20},
  };
  for (const auto& c : cases) {
    const DateCenturies chosen = ChooseCenturies(c.birth, c.issue, c.expiry, kToday);
    EXPECT_EQ(chosen.birth, c.birth_century) << c.what;
    EXPECT_EQ(chosen.issue, c.issue_century) << c.what;
    EXPECT_EQ(chosen.expiry, c.expiry_century) << c.what;
  }
}

TEST(ChooseCenturies, ShortDatesFromCodeAndPage) {
  const ShortDate code = ShortDateOfCode("851203");
  EXPECT_TRUE(code.known);
  EXPECT_EQ(code.yy, 85);
  EXPECT_EQ(code.mm, 12);
  EXPECT_EQ(code.dd, 3);
  EXPECT_FALSE(ShortDateOfCode("85I203").known);
  const ShortDate page = ShortDateOfPage("03/12/85");
  EXPECT_TRUE(page.known);
  EXPECT_EQ(page.yy, 85);
  EXPECT_EQ(page.dd, 3);
  EXPECT_EQ(page.century, 0);
  // A four-digit year brings its own century: 1911 splits into 19 and 11.
  const ShortDate printed = ShortDateOfPage("03/12/1911");
  EXPECT_TRUE(printed.known);
  EXPECT_EQ(printed.yy, 11);
  EXPECT_EQ(printed.century, 19);
  // Day and month need two digits each, slashes between, and the year last; a letter O for zero
  // also fails.
  for (const char* text : {"", "?", "3/12/85", "03-12-85", "O3/12/85", "1985-12-03"})
    EXPECT_FALSE(ShortDateOfPage(text).known) << text;
}

}  // namespace
}  // namespace mirrit::travel
