/*
 * Checks how the administrative CSV files become the place list the engine searches. One test
 * covers the rewriting of single names by level; the others write the small fixture to a temporary
 * folder, read it with ReadPlaceSource, and look at the resulting hierarchy, counts or error text.
 */
#include "tools/model_generator/place_list_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "tools/model_generator/tests/place_source_fixture.h"

namespace mirrit::modelgen {
namespace {

using ::korvan::testing::TempDir;
using korvan::text::Gbk;

TEST(PlaceListBuilderTest, NamesAPlaceAsAnAddressPrintsIt) {
  struct Case {
    int level;
    const char* listed;
    const char* printed;
  };
  // The level matters as well as the text: 市辖区 prints as nothing for a city but stays for a
  // district. A bare 村委会 is kept whole, while the same ending after 王桥 is shortened to 村.
  const std::vector<Case> cases = {
      {idcard::kVillageLevel, "前进村民委员会", "前进村"},
      {idcard::kVillageLevel, "王桥村委会", "王桥村"},
      {idcard::kVillageLevel, "多福巷社区居委会", "多福巷社区"},
      {idcard::kVillageLevel, "红郊社区居民委员会", "红郊社区"},
      {idcard::kVillageLevel, "银闸居委会", "银闸"},
      {idcard::kVillageLevel, "巴音嘎查", "巴音嘎查"},
      {idcard::kVillageLevel, "村委会", "村委会"},
      {idcard::kCityLevel, "市辖区", ""},
      {idcard::kCityLevel, "省直辖县级行政区划", ""},
      {idcard::kCityLevel, "三亚市", "三亚市"},
      {idcard::kDistrictLevel, "市辖区", "市辖区"},
      {idcard::kTownLevel, "东华门街道", "东华门街道"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintedPlaceName(c.level, c.listed), c.printed) << c.listed;
}

TEST(PlaceListBuilderTest, ReadsTheFiveLevelsGroupedByParent) {
  TempDir dir;
  WriteSmallPlaceSource(dir.path().string());
  idcard::PlaceListInput in;
  std::string error;
  ASSERT_TRUE(ReadPlaceSource(dir.path().string(), &in, &error)) << error;
  idcard::PlaceList list;
  // The input is written to bytes and parsed back, so the lookups below exercise the writer and
  // the reader together.
  ASSERT_TRUE(list.Parse(idcard::WritePlaceList(in)));
  const idcard::PlaceId beijing = list.FindNext(idcard::kNoPlace, Gbk("北京市"));
  // 东城区 is found directly under 北京市, because the city between them, 市辖区, has an empty printed
  // name.
  const idcard::PlaceId dongcheng = list.FindNext(beijing, Gbk("东城区"));
  ASSERT_NE(dongcheng, idcard::kNoPlace);
  const idcard::PlaceId town = list.FindNext(dongcheng, Gbk("东华门街道"));
  EXPECT_NE(list.FindNext(town, Gbk("多福巷社区")), idcard::kNoPlace);
  const idcard::PlaceId jiyang =
      list.FindNext(list.FindNext(list.FindNext(idcard::kNoPlace, Gbk("海南省")), Gbk("三亚市")), Gbk("吉阳区"));
  const idcard::PlaceId tiandu = list.FindNext(jiyang, Gbk("田独镇"));
  // The fixture puts 王桥村 and 南田村 under this town, and the third 三亚市 village under another.
  EXPECT_EQ(list.ChildCount(tiandu), 2);
  EXPECT_NE(list.FindNext(tiandu, Gbk("南田村")), idcard::kNoPlace);
}

TEST(PlaceListBuilderTest, LeavesOutWhatGbkCannotWriteAndRefusesAnOrphan) {
  TempDir dir;
  const std::string folder = dir.path().string();
  WriteSmallPlaceSource(folder);
  // A town whose name GBK has no character for goes with its villages.
  std::ofstream(folder + "/streets.csv", std::ios::app) << "460203101,\"\xF0\xA0\x80\x80镇\",460203,46,4602\n";
  // This village's own name fits GBK; it is dropped only because its town is.
  std::ofstream(folder + "/villages.csv", std::ios::app) << "460203101001,\"东村村委会\",460203101,46,4602,460203\n";
  idcard::PlaceListInput in;
  std::string error;
  ASSERT_TRUE(ReadPlaceSource(folder, &in, &error)) << error;
  // These are the fixture's own totals, three towns and four villages, so neither appended row was
  // kept.
  EXPECT_EQ(in.count[idcard::kTownLevel], 3u);
  EXPECT_EQ(in.count[idcard::kVillageLevel], 4u);
  // A village under no listed town is an error of the source.
  std::ofstream(folder + "/villages.csv", std::ios::app) << "460203999001,\"西村村委会\",460203999,46,4602,460203\n";
  EXPECT_FALSE(ReadPlaceSource(folder, &in, &error));
  // The message must carry the missing town's code, which leads a maintainer to the faulty row.
  EXPECT_NE(error.find("460203999"), std::string::npos) << error;
  // A folder that does not exist is refused too, and the message must mention install-deps.
  EXPECT_FALSE(ReadPlaceSource(folder + "/none", &in, &error));
  EXPECT_NE(error.find("install-deps"), std::string::npos) << error;
}

}  // namespace
}  // namespace mirrit::modelgen
