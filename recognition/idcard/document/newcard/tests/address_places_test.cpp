// The newer front's address cells read against the loaded place list: a
// character cut into pieces is joined into one cell.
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

}  // namespace
}  // namespace mirrit::idcard::new_front
