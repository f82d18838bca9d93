/*
 * Checks the place list from file bytes to look-ups: walking down the levels, refusing damaged
 * files, loading from a folder and writing. The bytes come from the fixture's builder, so the
 * reading tests depend on the writer as well. The damage table changes single fields at fixed
 * offsets of that layout and must follow it if it changes. The loading test works on the one list
 * LoadedPlaceList returns, so its steps build on each other and must keep their order.
 */
#include "recognition/idcard/postprocess/place_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"
#include "recognition/shared/file_bytes.h"

namespace mirrit::testing {
namespace {

using idcard::kNoPlace;
using idcard::PlaceId;
using idcard::PlaceList;
using korvan::text::Gbk;

// Turns ids into UTF-8 names to compare with the literals here; the order is kept, so the
// expectations check the order of places too.
std::vector<std::string> Names(const PlaceList& list, const std::vector<PlaceId>& ids) {
  std::vector<std::string> out;
  for (const PlaceId p : ids) out.push_back(korvan::text::GbkToUtf8Lossy(list.Name(p)));
  return out;
}

TEST(PlaceListTest, WalksTheLevelsAsAnAddressNamesThem) {
  const PlaceList list = SamplePlaces().List();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(Names(list, list.NextPlaces(kNoPlace)),
            (std::vector<std::string>{"北京市", "海南省", "黑龙江省", "新疆维吾尔自治区", "河南省"}));
  // A municipality goes on with its districts, a province with its cities
  // and, through the grouping no address prints, its county-level cities.
  const PlaceId beijing = list.FindNext(kNoPlace, Gbk("北京市"));
  EXPECT_EQ(Names(list, list.NextPlaces(beijing)), (std::vector<std::string>{"东城区"}));
  const PlaceId henan = list.FindNext(kNoPlace, Gbk("河南省"));
  // 济源市 is stored under 河南省's unnamed grouping, 周口市 directly under the province. Both come back
  // from one step, 济源市 first because its grouping was added first, and it keeps the district level
  // although it follows the province.
  EXPECT_EQ(Names(list, list.NextPlaces(henan)), (std::vector<std::string>{"济源市", "周口市"}));
  EXPECT_EQ(list.Level(list.FindNext(henan, Gbk("济源市"))), idcard::kDistrictLevel);
  const PlaceId sanya = list.FindNext(list.FindNext(kNoPlace, Gbk("海南省")), Gbk("三亚市"));
  const PlaceId jiyang = list.FindNext(sanya, Gbk("吉阳区"));
  // kNoPlace is also the starting point above the provinces, so after a failed look-up the calls
  // below would answer for the provinces instead; hence the stop here.
  ASSERT_NE(jiyang, kNoPlace);
  EXPECT_EQ(Names(list, list.NextPlaces(jiyang)), (std::vector<std::string>{"河东街道", "田独镇"}));
  EXPECT_EQ(Names(list, list.NextPlacesStartingWith(jiyang, Gbk("田"))), (std::vector<std::string>{"田独镇"}));
  EXPECT_EQ(Names(list, list.Path(list.FindNext(list.FindNext(jiyang, Gbk("田独镇")), Gbk("王桥村")))),
            (std::vector<std::string>{"海南省", "三亚市", "吉阳区", "田独镇", "王桥村"}));
  // Look-ups match the exact name: 古阳区, one character off 吉阳区, finds nothing. Putting misread
  // characters right is left to the place reading.
  EXPECT_EQ(list.FindNext(sanya, Gbk("古阳区")), kNoPlace);
  EXPECT_EQ(list.FindByName(idcard::kDistrictLevel, Gbk("吉阳区")), (std::vector<PlaceId>{jiyang}));
  // Ids outside the list answer nothing.
  EXPECT_TRUE(list.NextPlaces(list.size()).empty());
  EXPECT_EQ(list.Name(-5), "");
  EXPECT_EQ(list.Level(list.size()), -1);
}

// Each damage to a valid file, and whether the list must refuse it.
struct Damage {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> apply;
};

// Writes v lowest byte first, as the file holds its numbers: 0xFFFFFFF0 becomes F0 FF FF FF. The
// four bytes must already exist in b.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(PlaceListTest, RefusesEveryLengthOrCountThatDoesNotAddUp) {
  const std::vector<std::uint8_t> good = SamplePlaces().Bytes();
  ASSERT_FALSE(good.empty());
  const std::size_t records = idcard::kPlaceListHeaderSize;
  // Names fill the end of the file and the header holds their byte count at 28, so the size less
  // that count is where they start. The 4 bytes just before are the last village's record: child
  // count in two bytes, name length, flags. Two bytes of the count are enough for this small
  // sample.
  const std::size_t names = good.size() - (good[28] | good[29] << 8);
  const std::vector<Damage> damages = {
      {"empty", [](auto& b) { b.clear(); }},
      {"header cut", [](auto& b) { b.resize(20); }},
      {"last byte cut", [](auto& b) { b.pop_back(); }},
      {"a byte too many", [](auto& b) { b.push_back(0); }},
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"version", [](auto& b) { b[4] = 2; }},
      {"more provinces than records", [](auto& b) { PutU32(b, 8, 6); }},
      {"count past the bound", [](auto& b) { PutU32(b, 24, 0xFFFFFFF0u); }},
      {"name bytes off", [](auto& b) { PutU32(b, 28, b[28] + 2u); }},
      {"a province with a child too many", [records](auto& b) { b[records] += 1; }},
      {"a village with a child", [&good](auto& b) { b[good.size() - (good[28] | good[29] << 8) - 4] = 1; }},
      {"a name longer than its place", [records](auto& b) { b[records + 2] += 2; }},
      {"an unknown flag", [records](auto& b) { b[records + 3] = 4; }},
      {"a printed place without a name", [records](auto& b) { b[records + 2] = 0; }},
      {"a name that is no GBK", [names](auto& b) { b[names] = 0x01; }},
      {"a lead byte without its trail", [names](auto& b) { b[names + 1] = 0x20; }},
  };
  for (const Damage& d : damages) {
    // A fresh copy for each case, so that a refusal comes from that one damage and not from an
    // earlier one.
    std::vector<std::uint8_t> bytes = good;
    d.apply(bytes);
    PlaceList list;
    EXPECT_FALSE(list.Parse(bytes)) << d.what;
    EXPECT_TRUE(list.empty()) << d.what;
    EXPECT_TRUE(list.NextPlaces(kNoPlace).empty()) << d.what;
  }
  PlaceList list;
  // The undamaged bytes must pass, or the refusals above would prove nothing.
  EXPECT_TRUE(list.Parse(good));
}

TEST(PlaceListTest, LoadsFromTheDataFolderAndStaysEmptyWithoutAValidFile) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::string folder = ::testing::TempDir() + "/place_list_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string path = shared::JoinPath(folder, idcard::kPlaceListFileName);
  std::filesystem::remove(path);
  EXPECT_EQ(idcard::LoadPlaceList(folder.c_str()), 1);
  EXPECT_TRUE(idcard::LoadedPlaceList().empty());
  ASSERT_TRUE(shared::WriteFileBytes(path, SamplePlaces().Bytes()));
  EXPECT_EQ(idcard::LoadPlaceList(folder.c_str()), 0);
  EXPECT_EQ(idcard::LoadedPlaceList().NextPlaces(kNoPlace).size(), 5u);
  std::vector<std::uint8_t> cut = SamplePlaces().Bytes();
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(shared::WriteFileBytes(path, cut));
  // The list loaded just before must be gone: a failed load leaves an empty list, not the previous
  // one.
  EXPECT_EQ(idcard::LoadPlaceList(folder.c_str()), 1);
  EXPECT_TRUE(idcard::LoadedPlaceList().empty());
  std::filesystem::remove_all(folder);
}

TEST(PlaceListTest, WriterRefusesInputThatMakesNoList) {
  idcard::PlaceListInput in = SamplePlaces().Input();
  // children[0] belongs to 北京市, the first province. Raised from 1 to 2, it makes the provinces
  // claim 7 children while the level below has 6.
  in.children[0] += 1;  // one child more than the cities there are
  EXPECT_TRUE(idcard::WritePlaceList(in).empty());
  in = SamplePlaces().Input();
  // unprinted[0] stays false, and only a place marked as unprinted may have an empty name.
  in.names[0].clear();  // a printed place without a name
  EXPECT_TRUE(idcard::WritePlaceList(in).empty());
}

}  // namespace
}  // namespace mirrit::testing
