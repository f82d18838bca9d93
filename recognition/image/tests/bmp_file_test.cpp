/*
 * Checks BMP files from both sides: the exact bytes that saving produces, and what loading makes
 * of saved, unusual and damaged files. The round trip compares header fields at their byte offsets
 * in the raw file before loading it again. The reading tests build a file from Header plus palette
 * or pixel bytes, write it to a temporary folder and check the answer code, and for refused files
 * also that the pixel pointer is still null. The last test limits its own address space, so it
 * runs in a child process.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/testing/child_process.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/tests/image_test_support.h"

namespace mirrit {
namespace {

// Reads four bytes, lowest first, without a bounds check. The top byte is made unsigned before the
// shift, because a value of 128 or more shifted by 24 would not fit a signed int.
uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

struct BmpCase {
  int32_t depth;
  // Where the pixels must start: 54 header bytes plus 4 for each palette entry.
  uint32_t offset;
};

class BmpRoundTripTest : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpRoundTripTest, WritesHeadersPaletteAndPixelsAndReadsThemBack) {
  const auto [depth, offset] = GetParam();
  testing::TempDir dir;
  // At width 13 the rows need padding at all three depths: 2, 13 and 39 bytes become 4, 16 and 40.
  const int32_t width = 13, height = 5;
  const std::vector<uint8_t> pixels = testing::Pattern(width, height, depth);
  const std::string path = dir.File("round.bmp");
  ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, depth), 0);

  const std::vector<uint8_t> file = testing::ReadAll(path);
  // Stops the test on a wrong size, since the reads below index the vector unchecked.
  ASSERT_EQ(file.size(), offset + pixels.size());
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 2), file.size());
  EXPECT_EQ(Le32(file, 6), 0u);
  EXPECT_EQ(Le32(file, 10), offset);
  EXPECT_EQ(Le32(file, 14), 40u);
  EXPECT_EQ(Le32(file, 18), static_cast<uint32_t>(width));
  // A positive height means that rows are stored bottom-up.
  EXPECT_EQ(Le32(file, 22), static_cast<uint32_t>(height));
  EXPECT_EQ(Le16(file, 26), 1);
  EXPECT_EQ(Le16(file, 28), depth);
  EXPECT_EQ(Le32(file, 30), 0u);
  EXPECT_EQ(Le32(file, 34), 0u);
  EXPECT_EQ(Le32(file, 38), 300u);
  EXPECT_EQ(Le32(file, 42), 300u);
  EXPECT_EQ(Le32(file, 46), 0u);
  EXPECT_EQ(Le32(file, 50), 0u);
  if (depth == 8) {
    // A grey ramp: entry i has i as blue, green and red and 0 as its fourth byte, so entry 5 reads
    // 0x00050505.
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(Le32(file, 54 + 4 * i), i | i << 8 | i << 16);
  } else if (depth == 1) {
    // Entry 0 is white and entry 1 black, so a set bit is a black pixel.
    EXPECT_EQ(Le32(file, 54), 0x00FFFFFFu);
    EXPECT_EQ(Le32(file, 58), 0u);
  }
  // The buffer goes to the file unchanged, padding included and without reordering rows.
  EXPECT_EQ(0, std::memcmp(file.data() + offset, pixels.data(), pixels.size()));

  uint8_t* loaded = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), 0);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_EQ(d, depth);
  EXPECT_EQ(0, std::memcmp(loaded, pixels.data(), pixels.size()));
  FreeBuffer(loaded);
}

// The offsets follow from the palettes: 54 + 2 * 4 = 62, 54 + 256 * 4 = 1078, and 54 with no
// palette.
INSTANTIATE_TEST_SUITE_P(Depths, BmpRoundTripTest, ::testing::Values(BmpCase{1, 62}, BmpCase{8, 1078}, BmpCase{24, 54}),
                         [](const ::testing::TestParamInfo<BmpCase>& info) {
                           return "Bits" + std::to_string(info.param.depth);
                         });

// A hand-made BMP header: 14 + 40 bytes.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t offset) {
  // Fields not set below stay 0, among them the file size at byte 2 and the compression at byte
  // 30.
  std::vector<uint8_t> h(54, 0);
  auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  h[0] = 'B';
  h[1] = 'M';
  put32(10, offset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  h[26] = 1;
  // Only the low byte is stored, which is enough for the depths used here, 32 at most.
  h[28] = static_cast<uint8_t>(bits);
  return h;
}

TEST(BmpReadTest, EightBitPixelsFollowThePaletteWhateverTheOffsetSays) {
  testing::TempDir dir;
  // The stated offset of 2000 lies past the end of this 1086-byte file, so loading can succeed
  // only if the pixels are taken from byte 1078, right after the palette.
  std::vector<uint8_t> file = Header(4, 2, 8, 2000);
  file.resize(1078, 0x11);                                       // palette
  for (uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8}) file.push_back(v);  // two rows of 4
  const std::string path = dir.File("offset.bmp");
  testing::WriteAll(path, file);
  uint8_t* pixels = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), 0);
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  FreeBuffer(pixels);
}

TEST(BmpReadTest, BadFilesAnswerCodesWithoutOverrun) {
  testing::TempDir dir;
  auto with_pixels = [](std::vector<uint8_t> file, std::size_t extra) {
    file.resize(file.size() + extra, 0x80);
    return file;
  };
  // The short cases miss by a known amount: 4 x 2 at 24 bits needs two rows of 12 bytes and gets
  // 23, and the 8-bit palette needs 1024 bytes and gets 500.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int code;
  } cases[] = {
      {"4-bit", with_pixels(Header(4, 2, 4, 118), 200), -20},
      {"32-bit", with_pixels(Header(4, 2, 32, 54), 200), -20},
      {"header cut short", std::vector<uint8_t>(30, 0), -20},
      {"negative height", with_pixels(Header(4, -2, 24, 54), 200), -20},
      {"zero width", with_pixels(Header(0, 2, 8, 1078), 2000), -20},
      {"huge width", with_pixels(Header(0x7FFFFFFF, 2, 24, 54), 200), -20},
      {"pixels cut short", with_pixels(Header(4, 2, 24, 54), 23), -20},
      {"palette cut short", with_pixels(Header(4, 2, 8, 1078), 500), -20},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File("bad.bmp");
    testing::WriteAll(path, c.file);
    // Starts at null for every case, so the check below shows that a refusal hands back no buffer.
    uint8_t* pixels = nullptr;
    int32_t w, h, d;
    EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), c.code) << c.what;
    EXPECT_EQ(pixels, nullptr) << c.what;
  }
}

TEST(BmpReadTest, HeaderPromisingMorePixelsThanTheFileHoldsIsRefusedBeforeAllocating) {
  if (!testing::AddressSpaceCanBeCapped()) GTEST_SKIP() << "address space cannot be capped in this build";
  testing::TempDir dir;
  const std::string path = dir.File("huge.bmp");
  // 30000 x 30000 at 24 bits: 2.7 GB promised by a 254-byte file.
  std::vector<uint8_t> file = Header(30000, 30000, 24, 54);
  file.resize(file.size() + 200, 0x80);
  testing::WriteAll(path, file);
  // The cap holds for the whole process, so setting it here would also limit the tests that run
  // afterwards.
  korvan::testing::ExpectPassesInChildProcess([&path] {
    // 256 MiB is far below the 30000 rows of 90000 bytes that the header declares, so an attempt
    // to allocate them would fail.
    ASSERT_TRUE(testing::CapAddressSpace(256u << 20));
    uint8_t* pixels = nullptr;
    int32_t w, h, d;
    // 3 would mean the reader tried to allocate the promised size.
    EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), -20);
    EXPECT_EQ(pixels, nullptr);
  });
}

}  // namespace
}  // namespace mirrit
