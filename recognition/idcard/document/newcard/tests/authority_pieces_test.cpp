// The back's issuing authority where a place holds pieces, digits or letters
// that are read again at the line's pitch, checked against the place list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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
using testing::ClassOf;
using testing::kLineLeft;
using testing::kPitch;
using testing::PairLikeness;

// A reader of joined cells answering, for the place a window centres on,
// the candidates `reread` gives it, and none elsewhere; `seen` is told every
// window asked for.
JoinedCellReader FakeReread(const std::map<int, std::vector<std::string>>& reread,
                            std::function<void(int32_t left, int32_t right)> seen) {
  return [&reread, seen = std::move(seen)](int32_t left, int32_t right) -> std::optional<JoinedCell> {
    seen(left, right);
    const auto found = reread.find(((left + right) / 2 - kLineLeft) / kPitch);
    if (found == reread.end()) return std::nullopt;
    JoinedCell cell;
    for (const std::string& m : found->second)
      cell.candidates.classes[static_cast<std::size_t>(cell.candidates.count++)] = ClassOf(m);
    return cell;
  };
}

TEST(AuthorityOfficeTest, PiecesOfAPlaceReadAgainAsOneHanzi) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("广东省/揭阳市/普宁市/流沙东街道/新坛社区")
                                                 .Add("江西省/宜春市/宜丰县/新昌镇/城东村")
                                                 .Add("安徽省/池州市/青阳县/蓉城镇/城东村")
                                                 .Add("陕西省/商洛市/山阳县/城关街道/城东村")
                                                 .Add("江西省/上饶市/鄱阳县/鄱阳镇/城东村")
                                                 .Add("湖南省/邵阳市/邵阳县/塘渡口镇/城东村")
                                                 .Add("河南省/濮阳市/清丰县/城关镇/城东村")
                                                 .Add("河北省/邢台市/清河县/葛仙庄镇/城东村"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what, read;
    std::map<int, std::vector<std::string>> reread;  // by place: the joined cell's candidates
    std::string want;
    std::vector<std::pair<int32_t, int32_t>> windows;  // the places' columns read, from the line's left
  } cases[] = {
      {"普 read 119", "[119|1]宁市公安局", {{0, {"普", "晋"}}}, "普宁市公安局", {{0, 37}}},
      {"丰 read 1C", "宜[1C|1]县公安局", {{1, {"丰", "半"}}}, "宜丰县公安局", {{37, 74}}},
      {"青阳 read in pieces over two places, joined at the pitch",
       "[1引41|2]县公安局",
       {{0, {"青", "肯"}}, {1, {"阳", "阻"}}},
       "青阳县公安局",
       {{0, 37}, {37, 74}}},
      {"阳 among the joined cell's candidates",
       "[1引41|2]县公安局",
       {{0, {"青"}}, {1, {"阻", "阳"}}},
       "青阳县公安局",
       {{0, 37}, {37, 74}}},
      // Neither the place joined nor the line read again at its pitch (the
      // second window) spells a listed office.
      {"a joined reading that spells no listed office",
       "[119|1]宁市公安局",
       {{0, {"静", "择"}}},
       "119宁市公安局",
       {{0, 37}, {0, 36}}},
      {"鄱阳 and 邵阳 each a character from the joined reading",
       "[1C|1]阳县公安局",
       {{0, {"那"}}},
       "1C阳县公安局",
       {{0, 37}, {0, 36}}},
      {"a place that reads as printed is not read again", "普宁市公安局", {{0, {"静"}}}, "普宁市公安局", {}},
      // A hanzi cell narrower than six tenths of the pitch is a piece too:
      // the serif 丰 read 卜 from its stem, its pale bars dropped.
      {"丰 read as the narrow 卜", "清[卜|1]县公安局", {{1, {"丰", "半"}}}, "清丰县公安局", {{37, 74}}},
      // Holding no digit or letter, the line is not read again at its pitch
      // (清 alone names two counties, 清丰 and 清河).
      {"a narrow hanzi read again to no listed office", "清[卜|1]县公安局", {{1, {"半"}}}, "清卜县公安局", {{37, 74}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, int32_t>> windows;
    const JoinedCellReader read = FakeReread(c.reread, [&windows](int32_t left, int32_t right) {
      windows.emplace_back(left - kLineLeft, right - kLineLeft);
    });
    NewLineRecord record = Authority(c.read);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, nullptr, false, &read)), c.want) << c.what;
    EXPECT_EQ(windows, c.windows) << c.what;
    // Without reading again the cells stay as read.
    std::string as_read = c.read;
    for (std::size_t open = as_read.find('['); open != std::string::npos; open = as_read.find('[')) {
      const std::size_t bar = as_read.find('|', open), close = as_read.find(']', open);
      as_read = as_read.substr(0, open) + as_read.substr(open + 1, bar - open - 1) + as_read.substr(close + 1);
    }
    NewLineRecord alone = Authority(c.read);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(alone, nullptr)), as_read) << c.what;
  }
}

// A joined cell's window is cut at the pitch, not at the character: its
// glyph vouches for no look-alike (青田 read 1省11, its 青 joined and read
// 酬, was taken for the 蓝 of 蓝田 by a glyph lying near 蓝).
TEST(AuthorityOfficeTest, AJoinedCellsGlyphVouchesForNoLookAlike) {
  const mirrit::testing::LoadedPlaces places(mirrit::testing::PlaceListBuilder()
                                                 .Add("浙江省/丽水市/青田县/鹤城街道/城东社区")
                                                 .Add("陕西省/西安市/蓝田县/蓝关街道/城东社区"));
  ASSERT_TRUE(places.loaded());
  const PairLikeness likeness({{{"酬", "蓝"}, 30}});
  const JoinedCellReader read = [](int32_t left, int32_t right) -> std::optional<JoinedCell> {
    JoinedCell cell;
    cell.candidates.classes[0] = ClassOf(((left + right) / 2 - kLineLeft) / kPitch == 0 ? "酬" : "田");
    cell.candidates.count = 1;
    return cell;
  };
  NewLineRecord record = Authority("[1省|1][11|1]县公安局");
  record.line.has_glyph.fill(true);
  const std::optional<NewLineRecord> joined = JoinPlacePieces(record, read);
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(korvan::text::GbkToUtf8Lossy(std::string(joined->line.text.data(), 4)), "酬田");
  EXPECT_FALSE(joined->line.has_glyph[0]);
  EXPECT_TRUE(joined->line.has_glyph[2]);  // 县 as read keeps its glyph
  EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, &likeness, false, &read)), "1省11县公安局");
}

// Heavy print can cut and join the words and the district alike
// (重庆市公安局长寿分局 read 重庆市么号0融蹦局): such a line is read again as a
// whole at its pitch, each place filled by one hanzi cell kept as read.
// The reader answers by the place of 37 columns a window is centred in.
TEST(AuthorityOfficeTest, ALineHoldingPiecesReadAgainAtItsPitch) {
  const mirrit::testing::LoadedPlaces places(
      mirrit::testing::PlaceListBuilder()
          .Add("重庆市//长寿区/凤城街道/桃花社区")
          .Add("内蒙古自治区/阿拉善盟/内蒙古阿拉善高新技术产业开发区/乌斯太镇/巴音敖包嘎查"));
  ASSERT_TRUE(places.loaded());
  const std::map<int, std::vector<std::string>> district = {{3, {"公"}}, {4, {"安"}}, {5, {"局"}},
                                                            {6, {"长"}}, {7, {"寿"}}, {8, {"分"}}};
  std::map<int, std::vector<std::string>> misread = district;
  misread[6] = {"张"};
  misread[7] = {"涛"};
  struct Case {
    std::string what, read;
    std::map<int, std::vector<std::string>> reread;
    std::string want;
    std::size_t windows;
  } cases[] = {
      {"the words and the district cut and joined", "重庆市[么号0融蹦|6]局", district, "重庆市公安局长寿分局", 6},
      {"read again to no listed office", "重庆市[么号0融蹦|6]局", misread, "重庆市么号0融蹦局", 6},
      {"a text its words put right is not read again", "内蒙古阿拉善高新技术产业开发区公[1|1]", district,
       "内蒙古阿拉善高新技术产业开发区公安局", 0},
  };
  for (const Case& c : cases) {
    std::size_t windows = 0;
    const JoinedCellReader read = FakeReread(c.reread, [&windows](int32_t, int32_t) { ++windows; });
    NewLineRecord record = Authority(c.read);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, nullptr, false, &read)), c.want) << c.what;
    EXPECT_EQ(windows, c.windows) << c.what;
  }
}

// Heavy print can join a character to the next one's first stroke, and the
// line is then cut where neither ends (丁青县 read 丁青墅, the 墅 cell running
// 12 columns into 公's): a line whose hanzi cells overlap and whose office
// is not listed is read again at its pitch; cells standing apart leave a
// text of hanzi alone as read. The reader answers by the place of 37
// columns a window is centred in.
TEST(AuthorityOfficeTest, ALineWhoseHanziCellsOverlapIsReadAgainAtItsPitch) {
  const mirrit::testing::LoadedPlaces places(
      mirrit::testing::PlaceListBuilder().Add("西藏自治区/昌都市/丁青县/丁青镇/城东村"));
  ASSERT_TRUE(places.loaded());
  struct Case {
    std::string what;
    int32_t overlap;  // columns the third cell runs past the fourth's left
    std::map<int, std::vector<std::string>> reread;
    std::string want;
    std::size_t windows;
  } cases[] = {
      {"the county's 县 joined to 公's stroke", 12, {{2, {"县"}}}, "丁青县公安局", 1},
      {"read again to no listed office", 12, {{2, {"墅"}}}, "丁青墅公安局", 1},
      {"cells standing apart", -4, {{2, {"县"}}}, "丁青墅公安局", 0},
  };
  for (const Case& c : cases) {
    std::size_t windows = 0;
    const JoinedCellReader read = FakeReread(c.reread, [&windows](int32_t, int32_t) { ++windows; });
    NewLineRecord record = Authority("丁青墅公安局");
    record.line.boxes[4 * 2 + 1] = kLineLeft + 3 * kPitch + c.overlap;
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, nullptr, false, &read)), c.want) << c.what;
    EXPECT_EQ(windows, c.windows) << c.what;
  }
}

// A line read again at its pitch starts at its box's first ink column
// where its first cell starts later, the first strokes dropped: 丰镇 read
// 辩真 with 市 in pieces, 辩 (丰's stem and 镇's radical) starting 11
// columns right of the line's start, so that a place cut from the cells'
// start kept it as read. The reader answers by the place of 37 columns
// from the box's left a window is centred in.
TEST(AuthorityOfficeTest, ALineReadAgainAtItsPitchStartsAtItsFirstInk) {
  const mirrit::testing::LoadedPlaces places(
      mirrit::testing::PlaceListBuilder().Add("内蒙古自治区/乌兰察布市/丰镇市/新城区街道/城东社区"));
  ASSERT_TRUE(places.loaded());
  const std::map<int, std::string> reread = {{0, "丰"}, {1, "镇"}, {2, "市"}};
  const JoinedCellReader read = [&](int32_t left, int32_t right) -> std::optional<JoinedCell> {
    const auto found = reread.find(((left + right) / 2 - kLineLeft) / kPitch);
    if (found == reread.end()) return std::nullopt;
    JoinedCell cell;
    cell.candidates.classes[0] = ClassOf(found->second);
    cell.candidates.count = 1;
    return cell;
  };
  for (const bool box_at_first_ink : {true, false}) {
    NewLineRecord record = Authority("辩真[111|1]公安局");
    record.line.boxes[0] = kLineLeft + 11;  // 辩 [411, 447), 36 columns
    record.line.boxes[1] = kLineLeft + 47;
    record.line.boxes[4] = kLineLeft + 47;  // 真 [447, 469), narrow
    record.line.boxes[5] = kLineLeft + 69;
    if (!box_at_first_ink) record.box.left = kLineLeft + 11;
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(record, nullptr, false, &read)),
              box_at_first_ink ? "丰镇市公安局" : "辩真111公安局");
  }
}

// A city of the loaded place list read as printed keeps its reading where
// its cells' candidates spell a city of the built-in tables; without the
// list, those candidates put the city right as before.

}  // namespace
}  // namespace mirrit::idcard
