/*
 * Tests what the image formats have in common: row and buffer sizes, the red-blue swap, the choice
 * of format by file extension, and the codes for missing files, unwritable folders and unsupported
 * depths. Most cases go through SaveImageFile and LoadImageFile with a small image; the swap is
 * called directly in the detail namespace. The codes differ between formats, so they are spelled
 * out for each one.
 */
#include "recognition/image/image_file_io.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "recognition/image/image_formats.h"
#include "recognition/image/tests/image_test_support.h"

namespace mirrit {
namespace {

TEST(ImageStrideTest, RowsArePaddedToFourBytes) {
  struct Case {
    // Bits are rounded up to bytes, then to four: 33 pixels of 1 bit take 5 bytes and so 8, and 5
    // pixels of 24 bits take 15 and so 16. A depth of 4 and a width of zero or less give 0.
    int32_t width, depth, stride;
  } cases[] = {{1, 1, 4},  {32, 1, 4},  {33, 1, 8},  {1, 8, 4}, {4, 8, 4}, {5, 8, 8},
               {1, 24, 4}, {4, 24, 12}, {5, 24, 16}, {7, 4, 0}, {0, 8, 0}, {-3, 8, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ImageStride(c.width, c.depth), c.stride) << c.width << "x" << c.depth;
  }
  EXPECT_EQ(ImageBytes(5, 3, 24), 48u);
  EXPECT_EQ(ImageBytes(5, -3, 8), 0u);
  // One past the largest side is refused with 0, although the byte count itself would be small
  // enough to hold.
  EXPECT_EQ(ImageBytes(5, kMaxImageSide + 1, 8), 0u);
}

// Rows of every length around the five-pixel steps: red and blue trade
// places in each pixel, green and the bytes past the row stay.
TEST(ImageFileIoTest, SwapRedBlueSwapsEveryPixelOfARow) {
  for (int32_t width = 1; width <= 23; ++width) {
    // The 4 extra bytes would reveal a write past the row.
    std::vector<uint8_t> row(static_cast<std::size_t>(3 * width + 4));
    // At most 73 bytes, numbered from 1, so no value repeats and any misplaced byte shows.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> expected = row;
    for (int32_t x = 0; x < width; ++x) std::swap(expected[3 * x], expected[3 * x + 2]);
    detail::SwapRedBlue(row.data(), width);
    EXPECT_EQ(row, expected) << "width " << width;
  }
}

TEST(ImageFileIoTest, ExtensionSelectsFormatOrCode) {
  testing::TempDir dir;
  const std::vector<uint8_t> pixels = testing::Pattern(4, 2, 8);
  struct Case {
    std::string name;
    int save, load;  // load of the file save produced (or of a missing file)
  } cases[] = {
      {"a.BMP", 0, 0},     {"b.Jpeg", 0, 0},   {"c.TIF", 0, 0},       {"d.tiff", 0, 0},   {"e.jpg", 0, 0},
      {"noext", -10, -10}, {".bmp", -10, -10}, {"f.png", -200, -200}, {"g.", -200, -200},
  };
  for (const Case& c : cases) {
    // `.bmp` is passed without the folder, so that the whole path is one dot and what follows it;
    // that counts as having no extension.
    const std::string path = c.name == ".bmp" ? std::string(".bmp") : dir.File(c.name);
    EXPECT_EQ(SaveImageFile(path.c_str(), pixels.data(), 4, 2, 8), c.save) << c.name;
    // A non-null start value proves that a failed load sets the pointer to null itself.
    uint8_t* loaded = reinterpret_cast<uint8_t*>(1);
    int32_t w = 0, h = 0, d = 0;
    EXPECT_EQ(LoadImageFile(path.c_str(), &loaded, &w, &h, &d), c.load) << c.name;
    // Only the size and depth are compared, because JPEG does not give pixels back exactly.
    if (c.load == 0) {
      EXPECT_EQ(w, 4);
      EXPECT_EQ(h, 2);
      EXPECT_EQ(d, 8);
      FreeBuffer(loaded);
    } else {
      EXPECT_EQ(loaded, nullptr) << c.name;
    }
  }
  // A dot in a folder name is not an extension of the file.
  EXPECT_EQ(FormatOfPath("/tmp/x.bmp/file"), ImageFileFormat::kUnknown);
}

TEST(ImageFileIoTest, MissingFilesAnswerMinusTen) {
  testing::TempDir dir;
  for (const char* name : {"none.bmp", "none.tif", "none.jpg"}) {
    uint8_t* pixels = nullptr;
    int32_t w, h, d;
    EXPECT_EQ(LoadImageFile(dir.File(name).c_str(), &pixels, &w, &h, &d), -10) << name;
    EXPECT_EQ(pixels, nullptr);
  }
}

TEST(ImageFileIoTest, UnwritableFolderGivesEachFormatsCode) {
  const std::vector<uint8_t> pixels = testing::Pattern(4, 2, 8);
  // BMP answers 1 here, where the other two formats answer -10.
  EXPECT_EQ(SaveImageFile("/nonexistent-folder/a.bmp", pixels.data(), 4, 2, 8), 1);
  EXPECT_EQ(SaveImageFile("/nonexistent-folder/a.tif", pixels.data(), 4, 2, 8), -10);
  EXPECT_EQ(SaveImageFile("/nonexistent-folder/a.jpg", pixels.data(), 4, 2, 8), -10);
}

TEST(ImageFileIoTest, UnsupportedDepthOnSaving) {
  testing::TempDir dir;
  const std::vector<uint8_t> pixels(64, 0);
  EXPECT_EQ(SaveImageFile(dir.File("a.bmp").c_str(), pixels.data(), 4, 2, 4), -10);
  EXPECT_EQ(SaveImageFile(dir.File("a.tif").c_str(), pixels.data(), 4, 2, 16), -10);
  // SaveJpeg looks at the depth only after opening the file, so -20 also means that the path could
  // be opened.
  EXPECT_EQ(SaveImageFile(dir.File("a.jpg").c_str(), pixels.data(), 4, 2, 1), -20);
}

}  // namespace
}  // namespace mirrit
