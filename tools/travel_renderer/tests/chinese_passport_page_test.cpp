// The Chinese passport data page renderer: its code lines are valid CHN
// lines built from the printed fields, its personal number carries its
// check, and its truth names every slot of the page.
#include <gtest/gtest.h>

#include <set>

#include "tools/travel_renderer/chinese_passport_page.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travelrender {
namespace {

// The check character follows the mod 11-2 scheme of Chinese identity numbers, so it can be a
// letter: the first number's weighted sum is 167, which leaves 2 modulo 11 and is written X. The
// second sums to 164, leaves 10 and is written 2.
TEST(ChinesePassportPage, PersonalNumberCheckAndPrintedDates) {
  EXPECT_EQ(PersonalNumberCheck("11010519491231002"), 'X');
  EXPECT_EQ(PersonalNumberCheck("44030119900101001"), '2');
  EXPECT_EQ(PrintedDate(1985, 3, 15), "15 MAR 1985");
  EXPECT_EQ(PrintedDate(2024, 12, 1), "01 DEC 2024");
}

TEST(ChinesePassportPage, CodeLinesAndFieldsAgree) {
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    const ChinesePassportPage page = RenderChinesePassportPage(*drawer, seed);
    // Fatal checks on the count and lengths come first because the substr and index calls below
    // rely on them.
    ASSERT_EQ(page.code_lines.size(), 2u);
    const std::string& l1 = page.code_lines[0];
    const std::string& l2 = page.code_lines[1];
    ASSERT_EQ(l1.size(), 44u);
    ASSERT_EQ(l2.size(), 44u);
    EXPECT_EQ(l1.substr(0, 5), "P<CHN");
    EXPECT_EQ(l2.substr(10, 3), "CHN");
    EXPECT_EQ(l2[9], CheckDigit(l2.substr(0, 9)));
    EXPECT_EQ(l2[19], CheckDigit(l2.substr(13, 6)));
    EXPECT_EQ(l2[27], CheckDigit(l2.substr(21, 6)));
    // The composite check covers 10 + 7 + 22 = 39 characters and skips the nationality at 10-12
    // and the sex at 20.
    EXPECT_EQ(l2[43], CheckDigit(l2.substr(0, 10) + l2.substr(13, 7) + l2.substr(21, 22)));
    std::set<int> slots;
    for (const PassportPageField& f : page.fields) {
      slots.insert(f.slot);
      EXPECT_FALSE(f.box.Empty()) << f.slot;
      if (f.slot == 9) {
        ASSERT_EQ(f.expected.size(), 18u);
        EXPECT_EQ(f.expected[17], PersonalNumberCheck(f.expected.substr(0, 17)));
      }
      if (f.slot == 1) {
        // Two characters beyond the surname are compared, so a surname cut short or running on in
        // the line fails.
        EXPECT_EQ(l1.substr(5, f.expected.size() + 2), f.expected + "<<");
      }
      if (f.slot == 13) {
        EXPECT_EQ(l2.substr(0, 9), f.expected);
      }
      if (f.slot == 5) {
        // Takes the digits at 2, 5 and 8 of a year-first date, so 1985-03-15 must appear as
        // 850315.
        EXPECT_EQ(l2.substr(13, 6), f.expected.substr(2, 2) + f.expected.substr(5, 2) + f.expected.substr(8, 2));
      }
    }
    EXPECT_EQ(slots.size(), 17u);
    const std::string truth = FormatPassportPageTruth(page);
    EXPECT_NE(truth.find("slot12="), std::string::npos);
    EXPECT_NE(truth.find("line2=" + l2), std::string::npos);
  }
}

}  // namespace
}  // namespace mirrit::travelrender
