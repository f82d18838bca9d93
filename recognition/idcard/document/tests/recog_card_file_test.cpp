/*
 * Writes small blank images to a temporary folder and passes their paths to RecogIdCardFile with
 * different card kinds. The table pairs each image and kind with the code expected back. Slots are
 * filled with junk before each call, so that clearing them shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/testing/temp_dir.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/image/image_file_io.h"

namespace mirrit::idcard {
namespace {

class RecogCardFileTest : public ::testing::Test {
 protected:
  std::string Image(const char* name, int32_t width, int32_t height, int32_t depth) {
    const std::string path = (dir_ / name).string();
    // Each byte is the same, so the 8 and 24 bit images are one flat tone with no print to read.
    std::vector<uint8_t> pixels(ImageBytes(width, height, depth), 0x80);
    EXPECT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, depth), 0);
    return path;
  }
  korvan::testing::TempDir folder_{"mirrit-card"};
  // Initialised from folder_, so it must stay declared after it.
  const std::filesystem::path dir_ = folder_.path();
};

TEST_F(RecogCardFileTest, CodesPerKindAndImage) {
  const std::string grey = Image("grey.bmp", 64, 40, 8);
  const std::string portrait = Image("portrait.bmp", 40, 64, 8);
  const std::string colour = Image("colour.bmp", 64, 40, 24);
  const std::string bilevel = Image("bw.bmp", 64, 40, 1);
  const std::string missing = (dir_ / "none.bmp").string();
  struct Case {
    const std::string* path;
    int kind;
    int code;
  } cases[] = {
      {&missing, 1, kKind1ImageNotLoaded},
      {&bilevel, 1, kKind1ImageUnusable},
      {&grey, 1, kCardNotRead},
      {&colour, 1, kCardNotRead},
      {&portrait, 1, kCardNotRead},
      {&missing, 2, kKind2ImageNotLoaded},
      {&bilevel, 2, kKind2DepthUnsupported},
      {&grey, 2, kCardNotRead},
      {&colour, 2, kCardNotRead},
      {&grey, 0, 3},
      {&grey, 3, 3},
      {&grey, -1, 3},
  };
  for (const Case& c : cases) {
    IdCardSlots slots;
    std::memset(slots.bytes, 'x', sizeof slots.bytes);
    EXPECT_EQ(RecogIdCardFile(c.path->c_str(), c.kind, nullptr, nullptr, &slots), c.code)
        << *c.path << " kind " << c.kind;
    // For kind 2 images refused before reading, and for kinds 0, 3 and -1, only the code is
    // checked.
    if (c.code == kCardNotRead || c.kind == 1) {
      EXPECT_EQ(slots.bytes[0], 0);
      EXPECT_EQ(slots.bytes[sizeof slots.bytes - 1], 0);
    }
  }
}

}  // namespace
}  // namespace mirrit::idcard
