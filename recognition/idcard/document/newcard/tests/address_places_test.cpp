// The newer front's address cells read against the loaded place list: a
// character cut into pieces is joined into one cell, a place in pieces
// named by the place after it, and a place's first character lost gets a
// cell of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/new_front_internal.h"
#include "recognition/idcard/document/tests/field_test_support.h"
#include "recognition/idcard/postprocess/tests/loaded_place_list.h"

namespace mirrit::idcard::new_front {
namespace {

// Cells of `read` (UTF-8), each 30 columns wide, digits and letters 15.
AddressCells Cells(const std::string& read) {
  AddressCells a;
  for (const std::string& c : korvan::testing::Utf8Characters(read)) {
    const std::string g = korvan::text::Gbk(c);
    a.push_back({g.size() == 2 ? g : std::string(2, g[0]), g.size() == 2 ? 30 : 15, 34, nullptr, nullptr});
  }
  return a;
}

std::string Text(const AddressCells& a) {
  std::string gbk;
  for (const AddressCell& c : a) gbk += static_cast<unsigned char>(c.text[0]) >= 0x81 ? c.text : c.text.substr(0, 1);
  return korvan::text::GbkToUtf8Lossy(gbk);
}

TEST(NewFrontAddressPlacesTest, ACharacterCutIntoPiecesBecomesOneCellAsWideAsThem) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder().Add(
      "新疆维吾尔自治区/塔城地区/和布克赛尔蒙古自治县/和布克赛尔镇/和布克赛尔村"));
  ASSERT_TRUE(places.loaded());
  AddressCells a = Cells("新疆维吾尔自治区塔城地区和布克赛尔蒙古C1治县朝阳路85号");
  ListedPlaces(a);
  EXPECT_EQ(Text(a), "新疆维吾尔自治区塔城地区和布克赛尔蒙古自治县朝阳路85号");
  ASSERT_EQ(a.size(), 28u);
  EXPECT_EQ(a[19].width, 30);  // 自, from C and 1
  EXPECT_EQ(a[20].width, 30);  // 治
  EXPECT_EQ(a[25].width, 15);  // 8
}

// A province, city or district lost in pieces is named by the place read
// after it, where that place lies under it alone.
TEST(NewFrontAddressPlacesTest, APlaceInPiecesIsNamedByThePlaceAfterIt) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("上海市//青浦区/盈浦街道/淀山浦社区")
                                                 .Add("上海市//黄浦区/外滩街道/中山东一路社区")
                                                 .Add("安徽省/池州市/青阳县/杨田镇/杨田村")
                                                 .Add("安徽省/池州市/贵池区/梅街镇/梅街村")
                                                 .Add("青海省/黄南藏族自治州/河南蒙古族自治县/柯生乡/次汉苏村")
                                                 .Add("江苏省/无锡市/梁溪区/崇安寺街道/一村")
                                                 .Add("江苏省/无锡市/锡山区/崇安寺街道/二村"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    const char* read;
    const char* want;
  } cases[] = {
      {"上海市1警甫区盈浦街道淀山浦社区75号", "上海市青浦区盈浦街道淀山浦社区75号"},
      {"安徽省池州市1引疆县杨田镇中山路283号", "安徽省池州市青阳县杨田镇中山路283号"},
      {"111带月1黄南藏族自治州河南蒙古族自治县柯生乡7号", "青海省黄南藏族自治州河南蒙古族自治县柯生乡7号"},
      // Hanzi only, no piece among them: an old name printed as such.
      {"上海市警甫区盈浦街道淀山浦社区75号", "上海市警甫区盈浦街道淀山浦社区75号"},
      // The town read after them is listed under no district of the city.
      {"上海市1警甫区淮海中路街道75号", "上海市1警甫区淮海中路街道75号"},
      // Listed under two districts: the town does not tell.
      {"江苏省无锡市1梁溪区崇安寺街道8号", "江苏省无锡市1梁溪区崇安寺街道8号"},
      // More than twice as many cells as the district's characters.
      {"上海市1警11甫1区盈浦街道淀山浦社区75号", "上海市1警11甫1区盈浦街道淀山浦社区75号"},
  };
  for (const Case& k : cases) {
    AddressCells a = Cells(k.read);
    ListedPlaces(a);
    EXPECT_EQ(Text(a), k.want) << k.read;
  }
}

TEST(NewFrontAddressPlacesTest, AFirstCharacterLostGetsACellAsWideAsTheOneAfterIt) {
  const mirrit::testing::LoadedPlaces places(
      mirrit::testing::PlaceListBuilder().Add("北京市//门头沟区/东辛房街道/东辛房社区"));
  ASSERT_TRUE(places.loaded());
  AddressCells a = Cells("京市门头沟区东辛房街道东风路381号");
  ListedPlaces(a);
  EXPECT_EQ(Text(a), "北京市门头沟区东辛房街道东风路381号");
  ASSERT_EQ(a.size(), 19u);
  EXPECT_EQ(a[0].width, 30);   // 北, put in
  EXPECT_EQ(a[15].width, 15);  // 3
}

}  // namespace
}  // namespace mirrit::idcard::new_front
