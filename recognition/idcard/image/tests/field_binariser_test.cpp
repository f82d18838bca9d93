#include "recognition/idcard/image/field_binariser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "recognition/idcard/image/tests/grey_fixture.h"

namespace mirrit::idcard::testing {
namespace {

// Output rows are reversed: output row r is window row h - 1 - r.
bool InkAt(const std::vector<uint8_t>& out, int32_t w, int32_t h, int32_t x, int32_t window_row) {
  return out[static_cast<std::size_t>(h - 1 - window_row) * w + x] != 0;
}

TEST(LowerOtsuThresholdTest, LooksOnlyAtTheDarkerPixels) {
  int64_t hist[256] = {};
  hist[40] = 30;
  hist[220] = 70;
  EXPECT_EQ(LowerOtsuThreshold(hist), 40);  // two levels: the ink value
  int64_t none[256] = {};
  EXPECT_EQ(LowerOtsuThreshold(none), 0);
  // Large windows do not overflow.
  int64_t big[256] = {};
  big[30] = 4'000'000;
  big[90] = 2'000'000;
  big[230] = 20'000'000;
  const int t = LowerOtsuThreshold(big);
  EXPECT_GE(t, 30);
  EXPECT_LT(t, 230);
}

// Three greys (ink, a pale stroke, paper) whose threshold is the pale
// stroke's: the same histogram scaled so that its sum lies just below and
// just above 2^31, and far above, gives the same answer.
TEST(LowerOtsuThresholdTest, ScaledHistogramsKeepTheirThreshold) {
  const auto threshold_at = [](int64_t scale) {
    int64_t hist[256] = {};
    hist[30] = 2 * scale;
    hist[90] = 1 * scale;
    hist[230] = 7 * scale;
    return LowerOtsuThreshold(hist);
  };
  // The sum is 1880 per scale unit.
  const int small = threshold_at(1);
  EXPECT_EQ(small, 90);
  for (const int64_t scale : {int64_t{1142278}, int64_t{1142279}, int64_t{5'000'000'000}})
    EXPECT_EQ(threshold_at(scale), small) << scale;
}

// Windows inside the image, across each edge, beyond it and over a missing
// image: every pixel of the window counts once, those outside the image as
// white (255), against a plain count.
TEST(WindowHistogramTest, CountsOutsidePixelsAsWhite) {
  GreyFixture img(37, 23, 0);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) img.At(x, y) = static_cast<uint8_t>((x * 7 + y * 13) % 251);
  img.pixels[static_cast<std::size_t>(GreyStride(img.width)) - 1] = 77;  // padding is no pixel
  struct Window {
    int32_t left, top, right, bottom;
    bool image;
  } const windows[] = {
      {0, 0, 36, 22, true},   {3, 2, 9, 5, true},     {-4, -3, 10, 8, true}, {30, 15, 45, 30, true},
      {-2, 5, 40, 6, true},   {50, 0, 60, 10, true},  {5, -9, 8, -1, true},  {0, 0, 36, 22, false},
      {10, 10, 9, 12, true},  {36, 22, 36, 22, true}, {1, 1, 2, 1, true},
  };
  for (const Window& w : windows) {
    int64_t want[256] = {};
    for (int32_t y = w.top; y <= w.bottom; ++y)
      for (int32_t x = w.left; x <= w.right; ++x) {
        const bool inside = w.image && x >= 0 && y >= 0 && x < img.width && y < img.height;
        ++want[inside ? img.At(x, y) : 255];
      }
    int64_t got[256];
    WindowHistogram(w.image ? img.pixels.data() : nullptr, img.width, img.height, w.left, w.top, w.right, w.bottom, got);
    for (int v = 0; v < 256; ++v) ASSERT_EQ(got[v], want[v]) << w.left << "," << w.top << " grey " << v;
  }
}

int WholeWindowThreshold(const GreyFixture& img) {
  int64_t hist[256];
  WindowHistogram(img.pixels.data(), img.width, img.height, 0, 0, img.width - 1, img.height - 1, hist);
  return LowerOtsuThreshold(hist);
}

// A field line: two text runs of anti-aliased strokes on textured paper
// with a blank gap of `gap` columns of lighter paper between them; with
// `faint`, a faint character in the middle of the gap whose core is a
// little lighter than the first pass accepts (global threshold + 18) but
// darker than its local threshold - 5.
struct FieldLine {
  FieldLine(int32_t gap, bool faint) : img(420, 60, 220) {
    for (int32_t x = 0; x < 420; ++x)
      for (int32_t y = 0; y < 60; ++y) img.At(x, y) = static_cast<uint8_t>(214 + (x * 7 + y * 3) % 9);
    int32_t last = 0;
    for (int32_t x = 20; x <= 140; x += 8) {
      Stroke(x);
      last = x + 4;
    }
    const int32_t gap_start = last + 1, gap_end = gap_start + gap - 1;
    for (int32_t x = gap_end + 3; x + 4 < 410; x += 8) Stroke(x);
    for (int32_t x = gap_start; x <= gap_end; ++x)
      for (int32_t y = 0; y < 60; ++y) img.At(x, y) = static_cast<uint8_t>(240 + (x + y) % 3);
    mid = (gap_start + gap_end) / 2;
    if (!faint) return;
    // The character shifts the global threshold: settle its grey on the
    // threshold it leads to.
    const GreyFixture plain = img;
    int t0 = WholeWindowThreshold(plain);
    for (int i = 0; i < 10; ++i) {
      img = plain;
      img.Fill(mid - 3, mid + 3, 18, 42, static_cast<uint8_t>(t0 + 30));
      img.Fill(mid - 2, mid + 2, 20, 40, static_cast<uint8_t>(t0 + 18));
      const int settled = WholeWindowThreshold(img);
      if (settled == t0) break;
      t0 = settled;
    }
  }
  void Stroke(int32_t x) {
    for (int32_t y = 12; y <= 47; ++y) {
      img.At(x - 2, y) = static_cast<uint8_t>(150 + (y * 13 + x) % 60);
      img.At(x - 1, y) = static_cast<uint8_t>(70 + (y * 17 + x) % 80);
      for (int32_t k = 0; k < 3; ++k) img.At(x + k, y) = static_cast<uint8_t>(40 + (y + k) % 11);
      img.At(x + 3, y) = static_cast<uint8_t>(70 + (y * 7 + x) % 80);
      img.At(x + 4, y) = static_cast<uint8_t>(150 + (y * 11 + x) % 60);
    }
  }
  GreyFixture img;
  int32_t mid = 0;
};

TEST(BinariseFieldWindowTest, MediumGapPassFindsAFaintCharacter) {
  // In a 30-column gap (a medium gap) the faint character is found again;
  // in a 70-column gap it stays white.
  for (int32_t gap : {30, 70}) {
    FieldLine line(gap, true);
    GreyFixture& img = line.img;
    ASSERT_EQ(img.At(line.mid, 30), WholeWindowThreshold(img) + 18);
    std::vector<uint8_t> out;
    BinariseFieldWindow(img.pixels.data(), img.width, img.height, &out, 0, 0, 419, 59);
    ASSERT_EQ(out.size(), 420u * 60u);
    EXPECT_TRUE(InkAt(out, 420, 60, 21, 30));
    EXPECT_FALSE(InkAt(out, 420, 60, 25, 30));
    EXPECT_EQ(InkAt(out, 420, 60, line.mid, 30), gap == 30) << gap;
    EXPECT_FALSE(InkAt(out, 420, 60, line.mid - 8, 30)) << gap;
  }
}

TEST(BinariseFieldWindowTest, LonePixelsDisappearAndWideWindowsStayWhite) {
  GreyFixture img(200, 40, 220);
  img.Fill(20, 120, 10, 30, 60);
  img.At(150, 20) = 10;
  std::vector<uint8_t> out;
  BinariseFieldWindow(img.pixels.data(), img.width, img.height, &out, 0, 0, 199, 39);
  EXPECT_FALSE(InkAt(out, 200, 40, 150, 20));

  GreyFixture wide(1600, 30, 220);
  wide.Fill(100, 1400, 5, 25, 40);
  BinariseFieldWindow(wide.pixels.data(), wide.width, wide.height, &out, 0, 0, 1500, 29);
  ASSERT_EQ(out.size(), 1501u * 30u);
  for (uint8_t v : out) ASSERT_EQ(v, 0);
}

TEST(BinariseFieldWindowTest, PixelsOutsideTheImageArePaper) {
  // The window reaches 20 columns and 10 rows past the image on every side:
  // the strokes are found where they are and the outside stays white.
  const GreyFixture img = FieldLine(30, true).img;
  std::vector<uint8_t> wide;
  BinariseFieldWindow(img.pixels.data(), img.width, img.height, &wide, -20, -10, 439, 69);
  ASSERT_EQ(wide.size(), 460u * 80u);
  EXPECT_TRUE(InkAt(wide, 460, 80, 21 + 20, 30 + 10));
  EXPECT_FALSE(InkAt(wide, 460, 80, 5, 5));
  EXPECT_FALSE(InkAt(wide, 460, 80, 450, 75));
}

// A line of narrow serif "口"s: stems of dark anti-aliased ink joined at
// top and bottom by a pale hairline (a row `above` paler than the window's
// threshold between rows 25 paler still). Beside the boxes, a pale dash
// two pixels long at the same grey.
struct SerifBoxes {
  explicit SerifBoxes(int above) : img(300, 50, 225) {
    for (int32_t left = 10; left + 30 < 270; left += 40)
      for (int32_t x : {left, left + 18})
        for (int32_t y = 8; y <= 41; ++y) {
          img.At(x - 2, y) = static_cast<uint8_t>(150 + (y * 13 + x) % 60);
          img.At(x - 1, y) = static_cast<uint8_t>(70 + (y * 17 + x) % 80);
          for (int32_t k = 0; k < 5; ++k) img.At(x + k, y) = static_cast<uint8_t>(40 + (y + k) % 11);
          img.At(x + 5, y) = static_cast<uint8_t>(70 + (y * 7 + x) % 80);
          img.At(x + 6, y) = static_cast<uint8_t>(150 + (y * 11 + x) % 60);
        }
    // The hairlines are too few to move the threshold far: drawn at the
    // plain line's, the answer is checked against the final one.
    grey = WholeWindowThreshold(img) + above;
    for (int32_t left = 10; left + 30 < 270; left += 40)
      for (int32_t y : {9, 40})
        for (int32_t x = left + 7; x < left + 16; ++x) {
          img.At(x, y - 1) = img.At(x, y + 1) = static_cast<uint8_t>(grey + 25);
          img.At(x, y) = static_cast<uint8_t>(grey);
        }
    img.At(285, 25) = img.At(286, 25) = static_cast<uint8_t>(grey);
    threshold = WholeWindowThreshold(img);
  }
  GreyFixture img;
  int grey = 0;
  int threshold = 0;
};

TEST(BinariseFieldWindowTest, PaleHairlinesOfASerifFaceKeptWhenAsked) {
  // Hairlines 20 paler than the threshold are lost to the plain
  // binarisation and kept when asked; the short dash is not kept, and
  // hairlines 40 paler stay paper either way.
  for (const int above : {20, 40}) {
    SerifBoxes boxes(above);
    const GreyFixture& img = boxes.img;
    ASSERT_GE(boxes.grey, boxes.threshold + 15) << above;
    ASSERT_EQ(boxes.grey < boxes.threshold + 30, above == 20) << above;
    ASSERT_LT(boxes.grey + 25, 225) << above;
    std::vector<uint8_t> plain, kept;
    BinariseFieldWindow(img.pixels.data(), img.width, img.height, &plain, 0, 0, 299, 49);
    BinariseFieldWindow(img.pixels.data(), img.width, img.height, &kept, 0, 0, 299, 49,
                        FieldStrokes::kKeepPaleHairlines);
    EXPECT_TRUE(InkAt(plain, 300, 50, 12, 25)) << above;
    EXPECT_TRUE(InkAt(kept, 300, 50, 12, 25)) << above;
    for (const int32_t x : {21, 61, 101}) {
      for (const int32_t y : {9, 40}) {
        EXPECT_FALSE(InkAt(plain, 300, 50, x, y)) << above << " " << x << " " << y;
        EXPECT_EQ(InkAt(kept, 300, 50, x, y), above == 20) << above << " " << x << " " << y;
      }
      EXPECT_FALSE(InkAt(kept, 300, 50, x, 25)) << above;
    }
    EXPECT_FALSE(InkAt(kept, 300, 50, 285, 25)) << above;
  }
}

TEST(BinariseFieldWindowTest, FaintBlurredBarsKeptOnlyWhenFaintOnesAreAsked) {
  // Bars blurred over seven rows between the same stems: three rows 20
  // paler than the threshold fading to 12 and 22 paler still two and three
  // rows off, so that no row beside them stands 30 paler. Kept as pale
  // hairlines they are lost; kept as faint ones they are ink, and the
  // short dash is not.
  SerifBoxes boxes(20);
  GreyFixture img = boxes.img;
  const int grey = boxes.grey;
  for (int32_t left = 10; left + 30 < 270; left += 40)
    for (const int32_t y : {11, 36})
      for (int32_t x = left + 7; x < left + 16; ++x) {
        img.At(x, y - 1) = img.At(x, y) = img.At(x, y + 1) = static_cast<uint8_t>(grey);
        img.At(x, y - 2) = img.At(x, y + 2) = static_cast<uint8_t>(grey + 12);
        img.At(x, y - 3) = img.At(x, y + 3) = static_cast<uint8_t>(grey + 22);
      }
  const int threshold = WholeWindowThreshold(img);
  ASSERT_GE(grey, threshold + 15);
  ASSERT_LT(grey, threshold + 30);
  ASSERT_LT(grey + 22, 225);
  std::vector<uint8_t> pale, faint;
  BinariseFieldWindow(img.pixels.data(), img.width, img.height, &pale, 0, 0, 299, 49, FieldStrokes::kKeepPaleHairlines);
  BinariseFieldWindow(img.pixels.data(), img.width, img.height, &faint, 0, 0, 299, 49,
                      FieldStrokes::kKeepFaintHairlines);
  for (const int32_t x : {21, 61, 101})
    for (const int32_t y : {11, 36}) {
      EXPECT_FALSE(InkAt(pale, 300, 50, x, y)) << x << " " << y;
      EXPECT_TRUE(InkAt(faint, 300, 50, x, y)) << x << " " << y;
    }
  EXPECT_FALSE(InkAt(faint, 300, 50, 285, 25));
}

// Stems of dark anti-aliased ink, rows 8-41, 44 columns apart from
// column `first` to 270.
void DrawStems(GreyFixture* img, int32_t first) {
  for (int32_t x = first; x < 270; x += 44)
    for (int32_t y = 8; y <= 41; ++y) {
      img->At(x - 2, y) = static_cast<uint8_t>(150 + (y * 13 + x) % 60);
      img->At(x - 1, y) = static_cast<uint8_t>(70 + (y * 17 + x) % 80);
      for (int32_t k = 0; k < 5; ++k) img->At(x + k, y) = static_cast<uint8_t>(40 + (y + k) % 11);
      img->At(x + 5, y) = static_cast<uint8_t>(70 + (y * 7 + x) % 80);
      img->At(x + 6, y) = static_cast<uint8_t>(150 + (y * 11 + x) % 60);
    }
}

// A line of serif characters whose pale hairlines reach far left of their
// only stem (the horizontals of a 玉): stems of dark anti-aliased ink 44
// columns apart, each with hairlines (a row `above` paler than the
// window's threshold between rows 25 paler still) over the 20 columns
// before it. The columns of the hairlines alone hold no ink at the band
// thresholds and make a medium gap with the stem before them.
struct HairlinesLeftOfAStem {
  explicit HairlinesLeftOfAStem(int above) : img(300, 50, 225) {
    DrawStems(&img, 30);
    grey = WholeWindowThreshold(img) + above;
    for (int32_t x = 74; x < 270; x += 44)
      for (int32_t y : {9, 25, 40})
        for (int32_t k = x - 22; k < x - 2; ++k) {
          img.At(k, y - 1) = img.At(k, y + 1) = static_cast<uint8_t>(grey + 25);
          img.At(k, y) = static_cast<uint8_t>(grey);
        }
    threshold = WholeWindowThreshold(img);
  }
  GreyFixture img;
  int grey = 0;
  int threshold = 0;
};

TEST(BinariseFieldWindowTest, PaleHairlinesInAGapBesideTheirStemKeptWhenAsked) {
  // Hairlines 20 paler than the threshold in the gap before their stem are
  // lost to the plain binarisation and kept when asked; 40 paler they stay
  // paper either way.
  for (const int above : {20, 40}) {
    HairlinesLeftOfAStem line(above);
    const GreyFixture& img = line.img;
    ASSERT_GE(line.grey, line.threshold + 15) << above;
    ASSERT_EQ(line.grey < line.threshold + 30, above == 20) << above;
    std::vector<uint8_t> plain, kept;
    BinariseFieldWindow(img.pixels.data(), img.width, img.height, &plain, 0, 0, 299, 49);
    BinariseFieldWindow(img.pixels.data(), img.width, img.height, &kept, 0, 0, 299, 49,
                        FieldStrokes::kKeepPaleHairlines);
    for (const int32_t x : {62, 106, 150}) {
      for (const int32_t y : {9, 25, 40}) {
        EXPECT_FALSE(InkAt(plain, 300, 50, x, y)) << above << " " << x << " " << y;
        EXPECT_EQ(InkAt(kept, 300, 50, x, y), above == 20) << above << " " << x << " " << y;
      }
      // Between the hairlines the gap stays paper.
      EXPECT_FALSE(InkAt(kept, 300, 50, x, 17)) << above;
    }
  }
}

// A name after a pale label: the first hanzi's pale hairlines reach 18
// columns left of its only stem (the horizontals of a 王) into the wide
// gap after the label, whose own strokes are hairlines alike further left
// (columns 10-40). Stems of dark anti-aliased ink stand 44 columns apart
// from column 120 on; hairlines are a row 20 paler than the window's
// threshold between rows 25 paler still.
struct NameAfterPaleLabel {
  NameAfterPaleLabel() : img(300, 50, 225) {
    DrawStems(&img, 120);
    grey = WholeWindowThreshold(img) + 20;
    const auto hairlines = [this](int32_t from, int32_t to) {
      for (int32_t y : {9, 25, 40})
        for (int32_t k = from; k < to; ++k) {
          img.At(k, y - 1) = img.At(k, y + 1) = static_cast<uint8_t>(grey + 25);
          img.At(k, y) = static_cast<uint8_t>(grey);
        }
    };
    hairlines(10, 40);
    hairlines(100, 118);
    threshold = WholeWindowThreshold(img);
  }
  GreyFixture img;
  int grey = 0;
  int threshold = 0;
};

TEST(BinariseFieldWindowTest, LeadingHairlinesKeptInAWideGapAndNotTheLabels) {
  // The name after its label, and a newer front's nation after 民族 (a
  // serif 土 reaches left of its stem with both horizontals): both ways of
  // keeping hairlines keep the leading ones in the wide gap, and neither
  // the label's.
  NameAfterPaleLabel line;
  const GreyFixture& img = line.img;
  ASSERT_GE(line.grey, line.threshold + 15);
  ASSERT_LT(line.grey, line.threshold + 30);
  std::vector<uint8_t> plain;
  BinariseFieldWindow(img.pixels.data(), img.width, img.height, &plain, 0, 0, 299, 49);
  for (const FieldStrokes strokes : {FieldStrokes::kKeepPaleHairlines, FieldStrokes::kKeepLeadingHairlines}) {
    std::vector<uint8_t> kept;
    BinariseFieldWindow(img.pixels.data(), img.width, img.height, &kept, 0, 0, 299, 49, strokes);
    const int mode = static_cast<int>(strokes);
    for (const int32_t y : {9, 25, 40}) {
      for (const int32_t x : {102, 110}) {
        EXPECT_FALSE(InkAt(plain, 300, 50, x, y)) << x << " " << y;
        EXPECT_TRUE(InkAt(kept, 300, 50, x, y)) << mode << " " << x << " " << y;
      }
      // The label's strokes, more than half a height before the stem, stay
      // paper.
      for (const int32_t x : {15, 25, 35}) EXPECT_FALSE(InkAt(kept, 300, 50, x, y)) << mode << " " << x << " " << y;
    }
    // Between the hairlines the gap stays paper, and the stems are ink.
    EXPECT_FALSE(InkAt(kept, 300, 50, 110, 17)) << mode;
    EXPECT_TRUE(InkAt(kept, 300, 50, 121, 25)) << mode;
  }
}

TEST(BinariseFieldWindow16Test, MatchesTheByteVersionAndBorders) {
  const GreyFixture img = FieldLine(30, true).img;
  std::vector<uint8_t> bytes;
  std::vector<int16_t> words;
  BinariseFieldWindow(img.pixels.data(), img.width, img.height, &bytes, 10, 5, 300, 50);
  BinariseFieldWindow16(img.pixels.data(), img.width, img.height, &words, 10, 5, 300, 50);
  ASSERT_EQ(bytes.size(), words.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], words[i]);
  const std::vector<int16_t> src = {1, 2, 3, 4, 5, 6};
  std::vector<int16_t> bordered(5 * 4, 9);
  CopyIntoBordered16(bordered.data(), 5, 4, src.data());
  const std::vector<int16_t> expected = {0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(bordered, expected);
}

TEST(HasTwoTallBandsTest, CountsBandsLongerThan34Rows) {
  // Anti-aliased ink (a range of greys): a two-level window would answer
  // its ink value and nothing is darker than that.
  auto band = [](GreyFixture& g, int32_t top, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t x = 10; x <= 60; ++x) g.At(x, y) = static_cast<uint8_t>(30 + (x + y) % 40);
  };
  GreyFixture img(200, 120, 220);
  band(img, 5, 44);
  band(img, 60, 99);
  EXPECT_EQ(HasTwoTallBands(img.pixels.data(), 200, 120, 0, 0, 119), 1);
  GreyFixture one(200, 120, 220);
  band(one, 5, 44);
  band(one, 60, 80);
  EXPECT_EQ(HasTwoTallBands(one.pixels.data(), 200, 120, 0, 0, 119), 0);
  // Taller than 201 rows: 0. A window at the right edge is clipped.
  EXPECT_EQ(HasTwoTallBands(img.pixels.data(), 200, 120, 0, 0, 202), 0);
  EXPECT_EQ(HasTwoTallBands(img.pixels.data(), 200, 120, 150, 0, 119), 0);
}

}  // namespace
}  // namespace mirrit::idcard::testing
