// Places and personal numbers on Chinese passport pages.
// The finishing chain of a read passport page, the page dates, the photo
// crop and the province table, on slots filled as the region reader would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/document/tests/passport_page_slots.h"

namespace mirrit::travel {
namespace {

// Characters read and their boxes' widths, as the number rules take them.
std::pair<std::vector<std::string>, std::vector<int>> CharsAndWidths(
    const std::vector<std::pair<std::string, int>>& read) {
  std::pair<std::vector<std::string>, std::vector<int>> out;
  for (const auto& [ch, width] : read) {
    out.first.push_back(ch);
    out.second.push_back(width);
  }
  return out;
}

// Characters read, each with its box's width.
using BoxedChars = std::vector<std::pair<std::string, int>>;

// Each character of `text` in a box `width_of(k, ch)` wide.
template <typename Width>
BoxedChars Boxed(const std::string& text, Width width_of) {
  BoxedChars chars;
  for (std::size_t k = 0; k < text.size(); ++k) chars.emplace_back(std::string(1, text[k]), width_of(k, text[k]));
  return chars;
}

// The characters with `ch`, in a box `width` wide, put in before `at`.
BoxedChars With(BoxedChars chars, std::size_t at, const std::string& ch, int width) {
  chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(at), {ch, width});
  return chars;
}

using testing::CodeLine2;
using testing::G;
using testing::HeldLine2;
using testing::kLine1;
using testing::PageSlots;

TEST(PassportPageFields, PlacesMatchTheProvinceTable) {
  struct Case {
    std::string hanzi, latin, want_hanzi, want_latin;
  };
  const Case cases[] = {
      {G("北京"), "BEIJNG", G("北京"), "BEIJING"},
      {G("山西"), "SHANX1", G("山西"), "SHANXI"},
      {"?", "SHANXI", "?", "SHANXI"},  // SHANXI names two provinces
      {"?", "HEILONGJIANG", G("黑龙江"), "HEILONGJIANG"},
      {G("黑龙江"), "HELONGJIANG", G("黑龙江"), "HEILONGJIANG"},
      {G("陕西"), "SHANXI", G("陕西"), "SHAANXI"},
      {"BJ", "BEIJING", G("北京"), "BEIJING"},
      {G("江苏"), "J1ANGSU", G("江苏"), "JIANGSU"},
      // The first hanzi misread, the Latin too: the others in their places.
      {G("贽州"), "GOO", G("贵州"), "GUIZHOU"},
      {G("熏龙江"), "B ONG IANG", G("黑龙江"), "HEILONGJIANG"},
      {G("糊北"), "I", G("糊北"), "I"},  // 湖北 or 河北: left as read
      // Serif capitals read as digits are measured as the letters they look like.
      {G("河"), "8881", G("河北"), "HEBEI"},
  };
  for (const Case& c : cases) {
    PageSlots p;
    p.Set(7, c.hanzi);
    p.Set(8, c.latin);
    p.Finish();
    EXPECT_EQ(p.Text(7), c.want_hanzi) << c.latin;
    EXPECT_EQ(p.Text(8), c.want_latin) << c.latin;
  }
}

// A personal number stands as read when it holds its check, lies in a
// province of the mainland and, where code line 2 holds, holds that
// line's birth: digits holding their check with Hong Kong's, Macao's or
// Taiwan's code, or no province's, are a misreading read again (3 read 8
// and 5 read 6 in 810116196108061118 of 310115196108061113).
TEST(PassportPageFields, APersonalNumberStandsAsReadInAProvinceOfTheMainland) {
  const std::string line2 = HeldLine2("610806", "300101");
  ASSERT_TRUE(CodeLineTwoHolds(line2));
  struct Case {
    const char* number;
    bool stands_alone;    // no code line known
    bool stands_vouched;  // with code line 2 of birth 610806
  };
  const Case cases[] = {
      {"310115196108061113", true, true},   {"650102197903189336", true, false},
      {"500102198001011231", true, false},  {"810116196108061118", false, false},
      {"820608196108061117", false, false}, {"710102198001011230", false, false},
      {"000102198001011233", false, false}, {"660102198001011236", false, false},
      {"310115196108061118", false, false},  // its check fails
  };
  for (const Case& c : cases) {
    EXPECT_EQ(labelled::NumberStandsAsRead(c.number, nullptr), c.stands_alone) << c.number;
    EXPECT_EQ(labelled::NumberStandsAsRead(c.number, line2.c_str()), c.stands_vouched) << c.number;
  }
  for (const char* code : {"11", "15", "21", "23", "31", "37", "41", "46", "50", "54", "61", "65"})
    EXPECT_TRUE(IsMainlandProvinceCode(code)) << code;
  for (const char* code :
       {"00", "10", "16", "20", "24", "30", "38", "40", "47", "55", "60", "66", "71", "81", "82", "1"})
    EXPECT_FALSE(IsMainlandProvinceCode(code)) << code;
}

TEST(PassportPageFields, PersonalNumberReadsLookAlikesAsDigits) {
  struct Case {
    const char* read;
    const char* want;
  };
  // A serif X read as the hanzi it resembles.
  const std::string x_as_cha = "65010219720301325" + G("叉"), x_as_you = "15010219570714810" + G("又");
  for (const Case c : {Case{x_as_cha.c_str(), "65010219720301325X"}, Case{x_as_you.c_str(), "15010219570714810X"},
                       Case{"11O1O119850315123x", "11010119850315123X"}, Case{"44010619530714025O", "440106195307140250"},
                       Case{"4401061953D7140Q5I", "440106195307140051"}, Case{"1101 0119850315 1234", "110101198503151234"},
                       Case{"S1G2T3B4A5g6", "516273844596"}, Case{"110101-1985", "?"}, Case{"", "?"},
                       // A check X dropped or misread, a check read as no
                       // digit: from the 17 digits before it.
                       Case{"12010320010617346", "12010320010617346X"}, Case{"65010219720301325K", "65010219720301325X"},
                       Case{"21010219150806900#", "210102191508069001"},
                       Case{"11010119850315123", "11010119850315123"}}) {  // its check is 5: a digit was lost
    PageSlots p;
    p.Set(9, c.read);
    p.Finish();
    EXPECT_EQ(p.Text(9), c.want) << c.read;
  }
}

// A personal number whose reading cut slivers off its glyphs (the serif
// 1's foot read as another 1 or as a dot, or boxed apart from its stem and
// read L, the tips of a blurred 3 as two 1s) loses them when that makes it hold its check; a number that holds
// as read, or holds without them no better, is left as read.
TEST(PassportPageFields, PersonalNumberSliversAreDropped) {
  struct Case {
    const char* what;
    BoxedChars read;  // characters and box widths
    std::string want;
  };
  // Digits nineteen columns wide, a serif 1 ten.
  const auto digits = [](const std::string& text) {
    return Boxed(text, [](std::size_t, char ch) { return ch == '1' ? 10 : 19; });
  };
  const BoxedChars lost_five = Boxed("320 0811939061L33376", [](std::size_t k, char ch) {
    return ch == ' ' ? 22 : ch == 'L' ? 13 : k == 7 ? 12 : ch == '1' ? 8 : 21;
  });
  const Case cases[] = {
      {"a serif 1's foot read as a 1", With(digits("37010219650109042X"), 7, "1", 3), "37010219650109042X"},
      {"a foot as a 1 and one as a dot", With(With(digits("210102191508069001"), 7, "1", 4), 19, G("●"), 3),
       "210102191508069001"},
      {"a 3's tips as two 1s", With(With(digits("340104196304035867"), 13, "1", 2), 14, "1", 5), "340104196304035867"},
      {"a foot as a 1, the narrow X lost", With(digits("23010319690523662"), 4, "1", 4), "23010319690523662"},
      {"holding as read", digits("210102191508069001"), "210102191508069001"},
      {"not holding without them either", With(digits("210102191508069002"), 7, "1", 3), "2101021191508069002"},
      // A slab serif 1 boxed as its stem and its foot, the foot read L.
      {"two 1s' feet read L", With(With(digits("640104200412263023"), 4, "L", 10), 12, "L", 11), "640104200412263023"},
      {"a letter a digit wide after a 1", With(digits("640104200412263023"), 4, "L", 19), "6401L04200412263023"},
      {"a letter after another digit", With(digits("640104200412263023"), 1, "L", 10), "6L40104200412263023"},
      {"a letter read as a digit", With(digits("640104200412263023"), 4, "T", 10), "6401T04200412263023"},
      // A 5 read as a blank and a foot as a 1 besides: holding without
      // the L by chance.
      {"a digit read as a blank", lost_five, "320 0811939061L33376"},
  };
  for (const Case& c : cases) {
    const auto [chars, widths] = CharsAndWidths(c.read);
    EXPECT_EQ(PersonalNumberWithoutSlivers(chars, widths), c.want) << c.what;
  }
}

// A check X read as two 1s, one for each stroke, each half a digit wide:
// an X in their place when the number then holds its check. Two 1s a
// digit wide each, or a number that holds as read, are left.
TEST(PassportPageFields, APersonalNumbersCheckXReadAsTwoOnesIsAnX) {
  struct Case {
    const char* what;
    BoxedChars read;  // character and box width
    const char* want;
  };
  const auto digits = [](const std::string& text, int last_width) {
    return Boxed(text, [&](std::size_t k, char) { return k + 2 >= text.size() ? last_width : 16; });
  };
  const Case cases[] = {
      {"the X's strokes read as 1s", digits("6501021967010563211", 8), "65010219670105632X"},
      {"two 1s a digit wide each", digits("6501021967010563211", 15), ""},
      {"holding as read", digits("110108196608101811", 8), ""},
      {"not holding with the X either", digits("6501021967010563911", 8), ""},
  };
  for (const Case& c : cases) {
    const auto [chars, widths] = CharsAndWidths(c.read);
    EXPECT_EQ(NumberWithCheckXReadAsTwoOnes(chars, widths), c.want) << c.what;
  }
}

// A number rule that reads a personal number's characters and box widths
// with the vouched birth (YYYYMMDD): the number it makes, or empty.
using BirthRule = std::string (*)(const std::vector<std::string>&, const std::vector<int>&, const std::string&);

// One reading for a birth rule: what it shows, the characters read with
// their box widths, the vouched birth, the number wanted (empty: none).
struct BirthRuleCase {
  const char* what;
  BoxedChars read;
  const char* birth;
  const char* want;
};

void ExpectBirthRule(BirthRule rule, const std::vector<BirthRuleCase>& cases) {
  for (const BirthRuleCase& c : cases) {
    const auto [chars, widths] = CharsAndWidths(c.read);
    EXPECT_EQ(rule(chars, widths, c.birth), c.want) << c.what;
  }
}

// Each character of `text` in a box a digit (20 columns) wide.
BoxedChars EvenDigits(const std::string& text) {
  return Boxed(text, [](std::size_t, char) { return 20; });
}

// The characters with the box at `at` made `width` wide.
BoxedChars Reboxed(BoxedChars chars, std::size_t at, int width) {
  chars[at].second = width;
  return chars;
}

// A personal number read a digit short where its boxes show the digit
// went: two digits boxed as one (a box twice a digit wide, 21 read 1) or a
// digit read as a blank. The digit put back there when one digit alone
// makes the number hold its check and the birth; a digit short anywhere
// else, or a number that holds already, is left, and so is one still a
// digit short once a digit is put back (a sliver is no digit; a check X
// the cleaning gives 17 digits calling for it is taken only where the
// boxes show 17 characters, the check lost).
TEST(PassportPageFields, APersonalNumberADigitShortTakesItBackWhereItsBoxesShowItWent) {
  ExpectBirthRule(
      NumberWithDigitLostAtItsBox,
      {
          {"21 boxed as one read 1", Reboxed(EvenDigits("37020193406072380"), 5, 38), "19340607", "370202193406072380"},
          {"a 2 read as a blank", With(EvenDigits("51134193410199342"), 4, " ", 20), "19341019", "511324193410199342"},
          {"no box tells where", EvenDigits("37020193406072380"), "19340607", ""},
          {"the birth not in place", Reboxed(EvenDigits("37020193406072380"), 5, 38), "19340608", ""},
          {"holding as read", Reboxed(EvenDigits("370202193406072380"), 5, 38), "19340607", ""},
          {"a sliver making up for a second digit lost",
           With(Reboxed(Reboxed(EvenDigits("6501019790318916"), 5, 35), 14, 34), 14, "1", 5), "19790318", ""},
          {"a digit short and its check X lost", Reboxed(EvenDigits("6501019570827304"), 5, 38), "19570827",
           "65010219570827304X"},
      });
}

// A personal number that stands as 18 cells once its slivers are dropped,
// some digits unread (a blank a digit wide, two digits wide for two, a
// mark or hanzi no wider than a digit and a third, two digits cut apart
// at the wrong column for two): the vouched birth
// gives those of its birth, and the check character the one unread
// outside it. Left when a birth digit read is not the birth's, when two
// digits outside the birth are unread, or when the cells are not 18.
TEST(PassportPageFields, APersonalNumbersUnreadDigitsAreToldByTheBirthAndTheCheck) {
  ExpectBirthRule(
      NumberWithUnreadDigitSolved,
      {
          {"a blank before the check, a sliver before it",
           With(With(EvenDigits("45010320070228098"), 16, " ", 16), 16, "1", 6), "20070228", "450103200702280938"},
          {"a blank in the birth and one before the check", EvenDigits("330106194 07125 2X"), "19470712",
           "33010619470712572X"},
          {"a mark in the region", With(EvenDigits("32102200911207205"), 2, G("●"), 22), "20091120",
           "320102200911207205"},
          {"the check character a hanzi", With(EvenDigits("37132119980821021"), 17, G("冰"), 24), "19980821",
           "371321199808210216"},
          {"a blank two digits wide before the birth", With(EvenDigits("3101197505059863"), 5, " ", 36), "19750505",
           "310115197505059863"},
          {"a blank two digits wide, both outside the birth", With(EvenDigits("3101199003218640"), 4, " ", 40),
           "19900321", ""},
          {"two unread outside the birth", EvenDigits("3 0106194707125 2X"), "19470712", ""},
          {"a birth digit read otherwise", EvenDigits("330106194 07135 2X"), "19470712", ""},
          {"a mark two digits wide", With(EvenDigits("3212200911207205"), 2, G("●"), 40), "20091120", ""},
          {"seventeen cells", EvenDigits("45010320070228 98"), "20070228", ""},
          {"an X before the check", EvenDigits("4501032007022809X "), "20070228", ""},
          {"two digits cut at the wrong column, one of them in the birth",
           Reboxed(Reboxed(EvenDigits("65010119570827304X"), 5, 7), 6, 26), "19570827", "65010219570827304X"},
          {"two digits cut at the wrong column, both outside the birth",
           Reboxed(Reboxed(EvenDigits("210112199408304408"), 3, 7), 4, 32), "19940830", ""},
          {"a serif 1 beside a digit of its own width", Reboxed(EvenDigits("65010119570827304X"), 5, 8), "19570827",
           ""},
      });
}

// The births code line 2's YYMMDD may be: the 1900s always, the 2000s up
// to the day of reading and never after it; none for a line whose checks
// fail.
TEST(PassportPageFields, AVouchedBirthIsNeverAfterTheDayOfReading) {
  struct Case {
    const char* what;
    std::string line2;
    int today;
    std::vector<std::string> want;
  };
  std::string broken = HeldLine2("140730", "300101");
  broken[14] = broken[14] == '9' ? '8' : '9';
  const Case cases[] = {
      {"2014 past", HeldLine2("140730", "300101"), 20261218, {"19140730", "20140730"}},
      {"2047 to come", HeldLine2("470712", "300101"), 20261218, {"19470712"}},
      {"born today", HeldLine2("261218", "361217"), 20261218, {"19261218", "20261218"}},
      {"born tomorrow", HeldLine2("261219", "361218"), 20261218, {"19261219"}},
      {"checks failing", broken, 20261218, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(VouchedBirthsOfCodeLine(c.line2, c.today), c.want) << c.what;
}

// A personal number's piece as read: each character in a box as wide as
// given, side by side.
labelled::Piece NumberPiece(const BoxedChars& read) {
  labelled::Piece p;
  int left = 100;
  for (const auto& [ch, width] : read) {
    p.text += ch;
    p.chars.emplace_back(static_cast<uint8_t>(ch[0]), left);
    p.boxes.push_back({.top = 10,
                       .left = static_cast<int16_t>(left),
                       .right = static_cast<int16_t>(left + width - 1),
                       .bottom = 40,
                       .tag = 0});
    left += width + 2;
  }
  p.right = left;
  p.last = 40;
  return p;
}

// The vouched birth puts back a digit where its box shows it went, or
// tells digits left unread, in either century it may be, and only when
// one century alone does: a holder is never born after the day of
// reading, so a birth in 2047 stands for 1947 alone (these hold until
// 2047), while 2014 may be 1914 or 2014.
TEST(PassportPageFields, APersonalNumberIsMendedByNoBirthAfterTheDayOfReading) {
  struct Case {
    const char* what;
    const char* birth;  // YYMMDD of code line 2
    BoxedChars read;
    const char* put_back;  // NumberWithDigitPutBack
    const char* solved;    // NumberSolvedByBirth
  };
  const Case cases[] = {
      {"a digit lost at its box, in 2014", "140730", Reboxed(EvenDigits("31115201407305927"), 2, 38),
       "310115201407305927", ""},
      {"a digit lost at its box, only in 2047", "470712", Reboxed(EvenDigits("3301062047071270X"), 13, 38),
       "3301062047071270X", ""},
      {"century and a digit unread, 1947 alone", "470712", EvenDigits("330106  47071257 X"), "33010619470712572X",
       "33010619470712572X"},
      {"century and a digit unread, 1914 or 2014", "140730", EvenDigits("310115  14073059 7"), "310115  14073059 7",
       ""},
      {"century and a digit unread, 2014 alone", "140730", EvenDigits("310115  1407305 27"), "310115201407305927",
       "310115201407305927"},
  };
  for (const Case& c : cases) {
    const std::string line2 = HeldLine2(c.birth, "300101");
    ASSERT_TRUE(CodeLineTwoHolds(line2)) << c.what;
    const labelled::Piece p = NumberPiece(c.read);
    EXPECT_EQ(labelled::NumberWithDigitPutBack(p, line2.c_str()), c.put_back) << c.what;
    EXPECT_EQ(labelled::NumberSolvedByBirth(p, line2.c_str()), c.solved) << c.what;
  }
}

// A number a digit short whose box shows where the digit went (15 boxed
// as one, read 1) while several digits put back there hold (310131...,
// 310115...): the vouched birth's mend, which puts the digit beside its
// twin anywhere (311011199003218640), contradicts the box, and the number
// is unread. With no box telling where, the mend is left to the
// finishing.
TEST(PassportPageFields, APersonalNumberIsNotMendedAwayFromTheBoxWhereItsDigitWent) {
  const std::string line2 = HeldLine2("900321", "300101");
  ASSERT_TRUE(CodeLineTwoHolds(line2));
  EXPECT_EQ(NumberMendedByBirth("31011199003218640", "19900321"), "311011199003218640");
  const struct {
    const char* what;
    BoxedChars read;
    const char* want;
  } cases[] = {
      {"the box tells two digits", Reboxed(EvenDigits("31011199003218640"), 4, 37), "?"},
      {"no box tells where", EvenDigits("31011199003218640"), "31011199003218640"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(labelled::NumberWithDigitPutBack(NumberPiece(c.read), line2.c_str()), c.want) << c.what;
}

TEST(ProvinceNames, RowsAreGbkOfTheirNames) {
  const ProvinceName* rows = ProvinceNames();
  int from_pinyin = 0;
  for (int i = 0; i < kProvinceCount; ++i) {
    const auto utf8 = korvan::text::GbkToUtf8(rows[i].chinese);
    ASSERT_TRUE(utf8.has_value()) << rows[i].pinyin;
    EXPECT_EQ(korvan::text::Utf8ToGbk(*utf8), std::string(rows[i].chinese));
    from_pinyin += rows[i].from_pinyin;
  }
  EXPECT_EQ(from_pinyin, kProvinceCount - 2);
  EXPECT_EQ(std::string(rows[1].chinese), *korvan::text::Utf8ToGbk("北京"));
  EXPECT_EQ(std::string(rows[12].chinese), *korvan::text::Utf8ToGbk("黑龙江"));
  EXPECT_STREQ(rows[12].pinyin, "HEILONGJIANG");
  EXPECT_EQ(std::string(rows[30].chinese), *korvan::text::Utf8ToGbk("陕西"));
  EXPECT_STREQ(rows[30].pinyin, "SHAANXI");
  EXPECT_EQ(std::string(rows[29].chinese), *korvan::text::Utf8ToGbk("山西"));
  EXPECT_STREQ(rows[29].pinyin, "SHANXI");
}


// A misread province goes to the one its hanzi and pinyin come nearest.
TEST(PassportPageFields, MisreadProvincesGoToTheNearest) {
  struct Case {
    const char* hanzi;
    const char* latin;
    const char* want_hanzi;
    const char* want_latin;
  };
  for (const Case c :
       {Case{"天", "TIANIIN", "天津", "TIANJIN"}, Case{"海南凡缸觑", "?", "海南", "HAINAN"}, Case{"湖", "?", "湖", "?"},
        // 江苏 and 江西, 河北 and 河南 alike by their hanzi:
        // the nearer pinyin, however far, decides ...
        Case{"江", "II GS", "江苏", "JIANGSU"}, Case{"河", "BBBI", "河北", "HEBEI"}, Case{"河", "?", "河", "?"},
        // by the letters each pinyin holds in order, not by
        // its edits: "IG" holds one letter of SHANDONG and
        // one of SHANXI (山东 read 山/IG), and tells neither.
        Case{"山", "IG", "山", "IG"},
        // Heavy serif print: 山西 read as one symbol beside
        // an H broken into a blank and an I, and 广西 as
        // 两 beside the serif I of its pinyin read as a
        // hanzi. Blanks are no letters, a hanzi one unread.
        Case{"¨", "S IANXI", "山西", "SHANXI"}, Case{"两", "GUANGX量", "广西", "GUANGXI"},
        // No hanzi read at all: they were read as Latin
        // marks before the pinyin, whose end is measured.
        Case{"", "98 ANHU1", "安徽", "ANHUI"}, Case{"?", "C8 HUNAN", "湖南", "HUNAN"},
        // With hanzi read, the whole Latin text counts.
        Case{"乱", "98 ANHU1", "乱", "98 ANHU1"},
        // A pinyin naming its province only with its hanzi:
        // the hanzi read decide (陕西 with its 西 lost).
        Case{"陕", "SHAANXI", "陕西", "SHAANXI"}, Case{"山", "SHANXI", "山西", "SHANXI"}}) {
    PageSlots p;
    p.Set(7, G(c.hanzi));
    p.Set(8, G(c.latin));
    MatchProvinceNames(&p.slots);
    EXPECT_EQ(p.Text(7), G(c.want_hanzi)) << c.hanzi;
    EXPECT_EQ(p.Text(8), c.want_latin) << c.hanzi;
  }
}

// A value the provinces' matching takes for a place, as read (its hanzi
// before the slash, its Latin after): its province's row, or -1.
TEST(PassportPageFields, AReadValueIsThePlaceItsHanziAndPinyinComeNearest) {
  const ProvinceName* rows = ProvinceNames();
  const auto nearest = [&](const char* text) {
    const int i = ProvinceNearestRead(G(text));
    return i < 0 ? std::string("none") : korvan::text::GbkToUtf8(rows[i].chinese).value_or("?");
  };
  EXPECT_EQ(nearest("量庆/C OIG ING"), "重庆");
  EXPECT_EQ(nearest("湖北/HUBE"), "湖北");
  EXPECT_EQ(nearest("ANHU1"), "安徽");
  EXPECT_EQ(nearest("中国/CHINESE"), "none");
  EXPECT_EQ(nearest("海/HAI"), "海南");  // why a name of the code line is never taken so
  EXPECT_EQ(nearest("江/JIANG"), "none");
}

// A place read short, its last hanzi lost with the slash: the one province
// whose name its hanzi begin and whose pinyin its letters begin, or -1.
TEST(PassportPageFields, APlaceReadShortIsTheOneProvinceItsHanziAndLettersBegin) {
  const ProvinceName* rows = ProvinceNames();
  const auto begun = [&](const char* text) {
    const int i = labelled::ProvinceBegunByRead(G(text));
    return i < 0 ? std::string("none") : korvan::text::GbkToUtf8(rows[i].chinese).value_or("?");
  };
  struct Case {
    const char* read;
    const char* want;
  };
  const Case cases[] = {
      {"陕/SHA", "陕西"},
      {"河HEBE", "河北"},
      {"黑龙/HEIL", "黑龙江"},
      {"河/HENA", "河南"},
      {"江/JIANG", "none"},   // 江苏 and 江西 alike
      {"河/HE", "none"},      // too few letters to tell
      {"湖/IUB", "none"},     // letters beginning no pinyin of 湖
      {"北京/BEI", "none"},   // the whole name read: not short
      {"/SHAANXI", "none"},   // no hanzi
      {"李/LIAO", "none"},    // hanzi beginning no province
  };
  for (const Case& c : cases) EXPECT_EQ(begun(c.read), c.want) << c.read;
}

// A personal number read a digit short or long, its birth known from the
// code line: the one number holding its check and that birth, the digit
// beside its twin when several do.
TEST(PassportPageFields, APersonalNumberADigitShortOrLongIsMendedByItsBirth) {
  struct Case {
    const char* read;
    const char* birth;
    const char* want;
  };
  for (const Case c : {
           // A 5 lost of 555 (other digits put back hold the check too).
           Case{"11010819660818755", "19660818", "110108196608187555"},
           // A 1 doubled.
           Case{"1501102194901240853", "19490124", "150102194901240853"},
           // A birth digit lost: the birth puts it back.
           Case{"46010619011190163", "19701119", "460106197011190163"},
           // A 2 lost between unlike digits: several numbers hold, none by a twin.
           Case{"13060619720111843", "19720111", ""},
           // Another birth: nothing.
           Case{"11010819660818755", "19660819", ""},
           // Whole numbers and other lengths are left alone.
           Case{"110108196608187555", "19660818", ""}, Case{"1101081966081875", "19660818", ""},
       }) {
    EXPECT_EQ(NumberWithOneDigitMended(c.read, c.birth), c.want) << c.read;
  }
}

// A personal number failing its check, mended by the vouched birth as the
// finishing of the page mends it: a digit put back or taken out, birth
// digits misread taken from the birth, a check X put back by chance
// mended as a digit short. Nothing for a number that holds, one whose
// birth digits are right but whose check fails, and one too short.
TEST(PassportPageFields, APersonalNumberFailingItsCheckIsMendedByTheVouchedBirth) {
  struct Case {
    const char* read;
    const char* birth;
    const char* want;
  };
  for (const Case c : {
           Case{"31015201407305927", "20140730", "310115201407305927"},
           Case{"350203194805312206", "19470531", "350203194705312206"},
           Case{"14010519480716947X", "19480712", "140105194807126947"},
           Case{"350203194705312206", "19470531", ""},
           Case{"65010119570827304X", "19570827", ""},
           Case{"1011407805927", "20140730", ""},
           Case{"31015201407305927", "2014073", ""},
       }) {
    EXPECT_EQ(NumberMendedByBirth(c.read, c.birth), c.want) << c.read << " " << c.birth;
  }
}

// Where code line 2 holds, a personal number read a digit short whose
// seventeen characters called for a check X by chance holds its check
// with that X, but not with the vouched birth: it is mended as a number a
// digit short. A printed X with the vouched birth stays.
TEST(PassportPageFields, ANumberHoldingByAnXPutBackIsMendedByTheVouchedBirth) {
  struct Case {
    const char* number;
    const char* want;
  };
  for (const Case c : {
           // 140105194807126947 read with its 2 lost: 17 characters whose check is X.
           Case{"14010519480716947X", "140105194807126947"},
           // The number as printed stays.
           Case{"140105194807126947", "140105194807126947"},
       }) {
    TravelDocSlots slots{};
    std::snprintf(slots.slot[16].text, kTravelDocSlotTextSize, "%s", "GF81883577CHN4807126F2602280A<RHM<<SVRYSY<42");
    std::snprintf(slots.slot[5].text, kTravelDocSlotTextSize, "%s", "12/07/1948");
    std::snprintf(slots.slot[9].text, kTravelDocSlotTextSize, "%s", c.number);
    ASSERT_TRUE(CodeLineTwoHolds(slots.slot[16].text));
    TakeVouchedBirthInPersonalNumber(&slots);
    EXPECT_STREQ(slots.slot[9].text, c.want) << c.number;
  }
}


}  // namespace
}  // namespace mirrit::travel
