// A page's name hanzi against a code line 2 whose checks hold: hanzi no
// reading of which spells the code line's pinyin are answered as unread,
// on slots filled as the region reader would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text/gbk.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/tests/code_line_fixture.h"

namespace mirrit::travel {
namespace {

using testing::HeldLine2;

// The names' slots of a page whose other fields read as printed, finished
// and checked against its code lines.
struct Names {
  std::string surname, given;
};
Names Finished(const char* surname, const char* given, const std::string& line1, const std::string& line2) {
  TravelDocSlots slots{};
  const auto set = [&](int s, const std::string& text) {
    std::memset(slots.slot[s].text, 0, kTravelDocSlotTextSize);
    std::memcpy(slots.slot[s].text, text.data(), text.size());
  };
  set(0, korvan::text::Gbk(surname));
  set(1, "KONG");
  set(2, korvan::text::Gbk(given));
  set(3, "ZHENGUO");
  set(4, korvan::text::Gbk("男"));
  set(5, "15 MAR 1985");
  set(6, "04 FEB 2019");
  set(7, korvan::text::Gbk("北京"));
  set(8, "BEIJING");
  set(10, korvan::text::Gbk("北京"));
  set(11, "BEIJING");
  set(12, "03 FEB 2029");
  set(13, line1);
  set(14, line2);
  FinishPassportFields(&slots, 0);
  UnreadNamesContradictingCodeLines(&slots);
  return {*korvan::text::GbkToUtf8(slots.slot[0].text), *korvan::text::GbkToUtf8(slots.slot[2].text)};
}

TEST(PageCodeNames, NameHanziThatDoNotSpellTheHeldPinyinAreUnread) {
  const std::string line1 = "P<CHNKONG<<ZHENGUO<<<<<<<<<<<<<<<<<<<<<<<<<<";
  const std::string held = HeldLine2("850315", "290203");
  std::string failing = held;
  failing[19] = failing[19] == '9' ? '0' : static_cast<char>(failing[19] + 1);
  struct Case {
    const char* what;
    const char* surname;
    const char* given;
    std::string line2;
    const char* want_surname;
    const char* want_given;
  };
  const Case cases[] = {
      {"read as printed", "孔", "振国", held, "孔", "振国"},
      {"a surname read as a hanzi of another syllable", "尉", "振国", held, "?", "振国"},
      {"a given name's hanzi of another syllable", "孔", "振鼓", held, "孔", "?"},
      {"a look-alike read alike stays", "孔", "震国", held, "孔", "震国"},
      {"a hanzi fewer than the syllables", "孔", "振", held, "孔", "?"},
      {"a code line whose check fails leaves the print", "尉", "振鼓", failing, "尉", "振鼓"},
  };
  for (const Case& c : cases) {
    const Names names = Finished(c.surname, c.given, line1, c.line2);
    EXPECT_EQ(names.surname, c.want_surname) << c.what;
    EXPECT_EQ(names.given, c.want_given) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::travel
