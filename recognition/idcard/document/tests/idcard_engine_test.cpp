/*
 * Checks the codes InitIdCardEngine returns for damaged data folders and unusable paths, the
 * folder name it keeps after success, and how TrimNationSuffix shortens a nation slot. The
 * engine's state is shared by all calls, so the fixture resets it around each test. A failed
 * initialisation must leave the engine not ready, or the following cases would return 0 without
 * looking at their folder.
 */
#include "recognition/idcard/document/idcard_engine.h"

#include <gtest/gtest.h>

#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/tests/idcard_data_folder.h"

namespace mirrit::idcard {
using shared::kTrainedFileName;

namespace {

using korvan::text::Gbk;

// Every test starts from an engine that is not initialised.
class IdCardEngineInitTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetIdCardEngineState(); }
  void TearDown() override { ResetIdCardEngineState(); }
};

// The engine initialises once, so the failing folders come first and the
// successful initialisation last, in one test.
TEST_F(IdCardEngineInitTest, EachMissingOrMisSizedFileFailsWithItsCodeThenItInitialisesOnce) {
  // A bad dictionary or trained file gives -36, a bad pair file -37. The lambdas capture nothing,
  // so they convert to the plain function pointer.
  struct Case {
    const char* what;
    void (*spoil)(const testing::IdCardDataFolder&);
    int code;
  } cases[] = {
      {"no idcdic.dat", [](const testing::IdCardDataFolder& f) { f.Remove(kIdcDictionaryFileName); }, -36},
      {"short idcdic.dat",
       [](const testing::IdCardDataFolder& f) { f.Resize(kIdcDictionaryFileName, kIdcDictionarySize - 1); }, -36},
      {"long idcdic.dat",
       [](const testing::IdCardDataFolder& f) { f.Resize(kIdcDictionaryFileName, kIdcDictionarySize + 1); }, -36},
      {"no trained tables", [](const testing::IdCardDataFolder& f) { f.Remove(kTrainedFileName); }, -36},
      {"no Dst1.dat", [](const testing::IdCardDataFolder& f) { f.Remove(kPairListsFileName); }, -37},
      {"no Dst2.dat", [](const testing::IdCardDataFolder& f) { f.Remove(kPairIndexFileName); }, -37},
      {"long Dst1.dat", [](const testing::IdCardDataFolder& f) { f.Resize(kPairListsFileName, kPairFileSize + 1); },
       -37},
      {"long Dst2.dat", [](const testing::IdCardDataFolder& f) { f.Resize(kPairIndexFileName, kPairFileSize + 2); },
       -37},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's damage out of the next, so the code comes from a
    // single spoiled file.
    testing::IdCardDataFolder folder;
    c.spoil(folder);
    EXPECT_EQ(InitIdCardEngine(folder.path().c_str()), c.code) << c.what;
    EXPECT_FALSE(IdCardEngineReady()) << c.what;
  }
  EXPECT_EQ(InitIdCardEngine(nullptr), -36);
  EXPECT_EQ(InitIdCardEngine(""), -36);
  EXPECT_EQ(InitIdCardEngine(std::string(256, 'a').c_str()), -36);

  testing::IdCardDataFolder folder;
  // The backslash is part of the name on POSIX systems, so initialisation succeeds only if it is
  // dropped.
  const std::string with_backslash = folder.path().string() + "\\";
  ASSERT_EQ(InitIdCardEngine(with_backslash.c_str()), 0);
  EXPECT_TRUE(IdCardEngineReady());
  // Unqualified, this is the engine's function returning its folder, not the test class of the
  // same name in testing.
  EXPECT_EQ(std::string(IdCardDataFolder()), folder.path().string());
  // Ready: nothing is read again, whatever the folder.
  folder.Remove(kIdcDictionaryFileName);
  EXPECT_EQ(InitIdCardEngine("/nonexistent"), 0);
}

TEST_F(IdCardEngineInitTest, TrailingSlashIsDropped) {
  testing::IdCardDataFolder folder;
  // Were the engine still ready from an earlier test, this would return 0 at once and the folder
  // compared below would be the old one.
  ASSERT_EQ(InitIdCardEngine((folder.path().string() + "/").c_str()), 0);
  EXPECT_EQ(std::string(IdCardDataFolder()), folder.path().string());
}

// Lengths count GBK bytes, two to a hanzi: 族 alone has 2 and stays, while A族 has 3 and becomes A.
TEST(TrimNationSuffixTest, DropsAFinalZuOfThreeBytesOrMore) {
  struct Case {
    std::string nation, expected;
  } cases[] = {
      {Gbk("汉族"), Gbk("汉")}, {Gbk("族"), Gbk("族")}, {Gbk("蒙古族"), Gbk("蒙古")},
      {Gbk("汉"), Gbk("汉")},   {"A" + Gbk("族"), "A"}, {"", ""},
  };
  for (const Case& c : cases) {
    IdCardSlots slots{};
    korvan::text::CopyGbkField(slots.Slot(kSlotNation), IdCardSlots::SlotSize(kSlotNation), c.nation);
    TrimNationSuffix(&slots);
    EXPECT_EQ(std::string(slots.Slot(kSlotNation)), c.expected);
  }
}

}  // namespace
}  // namespace mirrit::idcard
