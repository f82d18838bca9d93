// FixAddress and FixNameChars: the misreadings they repair, what they leave
// alone, and the renderer's names, nations and addresses passing unchanged.
#include <gtest/gtest.h>

#include <string>

#include "recognition/idcard/document/fields/field_assembly.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/postprocess/tests/loaded_place_list.h"
#include "tools/card_renderer/card_content.h"
#include "tools/card_renderer/text_lists.h"

namespace mirrit::idcard::testing {
namespace {

std::string FixedAddress(const std::string& utf8) {
  IdCardFields f{};
  SetUtf8(f.address, utf8);
  FixAddress(f);
  return Utf8Of(f.address);
}

std::string FixedName(const std::string& utf8) {
  IdCardFields f{};
  SetUtf8(f.name, utf8);
  FixNameChars(f);
  return Utf8Of(f.name);
}

// A city the tables lack, one character from one they hold in the same
// province, is that city only when the loaded place list does not hold it
// under the province.
TEST(FixAddressTest, ACityOfTheLoadedPlaceListIsNoLookAlikeOfATableCity) {
  EXPECT_EQ(FixedAddress("浙江省台州市黄岩区"), "浙江省杭州市黄岩区");
  const mirrit::testing::LoadedPlaces places(
      mirrit::testing::PlaceListBuilder().Add("浙江省/台州市/黄岩区/东城街道/东村"));
  ASSERT_TRUE(places.loaded());
  EXPECT_EQ(FixedAddress("浙江省台州市黄岩区"), "浙江省台州市黄岩区");
  EXPECT_EQ(FixedAddress("浙江省杭口市西湖区"), "浙江省杭州市西湖区");
}

TEST(FixAddressTest, RepairsKnownMisreadings) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"口尔滨市道里区友谊路5号", "哈尔滨市道里区友谊路5号"},
      {"尔滨市道里区", "哈尔滨市道里区"},
      {"北京市海甸区中关村大街", "北京市海淀区中关村大街"},
      {"北京市朝口区建国路", "北京市朝阳区建国路"},
      {"北京口石口山区古城路", "北京市石景山区古城路"},
      {"北京市宣式区", "北京市宣武区"},
      {"新111赣臻简计1治区乌鲁木齐市", "新疆维吾尔自治区乌鲁木齐市"},
      {"新疆维吾尔自治区乌鲁木齐市", "新疆维吾尔自治区乌鲁木齐市"},
      {"新乡市红旗区", "新乡市红旗区"},
      {"河南省嗣民县城关镇", "河南省尉氏县城关镇"},
      {"河南省嗣氏县城关镇", "河南省尉氏县城关镇"},
      {"河南省嫡山县小浪庄镇", "河南省确山县小浪底镇"},
      {"口口省毫州市城关镇", "安徽省毫州市城关镇"},
      {"口口口芦山县城关镇", "四川省芦山县城关镇"},
      {"浙江省杭口市西湖区", "浙江省杭州市西湖区"},
      {"浙口省杭州市西湖区", "浙江省杭州市西湖区"},
      {"吉林口长春市", "吉林省长春市"},
      {"沈ab市和平区", "沈阳市和平区"},
      {"住址山东省曲阜市", "山东省曲阜市"},
      {"郑州口二七区", "郑州市二七区"},
      {"口海市黄浦区", "上海市黄浦区"},
      {"湖南省来阳市", "湖南省耒阳市"},
      {"北京市东城区新华里3号院3号楼5号", "北京市东城区新华里3号院3号楼5号"},
      {"北京市东城区12号梅22号口15号", "北京市东城区12号院22号楼15号"},
      {"北京市东城区5号梅2单元", "北京市东城区5号楼2单元"},  // 号 after an odd number of digits
      {"西藏白治区拉萨市城关区", "西藏自治区拉萨市城关区"},
      {"广南壮族自治区南宁市青秀区", "广西壮族自治区南宁市青秀区"},
      {"新疆维吾尔自治区乌鲁木齐市", "新疆维吾尔自治区乌鲁木齐市"},
      {"广东省南宁市青秀区", "广东省南宁市青秀区"},
      {"广东壮族自治县", "广东壮族自治县"},
      // A region's head whose characters were merged into fewer.
      {"广酎镞自治区南宁市青秀区", "广西壮族自治区南宁市青秀区"},
      {"宁夏回自治区银川市兴庆区", "宁夏回族自治区银川市兴庆区"},
      {"内蒙治区呼和浩特市新城区", "内蒙古自治区呼和浩特市新城区"},
      {"西自治区拉萨市城关区", "西藏自治区拉萨市城关区"},
      {"内蒙古白治区呼和浩犄市新城区", "内蒙古自治区呼和浩特市新城区"},
      {"内蒙古自治区呼和浩待市", "内蒙古自治区呼和浩特市"},
      {"河南省周目市鹿邑县", "河南省周口市鹿邑县"},
      {"海南省海目市龙华区", "海南省海口市龙华区"},
      {"12345", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedAddress(c.in), c.out) << c.in;
}

TEST(FixAddressTest, CityAndDistrictOfTheDistrictTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // A district one character away from exactly one of its city's.
      {"浙江省杭州市两湖区新集镇", "浙江省杭州市西湖区新集镇"},
      {"云南省昆明市丘华区人民小区", "云南省昆明市五华区人民小区"},
      {"陕西省西安市雁荅区光明路", "陕西省西安市雁塔区光明路"},
      {"江苏省南京市雨花合区", "江苏省南京市雨花台区"},
      {"天津市西肯区中山街", "天津市西青区中山街"},
      {"新疆维吾尔自治区乌鲁木齐市天止区", "新疆维吾尔自治区乌鲁木齐市天山区"},
      // 市 misread between the city and its district.
      {"福建省厦门心思明区马集镇", "福建省厦门市思明区马集镇"},
      {"安徽省合肥112蜀山区东风街", "安徽省合肥市蜀山区东风街"},
      // A capital and its 市 broken into pieces read with digits.
      {"海南省海1睛2龙华区北京街", "海南省海口市龙华区北京街"},
      {"甘肃省1鹭州市城关区胜利路", "甘肃省兰州市城关区胜利路"},
      {"广东省深1圳宝山区", "广东省深1圳宝山区"},
      {"江苏省徐州市鼓楼区", "江苏省徐州市鼓楼区"},
      // A capital misread in one character.
      {"四川省成邢市武侯区黄河街", "四川省成都市武侯区黄河街"},
      // Left alone: a district one character from several (河南 from 河东,
      // 河西 and 河北), a zone, a county, a county-level city of the
      // province's row, another city's district, a street named after a city.
      {"天津市河南区胜利路", "天津市河南区胜利路"},
      {"陕西省西安市高新区科技路", "陕西省西安市高新区科技路"},
      {"云南省昆明市宜良县", "云南省昆明市宜良县"},
      {"福建省福安市城关镇", "福建省福安市城关镇"},
      {"江西省南昌市西湖区", "江西省南昌市西湖区"},
      {"上海市黄浦区南京东路", "上海市黄浦区南京东路"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedAddress(c.in), c.out) << c.in;
}

// An address whose first cell is one byte (a stroke of a split character
// read as a digit) puts a city one byte in: the look behind the city for
// 省 or 区 must stay inside the text.
TEST(FixAddressTest, ACityOneByteInIsLookedBehindWithinTheText) {
  for (const char* in : {"1北京市平谷区文化小区", "1重庆市巴南区莲花街道", "1上海市青浦区盈浦街道"}) {
    std::string out;
    EXPECT_NO_THROW(out = FixedAddress(in)) << in;
    EXPECT_EQ(out, in) << in;
  }
}

TEST(FixAddressTest, CountySearchVisitsTheFirst128NamesOfARow) {
  // 汶川 and 松潘, the last two of the 130 names of the Sichuan row, are
  // never matched; 芦山 before them is.
  EXPECT_EQ(FixedAddress("口口口汶川县城关镇"), "口口口汶川县城关镇");
  EXPECT_EQ(FixedAddress("口口口松潘县城关镇"), "口口口松潘县城关镇");
  EXPECT_EQ(FixedAddress("口口口芦山县城关镇"), "四川省芦山县城关镇");
  // Rows after 北京 never change the text.
  EXPECT_EQ(FixedAddress("口口口嘉定县城关镇"), "口口口嘉定县城关镇");
}

TEST(FixAddressTest, GrowthIsCutAtACharacterBoundary) {
  std::string address = "口口省毫州市";
  while (address.size() < 250) address += "路";
  IdCardFields f{};
  SetUtf8(f.address, address);
  FixAddress(f);
  const std::string out = f.address;
  EXPECT_LE(out.size(), 255u);
  EXPECT_EQ(out.size() % 2, 0u);
  EXPECT_EQ(Utf8Of(f.address).substr(0, 12), "安徽省毫");
}

TEST(FixNameCharsTest, RepairsKnownMisreadings) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"王", ""},           {"居明", "岳明"},     {"弓长三", "张三"},   {"菡平", "薛平"},
      {"李固强", "李国强"}, {"李困", "李国"},     {"品品", "晶品"},     {"二明", "于明"},
      {"李攻", "李玫"},     {"王小攻", "王小玫"}, {"王建围", "王建国"}, {"仔智明", "存智明"},
      {"李小恰", "李小怡"}, {"张立爵", "张立群"}, {"王小明", "王小明"}, {"李攻明", "李攻明"},
      {"余风", "余凤"},     {"万永风", "万永凤"}, {"风小明", "风小明"}, {"侯恰", "侯怡"},
      {"叫宁", "叶宁"},     {"上言国", "上官国"}, {"上言", "上言"},     {"王叫", "王叫"},
      {"昊英德", "吴英德"}, {"赢建", "孟建"},     {"渚葛亮", "诸葛亮"}, {"王昊", "王昊"},
      {"渚葛", "渚葛"},     {"李赢", "李赢"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedName(c.in), c.out) << c.in;
}

TEST(FieldCorrectionsTest, RendererTextsPassUnchanged) {
  for (const std::string& nation : cardrender::Nations()) {
    IdCardFields f{};
    SetUtf8(f.nation, nation + "族");
    FixNation(f);
    EXPECT_EQ(Utf8Of(f.nation), nation + "族");
  }
  int addresses = 0;
  for (int kind = 1; kind <= 2; ++kind) {
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
      const cardrender::CardContent c = cardrender::MakeCardContent(kind, seed);
      std::string address;
      for (const std::string& line : c.address_lines) address += line;
      EXPECT_EQ(FixedAddress(address), address) << "seed " << seed;
      EXPECT_EQ(FixedName(c.name), c.name) << "seed " << seed;
      IdCardFields f{};
      SetUtf8(f.name, c.name);
      CleanName(f);
      EXPECT_EQ(Utf8Of(f.name), c.name) << "seed " << seed;
      ++addresses;
    }
  }
  EXPECT_EQ(addresses, 3000);
}

}  // namespace
}  // namespace mirrit::idcard::testing
