#include "recognition/travel/ocr/strip_segmentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "recognition/travel/ocr/tests/strip_image.h"

namespace mirrit::travel {
namespace {

using testing::Strip;

std::vector<CharCell> Segment(Strip& s, int max_cells = 500) {
  std::vector<CharCell> cells(max_cells);
  const int n = SegmentStripCells(s.pixels.data(), s.width, s.height, cells.data(), max_cells);
  cells.resize(n);
  return cells;
}

TEST(SegmentStripCells, EmptyStripGivesNoCells) {
  Strip s(40, 20);
  EXPECT_TRUE(Segment(s).empty());
}

TEST(SegmentStripCells, LabelsEightConnectedComponentsInColumnOrder) {
  Strip s({
      "..........##...",
      "#.......##.....",
      ".#.......##....",
      "..#.....#..#...",
      "..##..#.....#..",
      "......#......#.",
  });
  const auto cells = Segment(s);
  ASSERT_EQ(cells.size(), 3u);
  // A diagonal stroke, a dot, and a U-shaped stroke whose arms only meet
  // through later rows.
  EXPECT_EQ(cells[0].left, 0);
  EXPECT_EQ(cells[0].right, 3);
  EXPECT_EQ(cells[0].top, 1);
  EXPECT_EQ(cells[0].bottom, 4);
  EXPECT_EQ(cells[0].width, 4);
  EXPECT_EQ(cells[0].height, 4);
  EXPECT_EQ(cells[0].keep, 1);
  EXPECT_EQ(cells[1].left, 6);
  EXPECT_EQ(cells[1].height, 2);
  EXPECT_EQ(cells[2].left, 8);
  EXPECT_EQ(cells[2].right, 13);
  EXPECT_EQ(cells[2].top, 0);
  EXPECT_EQ(s.At(0, 1), 1);
  EXPECT_EQ(s.At(6, 5), 2);
  EXPECT_EQ(s.At(10, 0), 3);
  EXPECT_EQ(s.At(13, 5), 3);
}

// Eight-connected components by a flood fill, numbered in the order their
// pixels are met column by column, each column from the top; their boxes.
struct PlainCells {
  std::vector<int16_t> numbers;
  std::vector<std::array<int, 4>> boxes;  // left, right, top, bottom
};
PlainCells FloodCells(const Strip& s) {
  PlainCells out{std::vector<int16_t>(s.pixels.size(), 0), {}};
  const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * s.width + x; };
  for (int x = 0; x < s.width; ++x)
    for (int y = 0; y < s.height; ++y) {
      if (s.pixels[at(x, y)] == 0 || out.numbers[at(x, y)] != 0) continue;
      const auto number = static_cast<int16_t>(out.boxes.size() + 1);
      std::array<int, 4> box{x, x, y, y};
      std::vector<std::pair<int, int>> todo{{x, y}};
      out.numbers[at(x, y)] = number;
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        box = {std::min(box[0], px), std::max(box[1], px), std::min(box[2], py), std::max(box[3], py)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= s.width || ny >= s.height) continue;
            if (s.pixels[at(nx, ny)] == 0 || out.numbers[at(nx, ny)] != 0) continue;
            out.numbers[at(nx, ny)] = number;
            todo.emplace_back(nx, ny);
          }
      }
      out.boxes.push_back(box);
    }
  return out;
}

// Random strips, narrow and wide (background passed eight pixels at a
// time, ink at either end of a block and of a row), sparse and dense,
// against the flood fill: every pixel's cell and every cell's box.
TEST(SegmentStripCells, CellsAreTheFloodFillsComponentsInColumnOrder) {
  const struct {
    int width, height, ink_percent;
  } cases[] = {{7, 5, 30}, {8, 6, 10}, {17, 9, 25}, {33, 12, 3}, {64, 20, 15}, {129, 24, 40}, {250, 30, 8}};
  unsigned seed = 7;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % 100;
  };
  for (const auto& c : cases) {
    for (int round = 0; round < 20; ++round) {
      Strip s(c.width, c.height);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) s.At(x, y) = next() < static_cast<unsigned>(c.ink_percent) ? 1 : 0;
      const PlainCells want = FloodCells(s);
      const auto cells = Segment(s);
      ASSERT_EQ(cells.size(), want.boxes.size()) << c.width << " " << round;
      for (std::size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k].left, want.boxes[k][0]) << c.width << " " << round << " " << k;
        EXPECT_EQ(cells[k].right, want.boxes[k][1]) << c.width << " " << round << " " << k;
        EXPECT_EQ(cells[k].top, want.boxes[k][2]) << c.width << " " << round << " " << k;
        EXPECT_EQ(cells[k].bottom, want.boxes[k][3]) << c.width << " " << round << " " << k;
      }
      EXPECT_EQ(s.pixels, want.numbers) << c.width << " " << round;
    }
  }
}

TEST(SegmentStripCells, ComponentsSharingAColumnGoByTheirTopPixelInIt) {
  // The stroke rising to the right is met first in the top row and reaches
  // higher, but in the first column its pixel lies below the dot's: the
  // dot is the first cell.
  Strip s({
      "...#",
      "#..#",
      "..#.",
      ".#..",
      "#...",
  });
  const auto cells = Segment(s);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].top, 1);
  EXPECT_EQ(cells[0].height, 1);
  EXPECT_EQ(cells[1].top, 0);
  EXPECT_EQ(cells[1].bottom, 4);
  EXPECT_EQ(s.At(0, 1), 1);
  EXPECT_EQ(s.At(0, 4), 2);
  EXPECT_EQ(s.At(3, 0), 2);
}

TEST(SegmentStripCells, ComponentsJoinedOnlyFromBelowBecomeOneCell) {
  // Two arms labelled apart in the first rows meet in a bottom bar.
  Strip s({
      "#...#",
      "#...#",
      "#####",
  });
  const auto cells = Segment(s);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(s.Count(1), 9);
}

TEST(SegmentStripCells, ComponentsBeyondTheLimitAreErased) {
  Strip s(30, 5);
  for (int k = 0; k < 10; ++k) s.Fill(3 * k, 1, 3 * k + 1, 3);
  const auto cells = Segment(s, 4);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[3].left, 9);
  EXPECT_EQ(s.At(12, 2), 0);
  EXPECT_EQ(s.Count(0), 30 * 5 - 4 * 6);
}

TEST(SegmentStripCells, LabelTableExhaustionBlanksTheRestOfTheImage) {
  // 4,085 isolated dots use every label; the rows from the next dot's row
  // down are blanked.
  Strip s(200, 100);
  int dots = 0;
  for (int y = 0; y < 100; y += 2)
    for (int x = 0; x < 200; x += 2) {
      s.At(x, y) = 1;
      ++dots;
    }
  ASSERT_GT(dots, kMaxComponentLabels);
  const auto cells = Segment(s, 5000);
  const int full_rows = kMaxComponentLabels / 100;  // dot rows fully labelled
  EXPECT_EQ(static_cast<int>(cells.size()), full_rows * 100);
  EXPECT_EQ(s.At(0, 2 * full_rows), 0);
  EXPECT_EQ(s.At(198, 2 * full_rows - 2) > 0, true);
}

TEST(DropNoiseCells, DropsRulesAndSpecksAndRenumbers) {
  struct Case {
    int w, h;
    bool kept;
  } cases[] = {{75, 8, false}, {75, 9, true}, {7, 1, false}, {8, 1, true},
               {1, 4, false},  {1, 5, true},  {2, 4, true},  {74, 8, true}};
  for (const Case& c : cases) {
    Strip s(120, 20);
    s.Fill(0, 2, 2, 12);  // a character before the tested cell
    s.Fill(5, 3, 5 + c.w - 1, 3 + c.h - 1);
    s.Fill(100, 2, 103, 12);
    std::vector<CharCell> cells(10);
    int n = SegmentStripCells(s.pixels.data(), s.width, s.height, cells.data(), 10);
    ASSERT_EQ(n, 3);
    n = DropNoiseCells(s.pixels.data(), s.width, s.height, cells.data(), n);
    EXPECT_EQ(n, c.kept ? 3 : 2) << c.w << "x" << c.h;
    EXPECT_EQ(s.At(5, 3), c.kept ? 2 : 0) << c.w << "x" << c.h;
    EXPECT_EQ(s.At(100, 2), n) << c.w << "x" << c.h;
    EXPECT_EQ(cells[n - 1].left, 100);
  }
}

// Cells of boxes (left, top, right, bottom) drawn as filled rectangles.
struct MergeCase {
  const char* name;
  std::vector<std::array<int, 4>> boxes;
  int expected;
};

TEST(MergeCellPieces, MergesPiecesOfOneCharacterOnly) {
  const MergeCase cases[] = {
      {"dot of an i within the stem's columns", {{2, 2, 4, 3}, {2, 6, 4, 20}}, 1},
      {"one blank column between", {{2, 2, 6, 20}, {8, 2, 12, 20}}, 2},
      {"touching, overlapping two columns", {{2, 2, 6, 20}, {5, 3, 10, 19}}, 2},
      {"second piece wholly below, overlapping", {{2, 2, 8, 10}, {5, 12, 9, 20}}, 1},
      {"second piece wholly above, overlapping", {{2, 12, 8, 20}, {5, 2, 9, 10}}, 1},
      {"same first column", {{2, 2, 4, 8}, {2, 11, 9, 20}}, 1},
      {"piece reaching far below", {{2, 2, 10, 14}, {3, 8, 14, 22}}, 1},
  };
  for (const MergeCase& c : cases) {
    Strip s(40, 24);
    // Gaps keep the rectangles apart as components; the boxes may overlap.
    int16_t label = 1;
    std::vector<CharCell> cells;
    for (const auto& b : c.boxes) {
      CharCell cell{};
      cell.left = static_cast<int16_t>(b[0]);
      cell.top = static_cast<int16_t>(b[1]);
      cell.right = static_cast<int16_t>(b[2]);
      cell.bottom = static_cast<int16_t>(b[3]);
      cell.width = static_cast<int16_t>(b[2] - b[0] + 1);
      cell.height = static_cast<int16_t>(b[3] - b[1] + 1);
      cells.push_back(cell);
      s.At(b[0], b[1]) = label++;
    }
    const int n = MergeCellPieces(s.pixels.data(), s.width, s.height, cells.data(), static_cast<int>(cells.size()));
    EXPECT_EQ(n, c.expected) << c.name;
    EXPECT_EQ(s.At(c.boxes.back()[0], c.boxes.back()[1]), n) << c.name;
    EXPECT_EQ(cells[n - 1].width, cells[n - 1].right - cells[n - 1].left + 1) << c.name;
  }
}

TEST(MergeCellPieces, StopsAtTheCellLimitAndErasesTheRest) {
  Strip s(300 * 3, 10);
  for (int k = 0; k < 300; ++k) s.Fill(3 * k, 1, 3 * k + 1, 8);
  std::vector<CharCell> cells(500);
  int n = SegmentStripCells(s.pixels.data(), s.width, s.height, cells.data(), 500);
  ASSERT_EQ(n, 300);
  n = MergeCellPieces(s.pixels.data(), s.width, s.height, cells.data(), n);
  EXPECT_EQ(n, kMaxMergedCells);
  EXPECT_EQ(s.At(3 * 249, 1), 250);
  EXPECT_EQ(s.At(3 * 250, 1), 0);
  EXPECT_EQ(s.At(3 * 299, 8), 0);
}

TEST(EraseUnderlines, RemovesALineUnderTheTextAndKeepsTheLetters) {
  // Letters of 20 rows standing on a 2-row underline across the strip.
  Strip s(300, 40);
  for (int k = 0; k < 20; ++k) s.Fill(5 + 14 * k, 10, 5 + 14 * k + 3, 33);
  s.Fill(0, 34, 299, 35);
  std::vector<CharCell> cells(500);
  const int n = SegmentStripCells(s.pixels.data(), s.width, s.height, cells.data(), 500);
  ASSERT_EQ(n, 1);  // the underline joins every letter
  EXPECT_EQ(EraseUnderlines(s.pixels.data(), s.width, s.height, cells.data(), n), 2);
  EXPECT_EQ(s.At(0, 34), 0);
  EXPECT_EQ(s.At(299, 35), 0);
  EXPECT_EQ(s.At(5, 33), 1);  // the letters stand where they stood
  BinariseLabels(s.pixels.data(), s.width, s.height);
  std::vector<CharCell> again(500);
  EXPECT_EQ(SegmentStripCells(s.pixels.data(), s.width, s.height, again.data(), 500), 20);
}

TEST(EraseUnderlines, LeavesOrdinaryTextAlone) {
  Strip s(300, 40);
  for (int k = 0; k < 20; ++k) s.Fill(5 + 14 * k, 10, 5 + 14 * k + 8, 33);
  std::vector<CharCell> cells(500);
  const int n = SegmentStripCells(s.pixels.data(), s.width, s.height, cells.data(), 500);
  const std::vector<int16_t> before = s.pixels;
  EXPECT_EQ(EraseUnderlines(s.pixels.data(), s.width, s.height, cells.data(), n), 0);
  EXPECT_EQ(s.pixels, before);
}

}  // namespace
}  // namespace mirrit::travel
