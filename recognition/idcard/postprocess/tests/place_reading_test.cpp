#include "recognition/idcard/postprocess/place_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"

namespace mirrit::testing {
namespace {

using idcard::PlaceCell;
using korvan::text::Gbk;

// Cells of a read address: `read` (UTF-8, digits as one-byte cells), with
// the next candidates of some cells: {cell, "候选"} gives cell `cell` the
// characters of the text as its candidates, best first.
struct Candidates {
  std::size_t cell;
  const char* next;
};

std::vector<PlaceCell> Cells(const std::string& read, const std::vector<Candidates>& candidates = {}) {
  const std::string gbk = Gbk(read);
  std::vector<PlaceCell> cells;
  for (std::size_t i = 0; i < gbk.size();) {
    const bool wide = static_cast<unsigned char>(gbk[i]) >= 0x81;
    cells.push_back({wide ? gbk.substr(i, 2) : std::string(2, gbk[i]), {}});
    i += wide ? 2 : 1;
  }
  for (const Candidates& c : candidates) {
    const std::string next = Gbk(c.next);
    for (std::size_t i = 0; i + 1 < next.size(); i += 2) cells.at(c.cell).next.push_back(next.substr(i, 2));
  }
  return cells;
}

std::string Text(const std::vector<PlaceCell>& cells) {
  std::string gbk;
  for (const PlaceCell& c : cells) gbk += static_cast<unsigned char>(c.text[0]) >= 0x81 ? c.text : c.text.substr(0, 1);
  return korvan::text::GbkToUtf8Lossy(gbk);
}

struct ReadingCase {
  const char* what;
  const char* read;
  std::vector<Candidates> candidates;
  const char* expected;
  std::size_t places;  // read in the list
};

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
  for (const ReadingCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read, c.candidates);
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
  }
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
  for (const ReadingCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read, c.candidates);
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
    EXPECT_EQ(reading.changed, 0) << c.what;
  }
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
      {"no town after it", "河北省邢台市戚县友谊小区", {{6, "威咸"}}, "河北省邢台市戚县友谊小区", 2},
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
  for (const ReadingCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read, c.candidates);
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells);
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
