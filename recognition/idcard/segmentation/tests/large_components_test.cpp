#include "recognition/idcard/segmentation/large_components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace mirrit::idcard::testing {
namespace {

struct Mask {
  Mask(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  int16_t& At(int32_t x, int32_t y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void Fill(int32_t l, int32_t r, int32_t t, int32_t b) {
    for (int32_t y = t; y <= b; ++y)
      for (int32_t x = l; x <= r; ++x) At(x, y) = 1;
  }
  int32_t width, height;
  std::vector<int16_t> pixels;
};

TEST(LabelLargeComponentsTest, KeepsComponentsMoreThan41PixelsAcross) {
  struct Case {
    int32_t w, h;
    int kept;
  };
  // 41 x 41 (max - min = 40) is not large; 42 columns or 42 rows is.
  for (const Case& c : {Case{41, 41, 0}, Case{42, 5, 1}, Case{5, 42, 1}, Case{42, 42, 1}}) {
    Mask m(60, 60);
    m.Fill(3, 3 + c.w - 1, 4, 4 + c.h - 1);
    SegmentTable table;
    EXPECT_EQ(LabelLargeComponents(m.pixels.data(), 60, 60, table), c.kept) << c.w << "x" << c.h;
    if (c.kept) {
      EXPECT_EQ(table.left[0], 3);
      EXPECT_EQ(table.width[0], c.w);
      EXPECT_EQ(table.height[0], c.h);
      EXPECT_EQ(m.At(3, 4), 1);
    } else {
      EXPECT_EQ(m.At(3, 4), 0);
    }
  }
  Mask empty(30, 30);
  SegmentTable table;
  EXPECT_EQ(LabelLargeComponents(empty.pixels.data(), 30, 30, table), 0);
  for (int16_t v : empty.pixels) EXPECT_EQ(v, 0);
}

TEST(LabelLargeComponentsTest, AUShapeEndsAsOneComponentNumberedFromTheLeft) {
  Mask m(120, 80);
  m.Fill(60, 64, 0, 59);   // left arm, starting in row 0
  m.Fill(90, 94, 0, 59);   // right arm: its own first-pass label
  m.Fill(60, 94, 60, 65);  // joining bottom
  m.Fill(5, 50, 10, 12);   // a bar further left: number 1
  SegmentTable table;
  ASSERT_EQ(LabelLargeComponents(m.pixels.data(), 120, 80, table), 2);
  EXPECT_EQ(table.left[0], 5);
  EXPECT_EQ(table.left[1], 60);
  EXPECT_EQ(table.right[1], 94);
  EXPECT_EQ(table.top[1], 0);
  EXPECT_EQ(table.bottom[1], 65);
  EXPECT_EQ(m.At(92, 3), 2);
  EXPECT_EQ(m.At(62, 3), 2);
  EXPECT_EQ(m.At(7, 11), 1);
}

TEST(LabelLargeComponentsTest, OnlyTheFirstThousandFromTheLeftAreKept) {
  // 1001 vertical bars 42 rows tall, one every 2 columns.
  Mask m(2004, 44);
  for (int32_t k = 0; k < 1001; ++k) m.Fill(2 * k, 2 * k, 1, 42);
  SegmentTable table;
  ASSERT_EQ(LabelLargeComponents(m.pixels.data(), 2004, 44, table), 1000);
  EXPECT_EQ(table.left[999], 1998);
  EXPECT_EQ(m.At(1998, 5), 1000);
  EXPECT_EQ(m.At(2000, 5), 0);
}

// The 8-connected components found by flood fill, numbered by their first
// pixel met column by column, the large ones kept: the labelling must agree
// pixel for pixel and box for box on random ink with bars through it.
TEST(LabelLargeComponentsTest, AgreesWithFloodFill) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 40; ++trial) {
    const int32_t w = 20 + static_cast<int32_t>(rng() % 160), h = 20 + static_cast<int32_t>(rng() % 120);
    Mask m(w, h);
    const unsigned density = 5 + 15 * (trial % 4);
    for (int16_t& v : m.pixels) v = rng() % 100 < density ? 1 : 0;
    for (int bar = 0; bar < 6; ++bar) {
      const int32_t x = rng() % w, y = rng() % h, length = 30 + static_cast<int32_t>(rng() % 60);
      if (bar % 2 == 0)
        m.Fill(x, std::min(w - 1, x + length), y, y);
      else
        m.Fill(x, x, y, std::min(h - 1, y + length));
    }
    // Reference: flood fill from every unlabelled ink pixel.
    std::vector<int> component(m.pixels.size(), -1);
    struct Found {
      int32_t left, right, top, bottom;
      int64_t first;
    };
    std::vector<Found> found;
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) {
        if (m.At(x, y) == 0 || component[y * w + x] >= 0) continue;
        const int id = static_cast<int>(found.size());
        found.push_back({x, x, y, y, static_cast<int64_t>(x) * h + y});
        std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
        component[y * w + x] = id;
        while (!stack.empty()) {
          const auto [cx, cy] = stack.back();
          stack.pop_back();
          Found& f = found[id];
          f.left = std::min(f.left, cx), f.right = std::max(f.right, cx);
          f.top = std::min(f.top, cy), f.bottom = std::max(f.bottom, cy);
          for (int32_t ny = cy - 1; ny <= cy + 1; ++ny)
            for (int32_t nx = cx - 1; nx <= cx + 1; ++nx)
              if (nx >= 0 && nx < w && ny >= 0 && ny < h && m.At(nx, ny) != 0 && component[ny * w + nx] < 0) {
                component[ny * w + nx] = id;
                stack.push_back({nx, ny});
              }
        }
      }
    // Column-by-column discovery already numbers them in first-met order.
    std::vector<int16_t> number(found.size(), 0);
    std::vector<Found> kept;
    for (std::size_t i = 0; i < found.size(); ++i)
      if (found[i].right - found[i].left > 40 || found[i].bottom - found[i].top > 40) {
        kept.push_back(found[i]);
        number[i] = static_cast<int16_t>(kept.size());
      }
    SegmentTable table;
    ASSERT_EQ(LabelLargeComponents(m.pixels.data(), w, h, table), static_cast<int>(kept.size())) << trial;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(table.left[k], kept[k].left) << trial << " " << k;
      EXPECT_EQ(table.right[k], kept[k].right) << trial << " " << k;
      EXPECT_EQ(table.top[k], kept[k].top) << trial << " " << k;
      EXPECT_EQ(table.bottom[k], kept[k].bottom) << trial << " " << k;
    }
    for (std::size_t i = 0; i < m.pixels.size(); ++i)
      ASSERT_EQ(m.pixels[i], component[i] < 0 ? 0 : number[component[i]]) << trial << " at " << i;
  }
}

// Dots on every other row and column take a new label each; when the labels
// run out, that row and those below are cleared. A run labelled from above
// on that row before the labels ran out still widens its component's box.
TEST(LabelLargeComponentsTest, RowsAfterTheLabelsRunOutAreCleared) {
  constexpr int32_t w = 200, h = 200;
  Mask m(w, h);
  for (int32_t y = 0; y < h; y += 2)
    for (int32_t x = 3; x < w - 2; x += 2) m.At(x, y) = 1;
  m.Fill(0, 0, 100, h - 1);          // labelled before the dots of each row
  m.Fill(w - 1, w - 1, 100, h - 1);  // labelled after them
  // 98 dots a row: 50 rows of them before the bars, then the bars' two
  // labels, then 33 rows more and 53 dots of row 166 use the 8189 labels.
  SegmentTable table;
  ASSERT_EQ(LabelLargeComponents(m.pixels.data(), w, h, table), 2);
  EXPECT_EQ(table.left[0], 0);
  EXPECT_EQ(table.top[0], 100);
  EXPECT_EQ(table.bottom[0], 166);
  EXPECT_EQ(table.left[1], w - 1);
  EXPECT_EQ(table.bottom[1], 165);
  EXPECT_EQ(m.At(0, 165), 1);
  EXPECT_EQ(m.At(0, 166), 0);
  EXPECT_EQ(m.At(w - 1, 165), 2);
  EXPECT_EQ(m.At(w - 1, 170), 0);
  EXPECT_EQ(m.At(3, 164), 0);
}

TEST(KeepLongStrokesTest, ClearsShortStrokesAndKeepsFrameLines) {
  Mask m(100, 60);
  m.Fill(10, 12, 10, 35);  // a text stroke: 26 rows, 3 columns
  m.Fill(20, 50, 40, 40);  // a 31-column rule
  m.Fill(60, 61, 5, 55);   // a 51-row frame line
  KeepLongStrokes(m.pixels.data(), 100, 60);
  EXPECT_EQ(m.At(11, 20), 0);
  EXPECT_EQ(m.At(35, 40), 1);
  EXPECT_EQ(m.At(60, 30), 1);
  EXPECT_EQ(m.At(61, 30), 1);
}

// Bars of 29 to 33 pixels either way, touching the edges and crossing each
// other, over sparse noise: every pixel as the full run lengths decide.
TEST(KeepLongStrokesTest, AgreesWithFullRunLengths) {
  constexpr int32_t w = 90, h = 70;
  std::mt19937 rng(5);
  for (int trial = 0; trial < 20; ++trial) {
    Mask m(w, h);
    for (int i = 0; i < w * h / 9; ++i) m.pixels[rng() % (w * h)] = 1;
    for (int bar = 0; bar < 8; ++bar) {
      const int32_t length = 29 + static_cast<int32_t>(rng() % 5), x = rng() % w, y = rng() % h;
      if (bar % 2 == 0)
        m.Fill(x, std::min(w - 1, x + length - 1), y, y);
      else
        m.Fill(x, x, y, std::min(h - 1, y + length - 1));
    }
    std::vector<int16_t> expected = m.pixels, rows(w * h), columns(w * h);
    RowRunLengthsFull(m.pixels.data(), w, h, rows.data());
    ColumnRunLengthsFull(m.pixels.data(), w, h, columns.data());
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (rows[i] <= 30 && columns[i] <= 30) expected[i] = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 1; x + 1 < w; ++x) {
        int16_t* p = &expected[y * w + x];
        *p = static_cast<int16_t>((p[-1] + p[0] + p[1]) / 2);
      }
    KeepLongStrokes(m.pixels.data(), w, h);
    EXPECT_EQ(m.pixels, expected) << trial;
  }
}

TEST(RunLengthsFullTest, EveryPixelHoldsItsRunLength) {
  const std::vector<int16_t> src = {1, 1, 0, 1, 1, 1,  //
                                    1, 0, 0, 0, 1, 0};
  std::vector<int16_t> rows(12), columns(12);
  RowRunLengthsFull(src.data(), 6, 2, rows.data());
  ColumnRunLengthsFull(src.data(), 6, 2, columns.data());
  EXPECT_EQ(rows, (std::vector<int16_t>{2, 2, 0, 3, 3, 3, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(columns, (std::vector<int16_t>{2, 1, 0, 1, 2, 1, 2, 0, 0, 0, 2, 0}));
}

}  // namespace
}  // namespace mirrit::idcard::testing
