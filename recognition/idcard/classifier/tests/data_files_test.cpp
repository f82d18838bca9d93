/*
 * Checks how a folder of data files becomes the loaded model, and that a bad folder is refused
 * with 1 without disturbing it. LoadIdcDictionary needs the dictionary and the trained file,
 * LoadPairDictionary the two pair files. The tests write seeded byte patterns to temporary
 * folders, load them, and recompute the pattern to see where each byte landed. The loaded model
 * outlives a single load, so tests that look for change or leftovers first load known contents of
 * their own.
 */
#include "recognition/idcard/classifier/data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "recognition/idcard/classifier/idcard_model.h"
#include "recognition/shared/trained_file.h"

namespace mirrit::idcard {
using shared::kTrainedFileName;
using shared::TrainedFileWriter;

namespace {

using TempDir = ::korvan::testing::TempDir;

// Opening the stream truncates an existing file, which lets a test replace a long file with a
// shorter one. Empty bytes still create a file, so empty and absent stay different cases.
void Write(const TempDir& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder.File(name), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Byte i is seed + 7i modulo 256, so seed 11 gives 11, 18, 25. The value does not depend on the
// size, so a test can use Filled(10, 11)[5] to predict byte 5 of a far larger region.
std::vector<std::uint8_t> Filled(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// Each section gets its own seed offset, so data loaded from the wrong section gives different
// bytes. The flags leave out a section to make an incomplete file.
std::vector<std::uint8_t> TrainedBytes(std::size_t projection_size, bool with_digits, std::uint8_t seed,
                                       bool with_serif = true) {
  TrainedFileWriter writer;
  writer.Add(kProjectionSectionTag, Filled(projection_size, seed));
  writer.Add(kExtraHanziSectionTag, Filled(kExtraHanziPrototypesSize, seed + 1));
  if (with_digits) writer.Add(kExtraDigitSectionTag, Filled(kExtraDigitPrototypesSize, seed + 2));
  if (with_serif) writer.Add(kSerifHanziSectionTag, Filled(kSerifHanziPrototypesSize, seed + 4));
  // This extra section is in the good files too, so a successful load also shows that an
  // additional tag is tolerated.
  writer.Add("OTHER", Filled(10, 0));
  return writer.Bytes();
}

class DataFilesTest : public ::testing::Test {
 protected:
  void WriteGoodFolder(const TempDir& f, std::uint8_t seed) {
    Write(f, kIdcDictionaryFileName, Filled(kIdcDictionarySize, seed));
    Write(f, kTrainedFileName, TrainedBytes(kProjectionWeightsSize, true, seed));
    Write(f, kPairListsFileName, Filled(kPairFileSize, seed));
    // Offset 3 is the one TrainedBytes leaves free, so the pair index differs from the trained
    // sections as well as from the pair lists.
    Write(f, kPairIndexFileName, Filled(kPairFileSize, seed + 3));
  }
  TempDir folder_;
};

TEST_F(DataFilesTest, LoadsAllRegionsAndSections) {
  WriteGoodFolder(folder_, 11);
  ASSERT_EQ(LoadIdcDictionary(folder_.path().c_str()), 0);
  ASSERT_EQ(LoadPairDictionary(folder_.path().c_str()), 0);

  const auto expected = Filled(kIdcDictionarySize, 11);
  EXPECT_EQ(HanziPrototype(0)[0], expected[0]);
  // The last byte of the last hanzi class must lie directly before the alphanumeric region; this
  // catches a wrong class count or stride.
  EXPECT_EQ(HanziPrototype(6720)[63], expected[kAlnumPrototypesOffset - 1]);
  EXPECT_EQ(AlnumPrototype(0)[0], expected[kAlnumPrototypesOffset]);
  // Each hanzi class has four sub-prototypes of 64 bytes: 256 skips class 0, 128 skips two
  // sub-prototypes of class 1, and 5 is the element.
  EXPECT_EQ(HanziSubPrototype(1, 2)[5], expected[kHanziSubPrototypesOffset + 256 + 128 + 5]);
  EXPECT_EQ(AlnumSubPrototype(32, 7)[63], expected[kIdcDictionarySize - 1]);
  const IdCardModel& model = LoadedIdCardModel();
  // The model also keeps the first kPrototypeHeadSize bytes of each prototype packed one after
  // another, and these must agree with the full prototypes.
  for (int c : {0, 1, 3333, 6720})
    EXPECT_TRUE(std::equal(HanziPrototype(c), HanziPrototype(c) + kPrototypeHeadSize,
                           model.hanzi_heads.begin() + c * kPrototypeHeadSize))
        << "head of class " << c;
  EXPECT_EQ(model.projection_weights[5], Filled(10, 11)[5]);
  EXPECT_EQ(model.extra_hanzi[3], Filled(10, 12)[3]);
  EXPECT_EQ(model.extra_digits[9], Filled(10, 13)[9]);
  const auto serif = Filled(kSerifHanziPrototypesSize, 15);
  EXPECT_EQ(HanziSerifPrototype(0, 0)[0], serif[0]);
  EXPECT_EQ(HanziSerifPrototype(2, 1)[7], serif[(2 * kSerifPrototypeCount + 1) * 64 + 7]);
  EXPECT_EQ(HanziSerifPrototype(6720, kSerifPrototypeCount - 1)[63], serif.back());
  EXPECT_EQ(model.pair_index[19999], Filled(kPairFileSize, 14)[19999]);
}

TEST_F(DataFilesTest, TrailingSeparatorIsAccepted) {
  WriteGoodFolder(folder_, 1);
  EXPECT_EQ(LoadIdcDictionary((folder_.path().string() + "/").c_str()), 0);
  EXPECT_EQ(LoadPairDictionary((folder_.path().string() + "/").c_str()), 0);
}

// Every broken folder fails with 1 and leaves the loaded model as it was.
TEST_F(DataFilesTest, BadDictionaryFoldersFailAndChangeNothing) {
  TempDir good;
  WriteGoodFolder(good, 40);
  ASSERT_EQ(LoadIdcDictionary(good.path().c_str()), 0);
  // The good folder uses seed 40 and the broken ones seed 9, so a leaked load would turn weight 0
  // from 40 into 9.
  const std::uint8_t before = HanziPrototype(3)[3];
  const std::uint8_t weight_before = LoadedIdCardModel().projection_weights[0];

  struct Case {
    const char* what;
    void (*prepare)(const TempDir&);
  };
  const Case cases[] = {
      {"no idcdic.dat", [](const TempDir& f) { std::filesystem::remove(f.File(kIdcDictionaryFileName)); }},
      {"short idcdic.dat",
       [](const TempDir& f) { Write(f, kIdcDictionaryFileName, Filled(kIdcDictionarySize - 1, 9)); }},
      {"long idcdic.dat",
       [](const TempDir& f) { Write(f, kIdcDictionaryFileName, Filled(kIdcDictionarySize + 1, 9)); }},
      {"no trained.dat", [](const TempDir& f) { std::filesystem::remove(f.File(kTrainedFileName)); }},
      {"short projection",
       [](const TempDir& f) { Write(f, kTrainedFileName, TrainedBytes(kProjectionWeightsSize - 2, true, 9)); }},
      {"no digit set",
       [](const TempDir& f) { Write(f, kTrainedFileName, TrainedBytes(kProjectionWeightsSize, false, 9)); }},
      {"no serif set",
       [](const TempDir& f) { Write(f, kTrainedFileName, TrainedBytes(kProjectionWeightsSize, true, 9, false)); }},
      {"garbage trained.dat", [](const TempDir& f) { Write(f, kTrainedFileName, Filled(100, 9)); }},
  };
  for (const Case& c : cases) {
    TempDir f;
    // Starting from a complete folder leaves one defect per case. With a bad trained file the
    // dictionary itself is valid, so the prototype check fails if it is stored before the trained
    // file has been accepted.
    WriteGoodFolder(f, 9);
    c.prepare(f);
    EXPECT_EQ(LoadIdcDictionary(f.path().c_str()), 1) << c.what;
    EXPECT_EQ(HanziPrototype(3)[3], before) << c.what;
    EXPECT_EQ(LoadedIdCardModel().projection_weights[0], weight_before) << c.what;
  }
}

TEST_F(DataFilesTest, PairDictionaryFailures) {
  struct Case {
    const char* what;
    std::size_t lists_size;  // 0: file absent
    std::size_t index_size;
  };
  const Case cases[] = {
      {"Dst1 missing", 0, kPairFileSize},
      {"Dst2 missing", kPairFileSize, 0},
      {"Dst1 too long", kPairFileSize + 1, kPairFileSize},
      {"Dst2 too long", kPairFileSize, kPairFileSize + 2},
  };
  // A single byte over kPairFileSize is already refused, whereas shorter files are accepted, as
  // the next test shows.
  for (const Case& c : cases) {
    TempDir f;
    if (c.lists_size) Write(f, kPairListsFileName, Filled(c.lists_size, 1));
    if (c.index_size) Write(f, kPairIndexFileName, Filled(c.index_size, 1));
    EXPECT_EQ(LoadPairDictionary(f.path().c_str()), 1) << c.what;
  }
}

TEST_F(DataFilesTest, ShortPairFilesLeaveTheRestZero) {
  // The full load first puts nonzero bytes where the short files will have none: pair_lists[3]
  // becomes 26 and pair_index[19999] becomes 222. Without it, the zeros below could just be the
  // model's initial state.
  Write(folder_, kPairListsFileName, Filled(kPairFileSize, 5));
  Write(folder_, kPairIndexFileName, Filled(kPairFileSize, 5));
  ASSERT_EQ(LoadPairDictionary(folder_.path().c_str()), 0);
  Write(folder_, kPairListsFileName, {0xFF, 0xFF, 0x01});
  Write(folder_, kPairIndexFileName, {});
  ASSERT_EQ(LoadPairDictionary(folder_.path().c_str()), 0);
  const IdCardModel& model = LoadedIdCardModel();
  EXPECT_EQ(model.pair_lists[0], 0xFF);
  EXPECT_EQ(model.pair_lists[2], 0x01);
  EXPECT_EQ(model.pair_lists[3], 0);
  EXPECT_EQ(model.pair_index[0], 0);
  EXPECT_EQ(model.pair_index[19999], 0);
}

}  // namespace
}  // namespace mirrit::idcard
