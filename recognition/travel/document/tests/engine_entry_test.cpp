/*
 * Checks the engine's entry points: loading a data folder into shared state, and answering a
 * recognition request made by file path or by pixels. A loaded engine ignores later folders, so
 * the load tests depend on resetting that state. The file tests make no load call; they write
 * small images, then compare both the returned code and whether the caller's slot block was
 * changed.
 */
#include "recognition/travel/document/travel_doc_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/tests/travel_data_folder.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
using shared::kTrainedFileName;

namespace {

using testing::TravelDataFolder;

class InitTravelDocEngineTest : public ::testing::Test {
 protected:
  // Without this reset, an engine loaded by an earlier test in the process would answer 0 without
  // reading the folder under test. The reset in TearDown keeps this test's tables from reaching
  // the next suite.
  void SetUp() override { ResetTravelEngineState(); }
  void TearDown() override { ResetTravelEngineState(); }
};

TEST_F(InitTravelDocEngineTest, LoadsAFullFolderOnceAndStaysReady) {
  TravelDataFolder folder;
  folder.WriteRequired();
  ASSERT_EQ(InitTravelDocEngine(folder.path().c_str()), 0);
  EXPECT_TRUE(TravelDocEngineReady());
  EXPECT_EQ(Tables().code_index[0], 0xB0A1);
  // A second call reads nothing, even with a folder that does not exist.
  EXPECT_EQ(InitTravelDocEngine("/nonexistent/folder"), 0);
  EXPECT_STREQ(TravelEngine().data_folder, folder.path().c_str());
}

TEST_F(InitTravelDocEngineTest, FolderTextLimitsAndTrailingSeparator) {
  TravelDataFolder folder;
  folder.WriteRequired();
  const struct {
    std::string text;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {folder.path() + "/", folder.path().c_str()},
      {folder.path() + "\\", folder.path().c_str()},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // Needed for each case: once one folder has loaded, the next call would return 0 unread and
    // data_folder would keep the earlier text.
    ResetTravelEngineState();
    const int result = InitTravelDocEngine(c.text.c_str());
    if (c.stored == nullptr) {
      EXPECT_EQ(result, 1) << c.text;
      EXPECT_FALSE(TravelDocEngineReady());
    } else {
      EXPECT_EQ(result, 0) << c.text;
      EXPECT_STREQ(TravelEngine().data_folder, c.stored);
    }
  }
  ResetTravelEngineState();
  EXPECT_EQ(InitTravelDocEngine(nullptr), 1);
  // Only one separator is dropped.
  ResetTravelEngineState();
  const std::string doubled = folder.path() + "\\\\";
  EXPECT_EQ(InitTravelDocEngine(doubled.c_str()), 1);
  // The text is stored before the load succeeds, so a filled data_folder does not mean a loaded
  // engine; TravelDocEngineReady tells that.
  EXPECT_EQ(std::string(TravelEngine().data_folder), folder.path() + "\\");
}

TEST_F(InitTravelDocEngineTest, AcceptsAFolderOf199CharactersNot200) {
  TravelDataFolder base;
  std::string path = base.path() + "/";
  // Pads the name to exactly 199 characters. The base path and its slash must not exceed 199
  // themselves, or the unsigned subtraction wraps to a huge length.
  path += std::string(199 - path.size(), 'd');
  ASSERT_EQ(path.size(), 199u);
  std::filesystem::create_directory(path);
  TravelDataFolder files;
  files.WriteRequired();
  for (const auto& entry : std::filesystem::directory_iterator(files.path())) {
    std::filesystem::copy_file(entry.path(), path + "/" + entry.path().filename().string());
  }
  // The length is judged before the trailing separator is dropped: 199 characters plus a slash are
  // refused, although the trimmed text would fit.
  EXPECT_EQ(InitTravelDocEngine((path + "/").c_str()), 1);  // 200 characters
  EXPECT_FALSE(TravelDocEngineReady());
  EXPECT_EQ(InitTravelDocEngine(path.c_str()), 0);
}

TEST_F(InitTravelDocEngineTest, AMissingOrShortRequiredFileFailsAndALaterCallRetries) {
  for (const char* name :
       {kHitkingFileName, kDragonFileName, kCatftrFileName, kCatlegFileName, kLegIndexFileName, kTrainedFileName}) {
    SCOPED_TRACE(name);
    ResetTravelEngineState();
    TravelDataFolder folder;
    folder.WriteRequired();
    folder.Remove(name);
    EXPECT_EQ(InitTravelDocEngine(folder.path().c_str()), 1);
    EXPECT_FALSE(TravelDocEngineReady());
    // No reset comes between the two calls, so the second success shows that a failed load leaves
    // nothing behind that blocks a retry.
    folder.WriteRequired();
    EXPECT_EQ(InitTravelDocEngine(folder.path().c_str()), 0);
  }
  for (const char* name : {kHitkingFileName, kDragonFileName, kLegIndexFileName}) {
    SCOPED_TRACE(name);
    ResetTravelEngineState();
    TravelDataFolder folder;
    folder.WriteRequired();
    // One byte short is enough to fail, so these three files are checked for size and not just for
    // presence.
    folder.Resize(name, std::filesystem::file_size(folder.File(name)) - 1);
    EXPECT_EQ(InitTravelDocEngine(folder.path().c_str()), 1);
  }
}

TEST_F(InitTravelDocEngineTest, TheDictionaryIsOptional) {
  TravelDataFolder folder;
  folder.WriteRequired();
  // A dictionary of two bytes is dropped without failing the load: the count stays 0 and lookups
  // return nullptr.
  folder.Write(kBrainFileName, {1, 2});  // refused
  EXPECT_EQ(InitTravelDocEngine(folder.path().c_str()), 0);
  EXPECT_EQ(Tables().brain.count, 0);
  EXPECT_EQ(LookupDictionaryWord("ABC"), nullptr);
}

// Image files written by the image layer, and one it cannot read.
class RecogTravelDocFileTest : public ::testing::Test {
 protected:
  std::string Image(const std::string& name, int width, int height, int depth) {
    const std::string path = folder.File(name);
    // At 8 and 24 bits this is a uniform page with no text to find, so the codes expected below
    // come from refusals and empty readings.
    std::vector<uint8_t> pixels(ImageBytes(width, height, depth), 0x80);
    EXPECT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, depth), 0);
    return path;
  }
  // A BMP of 32 bits per pixel.
  std::string Bmp32() {
    const int w = 4, h = 2;
    // 54 is the 14-byte file header plus the 40-byte info header. The 4 by 2 pixels add 32 bytes,
    // 86 in all, and rows of 16 bytes need no padding.
    std::vector<uint8_t> file(54 + w * h * 4, 0);
    // Copies bytes because offsets such as 2 and 10 are not multiples of four. The host's byte
    // order is written as it stands, so a little-endian machine is assumed.
    auto put32 = [&](int at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    file[26] = 1;
    file[28] = 32;
    put32(34, w * h * 4);
    folder.Write("deep.bmp", file);
    return folder.File("deep.bmp");
  }
  static TravelDocSlots Marked() {
    TravelDocSlots slots;
    std::memset(&slots, 'x', sizeof slots);
    return slots;
  }
  // Compares the whole block with a fresh marked one; a write that happens to store 'x' would go
  // unnoticed.
  static bool Untouched(const TravelDocSlots& slots) {
    const TravelDocSlots marked = Marked();
    return std::memcmp(&slots, &marked, sizeof slots) == 0;
  }

  TravelDataFolder folder;
};

// The order of checks shows in the cases: a 1-bit image gives -1 even with unknown kind 11, so
// depth is judged before kind. Codes are not unique to one cause: -10 covers an unreadable file,
// kind 10 and a colour page for kind 3, while 1 means an unknown kind or a colour code region,
// which differ only in whether the slots were written.
TEST_F(RecogTravelDocFileTest, ResultsByPathDepthAndKind) {
  const std::string grey = Image("grey.bmp", 40, 30, 8);
  const std::string colour = Image("colour.bmp", 40, 30, 24);
  const std::string mono = Image("mono.bmp", 40, 30, 1);
  const std::string deep = Bmp32();
  const struct {
    const char* what;
    const char* path;
    int kind;
    int expected;
    bool untouched;
  } cases[] = {
      {"null path", nullptr, 1, -10, true},
      {"empty path", "", 1, -10, true},
      {"missing file", "/nonexistent/page.bmp", 1, -10, true},
      {"32-bit image", deep.c_str(), 1, -10, true},
      {"1-bit image", mono.c_str(), 1, -1, true},
      {"1-bit image, unknown kind", mono.c_str(), 11, -1, true},
      {"kind 11", grey.c_str(), 11, 1, true},
      {"kind 0", grey.c_str(), 0, 1, true},
      {"kind -3", grey.c_str(), -3, 1, true},
      {"kind 10", grey.c_str(), 10, -10, true},
      {"code region, grey", grey.c_str(), 1, -80, false},
      {"code region, colour", colour.c_str(), 1, 1, false},
      {"passport falls back to the code region", grey.c_str(), 2, -80, false},
      {"HK/Macao permit, colour", colour.c_str(), 3, -10, true},
      {"HK/Macao permit, grey", grey.c_str(), 3, -12, false},
      {"three-line code, colour", colour.c_str(), 4, -10, true},
      {"Taiwan permit", grey.c_str(), 5, -12, true},
      {"six-region card, colour", colour.c_str(), 8, -10, true},
  };
  for (const auto& c : cases) {
    // Marked afresh for each case, since some kinds write to the slots even when they fail.
    TravelDocSlots slots = Marked();
    EXPECT_EQ(RecogTravelDocFile(c.path, c.kind, &slots, nullptr, nullptr), c.expected) << c.what;
    EXPECT_EQ(Untouched(slots), c.untouched) << c.what;
  }
}

TEST(RecogTravelDocImage, RefusesImageTypesOtherThanColourAndGrey) {
  // 256 bytes cover 8 by 8 pixels at up to four bytes each, so a type accepted by mistake would
  // still have that much to read.
  std::vector<uint8_t> pixels(64 * 4, 0);
  for (int type : {0, 3, -1}) {
    TravelDocSlots slots{};
    EXPECT_EQ(RecogTravelDocImage(pixels.data(), 8, 8, type, 1, &slots, nullptr, nullptr), -1);
  }
}

}  // namespace
}  // namespace mirrit::travel
