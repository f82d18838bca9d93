#include "recognition/travel/ocr/region_field_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/field_cell_marks.h"
#include "recognition/travel/ocr/region_line_split.h"
#include "recognition/travel/ocr/tests/strip_image.h"

namespace mirrit::travel {
namespace {

using testing::Strip;

// A line of `count` square glyphs `size` high starting at row `top`.
void DrawLine(Strip& s, int top, int size, int count, int left = 10) {
  for (int k = 0; k < count; ++k) {
    const int x = left + k * (size + size / 2);
    s.Fill(x, top, x + size - 1, top + 1);
    s.Fill(x, top + size - 2, x + size - 1, top + size - 1);
    s.Fill(x, top, x + 1, top + size - 1);
    s.Fill(x + size - 2, top, x + size - 1, top + size - 1);
  }
}

std::vector<std::pair<int, int>> StripRows(Strip& s) {
  CharCell strips[kMaxRegionStrips];
  const int n = SplitRegionLines(s.pixels.data(), s.width, s.height, strips);
  std::vector<std::pair<int, int>> rows;
  for (int k = 0; k < n; ++k) rows.push_back({strips[k].top, strips[k].bottom});
  return rows;
}

TEST(RegionLineSplit, LinesAreRunsOfMoreThanTenInkedRows) {
  Strip s(300, 90);
  DrawLine(s, 5, 20, 6, 120);
  DrawLine(s, 40, 20, 6, 120);
  DrawLine(s, 70, 10, 6, 120);  // ten rows: not a line
  EXPECT_EQ(StripRows(s), (std::vector<std::pair<int, int>>{{5, 24}, {40, 59}}));
}

TEST(RegionLineSplit, WideRegionIsCutAtItsEmptiestMiddleRow) {
  // Two lines filling the region, touching through five pixels of row 39.
  Strip s(1300, 80);
  DrawLine(s, 0, 39, 20, 120);
  DrawLine(s, 40, 40, 20, 120);
  s.Fill(200, 39, 204, 39);
  EXPECT_EQ(StripRows(s), (std::vector<std::pair<int, int>>{{0, 38}, {40, 79}}));
  // More than 30 pixels in the emptiest row: no cut.
  s.Fill(200, 39, 240, 39);
  EXPECT_EQ(StripRows(s).size(), 1u);
  // Below 1200 columns the lines stay one.
  Strip narrow(1100, 80);
  DrawLine(narrow, 0, 39, 10, 120);
  DrawLine(narrow, 40, 40, 10, 120);
  narrow.Fill(200, 39, 204, 39);
  EXPECT_EQ(StripRows(narrow).size(), 1u);
}

TEST(RegionLineSplit, AtMostSixteenStripsAreWritten) {
  Strip s(200, 20 * 14);
  for (int k = 0; k < 20; ++k) DrawLine(s, 1 + 14 * k, 12, 4);
  CharCell strips[kMaxRegionStrips + 1];
  strips[kMaxRegionStrips].left = 77;
  EXPECT_EQ(SplitRegionLines(s.pixels.data(), s.width, s.height, strips), kMaxRegionStrips);
  EXPECT_EQ(strips[kMaxRegionStrips].left, 77);
}

TEST(RegionLineSplit, SideBlockWithTwoLinesBesideIt) {
  Strip s(400, 60);
  s.Fill(20, 2, 60, 57);  // the block, columns 20-60
  DrawLine(s, 4, 20, 6, 80);
  DrawLine(s, 34, 20, 6, 80);
  CharCell strips[kMaxRegionStrips];
  ASSERT_EQ(FindSideBlockLines(s.pixels.data(), s.width, s.height, strips), 3);
  EXPECT_EQ(strips[0].left, 0);
  EXPECT_EQ(strips[0].right, 60);
  EXPECT_EQ(strips[0].height, 60);
  EXPECT_EQ(strips[1].left, 61);
  EXPECT_EQ(strips[1].top, 4);
  EXPECT_EQ(strips[2].top, 34);
  // A block starting at column 100 or later is not a side block.
  Strip far(400, 60);
  far.Fill(100, 2, 140, 57);
  DrawLine(far, 4, 20, 6, 160);
  DrawLine(far, 34, 20, 6, 160);
  EXPECT_EQ(FindSideBlockLines(far.pixels.data(), far.width, far.height, strips), 0);
}

// Cells of a read line, given by class and best score.
struct Cell {
  int cls;
  int s0;
  int s1 = -1;  // s0 + 20 when not given
};

std::vector<FieldCell> Cells(const std::vector<Cell>& spec) {
  std::vector<FieldCell> cells(spec.size() + 2);
  for (std::size_t i = 0; i < spec.size(); ++i) {
    FieldCell& c = cells[i];
    c.cls[0] = static_cast<int16_t>(spec[i].cls);
    for (int k = 1; k < kCandidateCount; ++k) c.cls[k] = static_cast<int16_t>(100 + k);
    c.score[0] = static_cast<int16_t>(spec[i].s0);
    c.score[1] = static_cast<int16_t>(spec[i].s1 >= 0 ? spec[i].s1 : spec[i].s0 + 20);
    c.left = static_cast<int16_t>(30 * i);
    c.right = static_cast<int16_t>(30 * i + 24);
    c.top = 2;
    c.bottom = 26;
    c.width = 25;
    c.height = 25;
  }
  return cells;
}

std::vector<int> Marks(std::vector<Cell> spec) {
  std::vector<FieldCell> cells = Cells(spec);
  MarkFieldCells(cells.data(), static_cast<int>(spec.size()));
  std::vector<int> marks;
  for (std::size_t i = 0; i < spec.size(); ++i) marks.push_back(cells[i].marks);
  return marks;
}

constexpr int kHao = 976, kCeng = 254, kLu = 1714, kJie = 1275, kShi = 2457;
constexpr int kDigit3 = 8849, kPlus = 8841, kSan = 2348;

TEST(FieldCellMarks, AddressUnitsAndWhatTakesTheirMarkAway) {
  struct Case {
    std::vector<Cell> cells;
    std::vector<int> marks;
  } cases[] = {
      // 号 between two different classes stands apart.
      {{{kLu, 20}, {kJie, 20}, {kDigit3, 20}, {kHao, 50}, {kJie, 20}}, {0, 4096, 0, 4096, 4096}},
      // Two 层 above 70: 号 above 45 loses its mark again.
      {{{kLu, 20}, {kCeng, 80}, {kDigit3, 20}, {kCeng, 80}, {kHao, 50}, {kJie, 20}}, {0, 0, 0, 0, 0, 4096}},
      // ... while a sure 号 keeps it.
      {{{kLu, 20}, {kCeng, 80}, {kDigit3, 20}, {kCeng, 80}, {kHao, 40}, {kJie, 20}}, {0, 0, 0, 0, 4096, 4096}},
      // The same unit twice running: no mark.
      {{{kLu, 20}, {kHao, 20}, {kHao, 20}, {kJie, 20}}, {0, 0, 0, 4096}},
      // Class 0 is no address unit.
      {{{kLu, 20}, {0, 20}, {kJie, 20}}, {0, 0, 4096}},
  };
  for (const Case& c : cases) EXPECT_EQ(Marks(c.cells), c.marks) << c.cells.size();
}

TEST(FieldCellMarks, ClassRepairsAndRejections) {
  // "+" before a level-1 numeral is 十.
  std::vector<FieldCell> cells = Cells({{kLu, 20}, {kPlus, 20}, {kSan, 20}});
  MarkFieldCells(cells.data(), 3);
  EXPECT_EQ(cells[1].cls[0], kShi);
  // 署 is rejected.
  cells = Cells({{kLu, 20}, {2523, 20}});
  MarkFieldCells(cells.data(), 2);
  EXPECT_EQ(cells[1].score[0], 120);
  EXPECT_EQ(cells[1].score[1], 121);
}

TEST(FieldCellMarks, NeighboursPastTheLastCellAreSentinels) {
  // 行 励 followed, in the never-written entries, by what reads 电 话: the
  // repair into 动 needs two real cells after it and does not fire.
  std::vector<FieldCell> cells = Cells({{3055, 20}, {1591, 20}, {540, 20}, {1049, 20}});
  MarkFieldCells(cells.data(), 2);
  EXPECT_EQ(cells[1].cls[0], 1591);
  EXPECT_EQ(cells[2].cls[0], 0);
  EXPECT_EQ(cells[3].cls[0], 0);
  // With the two cells present it does.
  cells = Cells({{3055, 20}, {1591, 20}, {540, 20}, {1049, 20}});
  MarkFieldCells(cells.data(), 4);
  EXPECT_EQ(cells[1].cls[0], 578);
}

TEST(FieldCellMarks, RegularHanziBesideLatinAndLoweredDigits) {
  std::vector<FieldCell> cells = Cells({{kLu, 10}, {8863, 10}, {kJie, 40}, {9170, 10}, {kDigit3, 10}});
  cells[2].top = 4;  // within 5 rows of the reference
  cells[4].top = 20; // lower than half the symbol's height below its top
  MarkRegularHanzi(cells.data(), 5, 28);
  MarkLoweredDigits(cells.data(), 5);
  EXPECT_EQ(cells[0].marks, kMarkRegular);
  EXPECT_EQ(cells[1].marks, 0);
  EXPECT_EQ(cells[2].marks, kMarkRegular);
  EXPECT_EQ(cells[4].marks, kMarkLowered);
  // A reference lower than two thirds of the strip: nothing is marked.
  cells = Cells({{kLu, 10}, {8863, 10}});
  MarkRegularHanzi(cells.data(), 2, 60);
  EXPECT_EQ(cells[0].marks, 0);
}

class CodeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
    auto& codes = MutableOcrTables().code_index;
    for (int c = 0; c < kCodeIndexEntries; ++c) codes[c] = static_cast<uint16_t>(c + 1);
  }
  void TearDown() override { std::memset(&MutableOcrTables(), 0, sizeof(OcrTables)); }
};

TEST_F(CodeIndexTest, FillCharEntryKindsAndCodes) {
  struct Case {
    std::vector<int> cls;
    std::vector<int> score;
    char kind;
    std::vector<int> codes;
  } cases[] = {
      // A sure hanzi.
      {{100, 200, 300, 400, 500}, {20, 60, 70, 80, 90}, 'A', {101, 201, 301, 401, 501}},
      // A doubtful hanzi.
      {{100, 200, 300, 400, 500}, {90, 95, 99, 99, 99}, 'D', {101, 201, 301, 401, 501}},
      // A level-1 runner-up as good as a level-2 best comes first.
      {{4000, 200, 300, 400, 500}, {30, 32, 70, 80, 90}, 'A', {201, 4001, 301, 401, 501}},
      // No class is 9001; special and negative classes have code 0.
      {{-1, 9185, -1, 9195, 9003}, {50, 60, 70, 80, 90}, 'D', {9002, 0, 0, 0, 9004}},
      // A Latin best is always "A".
      {{8863, 200, 300, 400, 500}, {99, 99, 99, 99, 99}, 'A', {8864, 201, 301, 401, 501}},
  };
  for (const Case& c : cases) {
    int16_t cls[kCandidateCount], score[kCandidateCount];
    for (int k = 0; k < kCandidateCount; ++k) {
      cls[k] = static_cast<int16_t>(k < 5 ? c.cls[k] : 7);
      score[k] = static_cast<int16_t>(k < 5 ? c.score[k] : 500);
    }
    TextLineChar e{};
    FillCharEntry(&e, cls, score);
    EXPECT_EQ(e.kind, c.kind) << c.cls[0];
    for (int k = 0; k < 5; ++k) EXPECT_EQ(e.code[k], c.codes[k]) << c.cls[0] << " " << k;
  }
}

TEST(RegionFieldLines, RegionsOutsideTheReadableSizesStoreNoLines) {
  auto lines = std::make_unique<RegionTextLines>();
  for (auto [w, h] : {std::pair{7, 40}, {5001, 40}, {100, 9}, {100, 1000}}) {
    std::vector<int16_t> image(static_cast<std::size_t>(w) * h, 1);
    lines->slot[0].line_count = 5;
    RecogRegionFieldLines(image.data(), w, h, lines.get(), 0);
    EXPECT_EQ(lines->slot[0].line_count, 0) << w << "x" << h;
    EXPECT_EQ(lines->slot[0].right, w - 1);
  }
}

// Every cell reads as one sure hanzi, so that each drawn line gives cells.
void SureHanzi(const int16_t*, int, int, int, int, int, int, int, int, const FieldState*, SpanResult* out, int) {
  *out = SpanResult{};
  out->norm_score = 5;
  for (int k = 0; k < kCandidateCount; ++k) {
    out->cls[k] = static_cast<int16_t>(100 + k);
    out->raw_score[k] = static_cast<int16_t>(20 + 40 * k);
  }
  out->valid = 1;
}
int NoLatin(const LatinGlyphRequest&, int16_t*, int16_t*) { return 0; }
int NoLatinCell(const int16_t*, int, int, int, int, int, int, CandidateList*, int) { return 0; }
int NoSplit(const int16_t*, int, int, int, int, int, int, int) { return 0; }
int NoHoles(const uint8_t*, int, int, int) { return 0; }
constexpr ClassifierOps kSureHanziOps = {.classify_latin_glyph = NoLatin,
                                         .recog_latin_cell = NoLatinCell,
                                         .recog_mixed_cell = SureHanzi,
                                         .find_stacked_split = NoSplit,
                                         .count_glyph_holes = NoHoles};

class RegionFieldLinesRead : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTravelEngineState();
    TravelEngine().classifier_ops = &kSureHanziOps;
  }
  void TearDown() override { ResetTravelEngineState(); }
};

TEST_F(RegionFieldLinesRead, TwoLinesAreStoredBottomUp) {
  Strip s(300, 70);
  DrawLine(s, 5, 20, 5);
  // Staggered, so that the first column of squares is not a side block.
  DrawLine(s, 40, 20, 5, 20);
  auto lines = std::make_unique<RegionTextLines>();
  // The region recogniser hands the image in stored row order.
  std::vector<int16_t> stored(s.pixels.size());
  FlipRowsCopy(s.pixels.data(), stored.data(), s.width, s.height);
  RecogRegionFieldLines(stored.data(), s.width, s.height, lines.get(), 0);
  ASSERT_EQ(lines->slot[0].line_count, 2);
  // Rows count upwards from the region's lowest row.
  EXPECT_EQ(lines->slot[0].top, 69 - 24);
  EXPECT_EQ(lines->slot[0].bottom, 69 - 5);
  EXPECT_EQ(lines->slot[1].bottom, 69 - 40);
  EXPECT_GT(lines->slot[0].char_count, 0);
  EXPECT_EQ(lines->slot[0].left, lines->slot[0].ch[0].left);
}

TEST_F(RegionFieldLinesRead, TheSixtySecondLineIsStoredAndNoMore) {
  Strip s(300, 70);
  DrawLine(s, 5, 20, 5);
  DrawLine(s, 40, 20, 5);
  auto lines = std::make_unique<RegionTextLines>();
  lines->slot[0].line_count = 60;
  RecogFieldLines(s.pixels.data(), s.width, s.height, lines.get(), 0);
  EXPECT_EQ(lines->slot[0].line_count, 62);
  RecogFieldLines(s.pixels.data(), s.width, s.height, lines.get(), 0);
  EXPECT_EQ(lines->slot[0].line_count, 62);
  lines->slot[0].line_count = 61;
  lines->slot[62].char_count = 0;
  RecogFieldLines(s.pixels.data(), s.width, s.height, lines.get(), 0);
  EXPECT_EQ(lines->slot[0].line_count, 62);
  EXPECT_EQ(lines->slot[62].char_count, 0);  // the 63rd slot is never written
}

}  // namespace
}  // namespace mirrit::travel
