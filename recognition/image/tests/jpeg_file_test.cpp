/*
 * Saves pictures as JPEG, loads them back and has djpeg decode the file in between, so that a
 * mistake writer and reader share still shows. JPEG is lossy, so pixels are compared within a
 * tolerance, on smooth or flat pictures. Buffers start at the lowest picture row and store blue,
 * green, red, while djpeg prints the top row first as red, green, blue; the offsets in the checks
 * follow from that. Broken and four-component files must answer a negative code and leave the
 * output pointer null.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "recognition/image/image_file_io.h"
#include "recognition/image/tests/image_test_support.h"

namespace mirrit {
namespace {

// A smooth image (JPEG keeps it close): value grows along the row.
std::vector<uint8_t> Smooth(int32_t width, int32_t height, int32_t depth) {
  std::vector<uint8_t> pixels(ImageBytes(width, height, depth), 0);
  const int32_t stride = ImageStride(width, depth), bytes = depth / 8;
  for (int32_t r = 0; r < height; ++r) {
    // x counts bytes, so x / bytes is the pixel column and the three channels of a colour pixel
    // get the same value. Column 31 holds 40 + 31 * 4 = 164; from column 54 on the value would
    // pass 255 and wrap, breaking the smoothness.
    for (int32_t x = 0; x < width * bytes; ++x) pixels[r * stride + x] = static_cast<uint8_t>(40 + x / bytes * 4);
  }
  return pixels;
}

int MaxDifference(const uint8_t* a, const uint8_t* b, int32_t width, int32_t height, int32_t depth) {
  int worst = 0;
  const int32_t stride = ImageStride(width, depth);
  for (int32_t r = 0; r < height; ++r) {
    // Stops at the last picture byte, so row padding never counts: 30 colour pixels are 30 * 24 /
    // 8 = 90 bytes, whatever the stride.
    for (int32_t x = 0; x < width * depth / 8; ++x) {
      worst = std::max(worst, std::abs(a[r * stride + x] - b[r * stride + x]));
    }
  }
  return worst;
}

TEST(JpegFileTest, GreyAndColourRoundTripCloselyAndDjpegReadsThem) {
  testing::TempDir dir;
  for (int32_t depth : {8, 24}) {
    // Neither side is a multiple of 8, so the right and bottom JPEG blocks are partly filled, and
    // a row of 30 or 90 bytes leaves padding in the buffer.
    const int32_t width = 30, height = 17;
    const std::vector<uint8_t> pixels = Smooth(width, height, depth);
    const std::string path = dir.File(depth == 8 ? "grey.jpg" : "colour.jpeg");
    ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, depth), 0);
    const std::string pnm = testing::Run("djpeg -pnm " + path);
    // rfind with position 0 tests for a prefix: P5 is a grey picture, P6 a colour one. Empty
    // output from a djpeg that did not run fails here too.
    EXPECT_EQ(pnm.rfind(depth == 8 ? "P5\n30 17\n255\n" : "P6\n30 17\n255\n", 0), 0u) << depth;
    uint8_t* loaded = nullptr;
    int32_t w, h, d;
    ASSERT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), 0);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(d, depth);
    EXPECT_LE(MaxDifference(loaded, pixels.data(), width, height, depth), 8) << depth;
    FreeBuffer(loaded);
  }
}

TEST(JpegFileTest, ColourIsTrueInTheFileAndBufferOrderComesBack) {
  testing::TempDir dir;
  const int32_t width = 16, height = 16;
  std::vector<uint8_t> pixels(ImageBytes(width, height, 24), 0);
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t x = 0; x < width; ++x) pixels[r * ImageStride(width, 24) + 3 * x + 2] = 255;  // red, BMP order
  }
  const std::string path = dir.File("red.jpg");
  ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, 24), 0);
  const std::string pnm = testing::Run("djpeg -pnm " + path);
  const std::size_t header = std::string("P6\n16 16\n255\n").size();
  ASSERT_GT(pnm.size(), header + 3);
  EXPECT_GT(static_cast<uint8_t>(pnm[header]), 240);     // red
  EXPECT_LT(static_cast<uint8_t>(pnm[header + 2]), 16);  // blue
  uint8_t* loaded = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), 0);
  EXPECT_LT(loaded[0], 16);
  EXPECT_GT(loaded[2], 240);
  FreeBuffer(loaded);
}

TEST(JpegFileTest, PictureTopRowIsTheLastBufferRow) {
  testing::TempDir dir;
  const int32_t width = 16, height = 16;
  std::vector<uint8_t> pixels(ImageBytes(width, height, 8), 0);
  // At 16 grey pixels the stride equals the width, so r * width finds the row. Rows 8 to 15 are
  // the upper half because row 0 is the lowest.
  for (int32_t r = 8; r < height; ++r) std::memset(pixels.data() + r * width, 255, width);  // upper half white
  const std::string path = dir.File("half.jpg");
  ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, 8), 0);
  const std::string pnm = testing::Run("djpeg -pnm " + path);
  const std::size_t header = std::string("P5\n16 16\n255\n").size();
  ASSERT_EQ(pnm.size(), header + 256);
  EXPECT_GT(static_cast<uint8_t>(pnm[header]), 240);       // first file row white
  EXPECT_LT(static_cast<uint8_t>(pnm[header + 255]), 16);  // last file row black
}

TEST(JpegFileTest, DecoderErrorsAnswerMinusTwentyAndTheProcessGoesOn) {
  testing::TempDir dir;
  const std::vector<uint8_t> pixels = Smooth(32, 32, 24);
  const std::string good = dir.File("good.jpg");
  ASSERT_EQ(SaveImageFile(good.c_str(), pixels.data(), 32, 32, 24), 0);
  // The cut cases are taken from a real file, so they begin as a valid JPEG and fail later in
  // decoding than the junk ones.
  std::vector<uint8_t> bytes = testing::ReadAll(good);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int result = -20;
  } cases[] = {
      {"not a JPEG", std::vector<uint8_t>(64, 'x')},
      {"empty", {}},
      {"header only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
      {"cut in the scan", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
      // 47 bytes of a progressive file whose header claims 15625 x 16390
      // colour pixels (768 MB decoded): refused as too large for memory.
      {"huge progressive picture",
       {0xFF, 0xD8, 0x48, 0x32, 0x32, 0x32, 0x32, 0xFF, 0xC2, 0x00, 0x11, 0x08, 0x40, 0x06, 0x3D, 0x09,
        0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0x00, 0x00, 0x00, 0x03, 0xFF, 0xDA,
        0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x0D, 0x03, 0x5D, 0x10, 0x00, 0x00, 0x18, 0x00, 0xD9},
       -30},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File("bad.jpg");
    testing::WriteAll(path, c.file);
    uint8_t* loaded = nullptr;
    int32_t w, h, d;
    // A scan cut short is refused too, not padded with made-up rows.
    EXPECT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), c.result) << c.what;
    EXPECT_EQ(loaded, nullptr);
  }
}

// A four-component (CMYK) JPEG has no engine row layout and is refused.
TEST(JpegFileTest, FourComponentFilesAreRefused) {
  testing::TempDir dir;
  const std::string path = dir.File("cmyk.jpg");
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = 8;
  info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  // The defaults depend on in_color_space, so it must be set first; CMYK input keeps its four
  // components in the file.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(8 * 4, 100);
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Closed before loading, so that buffered bytes have reached the file when the reader opens the
  // path by name.
  std::fclose(file);

  uint8_t* loaded = nullptr;
  int32_t w, h, d;
  EXPECT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), -20);
  EXPECT_EQ(loaded, nullptr);
}

}  // namespace
}  // namespace mirrit
