// The back's issuing authority checked against the listed cities and their
// districts, on lines built cell by cell at a pitch of 37 columns.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/new_back_page.h"
#include "recognition/idcard/document/newcard/tests/authority_lines_support.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/postprocess/place_reading.h"
#include "recognition/idcard/postprocess/tests/loaded_place_list.h"
#include "recognition/idcard/postprocess/tests/pair_likeness.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
namespace {

using testing::Authority;
using testing::ExpectAuthorities;
using testing::PairLikeness;

TEST(AuthorityOfficeTest, PlacesCheckedAgainstTheListedCitiesAndTheirDistricts) {
  struct Case {
    std::string what, read;
    std::map<int, std::vector<std::string>> candidates;
    std::string want;
  } cases[] = {
      // A district not of its city read as look-alikes among its candidates.
      {"福田 read 孺围", "深圳市公安局孺围分局", {{6, {"福", "襦"}}, {7, {"阳", "田"}}}, "深圳市公安局福田分局"},
      {"西湖 read 两湖", "杭州市公安局两湖分局", {{6, {"西"}}}, "杭州市公安局西湖分局"},
      {"丰台 read in pieces", "北京市公安局[1C|1]台分局", {}, "北京市公安局丰台分局"},
      // A district listed for one city vouches for the city guessed.
      {"成都 read 成鄱", "成鄱市公安局武侯分局", {{1, {"邢", "那"}}}, "成都市公安局武侯分局"},
      {"海口市 read 海1川2", "海[1川2|2]公安局龙华分局", {}, "海口市公安局龙华分局"},
      {"兰 read from its half", "[匀|1]州市公安局城关分局", {}, "兰州市公安局城关分局"},
      {"南昌市 read 南1锏2, 东 among 尔's candidates",
       "南[1锏2|2]公安局尔湖分局",
       {{7, {"乐", "东"}}},
       "南昌市公安局东湖分局"},
      // A district read whole that one listed city alone has names the city
      // when its cells read none, both its characters broken.
      {"银川 read 铡11", "铡[11|1]市公安局兴庆分局", {}, "银川市公安局兴庆分局"},
      {"上海 read 冒疆12", "冒疆[12|1]公安局徐汇分局", {}, "上海市公安局徐汇分局"},
      // A character of one vertical and bars in pieces each read as a 1.
      {"上 read as two 1s", "[11|1]海市公安局", {}, "上海市公安局"},
      {"1s where no such character stands", "[11|1]岛市公安局", {}, "11岛市公安局"},
      {"a piece other than a 1 among them", "[1C|1]海市公安局", {}, "1C海市公安局"},
      // Three characters read of four name the city alone.
      {"乌 read 鸣", "鸣鲁木齐市公安局", {}, "乌鲁木齐市公安局"},
      // As read: listed offices, or offices the tables cannot vouch against.
      {"a listed office", "西宁市公安局城东分局", {}, "西宁市公安局城东分局"},
      {"a listed city read whole keeps a district listed elsewhere",
       "南宁市公安局城东分局",
       {{0, {"西"}}},
       "南宁市公安局城东分局"},
      {"a listed city read whole keeps a district listed elsewhere (2)",
       "宁波市公安局城东分局",
       {{6, {"江"}}},
       "宁波市公安局城东分局"},
      {"a city listed without districts keeps its branch",
       "遂宁市公安局城西分局",
       {{0, {"西"}}},
       "遂宁市公安局城西分局"},
      {"one read character does not vouch for a guess", "[1了|1]岛市公安局", {}, "1了岛市公安局"},
      {"a county's bureau", "沂南县公安局", {}, "沂南县公安局"},
      // 公安 read as look-alikes between 市 and 局.
      {"公安 read 么凌, 公 among 么's candidates",
       "成都市么凌局武侯分局",
       {{3, {"幺", "久", "各", "厶", "公"}}},
       "成都市公安局武侯分局"},
      {"安 read 女, 安 among its candidates", "重庆市公女局", {{4, {"安"}}}, "重庆市公安局"},
      {"公安 read as hanzi with neither among their candidates", "成都市么凌局", {}, "成都市么凌局"},
      {"a district of two cities does not name one", "铡[11|1]市公安局鼓楼分局", {}, "铡11市公安局鼓楼分局"},
      {"a city read whole as listed keeps its own reading", "南安市公安局徐汇分局", {}, "南安市公安局徐汇分局"},
      {"a district the city does not have, no candidate of one", "杭州市公安局城南分局", {}, "杭州市公安局城南分局"},
      // A new area's branch prints its name without 新区.
      {"滨海 of 滨海新区, not the listed 静海", "天津市公安局滨海分局", {}, "天津市公安局滨海分局"},
      {"浦东 of 浦东新区", "上海市公安局浦东分局", {}, "上海市公安局浦东分局"},
      {"滨 read 演, 滨 among its candidates", "天津市公安局演海分局", {{6, {"滨"}}}, "天津市公安局滨海分局"},
  };
  for (const Case& c : cases) {
    NewLineRecord record = Authority(c.read, c.candidates);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record)), c.want) << c.what;
  }
}

// A city read whole as listed before a district none of its own gives way
// to another listed city and one of that city's own districts where the
// candidates spell both, the pair misread together.
TEST(AuthorityOfficeTest, ACityAndItsDistrictMisreadTogetherAreTheListedPair) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("安徽省/宣城市/宣州区/西林街道/城东社区")
                                                 .Add("湖北省/襄阳市/宜城市/鄢城街道/城东社区")
                                                 .Add("广西壮族自治区/河池市/宜州区/庆远镇/城东社区"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what, read;
    std::map<int, std::vector<std::string>> candidates;
    std::string want;
  } cases[] = {
      {"宣城 and 宣州 read 宜城 and 宜州", "宜城市公安局宜州分局", {{0, {"宣"}}, {6, {"宣"}}}, "宣城市公安局宣州分局"},
      {"the city's candidates alone", "宜城市公安局宜州分局", {{0, {"宣"}}}, "宜城市公安局宜州分局"},
      {"the district's candidates alone", "宜城市公安局宜州分局", {{6, {"宣"}}}, "宜城市公安局宜州分局"},
  };
  for (const Case& c : cases) {
    NewLineRecord record = Authority(c.read, c.candidates);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record)), c.want) << c.what;
  }
}

// A county's bureau (COUNTY公安局) read against the listed counties: its
// unit word read as printed, one character from the cell's candidates or,
// beside three read, guessed.
TEST(AuthorityOfficeTest, CountyBureausCheckedAgainstTheListedCounties) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("西藏自治区/林芝市/工布江达县/工布江达镇/阿沛村")
                                                 .Add("青海省/海东市/循化撒拉族自治县/积石镇/托坝村")
                                                 .Add("湖北省/宜昌市/五峰土家族自治县/渔洋关镇/曹家坪社区")
                                                 .Add("江西省/赣州市/于都县/贡江镇/城东村")
                                                 .Add("河北省/邢台市/广宗县/广宗镇/城关村")
                                                 .Add("河北省/邢台市/威县/洺州镇/东关村")
                                                 .Add("山东省/日照市/莒县/城阳街道/城东社区")
                                                 .Add("云南省/临沧市/双江拉祜族佤族布朗族傣族自治县/勐勐镇/城东社区")
                                                 .Add("黑龙江省/大兴安岭地区/加格达奇区/东山街道/城东社区")
                                                 .Add("河北省/邢台市/信都区/西门里街道/城东社区"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what, read;
    std::map<int, std::vector<std::string>> candidates;
    std::string want;
  } cases[] = {
      {"工 among 止's candidates", "止布江达县公安局", {{0, {"工"}}}, "工布江达县公安局"},
      {"撒 guessed beside six read", "循化撤拉族自治县公安局", {}, "循化撒拉族自治县公安局"},
      {"土 read 止 and 自 in pieces beside six read", "五峰止家族[11|1]治县公安局", {}, "五峰土家族自治县公安局"},
      {"two whole hanzi read far beside six read", "五峰止家旅自治县公安局", {}, "五峰止家旅自治县公安局"},
      {"two guessed in a county of five", "止布[11|1]达县公安局", {}, "止布11达县公安局"},
      {"都 guessed beside two read", "于那县公安局", {}, "于那县公安局"},
      {"都 among 那's candidates", "于那县公安局", {{1, {"都"}}}, "于都县公安局"},
      {"a listed county as read", "广宗县公安局", {{1, {"东"}}}, "广宗县公安局"},
      {"the unit word read otherwise", "威市公安局", {{0, {"戚"}}}, "威市公安局"},
      // A county of one character takes it from its cell's candidates only.
      {"莒 among 菖's candidates", "菖县公安局", {{0, {"莒"}}}, "莒县公安局"},
      {"a county of one character not among the candidates", "菖县公安局", {}, "菖县公安局"},
      {"a listed county of one character as read", "威县公安局", {{0, {"莒"}}}, "威县公安局"},
      {"the longest county, 佤 among 低's candidates",
       "双江拉祜族低族布朗族傣族自治县公安局",
       {{5, {"佤"}}},
       "双江拉祜族佤族布朗族傣族自治县公安局"},
      {"a county the list lacks", "沂南县公安局", {}, "沂南县公安局"},
      // A prefecture's district prints its own bureau as a county does; a
      // city's district never does.
      {"奇 among 寄's candidates in a prefecture's district", "加格达寄区公安局", {{3, {"奇"}}}, "加格达奇区公安局"},
      {"都 among 部's candidates in a city's district", "信部区公安局", {{1, {"都"}}}, "信部区公安局"},
  };
  for (const Case& c : cases) {
    NewLineRecord record = Authority(c.read, c.candidates);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record)), c.want) << c.what;
  }
}

// A place's character that heavy print reads as a look-alike the cell's
// candidates lack is taken where the cell's glyph lies about as near the
// listed character as the one read, in a city's and a county's name.
TEST(AuthorityOfficeTest, AGlyphVouchesForALookAlikeTheCandidatesLack) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("安徽省/亳州市/谯城区/花戏楼街道/钓鱼台社区")
                                                 .Add("江苏省/镇江市/句容市/华阳街道/华阳村")
                                                 .Add("西藏自治区/山南市/扎囊县/扎塘镇/扎塘村")
                                                 .Add("青海省/玉树藏族自治州/囊谦县/香达镇/香达村")
                                                 .Add("重庆市//渝北区/龙溪街道/龙溪社区")
                                                 .Add("广东省/肇庆市/端州区/城东街道/城东社区")
                                                 .Add("山西省/忻州市/偏关县/新关镇/城关村")
                                                 .Add("陕西省/渭南市/潼关县/城关街道/城关社区")
                                                 .Add("山西省/长治市/壶关县/龙泉镇/城关村"));
  ASSERT_TRUE(places.loaded());
  const PairLikeness likeness({{{"亭", "亳"}, 20},
                               {{"甸", "句"}, 60},
                               {{"曩", "囊"}, 40},
                               {{"襄", "囊"}, 150},
                               {{"毫", "亳"}, 20},
                               {{"爪", "重"}, 30},
                               {{"爪", "肇"}, 30},
                               {{"俯", "偏"}, 0},
                               {{"俯", "潼"}, 77},
                               {{"俯", "壶"}, 110},
                               {{"溘", "潼"}, 30},
                               {{"溘", "偏"}, 60}});
  struct Case {
    std::string what, read;
    bool glyphs;
    std::string want;
  } cases[] = {
      {"亳州 read 亭州", "亭州市公安局谯城分局", true, "亳州市公安局谯城分局"},
      {"句容 read 甸容", "甸容市公安局", true, "句容市公安局"},
      {"扎囊 read 扎曩", "扎曩县公安局", true, "扎囊县公安局"},
      {"a glyph lying far from the listed character", "襄谦县公安局", true, "襄谦县公安局"},
      {"cells without glyphs", "甸容市公安局", false, "甸容市公安局"},
      {"a look-alike no listed place has", "甸阳市公安局", true, "甸阳市公安局"},
      // A city the built-in tables alone list (with a look-alike), the
      // loaded list lacking it.
      {"亳州 read 毫州", "毫州市公安局", true, "亳州市公安局"},
      {"a city of the built-in tables alone, no look-alike listed", "漂阳市公安局", true, "漂阳市公安局"},
      // Near two cities' characters, the glyph vouches for neither: the
      // branch names its city.
      {"重庆 read 爪庆, 肇庆 as near", "爪庆市公安局", true, "爪庆市公安局"},
      {"重庆 read 爪庆 before its own branch", "爪庆市公安局渝北分局", true, "重庆市公安局渝北分局"},
      // Of two listed names the glyph vouches for, one lying clearly nearer
      // is taken.
      {"偏关 read 俯关, 潼关 77 % farther", "俯关县公安局", true, "偏关县公安局"},
      {"潼关 read 溘关, 偏关 within half as near again", "溘关县公安局", true, "溘关县公安局"},
  };
  for (const Case& c : cases) {
    NewLineRecord record = Authority(c.read);
    record.line.has_glyph.fill(c.glyphs);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, &likeness)), c.want) << c.what;
  }
}

// Of listed offices that cost alike, the one whose guessed character the
// cell's glyph lies nearer than the character read is taken, where no
// other office's guess lies nearer.
TEST(AuthorityOfficeTest, AGlyphNearerThanItsReadingPicksAmongOfficesCostingAlike) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("福建省/福州市/鼓楼区/东街街道/城东社区")
                                                 .Add("浙江省/衢州市/柯城区/府山街道/城东社区")
                                                 .Add("湖北省/随州市/曾都区/西城街道/城东社区"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what;
    std::vector<std::pair<std::pair<const char*, const char*>, int>> pairs;
    std::string want;
  } cases[] = {
      {"福 16 % nearer, 衢 22 % farther", {{{"丽", "福"}, -16}, {{"丽", "衢"}, 22}}, "福州市公安局"},
      {"福 nearer, 衢 and 随 as near as the read",
       {{{"丽", "福"}, -5}, {{"丽", "衢"}, 0}, {{"丽", "随"}, 0}},
       "福州市公安局"},
      {"福 and 衢 both nearer", {{{"丽", "福"}, -16}, {{"丽", "衢"}, -3}}, "丽州市公安局"},
      {"福 and 衢 near, neither nearer", {{{"丽", "福"}, 0}, {{"丽", "衢"}, 22}}, "丽州市公安局"},
      {"福 nearer, the only office near", {{{"丽", "福"}, -16}}, "福州市公安局"},
  };
  for (const Case& c : cases) {
    const PairLikeness likeness(c.pairs);
    NewLineRecord record = Authority("丽州市公安局");
    record.line.has_glyph.fill(true);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, &likeness)), c.want) << c.what;
  }
}

// A listed office read as printed gives way to the one other listed office
// a cell's next candidate spells where the cell's glyph lies nearer that
// candidate than the character read.
TEST(AuthorityOfficeTest, AGlyphNearerACandidateMovesOneListedOfficeToAnother) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("江西省/上饶市/鄱阳县/鄱阳镇/城东村")
                                                 .Add("湖南省/邵阳市/邵阳县/塘渡口镇/城东村")
                                                 .Add("湖南省/衡阳市/衡阳县/西渡镇/城东村"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what;
    std::vector<std::string> next;  // the first cell's next candidates
    std::vector<std::pair<std::pair<const char*, const char*>, int>> pairs;
    bool glyphs;
    std::string want;
  } cases[] = {
      {"鄱 17 % nearer", {"那", "鄱"}, {{{"邵", "鄱"}, -17}}, true, "鄱阳县公安局"},
      {"鄱 farther", {"那", "鄱"}, {{{"邵", "鄱"}, 10}}, true, "邵阳县公安局"},
      {"鄱 as near as the read", {"那", "鄱"}, {{{"邵", "鄱"}, 0}}, true, "邵阳县公安局"},
      {"cells without glyphs", {"那", "鄱"}, {{{"邵", "鄱"}, -17}}, false, "邵阳县公安局"},
      {"鄱 nearer but no candidate", {"那"}, {{{"邵", "鄱"}, -17}}, true, "邵阳县公安局"},
      {"鄱 nearer past the fifth candidate",
       {"那", "甲", "乙", "丙", "鄱"},
       {{{"邵", "鄱"}, -17}},
       true,
       "邵阳县公安局"},
      {"鄱 and 衡 both nearer", {"鄱", "衡"}, {{{"邵", "鄱"}, -17}, {{"邵", "衡"}, -5}}, true, "邵阳县公安局"},
      {"a candidate nearer that spells no listed office", {"那"}, {{{"邵", "那"}, -30}}, true, "邵阳县公安局"},
  };
  for (const Case& c : cases) {
    const PairLikeness likeness(c.pairs);
    NewLineRecord record = Authority("邵阳县公安局", {{0, c.next}});
    record.line.has_glyph.fill(c.glyphs);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, &likeness)), c.want) << c.what;
  }
}

// Districts with long names, two of them alike but for one character.
mirrit::testing::PlaceListBuilder HebeiBranchPlaces() {
  return mirrit::testing::PlaceListBuilder()
      .Add("河北省/唐山市/唐山高新技术产业开发区/龙泉街道/龙泉社区")
      .Add("河北省/唐山市/路南区/学院南路街道/学院社区")
      .Add("河北省/石家庄市/长安区/建北街道/建北社区")
      .Add("河北省/邢台市/邢台经济开发区/东汪街道/东汪社区")
      .Add("河北省/邢台市/邢台经济开拓区/西汪街道/西汪社区");
}

// A branch printed past the card's edge, read up to its district: its
// 分局 is put back when the district is one of the city's listed ones, or
// the one listed district the text spells but for its last character,
// which the edge cut (read as another hanzi, or as pieces).
TEST(AuthorityOfficeTest, ABranchCutAtTheEdgeIsCompletedByItsListedDistrict) {
  const mirrit::testing::LoadedPlaces places(HebeiBranchPlaces());
  ASSERT_TRUE(places.loaded());
  ExpectAuthorities({
      {"read to the district's end", "唐山市公安局唐山高新技术产业开发", "唐山市公安局唐山高新技术产业开发分局"},
      {"分 and pieces of 局", "唐山市公安局唐山高新技术产业开发分[1|1]", "唐山市公安局唐山高新技术产业开发分局"},
      {"a district cut short stays", "唐山市公安局唐山高新技术产业", "唐山市公安局唐山高新技术产业"},
      {"a short district stays", "唐山市公安局路南", "唐山市公安局路南"},
      {"another city's district stays", "石家庄市公安局唐山高新技术产业开发", "石家庄市公安局唐山高新技术产业开发"},
      {"its last character read as another", "唐山市公安局唐山高新技术产业开友",
       "唐山市公安局唐山高新技术产业开发分局"},
      {"its last character cut to a piece", "唐山市公安局唐山高新技术产业开[3|1]",
       "唐山市公安局唐山高新技术产业开发分局"},
      {"a district's start and a hanzi stay", "唐山市公安局唐山高新技术产云", "唐山市公安局唐山高新技术产云"},
      {"a character after the whole district stays", "唐山市公安局唐山高新技术产业开发仑",
       "唐山市公安局唐山高新技术产业开发仑"},
      {"an end read to its 局 stays", "唐山市公安局唐山高新技术产业开友局", "唐山市公安局唐山高新技术产业开友局"},
      {"two districts spelled but for the last stay", "邢台市公安局邢台经济开友", "邢台市公安局邢台经济开友"},
      {"one of them cut to a piece", "邢台市公安局邢台经济开[3|1]", "邢台市公安局邢台经济开3"},
  });
}

// A district-level place whose name ends in no unit word (中沙群岛的岛礁及其海域)
// prints its branch short of its last character, as a district's prints
// short of its 区; a branch cut by the edge is completed to that name.
TEST(AuthorityOfficeTest, ABranchOfAPlaceNamingNoUnitWordIsItsNameShortOfItsLast) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("海南省/三沙市/中沙群岛的岛礁及其海域/黄岩岛/黄岩岛社区")
                                                 .Add("海南省/三沙市/西沙群岛/永兴岛/永兴社区"));
  ASSERT_TRUE(places.loaded());
  ExpectAuthorities({
      {"its last character read as another", "三沙市公安局中沙群岛的岛礁及其沟",
       "三沙市公安局中沙群岛的岛礁及其海分局"},
      {"分 and pieces of 局", "三沙市公安局中沙群岛的岛礁及其海分[1|1]", "三沙市公安局中沙群岛的岛礁及其海分局"},
      {"read whole", "三沙市公安局西沙群分局", "三沙市公安局西沙群分局"},
      {"its whole name before 分局 stays", "三沙市公安局西沙群岛分局", "三沙市公安局西沙群岛分局"},
      {"its whole name and a hanzi stay", "三沙市公安局中沙群岛的岛礁及其海域", "三沙市公安局中沙群岛的岛礁及其海域"},
  });
}

// A long district read whole but for one hanzi read as another is the one
// listed district of its city that near, 分局 read or lost after it.
TEST(AuthorityOfficeTest, ALongDistrictReadButForOneCharacterIsItsListedOne) {
  const mirrit::testing::LoadedPlaces places(HebeiBranchPlaces());
  ASSERT_TRUE(places.loaded());
  ExpectAuthorities({
      {"a middle character read as another", "唐山市公安局唐山高薪技术产业开发分局",
       "唐山市公安局唐山高新技术产业开发分局"},
      {"a middle character read as another, 分局 lost", "唐山市公安局唐山高薪技术产业开发",
       "唐山市公安局唐山高新技术产业开发分局"},
      {"two characters read as others stay", "唐山市公安局唐山高薪技术产亚开发分局",
       "唐山市公安局唐山高薪技术产亚开发分局"},
      {"two listed districts that near stay", "邢台市公安局邢台经济开友分局", "邢台市公安局邢台经济开友分局"},
      {"another city's district stays", "石家庄市公安局唐山高薪技术产业开发分局",
       "石家庄市公安局唐山高薪技术产业开发分局"},
  });
}

// A line that runs up to the edge of what was read lost its end there:
// the one listed district its text begins names the branch however much
// the edge took, and so does a listed district read whole before one last
// hanzi (分局 squeezed against the edge into one cell). The same texts
// read short of the edge stay (above).
TEST(AuthorityOfficeTest, ABranchRunUpToTheEdgeIsCompletedFromItsDistrictsStart) {
  const mirrit::testing::LoadedPlaces places(HebeiBranchPlaces());
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what, read, want;
  } cases[] = {
      {"two characters lost", "唐山市公安局唐山高新技术产业", "唐山市公安局唐山高新技术产业开发分局"},
      {"more lost, a piece left", "唐山市公安局唐山高新技[3|1]", "唐山市公安局唐山高新技术产业开发分局"},
      {"分局 read as one hanzi", "唐山市公安局唐山高新技术产业开发仑", "唐山市公安局唐山高新技术产业开发分局"},
      {"a start two districts share stays", "邢台市公安局邢台经济开", "邢台市公安局邢台经济开"},
      {"a short start stays", "唐山市公安局唐山高", "唐山市公安局唐山高"},
      {"another city's district stays", "石家庄市公安局唐山高新技术", "石家庄市公安局唐山高新技术"},
      {"an end read to its 局 stays", "唐山市公安局唐山高新技术产业开友局", "唐山市公安局唐山高新技术产业开友局"},
      {"a short district and a hanzi stay", "唐山市公安局路南区仑", "唐山市公安局路南区仑"},
      {"the last character left cut to a piece read as a hanzi", "唐山市公安局唐山高新技术产云",
       "唐山市公安局唐山高新技术产业开发分局"},
      {"a start two districts share and a piece read as a hanzi stay", "邢台市公安局邢台经济开云",
       "邢台市公安局邢台经济开云"},
  };
  for (const Case& c : cases) {
    NewLineRecord record = Authority(c.read);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, &ModelGlyphLikeness(), true)), c.want) << c.what;
  }
}

// The longest counties' names fill the line up to the edge: their 公安局
// is lost past it or cut into pieces. A line run up to the edge that reads
// a listed county whole, pieces or nothing after it, is that county's
// bureau; short of the edge, or another text, it stays as read.
TEST(AuthorityOfficeTest, ACountyReadWholeUpToTheEdgeIsItsBureau) {
  const mirrit::testing::LoadedPlaces places(
      mirrit::testing::PlaceListBuilder()
          .Add("云南省/临沧市/双江拉祜族佤族布朗族傣族自治县/勐勐镇/城东社区")
          .Add("甘肃省/临夏回族自治州/积石山保安族东乡族撒拉族自治县/吹麻滩镇/城东社区")
          .Add("新疆维吾尔自治区/巴音郭楞蒙古自治州/焉耆回族自治县/焉耆镇/城东社区")
          .Add("河北省/邢台市/广宗县/广宗镇/城关村")
          .Add("河北省/邢台市/信都区/西门里街道/城东社区")
          .Add("内蒙古自治区/阿拉善盟/内蒙古阿拉善高新技术产业开发区/乌兰布和街道/城东社区"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what, read;
    bool at_edge;
    std::string want;
  } cases[] = {
      {"公 cut into pieces", "双江拉祜族佤族布朗族傣族自治县[12|1]", true, "双江拉祜族佤族布朗族傣族自治县公安局"},
      {"公安局 lost past the edge", "广宗县", true, "广宗县公安局"},
      {"short of the edge", "双江拉祜族佤族布朗族傣族自治县[12|1]", false, "双江拉祜族佤族布朗族傣族自治县12"},
      {"a county's start", "双江拉祜族佤族[12|1]", true, "双江拉祜族佤族12"},
      // The edge cut the unit word itself: lost, or its part left read as
      // another hanzi.
      {"the unit word's part read as a hanzi", "积石山保安族东乡族撒拉族自治霍", true,
       "积石山保安族东乡族撒拉族自治县公安局"},
      {"the unit word lost with the pieces", "积石山保安族东乡族撒拉族自治[1|1]", true,
       "积石山保安族东乡族撒拉族自治县公安局"},
      {"the unit word's part short of the edge", "积石山保安族东乡族撒拉族自治霍", false,
       "积石山保安族东乡族撒拉族自治霍"},
      {"a start too short to name its county", "焉耆回族自霍", true, "焉耆回族自霍"},
      {"two characters short of a county", "积石山保安族东乡族撒拉族自霍", true, "积石山保安族东乡族撒拉族自霍"},
      {"a county the list lacks", "沂南县[12|1]", true, "沂南县12"},
      {"a city's name", "邢台市[12|1]", true, "邢台市12"},
      // A prefecture's district has no city's bureau above it: it prints
      // its own; a city's district prints as the city's branch.
      {"a prefecture's district, 公安局 lost past the edge", "内蒙古阿拉善高新技术产业开发区", true,
       "内蒙古阿拉善高新技术产业开发区公安局"},
      {"a city's district", "信都区", true, "信都区"},
  };
  for (const Case& c : cases) {
    NewLineRecord record = Authority(c.read);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, &ModelGlyphLikeness(), c.at_edge)), c.want) << c.what;
  }
}

// A bureau's line is cut by the edge when its box ends within a few columns
// of the widest window it is read in: the title's left plus that window's
// reach, or the card image's right less a margin, whichever is nearer.
TEST(AuthorityOfficeTest, ABureausBoxAtTheWindowsEndIsAtTheEdge) {
  struct Case {
    int32_t width, title_left, right;
    bool want;
  } cases[] = {
      {1035, 300, 977, true},  // the reach ends at 980
      {1035, 300, 970, false},
      {900, 300, 857, true},  // the image's right less its margin ends at 860
      {900, 300, 850, false},
  };
  for (const Case& c : cases) {
    LineGroup title;
    title.left = c.title_left;
    const PixelWindow bureau{400, c.right, 100, 135};
    EXPECT_EQ(BureauAtEdge(c.width, title, bureau), c.want) << c.width << " " << c.right;
  }
}

// Heavy print cuts a hanzi of the place before 公安 into pieces read as
// digits or letters (普 read 119, 丰 read 1C, 青阳 read 1引41). The cells of
// such a place, laid out at the line's pitch, are read again as one hanzi;
// the reading stands only where the office it spells is listed and the
// cells as read spell none. The reader here answers by the place a window
// is centred in.
TEST(AuthorityOfficeTest, ACityOfThePlaceListReadAsPrintedStands) {
  const std::map<int, std::vector<std::string>> candidates = {{0, {"合"}}, {1, {"川"}}};
  {
    NewLineRecord record = Authority("台州市公安局", candidates);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record)), "合川市公安局");
  }
  const mirrit::testing::LoadedPlaces places(
      mirrit::testing::PlaceListBuilder().Add("浙江省/台州市/路桥区/路桥街道/路桥社区"));
  ASSERT_TRUE(places.loaded());
  NewLineRecord record = Authority("台州市公安局", candidates);
  EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record)), "台州市公安局");
}

// A place of two characters, one read as itself and the other as a narrow
// hanzi (heavy print losing 丰's bars: 禄丰 read 禄卜), is the one listed
// place the read character leaves, where no office qualifies otherwise.
TEST(AuthorityOfficeTest, ANarrowHanziBesideOneReadIsTheOnePlaceLeft) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("云南省/楚雄彝族自治州/禄丰市/金山镇/城东社区")
                                                 .Add("福建省/福州市/鼓楼区/东街街道/城东社区")
                                                 .Add("广东省/广州市/越秀区/北京街道/城东社区")
                                                 .Add("江西省/宜春市/宜丰县/新昌镇/城东村")
                                                 .Add("广东省/韶关市/新丰县/丰城街道/城东村")
                                                 .Add("河南省/信阳市/新县/新集镇/城东村")
                                                 .Add("湖南省/常德市/安乡县/深柳镇/城东村")
                                                 .Add("湖南省/娄底市/新化县/上梅街道/城东村"));
  ASSERT_TRUE(places.loaded());
  ExpectAuthorities({
      {"禄丰 read 禄 and a narrow 卜", "禄[卜|1]市公安局", "禄丰市公安局"},
      {"宜丰 read 宜 and a narrow 卜", "宜[卜|1]县公安局", "宜丰县公安局"},
      {"the narrow hanzi first", "[卜|1]乡县公安局", "安乡县公安局"},
      // The one read character does not name one place alone.
      {"州 read beside a narrow hanzi", "[丽|1]州市公安局", "丽州市公安局"},
      {"新 read beside a narrow hanzi", "新[声|1]县公安局", "新声县公安局"},
      {"丰 read after a narrow hanzi", "[卜|1]丰县公安局", "卜丰县公安局"},
      // A whole hanzi read otherwise, or pieces, are no evidence.
      {"a whole hanzi beside the one read", "禄卜市公安局", "禄卜市公安局"},
      {"pieces beside the one read", "禄[1了|1]市公安局", "禄1了市公安局"},
  });
}

}  // namespace
}  // namespace mirrit::idcard
