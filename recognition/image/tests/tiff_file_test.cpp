/*
 * Checks TIFF files from both sides: pictures saved by SaveImageFile are examined with tiffinfo
 * and rendered by libtiff, and files built tag by tag through libtiff are given to LoadImageFile.
 * Buffers start at the lowest picture row and keep colour as blue, green, red, whereas a rendering
 * starts at the top, so the checks flip the row index. Files the reader will not take must answer
 * a negative code that depends on the reason. The last test caps memory in a child process to show
 * that the refusal comes before the allocation.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>

#include "common/testing/child_process.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/tests/image_test_support.h"

namespace mirrit {
namespace {

// What another program sees: libtiff's own RGBA rendering of the file, top
// row first, one 32-bit ABGR value per pixel.
std::vector<uint32_t> Rendered(const std::string& path, uint32_t* width, uint32_t* height) {
  std::vector<uint32_t> raster;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  // An empty raster means the file could not be opened or rendered; in the first case width and
  // height are left untouched. Callers catch both by checking the size before they index.
  if (tiff == nullptr) return raster;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, height);
  raster.resize(static_cast<std::size_t>(*width) * *height);
  if (!TIFFReadRGBAImageOriented(tiff, *width, *height, raster.data(), ORIENTATION_TOPLEFT, 0)) raster.clear();
  TIFFClose(tiff);
  return raster;
}

TEST(TiffFileTest, GreyImageRoundTripsWithColourMapAndOneRowPerStrip) {
  testing::TempDir dir;
  const int32_t width = 13, height = 6;
  const std::vector<uint8_t> pixels = testing::Pattern(width, height, 8);
  const std::string path = dir.File("grey.tif");
  ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, 8), 0);

  const std::string info = testing::Run("tiffinfo " + path + " 2>&1");
  EXPECT_NE(info.find("Image Width: 13 Image Length: 6"), std::string::npos) << info;
  EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;
  EXPECT_NE(info.find("min-is-black"), std::string::npos) << info;
  EXPECT_NE(info.find("Rows/Strip: 1"), std::string::npos) << info;
  EXPECT_NE(info.find("Color Map: (present)"), std::string::npos) << info;
  EXPECT_NE(info.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << info;

  uint8_t* loaded = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), 0);
  EXPECT_EQ(d, 8);
  // The whole buffer is compared, so the loader must return the padding as zeros although the
  // saved buffer held pattern bytes there.
  const std::vector<uint8_t> expected = testing::WithoutPadding(pixels, width, height, 8);
  EXPECT_EQ(0, std::memcmp(loaded, expected.data(), expected.size()));
  FreeBuffer(loaded);

  // The lowest buffer row is the file's last row.
  uint32_t rw = 0, rh = 0;
  const std::vector<uint32_t> seen = Rendered(path, &rw, &rh);
  ASSERT_EQ(seen.size(), 13u * 6u);
  // The rendering starts at the top: seen[5 * 13 + 2] is column 2 of the sixth file row and
  // matches buffer row 0, while seen[2] matches buffer row 5.
  EXPECT_EQ(TIFFGetR(seen[5 * 13 + 2]), pixels[2]);
  EXPECT_EQ(TIFFGetR(seen[0 * 13 + 2]), pixels[5 * ImageStride(width, 8) + 2]);
}

TEST(TiffFileTest, ColourImageShowsTrueColoursAndReadsBackInBufferOrder) {
  testing::TempDir dir;
  const int32_t width = 3, height = 2;
  // Buffer order is blue, green, red: lowest row red, green, blue pixels.
  std::vector<uint8_t> pixels(ImageBytes(width, height, 24), 0);
  // Nine bytes fill the lowest row; its padding and the upper row stay zero, which is why the
  // later memcmp can cover the full buffer without stripping anything.
  const uint8_t bottom[] = {0, 0, 255, 0, 255, 0, 255, 0, 0};
  std::memcpy(pixels.data(), bottom, sizeof bottom);
  const std::string path = dir.File("colour.tiff");
  ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, 24), 0);
  EXPECT_NE(testing::Run("tiffinfo " + path + " 2>&1").find("RGB color"), std::string::npos);

  uint32_t rw = 0, rh = 0;
  const std::vector<uint32_t> seen = Rendered(path, &rw, &rh);
  ASSERT_EQ(seen.size(), 6u);
  // Red and blue are the pixels that expose swapped channels; green looks the same either way.
  // Indexes 3 to 5 are the second rendered row of a picture three pixels wide.
  const uint32_t red = seen[3], green = seen[4], blue = seen[5];  // bottom picture row
  EXPECT_EQ(TIFFGetR(red), 255u);
  EXPECT_EQ(TIFFGetB(red), 0u);
  EXPECT_EQ(TIFFGetG(green), 255u);
  EXPECT_EQ(TIFFGetB(blue), 255u);
  EXPECT_EQ(TIFFGetR(blue), 0u);

  uint8_t* loaded = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), 0);
  EXPECT_EQ(d, 24);
  EXPECT_EQ(0, std::memcmp(loaded, pixels.data(), pixels.size()));
  FreeBuffer(loaded);
}

TEST(TiffFileTest, BilevelImageIsGroupFourWithInkShownBlack) {
  testing::TempDir dir;
  // 37 pixels take five bytes with five bits used in the last one, so a row ends in three spare
  // bits as well as padding bytes.
  const int32_t width = 37, height = 9;
  const std::vector<uint8_t> pixels = testing::Pattern(width, height, 1, 3);
  const std::string path = dir.File("ink.tif");
  ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), width, height, 1), 0);
  const std::string info = testing::Run("tiffinfo " + path + " 2>&1");
  EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
  EXPECT_NE(info.find("min-is-white"), std::string::npos) << info;
  EXPECT_NE(info.find("Rows/Strip: 9"), std::string::npos) << info;

  uint32_t rw = 0, rh = 0;
  const std::vector<uint32_t> seen = Rendered(path, &rw, &rh);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(width * height));
  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, 1));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 and shifts by 7 - 2
      // = 5. Rendered row 0 is buffer row 9 - 1 - 0 = 8. A set bit is ink and must render as 0,
      // which is black.
      const bool ink = (pixels[(height - 1 - y) * stride + x / 8] >> (7 - x % 8)) & 1;
      ASSERT_EQ(TIFFGetR(seen[y * width + x]), ink ? 0u : 255u) << x << "," << y;
    }
  }

  uint8_t* loaded = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), 0);
  EXPECT_EQ(d, 1);
  const std::vector<uint8_t> expected = testing::WithoutPadding(pixels, width, height, 1);
  // Both sides are stripped, unlike in the grey test, so whatever the loader leaves in the bits
  // past column 36 does not matter here.
  const std::vector<uint8_t> got =
      testing::WithoutPadding(std::vector<uint8_t>(loaded, loaded + expected.size()), width, height, 1);
  EXPECT_EQ(got, expected);
  FreeBuffer(loaded);
}

// Writes a TIFF with the given sample layout through libtiff directly.
void WriteTiff(const std::string& path, uint16_t bits, uint16_t samples, uint16_t photometric, bool tiled = false) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  const uint32_t width = 16, height = 16;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Multiplying before dividing keeps the 4-bit case right: 16 * 16 * 1 * 4 / 8 = 128 bytes,
  // whereas bits / 8 on its own would be 0.
  std::vector<uint8_t> data(width * height * samples * bits / 8, 0x5A);
  if (tiled) {
    // TIFF tile sides must be multiples of 16, so one 16 x 16 tile holds the picture and the same
    // data serves both layouts.
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
    TIFFWriteTile(tiff, data.data(), 0, 0, 0, 0);
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    TIFFWriteEncodedStrip(tiff, 0, data.data(), static_cast<tmsize_t>(data.size()));
  }
  TIFFClose(tiff);
}

TEST(TiffFileTest, FileRowsLandBottomUpAndValuesAreTakenAsStored) {
  testing::TempDir dir;
  const std::string path = dir.File("white.tif");
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2u);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  // Under min-is-white a low value is light, yet the loader is expected to return 10, 20, 30 and
  // 40 unchanged rather than inverted.
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
  uint8_t top[] = {10, 20}, bottom[] = {30, 40};
  TIFFWriteScanline(tiff, top, 0, 0);
  TIFFWriteScanline(tiff, bottom, 1, 0);
  TIFFClose(tiff);
  uint8_t* pixels = nullptr;
  int32_t w, h, d;
  ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), 0);
  EXPECT_EQ(pixels[0], 30);
  EXPECT_EQ(pixels[1], 40);
  // Two grey pixels are padded to a stride of four, so the file's top row begins at offset 4.
  EXPECT_EQ(pixels[4], 10);
  EXPECT_EQ(pixels[5], 20);
  FreeBuffer(pixels);
}

TEST(TiffFileTest, UnsupportedLayoutsAndFilesAnswerCodes) {
  testing::TempDir dir;
  struct Case {
    const char* what;
    uint16_t bits, samples, photometric;
    bool tiled;
    int code;
  } cases[] = {
      {"16-bit grey", 16, 1, PHOTOMETRIC_MINISBLACK, false, -80},
      {"4-bit grey", 4, 1, PHOTOMETRIC_MINISBLACK, false, -80},
      {"grey with 3 samples", 8, 3, PHOTOMETRIC_MINISBLACK, false, -80},
      {"4 samples", 8, 4, PHOTOMETRIC_RGB, false, -80},
      {"tiled grey", 8, 1, PHOTOMETRIC_MINISBLACK, true, -80},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File("layout.tif");
    WriteTiff(path, c.bits, c.samples, c.photometric, c.tiled);
    uint8_t* pixels = nullptr;
    int32_t w, h, d;
    EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), c.code) << c.what;
    EXPECT_EQ(pixels, nullptr);
  }
  // Bytes that are no TIFF at all answer -10, apart from the -80 of a readable TIFF with a layout
  // the loader does not take.
  const std::string junk = dir.File("junk.tif");
  testing::WriteAll(junk, std::vector<uint8_t>(100, 'x'));
  uint8_t* pixels = nullptr;
  int32_t w, h, d;
  EXPECT_EQ(LoadImageFile(junk.c_str(), &pixels, &w, &h, &d), -10);
}

// Writers may leave out tags whose default is what they mean: BitsPerSample
// and SamplesPerPixel both default to 1. PhotometricInterpretation has no
// default and must be there.
TEST(TiffFileTest, TagsWithADefaultMayBeLeftOut) {
  testing::TempDir dir;
  // Zero can stand for an absent tag because no case needs it as a real value.
  constexpr uint16_t kLeftOut = 0;
  struct Case {
    const char* what;
    uint16_t bits, samples;  // kLeftOut: the tag is not written
    bool photometric;
    int code;
  } cases[] = {
      {"grey without SamplesPerPixel", 8, kLeftOut, true, 0},
      {"bilevel without BitsPerSample and SamplesPerPixel", kLeftOut, kLeftOut, true, 0},
      {"grey without PhotometricInterpretation", 8, kLeftOut, false, -60},
  };
  const uint32_t width = 16, height = 3;
  for (const Case& c : cases) {
    const int32_t depth = c.bits == 8 ? 8 : 1;
    const std::size_t row_bytes = width * static_cast<uint32_t>(depth) / 8;
    // File row i holds the value i + 1 in every byte.
    std::vector<uint8_t> data(row_bytes * height);
    // Distinct values by row reveal a wrong row order. With two bytes a row, bytes 0 and 1 get 1,
    // bytes 2 and 3 get 2, and bytes 4 and 5 get 3.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i / row_bytes + 1);
    const std::string path = dir.File("defaults.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    if (c.bits != kLeftOut) TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
    if (c.samples != kLeftOut) TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    if (c.photometric) TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, depth == 8 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    ASSERT_EQ(TIFFWriteEncodedStrip(tiff, 0, data.data(), static_cast<tmsize_t>(data.size())),
              static_cast<tmsize_t>(data.size()));
    TIFFClose(tiff);
    // tiffdump lists the entries stored in the file, so this proves the fixture really lacks the
    // tags; a default filled in by a library would make the case meaningless.
    const std::string dump = testing::Run("tiffdump " + path + " 2>&1");
    ASSERT_EQ(dump.find("BitsPerSample") == std::string::npos, c.bits == kLeftOut) << c.what;
    ASSERT_EQ(dump.find("SamplesPerPixel"), std::string::npos) << c.what;

    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0, d = 0;
    EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), c.code) << c.what;
    if (c.code != 0) {
      EXPECT_EQ(pixels, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(pixels, nullptr) << c.what;
    EXPECT_EQ(w, static_cast<int32_t>(width)) << c.what;
    EXPECT_EQ(h, static_cast<int32_t>(height)) << c.what;
    EXPECT_EQ(d, depth) << c.what;
    // The file's top row is the buffer's last.
    const std::size_t stride = static_cast<std::size_t>(ImageStride(w, d));
    for (uint32_t row = 0; row < height; ++row) {
      const uint8_t* line = pixels + (height - 1 - row) * stride;
      EXPECT_EQ(std::vector<uint8_t>(line, line + row_bytes), std::vector<uint8_t>(row_bytes, row + 1))
          << c.what << " file row " << row;
    }
    FreeBuffer(pixels);
  }
}

TEST(TiffFileTest, HeaderPromisingMorePixelsThanTheStripsHoldIsRefusedBeforeAllocating) {
  // Without the cap a large allocation could succeed unnoticed, so the test would prove nothing
  // about the order.
  if (!testing::AddressSpaceCanBeCapped()) GTEST_SKIP() << "address space cannot be capped in this build";
  testing::TempDir dir;
  struct Case {
    const char* what;
    uint16_t compression;
    uint16_t bits;
  } cases[] = {
      {"uncompressed grey", COMPRESSION_NONE, 8},
      {"deflated grey", COMPRESSION_ADOBE_DEFLATE, 8},
      {"Group 4 bilevel", COMPRESSION_CCITTFAX4, 1},
  };
  for (const Case& c : cases) {
    // 30000 x 30000 pixels (112 MB bilevel, 900 MB grey) in one 16-byte strip.
    const std::string path = dir.File("huge.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 30000u);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 30000u);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 30000u);
    std::vector<uint8_t> strip(16, 0);
    // A raw strip is stored as given, without passing a codec, so the file really records 16 bytes
    // of data where grey needs 900,000,000 uncompressed.
    ASSERT_EQ(TIFFWriteRawStrip(tiff, 0, strip.data(), static_cast<tmsize_t>(strip.size())), 16);
    TIFFClose(tiff);
    korvan::testing::ExpectPassesInChildProcess([&path, &c] {
      // The limit lowers the hard maximum too, which an unprivileged process cannot raise again,
      // so it is set in a child to spare later tests. 64 MB of headroom is less than the 112 MB
      // the smallest picture needs.
      ASSERT_TRUE(testing::CapAddressSpace(64u << 20));
      uint8_t* pixels = nullptr;
      int32_t w, h, d;
      // -70 would mean the reader tried to allocate the promised size.
      EXPECT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), -80) << c.what;
      EXPECT_EQ(pixels, nullptr);
    });
  }
}

}  // namespace
}  // namespace mirrit
