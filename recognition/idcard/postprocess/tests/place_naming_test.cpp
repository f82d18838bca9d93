// Places named by the place after them: a place whose own cells are
// misread past every near reading, or whose first character is lost, is
// the one listed over the place read, as printed, after it.
#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/postprocess/place_reading.h"
#include "recognition/idcard/postprocess/tests/pair_likeness.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"
#include "recognition/idcard/postprocess/tests/place_reading_cases.h"

namespace mirrit::testing {
namespace {

using idcard::testing::PairLikeness;

PlaceListBuilder NamingPlaces() {
  // Each call builds a new list, so a test can add places without changing another's. 阿里地区 gets
  // two counties with a town each, so that a town can also follow the wrong county.
  PlaceListBuilder b = SamplePlaces();
  b.Add("西藏自治区/阿里地区/日土县/热帮乡/龙门卡村")
      .Add("西藏自治区/阿里地区/噶尔县/狮泉河镇/加木村")
      .Add("青海省/黄南藏族自治州/同仁市/隆务镇/东村")
      .Add("河南省/新乡市/卫滨区/健康路街道/健民社区")
      .Add("河南省/新乡市/红旗区/西街街道/东街社区")
      .Add("天津市//红桥区/西于庄街道/怡水苑社区")
      .Add("天津市//红桥区/西沽街道/东村");
  return b;
}

// Glyphs of the misread characters: near enough but for 正 and 巳.
const PairLikeness& Likeness() {
  // Percent farther from the listed character than from the one read; pairs not given here count
  // as 400. The cases take 止 for 土 at 285 and refuse 巳 for 卫 at 301, so a change of the limit
  // between them shows up here. 已 lies equally far from 卫 and 工, which leaves glyphs no way to
  // choose between two districts. Static, because the tests pass its address on.
  static const PairLikeness likeness({{{"止", "土"}, 285},
                                      {{"已", "卫"}, 102},
                                      {{"警", "青"}, 18},
                                      {{"母", "海"}, 130},
                                      {{"月", "于"}, 123},
                                      {{"止", "庄"}, 228},
                                      {{"崇", "东"}, 20},
                                      {{"文", "城"}, 20},
                                      {{"已", "工"}, 102},
                                      {{"巳", "卫"}, 301}});
  return likeness;
}

TEST(PlaceNamingTest, AMisreadPlaceIsNamedByThePlaceAfterIt) {
  // In the first case 止 lies 285 % farther from 土, yet 日土县 is taken because 热帮乡, read as printed,
  // is listed under it; the count of 5 runs from the region to the village. The last case has no
  // cell for 北 at all, so one is put in; its count of 4 leaves out the unnamed grouping.
  const std::vector<ReadingCase> cases = {
      {"a county's character read far (土 read 止)",
       "西藏自治区阿里地区日止县热帮乡龙门卡村87组",
       {},
       "西藏自治区阿里地区日土县热帮乡龙门卡村87组",
       5},
      {"a district's first character",
       "河南省新乡市已滨区健康路街道健民社区46号",
       {},
       "河南省新乡市卫滨区健康路街道健民社区46号",
       5},
      {"a province's two characters", "警母省黄南藏族自治州同仁市", {}, "青海省黄南藏族自治州同仁市", 3},
      {"a street's two of four characters",
       "天津市红桥区西月止街道怡水苑社区93号",
       {},
       "天津市红桥区西于庄街道怡水苑社区93号",
       4},
      {"a province's first character lost", "京市东城区景山街道吉祥社区", {}, "北京市东城区景山街道吉祥社区", 4},
  };
  ExpectReadings(NamingPlaces().List(), cases, {.likeness = &Likeness(), .glyphs = true});
}

TEST(PlaceNamingTest, NoPlaceIsNamedWithoutItsOwnPlaceAfterIt) {
  // 工滨区 gets the same street as 卫滨区, so 健康路街道 after 已滨区 fits two districts and names neither.
  const idcard::PlaceList list = NamingPlaces().Add("河南省/新乡市/工滨区/健康路街道/健民社区").List();
  // The counts show where reading stops: 日止县 leaves 2, the region and the prefecture, with nothing
  // read below them. 京市三亚市 gives 0, since 三亚市 is listed under 海南省 and cannot vouch for 北京市.
  const std::vector<ReadingCase> cases = {
      {"a road after it", "西藏自治区阿里地区日止县人民路5号", {}, "西藏自治区阿里地区日止县人民路5号", 2},
      {"a town of another county after it",
       "西藏自治区阿里地区日止县狮泉河镇",
       {},
       "西藏自治区阿里地区日止县狮泉河镇",
       2},
      {"its own town misread too", "西藏自治区阿里地区日止县热邦乡", {}, "西藏自治区阿里地区日止县热邦乡", 2},
      {"a glyph lying too far", "河南省新乡市巳滨区健康路街道健民社区", {}, "河南省新乡市巳滨区健康路街道健民社区", 2},
      {"a unit word misread", "西藏自治区阿里地区日土昙热帮乡", {}, "西藏自治区阿里地区日土昙热帮乡", 2},
      {"an old district's name, both its characters other",
       "北京市崇文区东华门街道多福巷社区",
       {},
       "北京市崇文区东华门街道多福巷社区",
       1},
      {"two districts listed over the street after it",
       "河南省新乡市已滨区健康路街道",
       {},
       "河南省新乡市已滨区健康路街道",
       2},
      {"a village of two characters after it", "天津市红桥区西月止街道东村", {}, "天津市红桥区西月止街道东村", 2},
      {"a first character lost before a place of another province", "京市三亚市", {}, "京市三亚市", 0},
  };
  // none_changed also expects the reading's own count of changes to be 0, beside the unchanged
  // text.
  ExpectReadings(list, cases, {.likeness = &Likeness(), .glyphs = true, .none_changed = true});
}

// Without glyphs no cell read as another hanzi is weighed.
TEST(PlaceNamingTest, CellsWithoutGlyphsAreNamedOnlyWhereTheFirstCharacterIsLost) {
  const std::vector<ReadingCase> cases = {
      {"土 read 止, no glyph", "西藏自治区阿里地区日止县热帮乡", {}, "西藏自治区阿里地区日止县热帮乡", 2},
      {"北 lost", "京市东城区景山街道", {}, "北京市东城区景山街道", 3},
  };
  // The likeness is passed but the cells carry no glyphs, so it answers -1 even for 止 and 土, a
  // pair it knows. A lost 北 needs no glyph, as there is no cell to weigh.
  ExpectReadings(NamingPlaces().List(), cases, {.likeness = &Likeness()});
}

}  // namespace
}  // namespace mirrit::testing
