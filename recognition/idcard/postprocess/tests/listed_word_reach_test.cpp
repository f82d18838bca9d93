/*
 * Checks how many cells from a line's start ListedWordReach counts as listed words: places down to
 * the street, police bureaus named after them, compound surnames, and a label standing before such
 * words. The cases run against the sample places plus a few added here, and the reach is a number
 * of characters, not of words. LeadingLabelCells, which finds the label alone, is tested
 * separately.
 */
#include "recognition/idcard/postprocess/listed_word_reach.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"
#include "recognition/idcard/postprocess/tests/place_reading_cases.h"

namespace mirrit::testing {
namespace {

using idcard::PlaceCell;

// The empty field after 天津市 is the city level, which a municipality lacks.
idcard::PlaceList Places() {
  return SamplePlaces()
      .Add("江苏省/南京市/秦淮区/夫子庙街道/贡院社区")
      .Add("天津市//静海区/独流镇/东街村")
      .Add("河北省/邢台市/广宗县/广宗镇/城关村")
      .Add("西藏自治区/昌都市/类乌齐县/桑多镇/桑多村")
      .List();
}

struct ReachCase {
  const char* what;
  const char* before;
  const char* line;
  // Index of the cell that gets the further candidates in next; -1 means no cell does.
  int next_at;
  const char* next;
  int reach;
};

// The first case adds up as 海南省 3, 三亚市 3, 吉阳区 3 and 河东街道 4, which makes 13; the community after
// them is not counted. A label adds its 2 cells only when a listed word follows: 住址 and nine cells
// of places make 11, while 住址解放路 makes 0.
TEST(ListedWordReachTest, CountsTheCellsOfListedWordsFromTheLineStart) {
  const idcard::PlaceList list = Places();
  const std::vector<ReachCase> cases = {
      {"province, city, district and street", "", "海南省三亚市吉阳区河东街道红郊社区5号", -1, "", 13},
      {"a label before the places", "", "住址海南省三亚市吉阳区", -1, "", 11},
      {"a district read as a look-alike its candidates hold", "", "海南省三亚市古阳区解放路", 6, "占吉", 9},
      {"the address going on from the line before", "海南省三亚市吉", "阳区河东街道8号", -1, "", 6},
      {"a village is never counted", "", "海南省三亚市吉阳区田独镇王桥村3组", -1, "", 12},
      {"a county's start running on into the next line", "", "西藏自治区昌都市类乌齐", -1, "", 11},
      {"a street's start running on into the next line", "", "海南省三亚市吉阳区河东", -1, "", 11},
      {"the county's start read in pieces", "", "西藏自治区昌都市类一与齐", -1, "", 8},
      {"one character of a name at the line's end", "", "西藏自治区昌都市类", -1, "", 8},
      {"a village's start at the line's end", "", "海南省三亚市吉阳区田独镇王桥", -1, "", 12},
      {"a road is no place", "", "河南省周口市鹿邑县建华路12号", -1, "", 9},
      {"a municipality's bureau and branch", "", "天津市公安局静海分局", -1, "", 10},
      {"a city's bureau and a district named whole", "", "南京市公安局秦淮区分局", -1, "", 11},
      {"公 read as a look-alike its candidates hold", "", "广宗县么安局", 3, "么公", 6},
      {"a branch of no district of the city", "", "南京市公安局静海分局", -1, "", 6},
      {"a compound surname", "", "欧阳桂宇", -1, "", 2},
      {"a compound surname after its label", "", "姓名司马光", -1, "", 4},
      {"a single surname counts nothing", "", "王桂宇", -1, "", 0},
      {"a label alone counts nothing", "", "住址解放路", -1, "", 0},
      {"the label's 住 misread before the places", "", "5址海南省三亚市吉阳区", -1, "", 11},
      {"a label misread so, alone, counts nothing", "", "5址解放路", -1, "", 0},
      {"a place in the line's middle counts nothing", "", "解放路海南省", -1, "", 0},
  };
  for (const ReachCase& c : cases) {
    // The test for a negative index must come before the cast, which would turn -1 into a huge
    // position.
    const std::vector<PlaceCell> line =
        c.next_at < 0 ? Cells(c.line) : Cells(c.line, {{static_cast<std::size_t>(c.next_at), c.next}});
    EXPECT_EQ(idcard::ListedWordReach(list, Cells(c.before), line), c.reach) << c.what;
  }
}

// A misread first cell is forgiven before 址, as in 5址, but not before 名, as in 王名. 址 alone at the
// start is no label, since a label takes two cells.
TEST(ListedWordReachTest, FindsTheLabelLeadingALine) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"住址解放路", 2}, {"姓名王桂宇", 2}, {"5址海南省", 2}, {"址海南省", 0}, {"海南省", 0}, {"王名", 0}, {"", 0},
  };
  for (const auto& [line, cells] : cases) EXPECT_EQ(idcard::LeadingLabelCells(Cells(line)), cells) << line;
}

// 公安局 counts nothing here either, because the city before it is not listed. 诸葛 still gives 2, so
// compound surnames don't depend on the place list.
TEST(ListedWordReachTest, WithoutAPlaceListOnlySurnamesCount) {
  const idcard::PlaceList empty;
  EXPECT_EQ(idcard::ListedWordReach(empty, {}, Cells("海南省三亚市")), 0);
  EXPECT_EQ(idcard::ListedWordReach(empty, {}, Cells("天津市公安局")), 0);
  EXPECT_EQ(idcard::ListedWordReach(empty, {}, Cells("诸葛亮")), 2);
}

}  // namespace
}  // namespace mirrit::testing
