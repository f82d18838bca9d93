// Names' hanzi chosen among the classifier's candidates by their pinyin,
// and the readings table they are checked against.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/shared/chinese_surnames.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/passport/given_name_readings.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/surname_readings.h"

namespace mirrit::travel {
using shared::CommonGivenNameHanzi;
namespace {

// A hanzi's GBK code, lead byte high.
uint16_t Code(const char* utf8) {
  const std::string gbk = korvan::text::Gbk(utf8);
  return static_cast<uint16_t>(static_cast<uint8_t>(gbk[0]) << 8 | static_cast<uint8_t>(gbk[1]));
}

// One character's candidates from a UTF-8 text of up to five hanzi.
HanziCandidates Candidates(const char* utf8) {
  const std::string gbk = korvan::text::Gbk(utf8);
  HanziCandidates c{};
  for (std::size_t i = 0; i + 1 < gbk.size() && i / 2 < c.size(); i += 2)
    c[i / 2] = static_cast<uint16_t>(static_cast<uint8_t>(gbk[i]) << 8 | static_cast<uint8_t>(gbk[i + 1]));
  return c;
}

std::string Text(const std::vector<uint16_t>& codes) {
  std::string gbk;
  for (uint16_t code : codes) {
    gbk += static_cast<char>(code >> 8);
    gbk += static_cast<char>(code & 0xFF);
  }
  return *korvan::text::GbkToUtf8(gbk);
}

TEST(HanziReadings, ReadingsAsPassportsSpellThem) {
  struct Case {
    const char* hanzi;
    const char* reading;
  };
  const Case cases[] = {{"吴", "WU"},   {"吕", "LV"}, {"女", "NV"},  {"单", "SHAN"}, {"单", "DAN"},
                        {"曾", "ZENG"}, {"欧", "OU"}, {"雷", "LEI"}, {"蕾", "LEI"}};
  for (const Case& c : cases) {
    const auto readings = HanziReadings(Code(c.hanzi));
    EXPECT_NE(std::find(readings.begin(), readings.end(), std::string_view(c.reading)), readings.end())
        << c.hanzi << " " << c.reading;
  }
  EXPECT_TRUE(HanziReadings('A' << 8 | 'B').empty());
}

// A surname's readings as one are among its readings; hanzi no surname
// table lists keep them all.
TEST(HanziReadings, SurnameReadingsAreReadings) {
  const std::string_view list = shared::PageSurnameList();
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(list[i]) << 8 | static_cast<uint8_t>(list[i + 1]));
    const auto all = HanziReadings(code);
    const auto as_surname = SurnameReadings(code);
    EXPECT_FALSE(as_surname.empty()) << std::hex << code;
    for (std::string_view syllable : as_surname)
      EXPECT_NE(std::find(all.begin(), all.end(), syllable), all.end()) << std::hex << code << " " << syllable;
  }
  EXPECT_EQ(SurnameReadings(Code("夏")), std::vector<std::string_view>{"XIA"});
  EXPECT_EQ(SurnameReadings(Code("蕾")), HanziReadings(Code("蕾")));
}

TEST(NameSpelling, CandidatesThatSpellThePinyinAreTaken) {
  struct Case {
    std::vector<const char*> characters;  // each character's candidates, best first
    const char* latin;
    bool surname;
    const char* want;  // nullptr: nothing spells it
  };
  const Case cases[] = {
      // The first choice kept when it spells the name.
      {{"明阴朗"}, "MING", false, "明"},
      // Look-alikes read first: the candidate that reads as printed.
      {{"昊吴卖"}, "WU", true, "吴"},
      {{"善春謇"}, "CHUN", false, "春"},
      {{"殪建"}, "JIAN", false, "建"},
      // Syllables run together: split where the candidates read.
      {{"睿春", "娜挪"}, "RUINA", false, "睿娜"},
      {{"欧", "阳"}, "OUYANG", true, "欧阳"},
      {{"子孑", "怡恰"}, "ZIYI", false, "子怡"},
      // A surname among the surnames before a look-alike reading alike.
      {{"蕾雷"}, "LEI", true, "雷"},
      {{"蕾雷"}, "LEI", false, "蕾"},
      // A surname spelled only by its readings as a surname: 夏 reads JIA
      // and 沈 TAN elsewhere, never as surnames.
      {{"夏贾"}, "JIA", true, "贾"},
      {{"沈谭"}, "TAN", true, "谭"},
      {{"解"}, "JIE", true, "解"},
      {{"单"}, "DAN", true, "单"},
      // No choice spells it: left as read.
      {{"矗囊霞"}, "NIE", true, nullptr},
      {{"涛"}, "TAOZHEN", false, nullptr},
      {{"涛"}, "", false, nullptr},
  };
  const std::string surnames = std::string(shared::PageSurnameList()) + std::string(shared::CompoundSurnameList());
  for (const Case& c : cases) {
    std::vector<HanziCandidates> characters;
    for (const char* candidates : c.characters) characters.push_back(Candidates(candidates));
    const auto spelled = SpellNameByPinyin(characters, c.latin, c.surname ? surnames : std::string());
    if (c.want == nullptr) {
      EXPECT_FALSE(spelled.has_value()) << c.latin;
    } else {
      ASSERT_TRUE(spelled.has_value()) << c.latin;
      EXPECT_EQ(Text(*spelled), c.want) << c.latin;
    }
  }
}

// A surname misread past all its candidates: the one surname reading as
// the pinyin, none when two or none do (关 and 管, 聂 and 乜).
TEST(NameSpelling, OnlySurnameReadingAsThePinyin) {
  struct Case {
    const char* latin;
    const char* want;  // nullptr: none
  };
  const Case cases[] = {{"LEI", "雷"},    {"DENG", "邓"},    {"OUYANG", "欧阳"}, {"GUAN", nullptr},
                        {"NIE", nullptr}, {"WANG", nullptr}, {"XYZ", nullptr},   {"", nullptr}};
  for (const Case& c : cases) {
    const auto only = OnlySurnameReadAs(c.latin, shared::PageSurnameList(), shared::CompoundSurnameList());
    if (c.want == nullptr) {
      EXPECT_FALSE(only.has_value()) << c.latin;
    } else {
      ASSERT_TRUE(only.has_value()) << c.latin << " " << c.want;
      EXPECT_EQ(*korvan::text::GbkToUtf8(*only), c.want) << c.latin;
    }
  }
}

// A name value's Latin part read with letters lost or one misread is
// still the code line's name it lies near; names of two letters, and parts
// near neither name or near both alike, are none.
TEST(NameSpelling, CodeNameOfAReadLatinPart) {
  struct Case {
    const char* latin;
    const char* surname;
    const char* given;
    const char* want;  // "": none
  };
  const Case cases[] = {
      {"XU", "XU", "CHENGHUA", "XU"},               // exact
      {"CHNGHUA", "XU", "CHENGHUA", "CHENGHUA"},    // a letter lost
      {"ANGCHVN", "HOU", "FANGCHUN", "FANGCHUN"},   // two lost, one misread
      {"QLINZEXUE", "DU", "LINZEXUE", "LINZEXUE"},  // a hanzi read as a letter
      {"XUE", "TAN", "XUEZI", "XUEZI"},
      {"SAO", "SHAO", "JIAN", "SHAO"},
      {"YV", "SONG", "YU", ""},         // two letters: exact only
      {"LIN", "SHEN", "HAOLIN", ""},    // half the name lost
      {"CHINESE", "WANG", "CHEN", ""},  // misread past one letter
      {"XQZ", "XU", "XIAO", ""},
      {"LIN", "LIU", "LIN", "LIN"},
      {"LIN", "LING", "LIAN", ""},  // near both alike
      {"", "LI", "NA", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeNameOfLatin(c.latin, c.surname, c.given), c.want) << c.latin;
}

// A place misread as a look-alike: the province whose hanzi are among the
// candidates in their places.
TEST(NameSpelling, ProvinceOfTheCandidates) {
  struct Case {
    std::vector<const char*> characters;
    const char* want;  // nullptr: none
  };
  const Case cases[] = {
      {{"糊湖", "北南"}, "湖北"},  // 湖 second, 北 first
      {{"夭天", "津"}, "天津"},
      {{"熏黑", "龙", "江"}, "黑龙江"},
      {{"河湖", "北"}, "河北"},       // the first candidates first
      {{"天", "津", "市"}, nullptr},  // no province of three
      {{"糊"}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<HanziCandidates> characters;
    for (const char* candidates : c.characters) characters.push_back(Candidates(candidates));
    const auto province = ProvinceOfCandidates(characters);
    if (c.want == nullptr) {
      EXPECT_FALSE(province.has_value()) << c.characters[0];
    } else {
      ASSERT_TRUE(province.has_value()) << c.characters[0];
      EXPECT_EQ(*korvan::text::GbkToUtf8(*province), c.want);
    }
  }
}

// The hanzi a syllable calls for, and the ways a pinyin splits into as
// many syllables as the name has hanzi: what a name's glyphs are measured
// against when the reader's candidates miss.
TEST(NameSpelling, HanziReadAsASyllableAndSplitsOfAPinyin) {
  const std::vector<uint16_t> lei = HanziReadAs("LEI");
  EXPECT_NE(std::find(lei.begin(), lei.end(), Code("雷")), lei.end());
  EXPECT_NE(std::find(lei.begin(), lei.end(), Code("蕾")), lei.end());
  EXPECT_EQ(std::find(lei.begin(), lei.end(), Code("矗")), lei.end());
  EXPECT_TRUE(HanziReadAs("XYZ").empty());

  struct Case {
    const char* latin;
    std::size_t count;
    std::vector<std::string> want;  // the splits, syllables joined by "-"
  };
  const Case cases[] = {
      {"XIAN", 1, {"XIAN"}},
      {"XIAN", 2, {"XI-AN", "XIA-N"}},  // N reads 嗯
      {"YONGXIAO", 2, {"YONG-XIAO"}},
      {"HUIJUAN", 3, {"HUI-JU-AN"}},
      {"HUIJUAN", 8, {}},
      {"XYZ", 1, {}},
      {"", 1, {}},
      {"LEI", 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& split : SyllableSplits(c.latin, c.count, 8)) {
      std::string joined;
      for (std::string_view syllable : split) joined += (joined.empty() ? "" : "-") + std::string(syllable);
      got.push_back(joined);
    }
    EXPECT_EQ(got, c.want) << c.latin << " in " << c.count;
  }
  EXPECT_EQ(SyllableSplits("XIAN", 2, 0).size(), 0u);  // none looked at
}

// A surname's list is GBK two bytes a hanzi; a compound surname's hanzi
// count one by one.
TEST(NameSpelling, HanziInAGbkList) {
  const std::string list = korvan::text::Gbk("雷聂欧阳");
  EXPECT_TRUE(InGbkList(list, Code("雷")));
  EXPECT_TRUE(InGbkList(list, Code("阳")));
  EXPECT_FALSE(InGbkList(list, Code("蕾")));
  EXPECT_FALSE(InGbkList({}, Code("雷")));
}

// A given name's candidates that read alike: the one common in given
// names before a rarer look-alike the classifier put first, and the first
// choice kept when no common one spells the pinyin.
TEST(NameSpelling, GivenNamesTakeTheCommonHanziOfThoseThatSpellThem) {
  struct Case {
    std::vector<const char*> characters;  // each character's candidates, best first
    const char* latin;
    const char* want;  // nullptr: nothing spells it
  };
  const Case cases[] = {
      {{"颍颖频"}, "YING", "颖"},
      {{"瞄赠肛刚"}, "GANG", "刚"},
      {{"酾蔚篱丽"}, "LI", "丽"},
      {{"狱甄振"}, "ZHEN", "振"},
      {{"夏嘉"}, "JIA", "嘉"},
      {{"蠢春"}, "CHUN", "春"},
      {{"蹇建"}, "JIAN", "建"},
      // Spelled by every reading, not only a surname's: 夏 reads JIA.
      {{"夏"}, "JIA", "夏"},
      // No common hanzi spells it: the reader's order decides.
      {{"颍颊"}, "YING", "颍"},
      {{"明阴朗"}, "MING", "明"},
      // The common hanzi taken where the split allows both.
      {{"睿春", "娜挪"}, "RUINA", "睿娜"},
      {{"颍颖", "宁十"}, "YINGNING", "颖宁"},
      {{"颍颖"}, "TAO", nullptr},
      // A common hanzi spells only as names read it: 蔚 (WEI) is no YU,
      // 鼎 (DING) no ZHEN, 家 (JIA) no JIE in a given name.
      {{"睿", "蔚雨"}, "RUIYU", "睿雨"},
      {{"涵", "鼎振"}, "HANZHEN", "涵振"},
      {{"斌", "家杰"}, "BINJIE", "斌杰"},
      {{"蔚"}, "YU", nullptr},
      {{"蔚"}, "WEI", "蔚"},
  };
  for (const Case& c : cases) {
    std::vector<HanziCandidates> characters;
    for (const char* candidates : c.characters) characters.push_back(Candidates(candidates));
    const auto spelled = SpellGivenNameByPinyin(characters, c.latin, CommonGivenNameHanzi());
    if (c.want == nullptr) {
      EXPECT_FALSE(spelled.has_value()) << c.latin;
    } else {
      ASSERT_TRUE(spelled.has_value()) << c.latin;
      EXPECT_EQ(Text(*spelled), c.want) << c.latin;
    }
  }
}

// A given name's readings of a hanzi are among its readings, at least one;
// hanzi the table leaves out keep them all.
TEST(HanziReadings, GivenNameReadingsAreReadings) {
  const std::string_view list = CommonGivenNameHanzi();
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(list[i]) << 8 | static_cast<uint8_t>(list[i + 1]));
    const auto all = HanziReadings(code);
    const auto in_name = GivenNameReadings(code);
    EXPECT_FALSE(in_name.empty()) << std::hex << code;
    for (std::string_view syllable : in_name)
      EXPECT_NE(std::find(all.begin(), all.end(), syllable), all.end()) << std::hex << code << " " << syllable;
  }
  EXPECT_EQ(GivenNameReadings(Code("蔚")), std::vector<std::string_view>{"WEI"});
  EXPECT_EQ(GivenNameReadings(Code("乐")), HanziReadings(Code("乐")));
  EXPECT_EQ(GivenNameReadings(Code("玉")), HanziReadings(Code("玉")));
  EXPECT_FALSE(GivenNameReadsAs(Code("家"), "JIE"));
  EXPECT_TRUE(GivenNameReadsAs(Code("家"), "JIA"));
  // Core given-name hanzi the readings table reads more ways too: a 青
  // read for a printed 静 must not spell JING.
  EXPECT_FALSE(GivenNameReadsAs(Code("青"), "JING"));
  EXPECT_TRUE(GivenNameReadsAs(Code("青"), "QING"));
  EXPECT_FALSE(GivenNameReadsAs(Code("强"), "JIANG"));
  EXPECT_TRUE(GivenNameReadsAs(Code("强"), "QIANG"));
  // 事 kept an old reading ZI no name gives it: a 事 read for a printed 梓
  // must not spell ZI.
  EXPECT_FALSE(GivenNameReadsAs(Code("事"), "ZI"));
  EXPECT_TRUE(GivenNameReadsAs(Code("事"), "SHI"));
}

// The list is GB2312 hanzi sorted by code, and holds the common hanzi of
// the look-alike pairs, never the rare ones.
TEST(NameSpelling, CommonGivenNameHanziList) {
  const std::string_view list = CommonGivenNameHanzi();
  ASSERT_EQ(list.size() % 2, 0u);
  uint16_t last = 0;
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(list[i]) << 8 | static_cast<uint8_t>(list[i + 1]));
    EXPECT_GT(code, last) << std::hex << code;
    EXPECT_FALSE(HanziReadings(code).empty()) << std::hex << code;
    last = code;
  }
  for (const char* common : {"刚", "丽", "颖", "振", "嘉", "春", "建", "志"}) EXPECT_TRUE(InGbkList(list, Code(common))) << common;
  for (const char* rare : {"肛", "篱", "颍", "甄", "夏", "蠢", "蹇", "挚"}) EXPECT_FALSE(InGbkList(list, Code(rare))) << rare;
}

// The core list is GB2312 hanzi sorted by code, all of them common in
// given names, and holds the plain hanzi of homophone pairs, never the
// ornate ones read alike.
TEST(NameSpelling, CoreGivenNameHanziList) {
  const std::string_view list = shared::CoreGivenNameHanzi();
  ASSERT_EQ(list.size() % 2, 0u);
  ASSERT_FALSE(list.empty());
  uint16_t last = 0;
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(list[i]) << 8 | static_cast<uint8_t>(list[i + 1]));
    EXPECT_GT(code, last) << std::hex << code;
    EXPECT_TRUE(InGbkList(CommonGivenNameHanzi(), code)) << std::hex << code;
    last = code;
  }
  for (const char* core : {"家", "荣", "军", "桂", "鑫", "英", "立", "健", "建", "飞", "萱"})
    EXPECT_TRUE(InGbkList(list, Code(core))) << core;
  for (const char* ornate : {"嘉", "蓉", "骏", "贵", "馨", "莺", "荔", "蔚"})
    EXPECT_FALSE(InGbkList(list, Code(ornate))) << ornate;
}

// The core surnames are listed surnames, each once, and hold the common
// surname of each pair read alike (杜 not 都, 武 not 毋, 冯 not 封).
TEST(NameSpelling, CoreSurnameList) {
  const std::string_view list = shared::CoreSurnameList();
  ASSERT_EQ(list.size() % 2, 0u);
  ASSERT_GE(list.size(), 2u * 100);
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(list[i]) << 8 | static_cast<uint8_t>(list[i + 1]));
    EXPECT_TRUE(InGbkList(shared::PageSurnameList(), code)) << std::hex << code;
    EXPECT_FALSE(InGbkList(list.substr(i + 2), code)) << std::hex << code;
  }
  for (const char* core : {"杜", "武", "冯", "刘", "程", "魏", "于"}) EXPECT_TRUE(InGbkList(list, Code(core))) << core;
  for (const char* rare : {"都", "毋", "封", "游", "盛", "尉", "蔺"}) EXPECT_FALSE(InGbkList(list, Code(rare))) << rare;
}

// A name's hanzi read alike in order for a glyph: a given name's core
// hanzi first up to half further than another (家 at 582 before 嘉 at 569,
// 桂 at 1065 before 贵 at 890, 荣 at 1264 before 蓉 at 971 as on a heavy
// tuning page), a surname's up to a quarter further (杜 at 1176 before 都
// at 1103, 武 at 833 before 毋 at 832), the glyph deciding beyond that (蓉
// at 640 before 荣 at 1000; 蔺 at 790 before the surname 林 at 1000) and
// between two core hanzi (建 and 健, 石 and 史) or two others. A given
// name's core hanzi are not a surname's (英 before 应 in a given name, not
// in a surname).
TEST(NameSpelling, NameHanziReadAlikeInOrder) {
  struct Case {
    bool surname;
    const char* first;
    int32_t first_distance;
    const char* second;
    int32_t second_distance;
  };
  const Case cases[] = {
      {false, "家", 582, "嘉", 569},   {false, "桂", 1065, "贵", 890},  {false, "鑫", 1248, "馨", 1000},
      {false, "荣", 1264, "蓉", 971},  {false, "馨", 1000, "鑫", 1560}, {false, "蓉", 640, "荣", 1000},
      {false, "健", 1142, "建", 1152}, {false, "建", 457, "健", 475},   {false, "嘉", 569, "驾", 570},
      {true, "杜", 1176, "都", 1103},  {true, "武", 833, "毋", 832},    {true, "石", 1019, "史", 1182},
      {true, "史", 1000, "石", 1010},  {true, "靳", 811, "金", 1100},   {true, "林", 1108, "蔺", 1074},
      {true, "蔺", 790, "林", 1000},   {false, "英", 1100, "应", 1000}, {true, "应", 1000, "英", 1100},
  };
  for (const Case& c : cases)
    EXPECT_LT(NameHanziOrder(Code(c.first), c.first_distance, c.surname),
              NameHanziOrder(Code(c.second), c.second_distance, c.surname))
        << c.first << " " << c.second;
}

// How far from a name's glyph a hanzi its pinyin calls for may lie. With
// no candidate reading as the pinyin, a glyph far from every hanzi (heavy
// print) may take one up to an eighth beyond the reader's first candidate:
// the printed 吴 at 1210 with 父 first at 1246 and 冯 at 1329 with 马 at
// 1200 are offered, while 颜 at 1142 for a printed 闫, first at 752, is
// not. With a candidate reading as it that is no listed surname (蕾, 钳),
// up to half beyond the first: 雷 at 468 and 623 with 蕾 at 338 and 548,
// 钱 at 1049 with 钳 at 774; a glyph read right, near its first, takes no
// listed surname far off (牟 read right lay 812 from the one reading MOU).
TEST(NameSpelling, ReachOfTheHanziANamesPinyinCallsFor) {
  struct Case {
    bool read_as_none;
    int32_t first;
    int32_t distance;
    bool offered;
  };
  const Case cases[] = {
      {true, 1246, 1210, true},  {true, 1200, 1329, true},  {true, 752, 1142, false},
      {true, 300, 900, true},    {true, 300, 901, false},   {true, 0, 600, true},
      {false, 300, 460, true},   {false, 300, 461, false},  {false, 338, 468, true},
      {false, 548, 623, true},   {false, 774, 1049, true},  {false, 400, 812, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.distance <= NameHanziReach(c.read_as_none, c.first), c.offered)
        << c.read_as_none << " " << c.first << " " << c.distance;
}

// A place read as no province: the hanzi its glyphs are measured against,
// those of the provinces whose pinyin lies nearest the letters read where
// one read hanzi alone is off; none when the pinyin tells one province or
// the candidates fit one.
TEST(NameSpelling, ProvinceHanziAPlacesGlyphsAreMeasuredAgainst) {
  struct Case {
    std::vector<const char*> characters;  // each character's candidates, best first
    const char* latin;
    std::vector<const char*> want;  // per character, the hanzi wanted (any order)
  };
  const Case cases[] = {
      // 湖南 read 糊南, its pinyin "NN": HENAN and HUNAN lie nearest.
      {{"糊鹕猢鹚潮", "南甫商裔龠"}, "NN", {"河湖", ""}},
      {{"阀珂柯阿两", "南甫商裔龠"}, "HNAN", {"河湖", ""}},
      // No letters read: every province ending in 南.
      {{"糊鹕猢鹚潮", "南甫商裔龠"}, "", {"河湖云海", ""}},
      // The pinyin tells one province alone: left to it.
      {{"糊鹕猢鹚潮", "南甫商裔龠"}, "HUNAN", {"", ""}},
      {{"糊鹕猢鹚潮", "南甫商裔龠"}, "HUNN", {"", ""}},
      // The candidates fit a province already.
      {{"糊湖", "南"}, "NN", {"", ""}},
      // Both hanzi off: no province is one hanzi away.
      {{"糊", "甫"}, "", {"", ""}},
  };
  for (const Case& c : cases) {
    std::vector<HanziCandidates> characters;
    for (const char* candidates : c.characters) characters.push_back(Candidates(candidates));
    const auto wanted = ProvinceHanziToMeasure(characters, c.latin);
    ASSERT_EQ(wanted.size(), c.want.size()) << c.latin;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
      std::vector<uint16_t> got = wanted[k], want;
      const std::string gbk = korvan::text::Gbk(c.want[k]);
      for (std::size_t i = 0; i + 1 < gbk.size(); i += 2)
        want.push_back(static_cast<uint16_t>(static_cast<uint8_t>(gbk[i]) << 8 | static_cast<uint8_t>(gbk[i + 1])));
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << c.latin << " at " << k;
    }
  }
}

}  // namespace
}  // namespace mirrit::travel
