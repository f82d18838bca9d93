#include "recognition/idcard/segmentation/number_cells_in_doubt.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::testing {
namespace {

// Each character of `text` one record side by side, as a kind-1 address
// of heavy print measures them: hanzi 40 columns wide and 42 rows high,
// digits 22 wide and 34 high, all read well (60), but the record at `doubt`
// read at `score`, `width` wide and `height` high.
CharRecordList LineOf(const char* text, int doubt, int score, int height, int width = 36) {
  CharRecordList list;
  const auto classes = shared::ClassesOfText(text);
  EXPECT_TRUE(classes.has_value()) << text;
  if (!classes) return list;
  int left = 0;
  for (const int cls : *classes) {
    CharRecord& r = list.records[static_cast<std::size_t>(list.count)];
    r = CharRecord{};
    r.classes.fill(-1);
    r.classes[0] = static_cast<int16_t>(cls);
    r.scores.fill(999);
    r.scores[0] = 60;
    const bool digit = IsDigit(cls);
    r.width = digit ? 22 : 40;
    r.height = digit ? 34 : 42;
    if (list.count == doubt) {
      r.scores[0] = static_cast<int16_t>(score);
      r.width = static_cast<uint16_t>(width);
      r.height = static_cast<uint16_t>(height);
    }
    r.left = static_cast<uint16_t>(left);
    left += r.width + 2;
    ++list.count;
  }
  return list;
}

// Digits run together into a hanzi where a number stands (186室 read
// 螂室, 17号 read 月1号, 11组 read 萱组) send a kind-1 line to be read
// again as an address; a place's hanzi read poorly, a hanzi as tall as the
// line's hanzi, one read well where hanzi stand, a unit word and a number
// its line does not close do not.
TEST(NumberCellsInDoubtTest, RecordsWhereANumbersDigitsRanTogether) {
  struct Case {
    const char* text;
    int doubt, score, height;
    bool in_doubt;
  } cases[] = {
      {"南京街5号4单元螂室", 8, 347, 42, true},     // no hanzi between 单元 and 室
      {"南京街5号4单元螂室", 8, 90, 42, true},      // however well it reads
      {"友谊小区月1号楼1单元", 4, 310, 34, true},   // 17号: as high as the digits
      {"友谊小区月1号楼1单元", 4, 310, 42, false},  // as high as the line's hanzi
      {"友谊小区月1号楼1单元", 4, 120, 34, false},  // read well
      {"石牛村萱组", 3, 233, 31, true},
      {"石牛村小组", 3, 60, 31, false},       // 村民小组: read well
      {"和平路口", 3, 300, 30, false},        // a place at the line's end
      {"有效期限政08", 4, 300, 30, false},    // no number the line closes
      {"南京街5号4单元", 7, 300, 30, false},  // the unit's word itself
  };
  for (const Case& c : cases) {
    const CharRecordList list = LineOf(c.text, c.doubt, c.score, c.height);
    EXPECT_EQ(HoldsNumberCellInDoubt(list), c.in_doubt) << c.text << " " << c.score << " " << c.height;
  }
}

// A unit's number joined to its 单 (3单元 read 蝉元, 72 columns beside
// hanzi 40 wide) sends the line to be read again, however well the joined
// record reads; a record as wide as a hanzi there, or a wide one after no
// word a number follows, does not.
TEST(NumberCellsInDoubtTest, AUnitsNumberJoinedToItsDan) {
  struct Case {
    const char* what;
    const char* text;
    int width;
    bool in_doubt;
  } cases[] = {
      {"after 楼", "小区13号楼蝉元1265号", 72, true},
      {"as wide as a hanzi", "小区13号楼蝉元1265号", 40, false},
      {"after a place's hanzi", "文化小区蝉元", 72, false},
  };
  for (const Case& c : cases) {
    const auto chars = shared::ClassesOfText(c.text);
    ASSERT_TRUE(chars.has_value()) << c.what;
    const int doubt =
        static_cast<int>(std::find(chars->begin(), chars->end(), (*shared::ClassesOfText("蝉"))[0]) - chars->begin());
    const CharRecordList list = LineOf(c.text, doubt, 74, 42, c.width);
    EXPECT_EQ(HoldsNumberCellInDoubt(list), c.in_doubt) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
