/*
 * Runs the loaders against real files in a temporary folder and checks both their return codes, 0
 * for loaded and 1 for refused, and the process-wide tables they fill. A test writes a complete
 * set of files, spoils or replaces one of them, loads again and looks at the result. The tables
 * outlive a single test, so each test first loads whatever it relies on. The trained tables must
 * be loaded before legindex.dat, because they hold its key. The dictionary loader is judged only
 * by its effect: a refused or missing brain.dat shows as an empty dictionary.
 */
#include "recognition/travel/model/data_file_loaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/tests/travel_data_folder.h"

namespace mirrit::travel {
using shared::kTrainedFileName;

namespace {

using testing::TravelDataFolder;

// Worked by hand, 0x12 has its halves swapped to 0x21 and is then inverted to 0xDE. 0xA5 becomes
// 0x5A and inverts back to 0xA5, so a byte may map to itself.
TEST(SwapInvertNibbles, SwapsHalvesInvertsAndIsItsOwnInverse) {
  uint8_t bytes[] = {0x12, 0x00, 0xFF, 0xA5, 0x0F};
  SwapInvertNibbles(bytes, sizeof bytes);
  const uint8_t expected[] = {0xDE, 0xFF, 0x00, 0xA5, 0x0F};
  EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
  // Applying it twice over all 256 byte values proves the inverse property, which BrainFile relies
  // on to scramble with the same function.
  uint8_t all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  SwapInvertNibbles(all, 256);
  SwapInvertNibbles(all, 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(all[i], i);
}

TEST(LoadClassifierTables, ReadsEveryPartOfBothFiles) {
  TravelDataFolder folder;
  folder.WriteRequired();
  ASSERT_EQ(LoadClassifierTables(folder.path().c_str()), 0);
  // Salts 5 and 6 must stay equal to those in WriteRequired, as these patterns are the expected
  // file contents. The pattern repeats every 251 bytes, so a table read one 64-byte row too early
  // or late would not match.
  const auto hitking = TravelDataFolder::Pattern(kHitkingCentresSize + kHitkingPrototypesSize, 5);
  const auto dragon = TravelDataFolder::Pattern(kDragonLatinSize + kDragonLatinSubSize + kDragonHanziSubSize, 6);
  const OcrTables& t = Tables();
  EXPECT_EQ(0, std::memcmp(t.cluster_centres, hitking.data(), kHitkingCentresSize));
  EXPECT_EQ(0, std::memcmp(t.cluster_prototypes, hitking.data() + kHitkingCentresSize, kHitkingPrototypesSize));
  EXPECT_EQ(0, std::memcmp(t.latin_prototypes, dragon.data(), kDragonLatinSize));
  EXPECT_EQ(0, std::memcmp(t.latin_sub_prototypes, dragon.data() + kDragonLatinSize, kDragonLatinSubSize));
  EXPECT_EQ(0, std::memcmp(t.hanzi_sub_prototypes, dragon.data() + kDragonLatinSize + kDragonLatinSubSize,
                           kDragonHanziSubSize));
}

// A required file that is missing or one byte short fails; one byte longer is
// read as far as the layout goes.
TEST(RequiredFiles, MissingOrShortFailsLongerIsRead) {
  struct Case {
    const char* file;
    int (*loader)(const char*);
  } cases[] = {
      {kHitkingFileName, LoadClassifierTables}, {kDragonFileName, LoadClassifierTables},
      {kLegIndexFileName, LoadLegIndex},        {kCatftrFileName, LoadCategoryTables},
      {kCatlegFileName, LoadCategoryTables},    {kTrainedFileName, LoadTravelTrainedTables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TravelDataFolder folder;
    folder.WriteRequired();
    // The key for legindex.dat comes from trained.dat, so this load comes first for every case,
    // even those that do not need it.
    ASSERT_EQ(LoadTravelTrainedTables(folder.path().c_str()), 0);
    EXPECT_EQ(c.loader(folder.path().c_str()), 0);
    const auto size = std::filesystem::file_size(folder.File(c.file));
    // Only these two loaders expect a file of one exact length, so only they get the
    // one-byte-short and one-byte-long steps. The category files may have any size up to their
    // room, and trained.dat is divided into sections, so for those just the missing file is tried
    // here.
    const bool fixed_layout = c.loader == LoadClassifierTables || c.loader == LoadLegIndex;
    if (fixed_layout) {
      folder.Resize(c.file, size - 1);
      EXPECT_EQ(c.loader(folder.path().c_str()), 1);
      folder.Resize(c.file, size + 1);
      EXPECT_EQ(c.loader(folder.path().c_str()), 0);
    }
    folder.Remove(c.file);
    EXPECT_EQ(c.loader(folder.path().c_str()), 1);
  }
}

TEST(LoadCategoryTables, RefusesAFileOverItsRoomAndKeepsBounds) {
  TravelDataFolder folder;
  folder.WriteRequired();
  for (const char* name : {kCatftrFileName, kCatlegFileName}) {
    SCOPED_TRACE(name);
    // Restores both files, so that the oversized catftr.dat of the first round cannot cause the
    // refusal expected in the second.
    folder.WriteRequired();
    folder.Write(name, std::vector<uint8_t>(kPairTableBytes, 0xFF));
    EXPECT_EQ(LoadCategoryTables(folder.path().c_str()), 0);  // exactly its room
    folder.Write(name, std::vector<uint8_t>(kPairTableBytes + 1, 0xFF));
    EXPECT_EQ(LoadCategoryTables(folder.path().c_str()), 1);
    // The required files would give class 0 the first list {1}, so an empty list here is due to
    // the replaced file.
    EXPECT_TRUE(PairList(0, false).empty());
  }
}

// Lays 16-bit words out low byte first, as the files store them: 0x0190 (400) becomes 0x90, 0x01.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return bytes;
}

TEST(PairList, ReadsBothListsOfARecordAndRefusesBrokenOnes) {
  TravelDataFolder folder;
  folder.WriteRequired();
  // Record of class 0 at word 0: second list at +5; first list {7, 8};
  // second list {9}. Class 1 at word 7: second list offset 3, first list
  // {4} without its end mark before the second starts... and the second
  // list runs off the end. Class 2 points beyond the lists.
  folder.Write(kCatftrFileName, Words({5, 0, 7, 8, 0xFFFF, 9, 0xFFFF, 3, 0, 4, 6}));
  // Three index words are loaded, for classes 0 to 2, and the lists hold 11 words, 0 to 10. Class
  // 1's first list starts at word 7 + 2 = 9 and its second at 7 + 3 = 10; neither meets 0xFFFF
  // before the end, so both count as empty.
  folder.Write(kCatlegFileName, Words({0, 7, 400}));
  ASSERT_EQ(LoadCategoryTables(folder.path().c_str()), 0);
  // Classes 3 and 9003 lie past the three loaded index words, although the table has room for
  // both, and -1 tests the lower bound.
  const struct {
    int cls;
    bool second;
    std::vector<uint16_t> expected;
  } cases[] = {
      {0, false, {7, 8}}, {0, true, {9}}, {1, false, {}},  {1, true, {}},
      {2, false, {}},     {3, false, {}}, {-1, false, {}}, {9003, true, {}},
  };
  for (const auto& c : cases) {
    const auto list = PairList(c.cls, c.second);
    EXPECT_EQ(std::vector<uint16_t>(list.begin(), list.end()), c.expected)
        << "class " << c.cls << (c.second ? " second" : " first");
  }
}

TEST(LoadLegIndex, UnscramblesWithTheTrainedKey) {
  TravelDataFolder folder;
  folder.WriteRequired();
  std::vector<uint16_t> codes(9004);
  // The largest code is 9003 * 3 + 0x4100 = 43,649, so nothing wraps and every class has its own
  // value. Each also differs from the code WriteRequired stored for that class, so the old file's
  // contents could not pass.
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<uint16_t>(i * 3 + 0x4100);
  folder.WriteLegIndex(codes);
  ASSERT_EQ(LoadTravelTrainedTables(folder.path().c_str()), 0);
  ASSERT_EQ(LoadLegIndex(folder.path().c_str()), 0);
  for (std::size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(Tables().code_index[i], codes[i]) << i;
}

TEST(LoadTravelTrainedTables, RefusesMissingWrongSizedOrOutOfRangeSections) {
  TravelDataFolder folder;
  folder.WriteRequired();
  ASSERT_EQ(LoadTravelTrainedTables(folder.path().c_str()), 0);
  // These follow from TrainedSections: the last cluster start is 96 * 31480 / 96, class 1 starts
  // after the 5 sub-prototypes of class 0, and the scale bytes 0x34, 0x08 read as 0x0834 = 2100.
  EXPECT_EQ(Tables().trained.cluster_start[96], 31480);
  EXPECT_EQ(Tables().trained.hanzi_sub_start[1], 5u);
  EXPECT_EQ(Tables().trained.model_scale, 2100u);

  // Each of these helpers starts from a fresh valid set and changes one section, so a refusal can
  // be traced to that change.
  auto with = [](const std::string& tag, std::vector<uint8_t> bytes) {
    auto sections = TravelDataFolder::TrainedSections();
    for (auto& [t, b] : sections) {
      if (t == tag) b = std::move(bytes);
    }
    return sections;
  };
  auto without = [](const std::string& tag) {
    auto sections = TravelDataFolder::TrainedSections();
    std::erase_if(sections, [&](const auto& s) { return s.first == tag; });
    return sections;
  };
  // `word` counts through the whole section: 0 to 96 are the starts, 97 is the spare, and member m
  // is word 98 + m.
  auto clusters_with = [&](std::size_t word, uint16_t value) {
    auto sections = TravelDataFolder::TrainedSections();
    for (auto& [t, b] : sections) {
      if (t == kClusterMembersTag) {
        b[2 * word] = static_cast<uint8_t>(value);
        b[2 * word + 1] = static_cast<uint8_t>(value >> 8);
      }
    }
    return sections;
  };
  auto descending_starts = TravelDataFolder::TrainedSections();
  for (auto& [t, b] : descending_starts) {
    // Entry 10 becomes 0x00FFFFFF, which is 16,777,215: far above the limit of 96,797 and above
    // entry 11, which is 55.
    if (t == kHanziStartTag) b[4 * 10] = 0xFF, b[4 * 10 + 1] = 0xFF, b[4 * 10 + 2] = 0xFF;
  }

  // The range cases sit one step past their limits where they can: class 8795, start 31,481,
  // scales 99 and 100,001 (0x000186A1). The five-byte scale still begins with a valid 1000, so its
  // length alone is wrong.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> sections;
  } cases[] = {
      {"no projection", without(kLatinProjectionTag)},
      {"no key", without(kLegIndexKeyTag)},
      {"short priors", with(kClassPriorsTag, std::vector<uint8_t>(9003))},
      {"long symbols", with(kSymbolPrototypesTag, std::vector<uint8_t>(16 * 64 + 1))},
      {"member class over 8794", clusters_with(98 + 5, 8795)},
      {"cluster start beyond members", clusters_with(96, 31481)},
      {"cluster starts not ascending", clusters_with(3, 60000)},
      {"hanzi start beyond prototypes", descending_starts},
      {"no model scale", without(kModelScaleTag)},
      {"model scale below 0.1", with(kModelScaleTag, {99, 0, 0, 0})},
      {"model scale above 100", with(kModelScaleTag, {0xA1, 0x86, 0x01, 0})},
      {"model scale of 5 bytes", with(kModelScaleTag, {0xE8, 0x03, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    folder.WriteTrained(c.sections);
    EXPECT_EQ(LoadTravelTrainedTables(folder.path().c_str()), 1) << c.what;
  }
  folder.Write(kTrainedFileName, {1, 2, 3});
  EXPECT_EQ(LoadTravelTrainedTables(folder.path().c_str()), 1) << "not a trained file";
}

// brain.dat as the installation supplies it: every byte scrambled.
std::vector<uint8_t> BrainFile(int32_t count, const std::map<int, std::pair<int, int>>& ranges,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<uint8_t> bytes(4 + 256 + entries.size() * 64, 0);
  std::memcpy(bytes.data(), &count, 4);
  for (int len = 0; len < 32; ++len) {
    // A length without a range gets first 1 and last 0, which spans no entry.
    int32_t first = 1, last = 0;
    if (auto it = ranges.find(len); it != ranges.end()) {
      first = it->second.first;
      last = it->second.second;
    }
    std::memcpy(bytes.data() + 4 + 4 * len, &first, 4);
    std::memcpy(bytes.data() + 4 + 128 + 4 * len, &last, 4);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    uint8_t* e = bytes.data() + 260 + 64 * i;
    // The buffer starts as zeros, so a string shorter than 32 bytes is zero-terminated without
    // further work.
    std::memcpy(e, entries[i].first.data(), std::min<std::size_t>(32, entries[i].first.size()));
    std::memcpy(e + 32, entries[i].second.data(), std::min<std::size_t>(32, entries[i].second.size()));
  }
  SwapInvertNibbles(bytes.data(), bytes.size());
  return bytes;
}

// Ranges include both ends, and entries must stay in byte order within a length for the lookup to
// work; '5' sorts before 'T'.
class BrainDictionaryTest : public ::testing::Test {
 protected:
  TravelDataFolder folder;
  // Words of length 4 at entries 0-3, length 6 at 4-5, sorted within each.
  const std::vector<std::pair<std::string, std::string>> entries{{"BEIJ", "BEIJ"},     {"CH1N", "CHIN"},
                                                                 {"HUNC", "HUNG"},     {"SHAN", "SHAN"},
                                                                 {"5HANGH", "SHANGH"}, {"TIANJ1", "TIANJI"}};
  const std::map<int, std::pair<int, int>> ranges{{4, {0, 3}}, {6, {4, 5}}};
};

TEST_F(BrainDictionaryTest, LooksUpWordsOfTheirLength) {
  folder.Write(kBrainFileName, BrainFile(6, ranges, entries));
  LoadBrainDictionary(folder.path().c_str());
  ASSERT_EQ(Tables().brain.count, 6);
  // The misses differ in kind: lengths 3, 5 and 0 have no entries, XXXX has the right length but
  // no match, and 33 bytes exceeds the 32 length slots.
  const struct {
    const char* word;
    const char* corrected;
  } cases[] = {
      {"CH1N", "CHIN"},     {"HUNC", "HUNG"},
      {"BEIJ", "BEIJ"},     {"5HANGH", "SHANGH"},
      {"TIANJ1", "TIANJI"}, {"CH1", nullptr},
      {"CH1NA", nullptr},   {"XXXX", nullptr},
      {"", nullptr},        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", nullptr},  // 33 bytes
  };
  for (const auto& c : cases) {
    const char* found = LookupDictionaryWord(c.word);
    if (c.corrected == nullptr) {
      EXPECT_EQ(found, nullptr) << c.word;
    } else {
      ASSERT_NE(found, nullptr) << c.word;
      EXPECT_STREQ(found, c.corrected);
    }
  }
}

TEST_F(BrainDictionaryTest, RefusedOrMissingFileLeavesItEmpty) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"count over the room", BrainFile(2049, ranges, entries)},
      {"negative count", BrainFile(-1, ranges, entries)},
      {"fewer entries than the count", BrainFile(7, ranges, entries)},
      {"shorter than its header", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // A good file is loaded before each bad one, so the checks show that a refusal clears the
    // earlier entries and does not merely leave an empty table empty.
    folder.Write(kBrainFileName, BrainFile(6, ranges, entries));
    LoadBrainDictionary(folder.path().c_str());
    ASSERT_NE(LookupDictionaryWord("CH1N"), nullptr);
    folder.Write(kBrainFileName, c.bytes);
    LoadBrainDictionary(folder.path().c_str());
    EXPECT_EQ(Tables().brain.count, 0) << c.what;
    EXPECT_EQ(LookupDictionaryWord("CH1N"), nullptr) << c.what;
  }
  folder.Remove(kBrainFileName);
  LoadBrainDictionary(folder.path().c_str());
  EXPECT_EQ(LookupDictionaryWord("CH1N"), nullptr);
  // With no file, every length must hold the empty range 1 to 0; zeros in both would instead claim
  // entry 0.
  for (int len = 0; len < 32; ++len) {
    EXPECT_EQ(Tables().brain.first[len], 1);
    EXPECT_EQ(Tables().brain.last[len], 0);
  }
}

TEST_F(BrainDictionaryTest, IndexesBeyondTheEntriesAreNeverRead) {
  // The index of length 4 claims entries 0-2000 while only 6 exist.
  folder.Write(kBrainFileName, BrainFile(6, {{4, {-50, 2000}}, {6, {4, 5}}}, entries));
  LoadBrainDictionary(folder.path().c_str());
  EXPECT_STREQ(LookupDictionaryWord("HUNC"), "HUNG");
  // ZZZZ sorts after all six entries, so the ordered search is pushed towards the false upper
  // index.
  EXPECT_EQ(LookupDictionaryWord("ZZZZ"), nullptr);
}

}  // namespace
}  // namespace mirrit::travel
