/*
 * Checks how a travel document's issue date is worked back from its expiry, using tables of inputs
 * and the dates wanted. The first table weighs the printed text against the expiry alone. The
 * second uses no text and lists the dates that the expiry and the holder's birth date leave open.
 * The third brings both together: the text, and the date parsed from it, settle on one allowed
 * date or on none.
 */
#include "recognition/travel/document/dates/issue_by_expiry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/gbk.h"

namespace mirrit::travel {
namespace {

// The issue dates an expiry allows, told apart by the printed text as read.
TEST(IssueDateOfExpiry, TheOneDateTheReadTextFits) {
  // The expiry is six digits with the year first, and the date wanted is day/month/year: "190315"
  // is 15 March 2019. A character that is no digit, as in "19031<", leaves no expiry to work from.
  struct Case {
    const char* what;
    const char* read;  // UTF-8
    const char* expiry;
    const char* want;  // "" for none
  };
  // The issue day may equal the expiry's day or be the one after it, five or ten years back:
  // "190315" gives 15 March 2014, so a printed 16 fits and a 12 does not. An unread character can
  // be filled in, but a clear digit is not overruled: against "211017" the dot before 8 OCT
  // becomes the 18th, while 28 OCT gives nothing.
  const Case cases[] = {
      {"the month unread, the day before, five years on", "16 MA 2014", "190315", "16/03/2014"},
      {"the month unread, ten years on", "26 88P 2017", "270925", "26/09/2017"},
      {"the same day, a look-alike letter for the day", "O1 M 2008", "180301", "01/03/2008"},
      {"the month's letters lost but one", "26 N 2023", "280625", "26/06/2023"},
      {"a day digit read as a dot", "\xE2\x97\x8F" "8 OCT 2011", "211017", "18/10/2011"},
      {"a day digit read as a hanzi", "量7 NOV 2006", "111116", "17/11/2006"},
      {"a year digit lost", "22 APR 20 7", "270421", "22/04/2017"},
      {"the day after the last of a month", "01 MAR 2015", "250228", "01/03/2015"},
      {"issued on 29 February, expiring before its anniversary the 28th", "29 88 2024", "340227", "29/02/2024"},
      {"issued on 29 February, expiring on the 28th", "29 FE 2024", "290228", "29/02/2024"},
      {"the 28th of a common year is no leap day", "28 FE 2023", "280227", "28/02/2023"},
      {"six years: no validity", "16 MA 2014", "200315", ""},
      {"days apart", "12 MA 2014", "190315", ""},
      {"a day digit read as another", "28 OCT 2011", "211017", ""},
      {"a day digit lost before a whole month (its D read 0)", "2 08C 2025", "351220", ""},
      {"a day digit lost, the month's letters whole", "3 OCT 2022", "321002", "03/10/2022"},
      {"the day's digit split off onto the month", "2 1DEC 2025", "351220", "21/12/2025"},
      {"two digits unread", "\xE2\x97\x8F" "8 OCT 20 1", "211017", ""},
      {"no expiry to go by", "16 MA 2014", "19031<", ""},
      {"nothing read", "", "190315", ""},
  };
  for (const Case& c : cases) {
    const auto issue = IssueDateOfExpiry(korvan::text::Gbk(c.read), c.expiry);
    // A missing result becomes the empty string, so rows wanting "" demand that no date is
    // returned.
    EXPECT_EQ(issue.value_or(""), c.want) << c.what;
  }
}


// Ten years, five for a holder under 16 on the day of issue, ending the day
// before the anniversary.
TEST(IssueDatesOfValidity, TheDatesTheExpiryAndTheHoldersAgeAllow) {
  // The birth date is one number, year first (19850315), with 0 for unknown.
  struct Case {
    const char* what;
    const char* expiry;
    int birth;
    std::vector<std::string> want;
  };
  // "290314" leaves 15/03/2024 for five years and 15/03/2019 for ten. A holder born on 1 January
  // 2006 would be 18 on the first, too old for five years, and 13 on the second, too young for
  // ten, so neither remains.
  const Case cases[] = {
      {"an adult: ten years", "290314", 19850315, {"15/03/2019"}},
      {"a child: five years", "290314", 20100101, {"15/03/2024"}},
      {"sixteen on the day of issue: an adult", "290314", 20030315, {"15/03/2019"}},
      {"a day short of sixteen: a child", "240314", 20030316, {"15/03/2019"}},
      {"sixteen between the two: none", "290314", 20060101, {}},
      {"the age not known: both", "290314", 0, {"15/03/2024", "15/03/2019"}},
      {"the last day of a month: issued on the first", "280229", 19700101, {"01/03/2018"}},
      {"issued on 29 February, the 27th before its anniversary the 28th", "340227", 19700101,
       {"28/02/2024", "29/02/2024"}},
      {"born after the ten-year issue: a child's", "290314", 20190601, {"15/03/2024"}},
      {"born after either issue: none", "290314", 20300101, {}},
      {"no expiry", "2903<4", 19850315, {}},
  };
  // Order counts in this comparison: the five-year date comes before the ten-year one, and 28
  // February before the 29th.
  for (const Case& c : cases) EXPECT_EQ(IssueDatesOfValidity(c.expiry, c.birth), c.want) << c.what;
}

// The issue date the validity allows, in place of one read as a date it
// does not allow or not read.
TEST(IssueDateOfValidity, TheAllowedDateTheDigitsReadFit) {
  struct Case {
    const char* what;
    const char* read;  // UTF-8
    const char* parsed;
    const char* expiry;
    int birth;
    const char* want;  // "" for none
  };
  // 16/03/2018 is two digits from 15/03/2019 and gives way to it; 26/03/2018 is three away and
  // yields none. With the age unknown, 15/03/2018 lies one digit from 15/03/2019 but two from
  // 15/03/2024, so the nearer is wanted. "2 08C 2025", left open in the first table, is settled
  // here because an adult's birth date leaves a single date.
  const Case cases[] = {
      {"allowed as read", "15 MAR 2019", "15/03/2019", "290314", 19850315, "15/03/2019"},
      {"a year digit read as another", "15 MAR 2018", "15/03/2018", "290314", 19850315, "15/03/2019"},
      {"a day digit read as another", "06 MAY 2017", "06/05/2017", "270504", 19850315, "05/05/2017"},
      {"two digits off", "16 MAR 2018", "16/03/2018", "290314", 19850315, "15/03/2019"},
      {"three digits off: another date", "26 MAR 2018", "26/03/2018", "290314", 19850315, ""},
      {"unread", "", "", "290314", 19850315, "15/03/2019"},
      {"read as no digit", "量", "", "290314", 19850315, "15/03/2019"},
      {"a day digit lost before a whole month", "2 08C 2025", "", "351220", 19850315, "21/12/2025"},
      {"the age not known: the year tells", "15 MAR 2018", "15/03/2018", "290314", 0, "15/03/2019"},
      {"the age not known, nothing read: two dates", "", "", "290314", 0, ""},
      {"a leap day unread: two dates", "", "", "340227", 19700101, ""},
      {"a leap day read", "29 FEB 2024", "29/02/2024", "340227", 19700101, "29/02/2024"},
      {"a short year", "15 MAR 18", "15/03/18", "290314", 19850315, "15/03/2019"},
      // Most digits lost, none read against the one date allowed; one read
      // against it, or two dates allowed, leave it open.
      {"a day's 0 and the month's G alone", "0G路", "", "330731", 19430831, "01/08/2023"},
      {"a digit against it", "0G路9", "", "330731", 19430831, ""},
      {"a year digit against it", "7 2", "", "330731", 19430831, ""},
      {"little read, two dates allowed", "0G路", "", "330731", 0, ""},
  };
  for (const Case& c : cases) {
    const auto issue = IssueDateOfValidity(korvan::text::Gbk(c.read), c.parsed, c.expiry, c.birth);
    EXPECT_EQ(issue.value_or(""), c.want) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::travel
