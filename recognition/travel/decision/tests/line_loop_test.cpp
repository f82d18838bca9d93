#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// n rectangle cells `w` wide and `h` high from column `first`, `gap` blank
// columns apart, on rows 1..h.
std::vector<CellRect> Row(int n, int w, int h, int gap, int first = 2) {
  std::vector<CellRect> rects;
  for (int k = 0; k < n; ++k) {
    const int left = first + k * (w + gap);
    rects.push_back({left, 1, left + w - 1, h});
  }
  return rects;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

TEST(LineDecisionLoop, GivesUpOnLinesThatCannotBeText) {
  struct Case {
    const char* what;
    int width;
    int height;
    std::vector<CellRect> rects;
    bool decided;
  };
  std::vector<CellRect> touching_401 = Row(25, 16, 18, 0, 0);
  touching_401.back().right = 401;
  std::vector<CellRect> touching_400 = Row(25, 16, 18, 0, 0);
  touching_400.back().right = 400;
  const Case cases[] = {
      {"70 cells", 70 * 10 + 4, 20, Row(70, 8, 18, 2), true},
      {"71 cells", 71 * 10 + 4, 20, Row(71, 8, 18, 2), false},
      {"one cell on a strip 37 wide, 20 high", 37, 20, {{0, 0, 36, 19}}, false},
      {"one cell on a strip 38 wide, 20 high", 38, 20, {{0, 0, 37, 19}}, true},
      {"25 touching cells spanning 401 columns", 410, 20, touching_401, false},
      {"25 touching cells spanning 400 columns", 410, 20, touching_400, true},
  };
  for (const Case& c : cases) {
    LineHarness h(c.width, c.height, c.rects);
    h.ReadEachCell(Repeat("W", static_cast<int>(c.rects.size())));
    h.Decide();
    EXPECT_EQ(h.result.count > 0, c.decided) << c.what;
  }
}

TEST(LineDecisionLoop, StopsAtFortyFourCharacters) {
  LineHarness h(50 * 10 + 4, 20, Row(50, 8, 18, 2));
  h.ReadEachCell(Repeat("AB", 25));
  EXPECT_EQ(h.Decide(), Repeat("AB", 22));
}

TEST(LineDecisionLoop, LeavesBandsOverByteRowsEmpty) {
  LineHarness h(40, 300, Row(3, 8, 290, 4));
  h.ReadEachCell("ABC");
  EXPECT_EQ(h.Decide(), "");
  EXPECT_TRUE(h.Calls().empty());
}

// Mode-2 code line of `n` cells 8 wide with the reading `text`; cell
// `odd` (when not -1) is 14 wide so that the typical-width shortcut passes
// it by.
struct CodeLine {
  CodeLine(const std::string& text, int odd = -1) {
    int left = 2;
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
      const int w = k == odd ? 14 : 8;
      rects.push_back({left, 1, left + w - 1, 18});
      left += w + 2;
    }
    width = left + 2;
  }
  std::vector<CellRect> rects;
  int width = 0;
};

TEST(LineDecisionLoop, CodeLineTakesFAtPositionTwentyWithoutTheChain) {
  const std::string text = "P<CHNZHANG<<SAN<<<<<F";  // "F" is the 21st character
  CodeLine line(text, 20);
  LineHarness h(line.width, 20, line.rects, 2);
  h.ReadEachCell(text);
  EXPECT_EQ(h.Decide(), text);
  // The chain marks the candidates it is offered; "F" at length 20 never
  // reaches it.
  EXPECT_EQ(h.result.current.extra[3], 0);

  LineHarness other(line.width, 20, line.rects, 2);
  other.ReadEachCell(text.substr(0, 20) + "E");
  other.Decide();
  EXPECT_EQ(other.result.current.extra[3], 1);
}

TEST(LineDecisionLoop, CodeLineStartingWithSixBeforeCHNReadsG) {
  struct Case {
    const char* what;
    std::string cells;   // pre-pass readings of every cell
    std::string second;  // runner-up of cell 0
    char first;
  };
  const Case cases[] = {
      {"C, H, N at cells 10 to 12", "6ABCDEFGHICHN", "G", 'G'},
      {"another runner-up", "6ABCDEFGHICHN", "B", '6'},
      // The class-group rule of "6" already puts a runner-up "G" first at
      // the start of a code line, whatever follows.
      {"other cells at 10 to 12", "6ABCDEFGHICHX", "G", 'G'},
      {"a line of five cells", "6ABCD", "G", 'G'},
  };
  for (const Case& c : cases) {
    CodeLine line(c.cells);
    LineHarness h(line.width, 20, line.rects, 2);
    h.ReadEachCell(c.cells);
    const CellRect b = h.BoxOf(0, 0);
    // The script's first matching reading answers: cell 0 gets its runner-up.
    ScriptedClassifier::Instance().Clear();
    h.ReadBox(0, 0, b.left, b.top, b.right, b.bottom, std::string("6") + c.second, {20, 25});
    h.ReadEachCell(c.cells);
    h.Decide();
    ASSERT_GT(h.result.count, 0) << c.what;
    EXPECT_EQ(h.result.text[0], c.first) << c.what;
  }
}

TEST(LineDecisionLoop, TypicalWidthCellTakesItsBestClassEvenWhenRejected) {
  // Best score 150: ClassifyCellInContext answers 0, the shortcut still
  // takes "K"; a cell of other width reaches the chain, where a cell that
  // no rule decides is dropped.
  for (const int width : {8, 16}) {
    std::vector<CellRect> rects = Row(5, 8, 18, 3);
    rects[2].right = rects[2].left + width - 1;
    for (int k = 3; k < 5; ++k) rects[k].left += width - 8, rects[k].right += width - 8;
    LineHarness h(80, 20, rects);
    h.ReadEachCell("ABCDE");
    const CellRect b = h.BoxOf(2, 2);
    ScriptedClassifier::Instance().Clear();
    h.ReadBox(2, 2, b.left, b.top, b.right, b.bottom, "K", {150});
    h.ReadEachCell("ABCDE");
    h.Decide();
    EXPECT_EQ(h.Text(), width == 8 ? std::string("ABKDE") : std::string("ABDE")) << width;
  }
}

TEST(LineDecisionLoop, NarrowCellsAreDroppedUnlessTheyStartABrokenT) {
  // A "T" in four pieces: bar piece, stem, two bar pieces; then a tall cell
  // and two cells of typical width.
  const std::vector<std::string> rows = {
      "AAABBCCCDDD..EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", "AAABBCCCDDD..EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...BB........EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG", ".............EEEEEEEEEEEE..FFFFFFFFFFF..GGGGGGGGGGG",
      "...................................................", "...................................................",
      "...................................................", "...................................................",
  };
  std::vector<std::string> tall = rows;
  for (int y = 16; y < 20; ++y) tall[y].replace(13, 12, "EEEEEEEEEEEE");
  struct Case {
    const char* what;
    const std::vector<std::string>& rows;
    bool comma_flag;
    const char* text;
  };
  const Case cases[] = {
      {"four pieces with a tall cell after them", tall, true, "TEFG"},
      {"without the comma flag the narrow pieces are dropped", tall, false, "XEFG"},
      {"the cell after them is not tall enough", rows, true, "XEFG"},
  };
  for (const Case& c : cases) {
    LineHarness h(c.rows, 3);
    h.Flags().CommaFlag = c.comma_flag ? 1 : 0;
    h.Read("B", "X", {20});
    h.Read("AD", "T", {50});
    h.ReadEachCell("ABCDEFG");
    EXPECT_EQ(h.Decide(), c.text) << c.what;
  }
}

TEST(LineDecisionLoop, NarrowCellWithColonPrepassIsDroppedWhateverItsHeight) {
  std::vector<CellRect> rects = Row(4, 8, 18, 3);
  rects[1].right = rects[1].left + 2;  // 3 wide, 18 high
  LineHarness h(60, 20, rects);
  h.ReadEachCell("A:CD");
  EXPECT_EQ(h.Decide(), "ACD");
  LineHarness kept(60, 20, rects);
  kept.ReadEachCell("AlCD");
  EXPECT_EQ(kept.Decide(), "AlCD");
}

TEST(LineDecisionLoop, WideGapsRestartCodeLinesByFlag) {
  struct Case {
    const char* what;
    int mode;
    int mixed_case;
    int wide_gap;
    int gap;
    const char* text;
  };
  const Case cases[] = {
      {"code line, gap 25", 1, 0, 0, 25, "CDEFGH"},
      {"code line, gap 24", 1, 0, 0, 24, "ABCDEFGH"},
      {"plain text, gap 25", 0, 0, 0, 25, "ABCDEFGH"},
      {"small letters expected", 1, 1, 0, 30, "ABCDEFGH"},
      {"wide gaps expected, gap 100", 1, 0, 1, 100, "ABCDEFGH"},
      {"wide gaps expected, gap 101", 1, 0, 1, 101, "CDEFGH"},
  };
  for (const Case& c : cases) {
    std::vector<CellRect> rects = Row(8, 8, 18, 3);
    for (int k = 2; k < 8; ++k) rects[k].left += c.gap - 3, rects[k].right += c.gap - 3;
    LineHarness h(rects.back().right + 4, 20, rects, c.mode);
    h.Flags().MixedCaseFlag = c.mixed_case;
    h.Flags().WideGapFlag = c.wide_gap;
    h.ReadEachCell("ABCDEFGH");
    EXPECT_EQ(h.Decide(), c.text) << c.what;
  }
  // A wide gap at one of the last four cells ends the line.
  std::vector<CellRect> rects = Row(8, 8, 18, 3);
  for (int k = 5; k < 8; ++k) rects[k].left += 120, rects[k].right += 120;
  LineHarness h(rects.back().right + 4, 20, rects, 1);
  h.Flags().WideGapFlag = 1;
  h.ReadEachCell("ABCDEFGH");
  EXPECT_EQ(h.Decide(), "ABCDE");
}

TEST(LineDecisionLoop, CellsReadOnceThroughTheClassCache) {
  LineHarness h(60, 20, Row(4, 8, 18, 3));
  h.ReadEachCell("ABCD");
  EXPECT_EQ(h.Decide(), "ABCD");
  for (int k = 0; k < 4; ++k) {
    const CellRect b = h.BoxOf(k, k);
    EXPECT_EQ(h.CallsFor(k, k, b.left, b.top, b.right, b.bottom), 1) << k;
  }
}

TEST(LineDecisionLoop, LastCellsReadTheirCopies) {
  // The loop's look-ahead steps read the cells after the last: full copies
  // of it with gap 255 (sanitizer builds catch reads beyond them).
  LineHarness h(30, 20, Row(2, 8, 18, 3));
  h.ReadEachCell("AB");
  EXPECT_EQ(h.Decide(), "AB");
  for (int k = 2; k < 5; ++k) {
    EXPECT_EQ(h.cells[k].gap, 255) << k;
    EXPECT_EQ(h.cells[k].left, h.cells[1].left) << k;
    EXPECT_EQ(h.cells[k].height, h.cells[1].height) << k;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
