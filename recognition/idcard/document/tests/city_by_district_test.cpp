// A city whose characters were all misread is named by a listed district
// read whole behind it, where one city of the province alone holds it.
#include "recognition/idcard/document/kind1/city_by_district.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"

namespace mirrit::idcard {
namespace {

// One cell per character, so cell indexes count characters. A GBK lead byte (0x81 or above) takes
// its next byte along; a single-byte character is doubled to fill two bytes, "8" becoming "88".
std::vector<PlaceCell> Cells(const std::string& utf8) {
  const std::string gbk = korvan::text::Gbk(utf8);
  std::vector<PlaceCell> cells;
  for (std::size_t i = 0; i < gbk.size();) {
    const bool wide = static_cast<unsigned char>(gbk[i]) >= 0x81;
    cells.push_back({wide ? gbk.substr(i, 2) : std::string(2, gbk[i]), {}});
    i += wide ? 2 : 1;
  }
  return cells;
}

// Undoes Cells: a cell without a GBK lead byte gives back just one of its two equal bytes.
std::string Text(const std::vector<PlaceCell>& cells) {
  std::string gbk;
  for (const PlaceCell& c : cells) gbk += static_cast<unsigned char>(c.text[0]) >= 0x81 ? c.text : c.text.substr(0, 1);
  return korvan::text::GbkToUtf8Lossy(gbk);
}

// 市中区 stands under both 济南市 and 枣庄市 of one province, which makes it ambiguous, while 东昌府区 and 七里河区
// each have a single city.
PlaceList Places() {
  testing::PlaceListBuilder b;
  b.Add("山东省/聊城市/东昌府区/闫寺街道/前闫村")
      .Add("山东省/济南市/历下区/解放路街道/和平社区")
      .Add("山东省/济南市/市中区/大观园街道/经二社区")
      .Add("山东省/枣庄市/市中区/光明路街道/青檀社区")
      .Add("甘肃省/兰州市/七里河区/西园街道/建西社区")
      .Add("甘肃省/嘉峪关市/峪泉镇/峪泉村/一组");
  return b.List();
}

// Cases not named must also leave the text untouched. 二二州 shows that three cells may become the
// two of 兰州; the four cells of 珊喊噢哈 are too many for 聊城.
TEST(CityByDistrictTest, ACityMisreadWholeIsNamedByItsDistrict) {
  const PlaceList list = Places();
  struct Case {
    const char* what;
    const char* read;
    const char* expected;
    bool named;
  } cases[] = {
      {"both characters misread", "山东省珊喊市东昌府区闫寺街道", "山东省聊城市东昌府区闫寺街道", true},
      {"one character cut in two", "甘肃省二二州市七里河区长江小区", "甘肃省兰州市七里河区长江小区", true},
      {"a district two cities of the province hold", "山东省珊喊市市中区", "山东省珊喊市市中区", false},
      {"no listed district behind the city", "山东省珊喊市幸福路80号", "山东省珊喊市幸福路80号", false},
      {"more cells than the city's characters and one", "山东省珊喊噢哈市东昌府区", "山东省珊喊噢哈市东昌府区", false},
      {"the district read short of its unit word", "山东省珊喊市东昌府", "山东省珊喊市东昌府", false},
  };
  for (const Case& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read);
    const PlaceReading read = ReadListedPlaces(list, cells);
    std::size_t first = 0;
    EXPECT_EQ(CityByDistrict(list, read, cells, first), c.named) << c.what;
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    // With the line starting at cell 0 no cell lies before it, so even the case that loses a cell
    // leaves the start alone.
    EXPECT_EQ(first, 0u) << c.what;
  }
}

TEST(CityByDistrictTest, TheLineStartMovesWithTheCellsBeforeIt) {
  const PlaceList list = Places();
  // The city on the line before (cells 0-6), the district on this one.
  std::vector<PlaceCell> cells = Cells("甘肃省二二州市七里河区");
  // Cell 7 is 七. Mending turns 二二州 (cells 3-5) into 兰州, one cell fewer, so 七 and the line start
  // move to 6.
  std::size_t first = 7;
  EXPECT_TRUE(CityByDistrict(list, ReadListedPlaces(list, cells), cells, first));
  EXPECT_EQ(first, 6u);
  // The city's cells straddling the line start: nothing is written.
  cells = Cells("甘肃省二二州市七里河区");
  // Cell 5 is 州, inside the misread city, so its cells would belong to two lines.
  first = 5;
  EXPECT_FALSE(CityByDistrict(list, ReadListedPlaces(list, cells), cells, first));
  EXPECT_EQ(Text(cells), "甘肃省二二州市七里河区");
}

}  // namespace
}  // namespace mirrit::idcard
