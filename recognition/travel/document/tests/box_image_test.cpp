/*
 * Checks how a box of an image is cut into a file, and how colour boxes are scaled. The fixture
 * makes a temporary directory and a small grey image whose pixels tell their own row and column;
 * the tests of accepted boxes save one, read the file back through Load and compare single pixels
 * with the place they must have come from. The last two tests call the scaling and rounding
 * functions directly.
 */
#include "recognition/travel/document/box_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"

namespace mirrit::travel {
namespace {

namespace fs = std::filesystem;

class SaveBoxImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once out of each other's directory.
    dir = fs::temp_directory_path() / ("box_image_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 8-bit 20 x 12 image: pixel value = 10 x row + column.
    grey.assign(ImageBytes(20, 12, 8), 0);
    // The largest value is 10 x 11 + 19 = 129, so a 255 in a cut box can only be white filling.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) grey[y * ImageStride(20, 8) + x] = static_cast<uint8_t>(10 * y + x);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }

  struct Loaded {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, depth = 0;
  };
  static Loaded Load(const std::string& path) {
    uint8_t* raw = nullptr;
    Loaded l;
    // EXPECT, because ASSERT needs a function that returns void; a failed load therefore goes on
    // to the null test.
    EXPECT_EQ(LoadImageFile(path.c_str(), &raw, &l.width, &l.height, &l.depth), 0) << path;
    if (raw != nullptr) {
      l.pixels.assign(raw, raw + ImageBytes(l.width, l.height, l.depth));
      FreeBuffer(raw);
    }
    return l;
  }

  fs::path dir;
  std::vector<uint8_t> grey;
};

TEST_F(SaveBoxImageTest, ABoxOnTheFarEdgesIsCutAndTheColumnAndRowOutsideStayWhite) {
  const std::string path = Path("edge.bmp");
  // Both ends count: columns 16 to 20 make 5 and rows 9 to 12 make 4, though the image ends at
  // column 19 and row 11.
  SaveBoxImage(grey.data(), 20, 12, 16, 9, 20, 12, path.c_str(), 8);
  const Loaded cut = Load(path);
  ASSERT_EQ(cut.width, 5);
  ASSERT_EQ(cut.height, 4);
  const int stride = ImageStride(5, 8);
  EXPECT_EQ(cut.pixels[0], 10 * 9 + 16);
  EXPECT_EQ(cut.pixels[3], 10 * 9 + 19);
  EXPECT_EQ(cut.pixels[4], 255);  // column 20 lies outside
  EXPECT_EQ(cut.pixels[2 * stride + 1], 10 * 11 + 17);
  EXPECT_EQ(cut.pixels[3 * stride + 0], 255);  // row 12 lies outside
}

TEST_F(SaveBoxImageTest, BoxesNotAcceptedAndFailedSavesLeaveAnEmptyFile) {
  // A right edge of 20 passes in the test above, so the 21 below is the first one refused for this
  // width.
  const struct {
    const char* name;
    int left, top, right, bottom, depth;
  } cases[] = {
      {"flat.bmp", 5, 2, 5, 8, 8},      // right = left
      {"low.bmp", 5, 2, 9, 2, 8},       // top = bottom
      {"wide.bmp", 5, 2, 21, 8, 8},     // beyond the width
      {"inverted.bmp", 9, 2, 5, 8, 8},  // left > right
      {"negative.bmp", -1, 2, 5, 8, 8}, {"depth.bmp", 1, 1, 5, 5, 16},
      {"box.xyz", 1, 1, 5, 5, 8},  // no format for the extension
  };
  for (const auto& c : cases) {
    const std::string path = Path(c.name);
    SaveBoxImage(grey.data(), 20, 12, c.left, c.top, c.right, c.bottom, path.c_str(), c.depth);
    ASSERT_TRUE(fs::exists(path)) << c.name;
    EXPECT_EQ(fs::file_size(path), 0u) << c.name;
  }
  // These calls leave no file to look at; they show only that the call returns.
  SaveBoxImage(grey.data(), 20, 12, 1, 1, 5, 5, nullptr, 8);
  SaveBoxImage(grey.data(), 20, 12, 1, 1, 5, 5, "", 8);
}

TEST_F(SaveBoxImageTest, AColourBoxIsScaledTo80By100AndATinyOneIsWhite) {
  std::vector<uint8_t> colour(ImageBytes(60, 50, 24), 0);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) {
      // The first two bytes carry column and row, so a scaled pixel shows which source pixel it
      // came from.
      uint8_t* p = &colour[y * ImageStride(60, 24) + 3 * x];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  const std::string path = Path("photo.bmp");
  SaveBoxImage(colour.data(), 60, 50, 10, 5, 49, 44, path.c_str(), 24);
  const Loaded scaled = Load(path);
  ASSERT_EQ(scaled.width, kColourBoxWidth);
  ASSERT_EQ(scaled.height, kColourBoxHeight);
  ASSERT_EQ(scaled.depth, 24);
  const int stride = ImageStride(80, 24);
  // Last row and column map to the box's last: 39 / 79 x 79 = 39, 39 / 99 x 99 = 39.
  const uint8_t* corner = &scaled.pixels[99 * stride + 3 * 79];
  EXPECT_EQ(corner[0], 49);
  EXPECT_EQ(corner[1], 44);
  EXPECT_EQ(corner[2], 7);
  // Row 50 takes box row round(39 / 99 x 50) = 20, column 40 round(39 / 79 x 40) = 20.
  const uint8_t* middle = &scaled.pixels[50 * stride + 3 * 40];
  EXPECT_EQ(middle[0], 10 + 20);
  EXPECT_EQ(middle[1], 5 + 20);

  // A box of 10 pixels or less one way is not scaled: the image is white,
  // never what an earlier call cut.
  const std::string tiny = Path("tiny.bmp");
  // Columns 10 to 19 are exactly ten, at the limit, while the 40 rows are above it: one short side
  // is enough.
  SaveBoxImage(colour.data(), 60, 50, 10, 5, 19, 44, tiny.c_str(), 24);
  const Loaded white = Load(tiny);
  ASSERT_EQ(white.width, kColourBoxWidth);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 240; ++x) ASSERT_EQ(white.pixels[y * stride + x], 255) << y << " " << x;
}

TEST(ScaleColourImage, NothingHappensForSidesOf10OrLess) {
  // The fill of 42 would show a byte written by the call.
  std::vector<uint8_t> source(ImageBytes(10, 40, 24), 0), destination(ImageBytes(20, 20, 24), 42);
  ScaleColourImage(source.data(), 10, 40, destination.data(), 20, 20);
  EXPECT_EQ(destination, std::vector<uint8_t>(destination.size(), 42));
}

TEST(RoundToNearest, HalvesGoAwayFromZero) {
  // Rounding halves to even would give 2 here.
  EXPECT_EQ(RoundToNearest(2.5), 3);
  EXPECT_EQ(RoundToNearest(2.49), 2);
  // Adding 0.5 and rounding down would give -1.
  EXPECT_EQ(RoundToNearest(-1.5), -2);
}

}  // namespace
}  // namespace mirrit::travel
