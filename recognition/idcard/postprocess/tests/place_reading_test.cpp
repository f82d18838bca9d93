#include "recognition/idcard/postprocess/place_reading.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/tests/pair_likeness.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"
#include "recognition/idcard/postprocess/tests/place_reading_cases.h"

namespace mirrit::testing {
namespace {

using idcard::PlaceCell;
using idcard::testing::PairLikeness;
using korvan::text::Gbk;

TEST(PlaceReadingTest, PutsRightOnlyWhatTheCandidatesAllow) {
  const idcard::PlaceList list = SamplePlaces().List();
  const std::vector<ReadingCase> cases = {
      {"a district's look-alike among the cell's candidates", "海南省三亚市古阳区河东街道红郊社区",
       {{6, "占吉古"}}, "海南省三亚市吉阳区河东街道红郊社区", 5},
      {"萨尔图 read 萨尔围", "黑龙江省大庆市萨尔围区会战街道", {{9, "囤图圄"}}, "黑龙江省大庆市萨尔图区会战街道", 4},
      {"喀什 read 咯什 under a prefecture", "新疆维吾尔自治区喀什地区咯什市学府街道", {{12, "喀略"}},
       "新疆维吾尔自治区喀什地区喀什市学府街道", 4},
      {"a look-alike without the place's character among its candidates", "海南省三亚市古阳区河东街道",
       {{6, "占占去"}}, "海南省三亚市古阳区河东街道", 2},
      {"a candidate too far down", "海南省三亚市古阳区", {{6, "占去专击吉"}}, "海南省三亚市古阳区", 2},
      {"a unit word not read as printed", "海南省三亚市吉阳县", {{8, "区"}}, "海南省三亚市吉阳县", 2},
      {"two characters of a short name", "海南省三亚市古刚区", {{6, "吉"}, {7, "阳"}}, "海南省三亚市古刚区", 2},
      {"a municipality's district through its grouping", "北京市东域区景山街道吉祥社区", {{4, "城"}},
       "北京市东城区景山街道吉祥社区", 4},
      {"a county-level city under its province", "河南省济源市沁园街道苗店村", {}, "河南省济源市沁园街道苗店村", 4},
  };
  ExpectReadings(list, cases);
}

// No place is invented: a road, an estate, a town or a village that no list
// holds is read as printed, even where a listed name is one candidate away.
TEST(PlaceReadingTest, InventsNoPlace) {
  const idcard::PlaceList list = SamplePlaces().List();
  const std::vector<ReadingCase> cases = {
      {"a village of no list one candidate from a listed one (王楼村, 王桥村 listed)",
       "海南省三亚市吉阳区田独镇王楼村5组", {{13, "桥"}}, "海南省三亚市吉阳区田独镇王楼村5组", 4},
      {"a town of two characters one candidate from a listed one (王庄镇, 王桥镇 listed)",
       "河南省周口市鹿邑县王庄镇王楼村", {{10, "桥"}}, "河南省周口市鹿邑县王庄镇王楼村", 3},
      {"a road named as a listed street (建华路, 建华街道 listed)", "河南省周口市鹿邑县建华路12号",
       {{11, "街"}}, "河南省周口市鹿邑县建华路12号", 3},
      {"an estate and house numbers after the places", "北京市东城区东华门街道幸福小区3号楼2单元401室",
       {{11, "多"}, {12, "福"}}, "北京市东城区东华门街道幸福小区3号楼2单元401室", 3},
      {"a street of no list after its district", "海南省三亚市吉阳区解放路88号", {{9, "河"}},
       "海南省三亚市吉阳区解放路88号", 3},
      {"a district of no list (an old name)", "北京市崇文区东华门街道", {{3, "东"}}, "北京市崇文区东华门街道", 1},
      {"a province the list lacks", "台湾省台北市", {{0, "海"}}, "台湾省台北市", 0},
  };
  ExpectReadings(list, cases, {.none_changed = true});
}

// A place too short for its level's rule to change (a county of two
// characters), or one whose unit word is read as a look-alike (福建省 read
// 福建舍), takes its one changed character where the place after it is
// read, as printed, among its own.
TEST(PlaceReadingTest, AShortPlaceOrAUnitWordChangesOnlyWhereThePlaceAfterItVouches) {
  const idcard::PlaceList list =
      SamplePlaces().Add("河北省/邢台市/威县/侯贯镇/东村").Add("河北省/邢台市/成安县/侯庄镇/西村").List();
  const std::vector<ReadingCase> cases = {
      {"威县 read 戚县 before its own town",
       "河北省邢台市戚县侯贯镇友谊小区",
       {{6, "威咸"}},
       "河北省邢台市威县侯贯镇友谊小区",
       4},
      {"威 second among its candidates, no town after it", "河北省邢台市戚县友谊小区", {{6, "咸威"}},
       "河北省邢台市戚县友谊小区", 2},
      {"a town of another county after it", "河北省邢台市戚县侯庄镇", {{6, "威咸"}}, "河北省邢台市戚县侯庄镇", 2},
      {"no candidate of it", "河北省邢台市戚县侯贯镇", {}, "河北省邢台市戚县侯贯镇", 2},
      {"省 read 舍 before its own city", "海南舍三亚市吉阳区", {{2, "含省"}}, "海南省三亚市吉阳区", 3},
      {"省 read 舍, no city after it", "海南舍", {{2, "含省"}}, "海南舍", 0},
      {"省 read 舍 before another province's city", "海南舍邢台市", {{2, "含省"}}, "海南舍邢台市", 0},
      {"省 read 舍 without 省 among its candidates", "海南舍三亚市", {{2, "含舌"}}, "海南舍三亚市", 0},
      {"县 read for 区 before its own street", "海南省三亚市吉阳县河东街道", {{8, "区"}},
       "海南省三亚市吉阳区河东街道", 4},
      {"a unit word and another character changed", "海南舍三亚币", {{2, "省"}, {5, "市"}}, "海南舍三亚币", 0},
  };
  ExpectReadings(list, cases);
}

// A county of one character before its unit word, read as no county of
// its city, takes its cell's first next candidate where that spells one
// (盂县 read 孟县 under 阳泉市, a road after it): never a lower candidate,
// nor where the cells after it spell a town of another county, nor where
// the name as read is listed.
TEST(PlaceReadingTest, AOneCharacterCountyTakesItsFirstCandidate) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("山西省/阳泉市/盂县/秀水镇/东村")
                                     .Add("山西省/阳泉市/平定县/冠山镇/西村")
                                     .Add("山西省/阳泉市/郊区/河底镇/南村")
                                     .List();
  const std::vector<ReadingCase> cases = {
      {"盂县 read 孟县, a road after it", "山西省阳泉市孟县黄河街49号", {{6, "盂益"}}, "山西省阳泉市盂县黄河街49号", 3},
      {"盂 second among its candidates", "山西省阳泉市孟县黄河街49号", {{6, "益盂"}}, "山西省阳泉市孟县黄河街49号", 2},
      {"a town of another county after it", "山西省阳泉市孟县冠山镇", {{6, "盂益"}}, "山西省阳泉市孟县冠山镇", 2},
      {"郊区 read as printed, its cell's candidate no matter", "山西省阳泉市郊区河底镇", {{6, "盂"}},
       "山西省阳泉市郊区河底镇", 4},
  };
  ExpectReadings(list, cases);
}

// A place all of whose characters read as printed but one takes that one
// where the glyph lies near the listed character's prototypes, though the
// candidates lack it; never in a name of one character before its unit
// word, a place with another character changed, or without a glyph, and in
// a village of two characters only where the glyph lies nearer still.
TEST(PlaceReadingTest, AGlyphVouchesForOneLookAlikeTheCandidatesLack) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("福建省/宁德市/屏南县/棠口镇/西村")
                                     .Add("山东省/聊城市/冠县/贾镇/东村")
                                     .Add("黑龙江省/七台河市/桃山区/桃东街道/文化社区")
                                     .Add("黑龙江省/七台河市/桃山区/桃南街道/新华社区")
                                     .Add("宁夏回族自治区/银川市/兴庆区/掌政镇/掌政村")
                                     .Add("上海市//松江区/小昆山镇/玉昆二村社区")
                                     .List();
  const PairLikeness likeness({{{"巢", "棠"}, 0},
                               {{"聘", "聊"}, 10},
                               {{"遭", "道"}, 84},
                               {{"冦", "冠"}, 0},
                               {{"楼", "桥"}, 80},
                               {{"西", "南"}, 150},
                               {{"拳", "掌"}, 0},
                               {{"鼠", "昆"}, 30}});
  struct GlyphCase {
    const char* what;
    const char* read;
    std::vector<Candidates> candidates;
    bool glyphs;
    const char* expected;
    std::size_t places;
  };
  const std::vector<GlyphCase> cases = {
      {"a town's first character", "福建省宁德市屏南县巢口镇人民路66号", {}, true, "福建省宁德市屏南县棠口镇人民路66号", 4},
      {"a city's first character", "山东省聘城市冠县贾镇和平路", {}, true, "山东省聊城市冠县贾镇和平路", 4},
      {"a street's unit word", "黑龙江省七台河市桃山区桃东街遭文化路", {}, true, "黑龙江省七台河市桃山区桃东街道文化路",
       4},
      {"a town whose character a candidate holds but the level's rule refuses", "宁夏回族自治区银川市兴庆区拳政镇人民路",
       {{13, "拳掌"}}, true, "宁夏回族自治区银川市兴庆区掌政镇人民路", 4},
      {"a village of four characters before its unit word", "上海市松江区小昆山镇玉鼠二村社区11号", {}, true,
       "上海市松江区小昆山镇玉昆二村社区11号", 4},
      {"the same cells without glyphs", "福建省宁德市屏南县巢口镇人民路", {}, false, "福建省宁德市屏南县巢口镇人民路", 3},
      {"a glyph lying too far from the listed character", "黑龙江省七台河市桃山区桃西街道", {}, true,
       "黑龙江省七台河市桃山区桃西街道", 3},
      {"a look-alike beside a replaced candidate", "黑龙江省七台河市桃山区柬东街遭", {{11, "桃"}}, true,
       "黑龙江省七台河市桃山区柬东街遭", 3},
      {"two look-alikes in one name", "福建省宁德市屏南县巢口填", {}, true, "福建省宁德市屏南县巢口填", 3},
      {"a name of one character before its unit word", "山东省聊城市冦县贾镇", {}, true, "山东省聊城市冦县贾镇", 2},
      {"a village of two characters, the glyph 80 % farther", "海南省三亚市吉阳区田独镇王楼村5组", {}, true,
       "海南省三亚市吉阳区田独镇王楼村5组", 4},
  };
  for (const GlyphCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read, c.candidates);
    if (c.glyphs) cells = WithGlyphs(std::move(cells));
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells, 0, &likeness);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
  }
}

// A village of two or three characters before its unit word takes a
// look-alike only where its glyph lies near the listed character (at most
// 60 % farther than from the one read), one of four and more as other
// places do (at most 100 %); a village of one character never.
TEST(PlaceReadingTest, AShortVillageTakesOnlyALookAlikeItsGlyphLiesNear) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("甘肃省/甘南藏族自治州/迭部县/达拉乡/次哇村")
                                     .Add("甘肃省/甘南藏族自治州/迭部县/达拉乡/东村")
                                     .Add("甘肃省/甘南藏族自治州/迭部县/达拉乡/拉龙哇村")
                                     .Add("上海市//松江区/小昆山镇/玉昆二村社区")
                                     .List();
  struct Case {
    const char* what;
    const char* read;
    int percent;
    const char* expected;
    std::size_t places;
  };
  const std::vector<Case> cases = {
      {"two characters, the glyph as near", "甘肃省甘南藏族自治州迭部县达拉乡次畦村74号", 0,
       "甘肃省甘南藏族自治州迭部县达拉乡次哇村74号", 5},
      {"two characters, 60 % farther", "甘肃省甘南藏族自治州迭部县达拉乡次畦村74号", 60,
       "甘肃省甘南藏族自治州迭部县达拉乡次哇村74号", 5},
      {"two characters, 61 % farther", "甘肃省甘南藏族自治州迭部县达拉乡次畦村74号", 61,
       "甘肃省甘南藏族自治州迭部县达拉乡次畦村74号", 4},
      {"three characters, 30 % farther", "甘肃省甘南藏族自治州迭部县达拉乡拉龙畦村45号", 30,
       "甘肃省甘南藏族自治州迭部县达拉乡拉龙哇村45号", 5},
      {"three characters, 80 % farther", "甘肃省甘南藏族自治州迭部县达拉乡拉龙畦村45号", 80,
       "甘肃省甘南藏族自治州迭部县达拉乡拉龙畦村45号", 4},
      {"four characters, 80 % farther", "上海市松江区小昆山镇玉鼠二村社区11号", 80, "上海市松江区小昆山镇玉昆二村社区11号", 4},
      {"one character", "甘肃省甘南藏族自治州迭部县达拉乡柬村", 0, "甘肃省甘南藏族自治州迭部县达拉乡柬村", 4},
  };
  for (const Case& c : cases) {
    const PairLikeness likeness({{{"畦", "哇"}, c.percent}, {{"鼠", "昆"}, c.percent}, {{"柬", "东"}, c.percent}});
    std::vector<PlaceCell> cells = WithGlyphs(Cells(c.read));
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells, 0, &likeness);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
  }
}

// A listed character the classifier cannot read at all is always read as
// another: the list gives it where every other character of the name reads
// as printed, in names of two characters and more before their unit word
// at any level, a village's too; never for a cell read as no hanzi, beside
// another character changed, in a name of one character before its unit
// word, or where the cells spell another listed name as read.
TEST(PlaceReadingTest, AListedCharacterTheClassifierCannotReadComesFromTheList) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("福建省/莆田市/涵江区/萩芦镇/溪口村")
                                     .Add("四川省/乐山市/夹江县/黄土镇/漹江村")
                                     .Add("四川省/乐山市/夹江县/黄土镇/鸿江村")
                                     .Add("安徽省/宿州市/埇桥区/道东街道/新村")
                                     .Add("浙江省/丽水市/庆元县/濛洲街道/星光村")
                                     .Add("浙江省/丽水市/庆元县/濛镇/东村")
                                     .List();
  const PairLikeness likeness({}, {"萩", "漹", "埇", "濛"});
  const std::vector<ReadingCase> cases = {
      {"a town", "福建省莆田市涵江区获芦镇中山路62号", {}, "福建省莆田市涵江区萩芦镇中山路62号", 4},
      {"a village of two characters before its unit word", "福建省莆田市涵江区萩芦镇溪口村", {}, "福建省莆田市涵江区萩芦镇溪口村", 5},
      {"a district", "安徽省宿州市埔桥区道东街道", {}, "安徽省宿州市埇桥区道东街道", 4},
      {"a street of two characters before 街道", "浙江省丽水市庆元县源洲街道星光村23号", {},
       "浙江省丽水市庆元县濛洲街道星光村23号", 5},
      {"a village of the list read as printed stays", "四川省乐山市夹江县黄土镇鸿江村38号", {},
       "四川省乐山市夹江县黄土镇鸿江村38号", 5},
      {"a village read as another", "四川省乐山市夹江县黄土镇渴江村38号", {}, "四川省乐山市夹江县黄土镇漹江村38号", 5},
      {"a name of one character before its unit word", "浙江省丽水市庆元县源镇东村", {}, "浙江省丽水市庆元县源镇东村", 3},
      {"beside another character misread", "福建省莆田市涵江区获声镇", {}, "福建省莆田市涵江区获声镇", 3},
      {"a cell read as no hanzi", "福建省莆田市涵江区1芦镇", {}, "福建省莆田市涵江区1芦镇", 3},
  };
  ExpectReadings(list, cases, {.likeness = &likeness});
  // Without the likeness nothing knows what the classifier cannot read.
  std::vector<PlaceCell> cells = Cells("福建省莆田市涵江区获芦镇");
  idcard::ReadListedPlaces(list, cells);
  EXPECT_EQ(Text(cells), "福建省莆田市涵江区获芦镇");
}

// In a name of six characters and more before its unit word, one listed
// character is taken whatever hanzi its cell reads, every other read as
// printed (土 read 止, its glyph far from 土's); not in shorter names, not
// beside another character misread, not for a cell read as no hanzi.
TEST(PlaceReadingTest, ALongNameTakesItsOneCharacterReadAsAnyHanzi) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("青海省/西宁市/大通回族土族自治县/塔尔镇/塔尔湾")
                                     .Add("湖北省/宜昌市/五峰土家族自治县/渔洋关镇/曹家坪社区")
                                     .Add("湖北省/宜昌市/长阳土家族自治县/龙舟坪镇/湖口社区")
                                     .Add("江苏省/苏州市/苏州工业园区/娄葑街道/新苏社区")
                                     .List();
  const PairLikeness likeness({});
  const std::vector<ReadingCase> cases = {
      {"eight before the unit word",
       "青海省西宁市大通回族止族自治县塔尔镇12号",
       {},
       "青海省西宁市大通回族土族自治县塔尔镇12号",
       4},
      {"seven before the unit word",
       "湖北省宜昌市五峰止家族自治县渔洋关镇",
       {},
       "湖北省宜昌市五峰土家族自治县渔洋关镇",
       4},
      {"five before the unit word", "江苏省苏州市苏州工止园区娄葑街道", {}, "江苏省苏州市苏州工止园区娄葑街道", 2},
      {"beside another character misread", "湖北省宜昌市五峰止家旅自治县", {}, "湖北省宜昌市五峰止家旅自治县", 2},
      {"a cell read as no hanzi", "湖北省宜昌市五峰1家族自治县", {}, "湖北省宜昌市五峰1家族自治县", 2},
  };
  ExpectReadings(list, cases, {.likeness = &likeness});
}

// A name of seven characters and more before its unit word takes two
// characters misread where each is a near reading (among the cell's
// candidates, or its glyph near the listed character) but for one, which
// may be read as any hanzi; never the unit word, a cell read as no hanzi,
// two far readings, a shorter name, or one of two names so spelled.
TEST(PlaceReadingTest, ALongNameTakesTwoMisreadCharactersWhereOneAtLeastIsNear) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("内蒙古自治区/包头市/包头稀土高新技术产业开发区/万水泉镇/万水泉村")
                                     .Add("湖北省/宜昌市/五峰土家族自治县/渔洋关镇/曹家坪社区")
                                     .Add("湖北省/宜昌市/长阳土家族自治县/龙舟坪镇/湖口社区")
                                     .Add("海南省//白沙黎族自治县/牙叉镇/牙叉社区")
                                     .Add("海南省//保亭黎族苗族自治县/保城镇/保城社区")
                                     .Add("海南省//琼中黎族苗族自治县/营根镇/营根社区")
                                     .List();
  const PairLikeness likeness({{{"白", "自"}, 30}});
  const std::vector<ReadingCase> cases = {
      {"a candidate and a hanzi read far",
       "内蒙古自治区包头市包头稀皆菡新技术产业开发区胜利小区14号",
       {{13, "凿高"}},
       "内蒙古自治区包头市包头稀土高新技术产业开发区胜利小区14号",
       3},
      {"a glyph's look-alike and a hanzi read far",
       "湖北省宜昌市五峰止家族白治县渔洋关镇",
       {},
       "湖北省宜昌市五峰土家族自治县渔洋关镇",
       4},
      {"two hanzi read far", "湖北省宜昌市五峰止家旅自治县", {}, "湖北省宜昌市五峰止家旅自治县", 2},
      {"the unit word one of the two", "湖北省宜昌市五峰止家族自治昙", {{13, "县"}}, "湖北省宜昌市五峰止家族自治昙", 2},
      {"a cell read as no hanzi", "湖北省宜昌市五峰止家族1治县", {}, "湖北省宜昌市五峰止家族1治县", 2},
      {"six before the unit word", "海南省白莎黎旅自治县牙叉镇", {{4, "沙"}}, "海南省白莎黎旅自治县牙叉镇", 1},
      {"two listed names so spelled", "海南省宝宁黎族苗族自治县", {{3, "保琼"}}, "海南省宝宁黎族苗族自治县", 1},
  };
  ExpectReadings(list, cases, {.likeness = &likeness, .glyphs = true});
}

// Where the place after it is read as printed among its own, a name of six
// characters and more before its unit word takes its unit word read as
// any hanzi beside one near reading (果洛藏族自治州 read 果格藏族自治卅, 洛 a
// candidate of 格); never without that place, beside a far reading, or in
// a shorter name.
TEST(PlaceReadingTest, ALongNameTakesItsUnitWordAndOneNearReadingWhereThePlaceAfterItVouches) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("青海省/果洛藏族自治州/玛多县/玛查理镇/东村")
                                     .Add("青海省/果洛藏族自治州/玛沁县/大武镇/西村")
                                     .Add("江苏省/苏州市/苏州工业园区/娄葑街道/新苏社区")
                                     .List();
  const PairLikeness likeness({});
  const std::vector<ReadingCase> cases = {
      {"before its own county",
       "青海省果格藏族自治卅玛多县玛查理镇中山路204号",
       {{4, "辂路铬洛"}},
       "青海省果洛藏族自治州玛多县玛查理镇中山路204号",
       4},
      {"no place after it", "青海省果格藏族自治卅中山路204号", {{4, "辂路铬洛"}}, "青海省果格藏族自治卅中山路204号", 1},
      {"the place after it misread", "青海省果格藏族自治卅玛名县", {{4, "辂路铬洛"}}, "青海省果格藏族自治卅玛名县", 1},
      {"beside a far reading", "青海省果格藏族自治卅玛多县", {{4, "辂路铬"}}, "青海省果格藏族自治卅玛多县", 1},
      {"five before the unit word",
       "江苏省苏州市苏州工止园昆娄葑街道",
       {{9, "业"}},
       "江苏省苏州市苏州工止园昆娄葑街道",
       2},
  };
  ExpectReadings(list, cases, {.likeness = &likeness, .glyphs = true});
}

// A name repeating the start of the place before it (溧阳监狱 under 溧阳市,
// 溧阳监狱虚拟社区 under 溧阳监狱) takes near readings in the repeated part
// beside what its level allows elsewhere; never a far reading there, nor
// where one character at most follows the repeated part (王庄村 under
// 王庄镇).
TEST(PlaceReadingTest, ANameRepeatingThePlaceBeforeItTakesNearReadingsThere) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("江苏省/常州市/溧阳市/溧阳监狱/溧阳监狱虚拟社区")
                                     .Add("江苏省/常州市/溧阳市/溧城街道/东门村")
                                     .Add("河南省/周口市/鹿邑县/王庄镇/王庄村")
                                     .List();
  const PairLikeness likeness({{{"猴", "狱"}, 0}});
  struct EchoCase {
    const char* what;
    const char* read;
    std::vector<Candidates> candidates;
    bool glyphs;
    const char* expected;
    std::size_t places;
  };
  const std::vector<EchoCase> cases = {
      {"溧 a candidate, 狱 a look-alike, in the town and its village",
       "江苏省常州市溧阳市漂阳监猴漂阳监猴虚拟社区42号",
       {{9, "溧澡"}, {13, "溧澡"}},
       true,
       "江苏省常州市溧阳市溧阳监狱溧阳监狱虚拟社区42号",
       5},
      {"the repeated character read far", "江苏省常州市溧阳市漂阳监猴", {}, true, "江苏省常州市溧阳市漂阳监猴", 3},
      {"the unit word without its glyph",
       "江苏省常州市溧阳市漂阳监猴",
       {{9, "溧澡"}},
       false,
       "江苏省常州市溧阳市漂阳监猴",
       3},
      {"a village named after its town",
       "河南省周口市鹿邑县王庄镇王桩村",
       {{13, "庄"}},
       true,
       "河南省周口市鹿邑县王庄镇王桩村",
       4},
  };
  for (const EchoCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read, c.candidates);
    if (c.glyphs) cells = WithGlyphs(std::move(cells));
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells, 0, &likeness);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
  }
}

// With pieces joined, a character of a name of six characters and more
// before its unit word may stand in two or three cells read as anything,
// every other character read as printed; the pieces after the first are
// taken out of the cells.
TEST(PlaceReadingTest, ACharacterCutIntoPiecesInALongNameIsJoined) {
  const idcard::PlaceList list = SamplePlaces()
                                     .Add("新疆维吾尔自治区/塔城地区/和布克赛尔蒙古自治县/和布克赛尔镇/和布克赛尔村")
                                     .Add("西藏自治区/昌都市/类乌齐县/桑多镇/桑多村")
                                     .Add("上海市//静安区/芷江西路街道/芷江新村")
                                     .Add("上海市//静安区/曹家渡街道/三和社区")
                                     .List();
  struct PiecesCase {
    const char* what;
    const char* read;
    bool join;
    const char* expected;
    std::size_t places;
    std::vector<std::size_t> joined;
  };
  const std::vector<PiecesCase> cases = {
      {"two pieces",
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古C1治县朝阳路85号",
       true,
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古自治县朝阳路85号",
       3,
       {20}},
      {"three pieces",
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古C11治县和布克赛尔镇",
       true,
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古自治县和布克赛尔镇",
       4,
       {20, 21}},
      {"four pieces",
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古C111治县",
       true,
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古C111治县",
       2,
       {}},
      {"another character misread",
       "新疆维吾尔自治区塔城地区和布克赛尔蒙吉C1治县",
       true,
       "新疆维吾尔自治区塔城地区和布克赛尔蒙吉C1治县",
       2,
       {}},
      {"the unit word in pieces",
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古自治目1朝阳路",
       true,
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古自治目1朝阳路",
       2,
       {}},
      {"a name of three before its unit word", "西藏自治区昌都市类一与齐县", true, "西藏自治区昌都市类一与齐县", 2, {}},
      {"a name of five before its unit word",
       "上海市静安区止一江西路街道东风路110号",
       true,
       "上海市静安区芷江西路街道东风路110号",
       3,
       {7}},
      {"a name of four before its unit word", "上海市静安区曹宀豕渡街道", true, "上海市静安区曹宀豕渡街道", 2, {}},
      {"pieces not joined",
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古C1治县",
       false,
       "新疆维吾尔自治区塔城地区和布克赛尔蒙古C1治县",
       2,
       {}},
  };
  for (const PiecesCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read);
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells, 0, nullptr, c.join);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
    EXPECT_EQ(reading.joined, c.joined) << c.what;
  }
}

// Glyphs that lie near only their own look-alikes invent no place either.
TEST(PlaceReadingTest, GlyphsInventNoPlace) {
  const idcard::PlaceList list = SamplePlaces().List();
  const PairLikeness likeness({{{"巢", "棠"}, 0}, {{"遭", "道"}, 20}});
  const std::vector<ReadingCase> cases = {
      {"a town of two characters (王庄镇, 王桥镇 listed)", "河南省周口市鹿邑县王庄镇王楼村", {}, "河南省周口市鹿邑县王庄镇王楼村",
       3},
      {"a road named as a listed street (建华路, 建华街道 listed)", "河南省周口市鹿邑县建华路12号", {},
       "河南省周口市鹿邑县建华路12号", 3},
      {"an estate after the places", "北京市东城区东华门街道幸福小区3号楼", {}, "北京市东城区东华门街道幸福小区3号楼", 3},
      {"a street of no list after its district", "海南省三亚市吉阳区解放路88号", {}, "海南省三亚市吉阳区解放路88号", 3},
  };
  ExpectReadings(list, cases, {.likeness = &likeness, .glyphs = true, .none_changed = true});
}

// An address ending inside a listed name (its last line cut short) reads
// that name's start of six characters and more as the name, under the
// level's rules, where the caller knows the cells end the address; a
// shorter start, cells going on past it or an address that may go on are
// left as read.
TEST(PlaceReadingTest, AnAddressEndingInsideAListedNameReadsItsStart) {
  const idcard::PlaceList list = PlaceListBuilder()
                                     .Add("安徽省/亳州市/谯城区/亳州芜湖现代产业园区/亳州芜湖现代产业园虚拟社区")
                                     .Add("新疆维吾尔自治区/塔城地区/额敏县/额敏（兵地、辽阳）工业园区/兵地社区")
                                     .Add("新疆维吾尔自治区/塔城地区/额敏县/额敏镇/团结社区")
                                     .List();
  struct CutCase {
    const char* what;
    const char* read;
    std::vector<Candidates> candidates;
    bool ends;
    const char* expected;
    std::size_t places;
  };
  const std::vector<CutCase> cases = {
      {"a village's start, a repeated character near-read",
       "安徽省亳州市谯城区亳州芜湖现代产业园区毫州芜湖现代产业园虚拟",
       {{19, "亳"}},
       true,
       "安徽省亳州市谯城区亳州芜湖现代产业园区亳州芜湖现代产业园虚拟",
       5},
      {"a town's start, its marks read otherwise or lost",
       "新疆维吾尔自治区塔城地区额敏县额敏C兵地辽阳)工业园",
       {},
       true,
       "新疆维吾尔自治区塔城地区额敏县额敏（兵地、辽阳）工业园",
       4},
      {"an address that may go on",
       "新疆维吾尔自治区塔城地区额敏县额敏C兵地辽阳)工业园",
       {},
       false,
       "新疆维吾尔自治区塔城地区额敏县额敏C兵地辽阳)工业园",
       3},
      {"a start shorter than six",
       "新疆维吾尔自治区塔城地区额敏县额敏C兵",
       {},
       true,
       "新疆维吾尔自治区塔城地区额敏县额敏C兵",
       3},
      {"cells going on past the start",
       "新疆维吾尔自治区塔城地区额敏县额敏C兵地辽阳)工业园8号",
       {},
       true,
       "新疆维吾尔自治区塔城地区额敏县额敏C兵地辽阳)工业园8号",
       3},
      {"an estate of no list after the places",
       "新疆维吾尔自治区塔城地区额敏县额敏镇幸福家园小区",
       {},
       true,
       "新疆维吾尔自治区塔城地区额敏县额敏镇幸福家园小区",
       4},
  };
  for (const CutCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read, c.candidates);
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells, 0, nullptr, true, c.ends);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
  }
}

TEST(PlaceReadingTest, AnEmptyListReadsNothing) {
  const idcard::PlaceList empty;
  std::vector<PlaceCell> cells = Cells("海南省三亚市古阳区", {{6, "吉"}});
  const idcard::PlaceReading reading = idcard::ReadListedPlaces(empty, cells);
  EXPECT_TRUE(reading.places.empty());
  EXPECT_EQ(Text(cells), "海南省三亚市古阳区");
}

}  // namespace
}  // namespace mirrit::testing
