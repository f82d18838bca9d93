// A page's dates against a code line 2 whose checks hold: its birth and
// expiry win over the print, and the issue date is the one the validity
// allows, on slots filled as the region reader would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text/gbk.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/tests/code_line_fixture.h"

namespace mirrit::travel {
namespace {

using testing::HeldLine2;

const std::string kLine1 = "P<CHNLI<<WEI<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<";

struct Page {
  TravelDocSlots slots{};
  Page(const char* birth, const char* issue, const char* expiry, const std::string& line2, const char* personal = "") {
    for (int s = 0; s <= 14; ++s) {
      slots.slot[s].left = 600;
      slots.slot[s].right = 800;
      slots.slot[s].top = 300;
      slots.slot[s].bottom = 330;
    }
    Set(0, korvan::text::Gbk("李"));
    Set(1, "LI");
    Set(2, korvan::text::Gbk("伟"));
    Set(3, "WEI");
    Set(4, korvan::text::Gbk("男"));
    Set(5, birth);
    Set(6, issue);
    Set(7, korvan::text::Gbk("北京"));
    Set(8, "BEIJING");
    Set(9, personal);
    Set(10, korvan::text::Gbk("北京"));
    Set(11, "BEIJING");
    Set(12, expiry);
    Set(13, kLine1);
    Set(14, line2);
    FinishPassportFields(&slots, 0);
    LengthenPageDates(&slots);
  }
  void Set(int s, const std::string& text) {
    std::memset(slots.slot[s].text, 0, kTravelDocSlotTextSize);
    std::memcpy(slots.slot[s].text, text.data(), text.size());
  }
  std::string Text(int s) const { return slots.slot[s].text; }
};

TEST(PageCodeDates, TheHeldLineWinsOverAPrintReadADigitOff) {
  struct Case {
    const char* what;
    const char* birth;
    const char* issue;
    const char* expiry;
    std::string line2;
    const char* want_birth;
    const char* want_issue;
    const char* want_expiry;
  };
  const Case cases[] = {
      {"read as printed", "15 MAR 1955", "04 FEB 2019", "03 FEB 2029", HeldLine2("550315", "290203"), "1955-03-15",
       "2019-02-04", "2029-02-03"},
      {"a birth year read a digit off", "15 MAR 1966", "04 FEB 2019", "03 FEB 2029", HeldLine2("550315", "290203"),
       "1955-03-15", "2019-02-04", "2029-02-03"},
      {"an expiry day read a digit off", "15 MAR 1963", "04 FEB 2019", "08 FEB 2029", HeldLine2("630315", "290203"),
       "1963-03-15", "2019-02-04", "2029-02-03"},
      {"an expiry year read a digit off", "15 MAR 1963", "05 OCT 2015", "04 OCT 2026", HeldLine2("630315", "251004"),
       "1963-03-15", "2015-10-05", "2025-10-04"},
      {"a birth century read as the future's", "15 MAR 2063", "04 FEB 2019", "03 FEB 2029",
       HeldLine2("630315", "290203"), "1963-03-15", "2019-02-04", "2029-02-03"},
      {"an issue year read a digit off", "15 MAR 1963", "14 JUN 2018", "13 JUN 2023", HeldLine2("630315", "230613"),
       "1963-03-15", "2013-06-14", "2023-06-13"},
      {"an issue day read a digit off", "15 MAR 1963", "06 MAY 2017", "04 MAY 2027", HeldLine2("630315", "270504"),
       "1963-03-15", "2017-05-05", "2027-05-04"},
      {"an issue date unread", "15 MAR 1963", "", "04 MAY 2027", HeldLine2("630315", "270504"), "1963-03-15",
       "2017-05-05", "2027-05-04"},
      {"a child's issue date unread: five years", "15 MAR 2012", "", "04 MAY 2027", HeldLine2("120315", "270504"),
       "2012-03-15", "2022-05-05", "2027-05-04"},
      {"a check that fails leaves the print", "15 MAR 1966", "04 FEB 2019", "03 FEB 2029",
       [] {
         std::string line = HeldLine2("550315", "290203");
         line[19] = line[19] == '9' ? '0' : static_cast<char>(line[19] + 1);
         return line;
       }(),
       "1966-03-15", "2019-02-04", "2029-02-03"},
  };
  for (const Case& c : cases) {
    const Page page(c.birth, c.issue, c.expiry, c.line2);
    EXPECT_EQ(page.Text(5), c.want_birth) << c.what;
    EXPECT_EQ(page.Text(6), c.want_issue) << c.what;
    EXPECT_EQ(page.Text(12), c.want_expiry) << c.what;
  }
}

// Where the code line leaves a birth's or an expiry's century beyond doubt
// it gives the date as its print reads, and the page then finishes as with
// the print read; where only the print tells the century (a birth of 1926
// or 2026, an expiry of 1937 or 2037 at the end of 2026), or a check
// fails, it gives none and the print is read.
TEST(PageCodeDates, TheCodeLineGivesADateWholeOnlyWhereItsCenturyIsCertain) {
  constexpr int kToday = 20261217;
  std::string broken = HeldLine2("550315", "290203");
  broken[19] = broken[19] == '9' ? '0' : static_cast<char>(broken[19] + 1);
  struct Case {
    const char* what;
    std::string line2;
    bool birth;
    const char* want;
    const char* birth_print;
    const char* expiry_print;
  };
  const Case cases[] = {
      {"a birth the 2000s put after today", HeldLine2("550315", "290203"), true, "15/03/1955", "15 MAR 1955",
       "03 FEB 2029"},
      {"a birth the day after today", HeldLine2("261218", "290203"), true, "18/12/1926", "18 DEC 1926", "03 FEB 2029"},
      {"a birth of today", HeldLine2("261217", "290203"), true, "", "17 DEC 2026", "03 FEB 2029"},
      {"a birth of 1915 or 2015", HeldLine2("150505", "290203"), true, "", "05 MAY 1915", "03 FEB 2029"},
      {"an expiry ten years after today", HeldLine2("550315", "361217"), false, "17/12/2036", "15 MAR 1955",
       "17 DEC 2036"},
      {"an expiry long past", HeldLine2("550315", "110203"), false, "03/02/2011", "15 MAR 1955", "03 FEB 2011"},
      {"an expiry more than ten years after today", HeldLine2("550315", "361218"), false, "", "15 MAR 1955",
       "18 DEC 2036"},
      {"a check that fails", broken, true, "", "15 MAR 1966", "03 FEB 2029"},
  };
  for (const Case& c : cases) {
    const std::string given = CenturyCertainCodeDate(c.line2, c.birth, kToday);
    EXPECT_EQ(given, c.want) << c.what;
    if (given.empty()) continue;
    const Page printed(c.birth_print, "", c.expiry_print, c.line2);
    const Page by_code(c.birth ? given.c_str() : c.birth_print, "", c.birth ? c.expiry_print : given.c_str(), c.line2);
    for (int slot : {5, 6, 12}) EXPECT_EQ(by_code.Text(slot), printed.Text(slot)) << c.what << " slot " << slot;
  }
}

// A personal number whose check fails with a digit or two of its birth
// read off takes the birth the held code line vouches for; a number whose
// check holds, one further off, or a line whose check fails is left.
TEST(PageCodeDates, APersonalNumberTakesTheVouchedBirthWhenItsCheckThenHolds) {
  const std::string line = HeldLine2("850802", "290203");
  std::string broken = line;
  broken[19] = broken[19] == '9' ? '0' : static_cast<char>(broken[19] + 1);
  struct Case {
    const char* what;
    std::string line2;
    const char* personal;
    const char* want;
  };
  const Case cases[] = {
      {"a year digit off", line, "440106198608024604", "440106198508024604"},
      {"a day and a month digit off", line, "440106198509034604", "440106198508024604"},
      {"as printed", line, "440106198508024604", "440106198508024604"},
      {"three birth digits off", line, "440106197609024604", "440106197609024604"},
      {"another birth whose check holds", line, "110105195509086851", "110105195509086851"},
      {"a digit off outside the birth", line, "440106198608024605", "440106198608024605"},
      {"the line's check fails", broken, "440106198608024604", "440106198608024604"},
  };
  for (const Case& c : cases) {
    const Page page("02 AUG 1985", "04 FEB 2019", "03 FEB 2029", c.line2, c.personal);
    EXPECT_EQ(page.Text(9), c.want) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::travel
