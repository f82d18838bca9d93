/*
 * Checks how a labelled component becomes a 64 x 64 glyph and how thin glyphs are thickened. The
 * sampling tests paint boxes into a Labels image, pass its View to SampleGlyph with a component
 * choice and a box, then look at the return value and the glyph's pixels. The thickening tests
 * skip that step: they draw a glyph directly, run ThickenThinGlyph in place and compare it with a
 * shape worked out independently.
 */
#include "recognition/idcard/classifier/glyph_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "recognition/idcard/classifier/glyph_thickening.h"

namespace mirrit::idcard {
using shared::Glyph;
using shared::GlyphAt;

namespace {

// A label image made by the test; components are painted as boxes.
struct Labels {
  int width, height;
  std::vector<std::int16_t> pixels;
  Labels(int w, int h) : width(w), height(h), pixels(w * h, 0) {}
  // Edges are inclusive and unchecked, so the caller keeps the box inside the image. A label is
  // the component number plus one, since 0 is background.
  void Paint(int left, int top, int right, int bottom, int label) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) pixels[r * width + c] = static_cast<std::int16_t>(label);
  }
  // The view points into pixels, so this object must outlive it.
  LabelView View() const { return {pixels.data(), width, height}; }
};

int Ink(const Glyph& g) {
  int n = 0;
  for (auto p : g) n += p;
  return n;
}

TEST(SampleGlyphTest, RefusesBoxesWithoutEnoughInk) {
  Labels labels(50, 50);
  labels.Paint(5, 5, 40, 5, 1);  // one row of ink, component 0
  Glyph glyph;
  // Starts full of ink, so the zero count below shows that a refusal also clears the glyph.
  glyph.fill(1);
  EXPECT_EQ(SampleGlyph(labels.View(), 0, 0, 5, 5, 40, 5, glyph), 0);  // one row high
  EXPECT_EQ(Ink(glyph), 0);
  EXPECT_EQ(SampleGlyph(labels.View(), 0, 0, 5, 6, 40, 5, glyph), 0);  // bottom < top

  Labels two(20, 20);
  two.Paint(3, 3, 4, 3, 2);  // two pixels of component 1
  EXPECT_EQ(SampleGlyph(two.View(), 1, 1, 0, 0, 10, 10, glyph), 0);
  two.Paint(3, 4, 3, 4, 2);  // a third pixel
  // The box is the same as before; only the ink rose from two pixels to three.
  EXPECT_EQ(SampleGlyph(two.View(), 1, 1, 0, 0, 10, 10, glyph), 1);
  EXPECT_GT(Ink(glyph), 0);
  // Other components do not count.
  EXPECT_EQ(SampleGlyph(two.View(), 0, 0, 0, 0, 10, 10, glyph), 0);
  EXPECT_EQ(SampleGlyph(two.View(), 2, 5, 0, 0, 10, 10, glyph), 0);
}

TEST(SampleGlyphTest, RefusesBoxesOutsideTheImage) {
  Labels labels(20, 20);
  labels.Paint(0, 0, 19, 19, 1);
  Glyph glyph;
  // Everything is ink here, so only the bounds can cause a refusal: valid coordinates run from 0
  // to 19.
  EXPECT_EQ(SampleGlyph(labels.View(), 0, 0, 0, 0, 20, 19, glyph), 0);
  EXPECT_EQ(SampleGlyph(labels.View(), 0, 0, -1, 0, 19, 19, glyph), 0);
  EXPECT_EQ(SampleGlyph(labels.View(), 0, 0, 0, 0, 19, 20, glyph), 0);
  EXPECT_EQ(SampleGlyph(labels.View(), 0, 0, 0, 0, 19, 19, glyph), 1);
}

TEST(SampleGlyphTest, StretchesANarrowBoxOverAllColumns) {
  Labels labels(30, 60);
  labels.Paint(10, 10, 19, 49, 1);  // 10 wide, 40 high, all ink
  Glyph glyph;
  ASSERT_EQ(SampleGlyph(labels.View(), 0, 0, 10, 10, 19, 49, glyph), 1);
  // The sampled area is rows and columns 1 to 62; the outermost ring stays blank.
  EXPECT_EQ(Ink(glyph), 62 * 62);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(GlyphAt(glyph, 0, i), 0);
    EXPECT_EQ(GlyphAt(glyph, 63, i), 0);
    EXPECT_EQ(GlyphAt(glyph, i, 0), 0);
    EXPECT_EQ(GlyphAt(glyph, i, 63), 0);
  }
}

TEST(SampleGlyphTest, FirstAndLastSamplesAreTheBoxEdges) {
  Labels labels(30, 30);
  labels.Paint(10, 10, 10, 19, 1);  // left column of the box
  labels.Paint(19, 19, 19, 19, 1);  // bottom-right pixel
  Glyph glyph;
  ASSERT_EQ(SampleGlyph(labels.View(), 0, 0, 10, 10, 19, 19, glyph), 1);
  // Source column (31 + 9 i) / 61 is 0 for samples 0..3 and 9 for 58..61.
  for (int r = 1; r <= 62; ++r) {
    // Glyph column c holds sample c - 1. Column 5 is sample 4, (31 + 36) / 61 = 1, already past
    // the inked source column.
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(GlyphAt(glyph, r, c), 1) << r << "," << c;
    EXPECT_EQ(GlyphAt(glyph, r, 5), 0) << r;
  }
  EXPECT_EQ(GlyphAt(glyph, 62, 62), 1);
  EXPECT_EQ(GlyphAt(glyph, 59, 59), 1);
  // Sample 57 gives (31 + 513) / 61 = 8, one short of the inked corner.
  EXPECT_EQ(GlyphAt(glyph, 58, 58), 0);
}

TEST(ThickenThinGlyphTest, DilatesAOnePixelStroke) {
  Glyph glyph{};
  for (int r = 10; r <= 50; ++r) GlyphAt(glyph, r, 30) = 1;
  ThickenThinGlyph(glyph);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) {
      // Three columns wide, one row higher; the right column stops a row
      // short because only the row above gets the north-east pixel.
      const bool expected =
          (c == 29 && r >= 9 && r <= 50) || (c == 30 && r >= 9 && r <= 50) || (c == 31 && r >= 9 && r <= 49);
      EXPECT_EQ(GlyphAt(glyph, r, c), expected ? 1 : 0) << r << "," << c;
    }
}

// Random one-pixel strokes reaching the edges, against spreading pixel by
// pixel in scan order.
TEST(ThickenThinGlyphTest, AgreesWithSpreadingInScanOrder) {
  std::mt19937 rng(2);
  for (int trial = 0; trial < 30; ++trial) {
    Glyph glyph{};
    const unsigned strokes = 3 + trial * 4;
    for (unsigned k = 0; k < strokes; ++k) {
      const int r = 1 + static_cast<int>(rng() % 62), c = 1 + static_cast<int>(rng() % 62);
      for (int i = 0; i < 12; ++i) {
        // Odd strokes run right, even ones down; clamping at 62 keeps the outer ring blank.
        const int rr = k % 2 ? r : std::min(62, r + i), cc = k % 2 ? std::min(62, c + i) : c;
        GlyphAt(glyph, rr, cc) = 1;
      }
    }
    int ink = 0, edge = 0;
    for (int r = 1; r <= 62; ++r)
      for (int c = 1; c <= 62; ++c) {
        if (!GlyphAt(glyph, r, c)) continue;
        ++ink;
        // An edge pixel has a blank neighbour on at least one of four sides.
        edge += !GlyphAt(glyph, r, c - 1) || !GlyphAt(glyph, r, c + 1) || !GlyphAt(glyph, r - 1, c) ||
                !GlyphAt(glyph, r + 1, c);
      }
    Glyph expected = glyph;
    // Spreading in place doesn't cascade: the four targets lie behind the scan, so new pixels are
    // not visited again. Sources stop at 2 and 61 so that writes stay within 1 to 62.
    if (ink < 2.5 * (edge + 1))
      for (int r = 2; r <= 61; ++r)
        for (int c = 2; c <= 61; ++c)
          if (GlyphAt(expected, r, c))
            for (const auto& [dr, dc] : {std::pair{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}}) GlyphAt(expected, r + dr, c + dc) = 1;
    ThickenThinGlyph(glyph);
    EXPECT_EQ(glyph, expected) << "trial " << trial;
  }
}

TEST(ThickenThinGlyphTest, LeavesABoldShapeAlone) {
  Glyph glyph{};
  for (int r = 10; r <= 40; ++r)
    for (int c = 10; c <= 40; ++c) GlyphAt(glyph, r, c) = 1;
  // 31 x 31 gives 961 ink and 120 edge pixels; 961 is not below 2.5 x 121 = 302.5, so nothing may
  // change.
  const Glyph before = glyph;
  ThickenThinGlyph(glyph);
  EXPECT_EQ(glyph, before);
}

}  // namespace
}  // namespace mirrit::idcard
