// The pixel-area cap of image files: a header declaring more pixels than a
// scanned page has is refused from the header, in every format, before the
// pixels are allocated or decoded; a picture at the cap is still read.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "common/testing/child_process.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/tests/image_test_support.h"

namespace mirrit {
namespace {

// 10000 x 5000 is exactly the cap; one row more is over it.
constexpr int32_t kCapWidth = 10000;
constexpr int32_t kCapHeight = 5000;
static_assert(int64_t{kCapWidth} * kCapHeight == kMaxImagePixels);

void Put16Be(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// A baseline one-component JPEG of `width` x `height` whose every block is
// plain: each Huffman table has one 1-bit code (DC difference 0, end of
// block), so a block takes two bits of scan. With `scan_bytes` set, the scan
// holds only that many bytes before the end-of-image marker.
std::vector<uint8_t> PlainGreyJpeg(uint16_t width, uint16_t height, std::size_t scan_bytes = SIZE_MAX) {
  std::vector<uint8_t> f = {0xFF, 0xD8};
  f.insert(f.end(), {0xFF, 0xDB, 0x00, 0x43, 0x00});  // quantisation table 0: all ones
  f.insert(f.end(), 64, 1);
  f.insert(f.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08});  // baseline frame, 8-bit samples
  Put16Be(f, height);
  Put16Be(f, width);
  f.insert(f.end(), {0x01, 0x01, 0x11, 0x00});  // one component, 1x1 sampling, table 0
  for (uint8_t table : {0x00, 0x10}) {           // DC table 0, AC table 0
    f.insert(f.end(), {0xFF, 0xC4, 0x00, 0x14, table, 0x01});
    f.insert(f.end(), 15, 0);
    f.push_back(0x00);  // the one symbol: DC category 0, or AC end of block
  }
  f.insert(f.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
  const uint64_t blocks = (uint64_t{width} + 7) / 8 * ((uint64_t{height} + 7) / 8);
  const uint64_t bits = 2 * blocks;
  std::size_t bytes = static_cast<std::size_t>((bits + 7) / 8);
  if (scan_bytes < bytes) bytes = scan_bytes;
  f.insert(f.end(), bytes, 0x00);
  if (scan_bytes == SIZE_MAX && bits % 8 != 0) f.back() = static_cast<uint8_t>(0xFF >> (bits % 8));  // 1-bit fill
  f.insert(f.end(), {0xFF, 0xD9});
  return f;
}

// A 1-bit BMP of `width` x `height` as long as its pixels need; the pixel
// area is a hole of the file (nothing written, read back as zeros).
void WriteBilevelBmp(const std::string& path, int32_t width, int32_t height) {
  std::vector<uint8_t> h(62, 0);
  auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  h[0] = 'B';
  h[1] = 'M';
  put32(10, 62);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  h[26] = 1;
  h[28] = 1;
  std::memset(h.data() + 54, 0xFF, 3);  // palette: index 0 white, 1 black
  testing::WriteAll(path, h);
  std::filesystem::resize_file(path, h.size() + ImageBytes(width, height, 1));
}

// An uncompressed 1-bit TIFF of `width` x `height` in one full strip of zeros.
void WriteBilevelTiff(const std::string& path, int32_t width, int32_t height) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
  const std::vector<uint8_t> strip((static_cast<std::size_t>(width) + 7) / 8 * static_cast<std::size_t>(height), 0);
  ASSERT_EQ(TIFFWriteRawStrip(tiff, 0, const_cast<uint8_t*>(strip.data()), static_cast<tmsize_t>(strip.size())),
            static_cast<tmsize_t>(strip.size()));
  TIFFClose(tiff);
}

void WriteFile(const char* format, const std::string& path, int32_t width, int32_t height) {
  if (std::strcmp(format, "bmp") == 0) return WriteBilevelBmp(path, width, height);
  if (std::strcmp(format, "tif") == 0) return WriteBilevelTiff(path, width, height);
  testing::WriteAll(path, PlainGreyJpeg(static_cast<uint16_t>(width), static_cast<uint16_t>(height)));
}

TEST(ImageSizeCapTest, AtTheCapIsReadAndOneRowMoreIsRefusedWithTheFormatsAnswer) {
  testing::TempDir dir;
  const struct {
    const char* format;
    int32_t depth;
    int over_cap;  // the format's answer for a picture it will not take
  } formats[] = {{"bmp", 1, -20}, {"tif", 1, -80}, {"jpg", 8, -20}};
  for (const auto& f : formats) {
    for (int32_t height : {kCapHeight, kCapHeight + 1}) {
      const std::string path = dir.File(std::string("page.") + f.format);
      WriteFile(f.format, path, kCapWidth, height);
      uint8_t* pixels = nullptr;
      int32_t w = 0, h = 0, d = 0;
      const int result = LoadImageFile(path.c_str(), &pixels, &w, &h, &d);
      if (height == kCapHeight) {
        EXPECT_EQ(result, 0) << f.format;
        EXPECT_EQ(w, kCapWidth) << f.format;
        EXPECT_EQ(h, kCapHeight) << f.format;
        EXPECT_EQ(d, f.depth) << f.format;
        FreeBuffer(pixels);
      } else {
        EXPECT_EQ(result, f.over_cap) << f.format;
        EXPECT_EQ(pixels, nullptr) << f.format;
        FreeBuffer(pixels);
      }
    }
  }
}

// What fuzzing found: 144 bytes whose frame declares 28775 x 11882 grey
// pixels (342 MB) and whose scan stops after a few bytes at the end-of-image
// marker. libjpeg would make up every missing row; the reader allocated the
// whole picture and decoded it, a second and 357 MB for one small file.
TEST(ImageSizeCapTest, JpegBombIsRefusedFromItsFrameHeaderWithoutAllocating) {
  testing::TempDir dir;
  const std::string path = dir.File("bomb.jpg");
  testing::WriteAll(path, PlainGreyJpeg(28775, 11882, 4));
  auto load = [&path] {
    uint8_t* pixels = nullptr;
    int32_t w, h, d;
    EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), -20);
    EXPECT_EQ(pixels, nullptr);
  };
  if (!testing::AddressSpaceCanBeCapped()) return load();
  korvan::testing::ExpectPassesInChildProcess([&load] {
    // -30 would mean the reader tried to allocate the declared picture.
    ASSERT_TRUE(testing::CapAddressSpace(64u << 20));
    load();
  });
}

// A scan whose data stops at the end-of-image marker before the picture is
// complete is refused like a file that ends early, at any size: libjpeg
// would fill the rest with made-up rows.
TEST(ImageSizeCapTest, JpegScanStoppedByAMarkerIsRefused) {
  testing::TempDir dir;
  const std::string path = dir.File("short.jpg");
  const struct {
    uint16_t width, height;
    std::size_t scan_bytes;
    int result;
  } cases[] = {
      {64, 64, SIZE_MAX, 0},  // 64 blocks in 16 bytes: complete
      {64, 64, 15, -20},
      {64, 64, 1, -20},
      {kCapWidth, kCapHeight, 4, -20},
  };
  for (const auto& c : cases) {
    testing::WriteAll(path, PlainGreyJpeg(c.width, c.height, c.scan_bytes));
    uint8_t* pixels = nullptr;
    int32_t w, h, d;
    EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), c.result) << c.width << " " << c.scan_bytes;
    FreeBuffer(pixels);
  }
}

}  // namespace
}  // namespace mirrit
