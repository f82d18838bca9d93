#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recognition/travel/document/assembly/card_assembly.h"
#include "recognition/travel/document/assembly/permit_assembly.h"
#include "recognition/travel/document/kinds/kind_hooks.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

// Characters of a read line: ASCII text laid out 12 columns apart (a
// blank in `text` widens the gap to the next character by `gap` columns),
// or GBK pairs.
std::vector<FieldChar> Ascii(const std::string& text, int gap = 24) {
  std::vector<FieldChar> out;
  int x = 0;
  for (char c : text) {
    if (c == ' ') {
      x += gap;
      continue;
    }
    FieldChar f;
    f.ascii = true;
    f.ch = c;
    f.code = static_cast<uint8_t>(c);
    f.left = x;
    f.right = x + 9;
    f.width = 10;
    f.height = 20;
    out.push_back(f);
    x += 12;
  }
  return out;
}

std::vector<FieldChar> Hanzi(const std::string& gbk, uint16_t second = 0) {
  std::vector<FieldChar> out;
  for (std::size_t i = 0; i + 1 < gbk.size(); i += 2) {
    FieldChar f;
    f.code = Gbk(gbk.data() + i);
    f.second = second;
    f.left = static_cast<int>(12 * i);
    f.right = f.left + 20;
    f.width = 21;
    f.height = 22;
    out.push_back(f);
  }
  return out;
}

std::vector<FieldChar> Join(std::vector<FieldChar> a, const std::vector<FieldChar>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kYear = "\xC4\xEA", kMoon = "\xD4\xC2", kSun = "\xC8\xD5", kFrom = "\xD7\xD4";

// A date printed after a mark: 自2019年09月26 and `day`.
std::vector<FieldChar> Date(const std::vector<FieldChar>& day) {
  return Join(Join(Join(Join(Join(Join(Hanzi(kFrom), Ascii("2019")), Hanzi(kYear)), Ascii("09")), Hanzi(kMoon)),
                   Ascii("26")),
              day);
}

const std::string kMale = "\xC4\xD0", kFemale = "\xC5\xAE", kStand = "\xC1\xA2", kZhang = "\xD5\xC5",
                  kSan = "\xC8\xFD";

TEST(PermitAssembly, HongKongMacaoFieldRules) {
  struct Case {
    int box;
    std::vector<FieldChar> chars;
    std::string text;
  } cases[] = {
      {3, Ascii("M"), kMale},                             // sex read as a Latin M
      {3, Hanzi(kStand), kFemale},                        // 立 is a reading of 女
      {3, Hanzi(kZhang, Gbk(kStand.data())), kFemale},   // ... also second-ranked
      {3, Hanzi(kSan), kMale},
      {4, Ascii("19850314"), "1985-03-14"},               // eight digits become a date
      {4, Ascii("1985.03.14"), "1985-03-14"},             // the dots are dropped
      {6, Ascii("10O51231"), "1905-12-31"},               // O is 0; a 0 after a first 1 is 9
      {1, Join(Hanzi(kZhang), Ascii("A")), kZhang},      // the Chinese name drops Latin
      {2, Ascii("ZHANG SAN", 24), "ZHANG SAN"},           // a gap of 20 or more: a space
      {2, Ascii("ZHANG SAN", 6), "ZHANG,SAN"},            // 8 to 19 after a tight pair: a comma
      {2, Ascii("ZHANG SAN SI", 6), "ZHANG,SAN SI"},      // a later separator is a space
      {2, Ascii("1AN"), "LAN"},                           // 1 read first is I, then L
      {0, Ascii("H1234(5)"), "H1234151"},                  // brackets are 1 outside box 5
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeHkMacaoField(c.box, c.chars), c.text) << c.box << " " << c.text;
}

TEST(PermitAssembly, TaiwanFieldRules) {
  // A name that mixes Chinese and Latin keeps the Chinese.
  EXPECT_EQ(ComposeTaiwanField(0, Join(Join(Hanzi(kZhang), Ascii("AB")), Hanzi(kSan))), kZhang + kSan);
  EXPECT_EQ(ComposeTaiwanField(4, Ascii("2O201231")), "2020-12-31");
  EXPECT_EQ(ComposeTaiwanField(5, Join(Ascii("AB<"), Hanzi(kSan))), "AB<");
}

TEST(PermitAssembly, TaiwanCodeLinesOf43LeaveTheDerivedSlotsEmpty) {
  TravelDocSlots slots{};
  std::memset(slots.slot[14].text, 'A', 43);
  std::memset(slots.slot[15].text, '1', 43);
  DeriveTaiwanCodeFields(&slots);
  for (int s = 5; s <= 11; ++s) EXPECT_EQ(slots.slot[s].text[0], '\0') << s;
}

TEST(CardAssembly, CardFieldRules) {
  struct Case {
    int kind, box;
    std::vector<FieldChar> chars;
    std::string text;
  } cases[] = {
      {6, 5, Join(Ascii("12"), Hanzi(kSan)), "12*"},    // hanzi of box 5 are masked
      {6, 4, Ascii("H0I"), "M01"},
      {6, 1, Ascii("LI SI", 24), "LI SI"},
      {7, 0, Join(Hanzi(kSan), Ascii("AO")), "A0"},     // box 0 drops hanzi
      {7, 7, Ascii("2020R1R"), "2020R1\xC8\xD5"},        // R from the sixth on is 日
      {8, 5, Ascii("6G3"), "663"},                    // G and C read as 6
      {8, 5, Ascii("663"), "653"},                    // a second 6 with no digit runner-up is 5
      {8, 2, Join(Ascii("X"), Hanzi(kZhang)), kZhang},
      {9, 7, Ascii("Z5SB"), "2558"},
      {9, 2, Ascii("ABCDEF"), "ABC0"},                   // box 2 stops after four
      // Box 5 drops its first character; the day mark after 月 and two
      // digits is 日 whatever it was read as, and comes once.
      {9, 5, Date(Hanzi(kSun)), "2019" + kYear + "09" + kMoon + "26" + kSun},
      {9, 5, Date(Ascii("R")), "2019" + kYear + "09" + kMoon + "26" + kSun},
      {9, 5, Date({}), "2019" + kYear + "09" + kMoon + "26" + kSun},
      {9, 6, Date(Hanzi(kSun)), "2019" + kYear + "09" + kMoon + "26" + kSun},
  };
  for (const Case& c : cases) {
    SlotText text(80);
    ComposeCardField(c.kind, c.box, c.chars, text);
    EXPECT_EQ(text.Text(), c.text) << c.kind << "/" << c.box;
  }
}

TEST(CardAssembly, AnAppendedBoxStopsAtTheSlotsRoomOutsideAPair) {
  std::string first;
  for (int k = 0; k < 64; ++k) first += kZhang;
  SlotText text(64, first);
  std::vector<FieldChar> more;
  for (int k = 0; k < 64; ++k) more.push_back(Hanzi(kSan)[0]);
  ComposeCardField(7, 3, more, text);
  EXPECT_LE(text.Text().size(), kTravelDocSlotTextSize - 1);
  EXPECT_EQ(text.Text().size() % 2, 0u);
  TravelDocSlot slot{};
  const int32_t box[4] = {1, 2, 3, 4};
  text.WriteTo(&slot, box);
  EXPECT_EQ(std::strlen(slot.text), text.Text().size());
}

TEST(CardAssembly, FlagsAreClearedOnEveryPath) {
  // Boxes outside the page: every reading fails.
  std::vector<uint8_t> page(100 * 50, 255);
  int32_t boxes[kRegionBoxRoom][4] = {};
  for (auto& b : boxes) b[0] = 200, b[1] = 300, b[2] = 10, b[3] = 40;
  TravelDocSlots slots{};
  ResetTravelEngineState();
  AssembleHkMacaoPermit(page.data(), 100, 50, &slots, boxes, 8);
  EXPECT_EQ(EngineFlags().WideGapFlag, 0);
  EXPECT_EQ(EngineFlags().CommaFlag, 0);
  AssembleTenRegionCard(page.data(), 100, 50, &slots, boxes, 9);
  EXPECT_EQ(EngineFlags().MixedCaseFlag, 0);
  EXPECT_EQ(EngineFlags().CommaFlag, 0);
  // Low boxes are zeroed and their slots left as they were.
  int32_t low[kRegionBoxRoom][4] = {};
  low[0][0] = 5, low[0][1] = 50, low[0][2] = 10, low[0][3] = 16;
  std::strcpy(slots.slot[0].text, "kept");
  AssembleSixRegionCard(page.data(), 100, 50, &slots, low, 6);
  EXPECT_STREQ(slots.slot[0].text, "kept");
  EXPECT_EQ(low[0][1], 0);
}

}  // namespace
}  // namespace mirrit::travel
