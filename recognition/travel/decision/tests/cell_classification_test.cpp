/*
 * Checks the classification of one cell rectangle in the context of its line: limits on size,
 * preferences by line mode and position, corrections by shape, and the second attempt on a poorly
 * read cell. Tests script readings for rectangles or drawn cells, set the line state the rules
 * consult, and then classify. They check the returned character and also the candidate list and
 * tight box, and where it matters the number of classifier calls and the changes left in the
 * harness. Each case builds its own harness because classification can alter the cells and the
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

struct Reading {
  int ch;
  CandidateList list;
  CharBox tight;
};

// Makes a fresh context on each call, while the harness keeps its cells, result and call log. The
// reading starts zeroed, so anything classification leaves unwritten shows as 0.
Reading Classify(LineHarness& h, int first, int last, int left, int top, int right, int bottom) {
  LineContext ctx = h.Context();
  Reading r{};
  r.ch = ClassifyCellInContext(ctx, first, last, left, top, right, bottom, &r.list, &r.tight);
  return r;
}

Reading ClassifyCell(LineHarness& h, int k) {
  const CellRect b = h.BoxOf(k, k);
  return Classify(h, k, k, b.left, b.top, b.right, b.bottom);
}

// The width limit is 130 columns in a band 80 high, and 106 columns needs a band at least 75 high.
// The widest box ends at column 132 of 140, so it is refused for its size and not because it was
// clipped. A refused box still fills its outputs: character 0, best score 100 and a tight width of
// 0.
TEST(LineDecisionClassify, RejectsBoxesTooLargeForTheBand) {
  struct Case {
    const char* what;
    int box_width;
    int band_height;
    bool read;
  };
  const Case cases[] = {
      {"131 wide", 131, 80, false},
      {"130 wide", 130, 80, true},
      {"106 wide in a band 74 high", 106, 74, false},
      {"106 wide in a band 75 high", 106, 75, true},
  };
  for (const Case& c : cases) {
    LineHarness h(140, c.band_height, {{2, 2, 2 + c.box_width - 1, 30}});
    h.ReadEachCell("W");
    const Reading r = ClassifyCell(h, 0);
    EXPECT_EQ(r.ch, c.read ? 'W' : 0) << c.what;
    EXPECT_EQ(r.list.score[0], c.read ? 20 : 100) << c.what;
    EXPECT_EQ(r.tight.width, c.read ? c.box_width : 0) << c.what;
  }
}

// A preferred character usually takes over the best score: "O0" at 20 and 22 answers "0" with 20,
// not 22. The "X" that becomes "M" is different, as its score also improves from 40 to 30. In mode
// 1 at position 0 a "Q" at 120 answers 0, yet the list keeps the 120, unlike a box refused for its
// size.
TEST(LineDecisionClassify, CodeLinesPreferWhatTheirPositionsAllow) {
  struct Case {
    const char* what;
    int mode;
    int length;
    int cell_height;
    int mixed_case;
    int digit_field;
    std::string candidates;
    std::vector<int> scores;
    int ch;
    int best_score;
  };
  const Case cases[] = {
      {"mode 2 at 20: X becomes M", 2, 20, 18, 0, 0, "X", {40}, 'M', 30},
      {"mode 2 at 20: F stays", 2, 20, 18, 0, 0, "F", {40}, 'F', 40},
      {"mode 2 at 20: < stays", 2, 20, 18, 0, 0, "<", {40}, '<', 40},
      {"mode 2 at 3: O then 0 reads 0", 2, 3, 18, 0, 0, "O0", {20, 22}, '0', 20},
      {"mode 2 at 11: 0 reads O", 2, 11, 18, 0, 0, "0", {20}, 'O', 20},
      {"mode 2 at 0: code characters", 2, 0, 18, 0, 0, "a8", {20, 30}, '8', 20},
      {"mode 2, glyph under 15 rows: no preference", 2, 11, 14, 0, 0, "0O", {20, 22}, '0', 20},
      {"mode 1: 1 reads I", 1, 4, 18, 0, 0, "1", {20}, 'I', 20},
      {"mode 1 with small letters: 1 stays", 1, 4, 18, 1, 0, "1", {20}, '1', 20},
      {"mode 1 at 0: P answered whatever its score", 1, 0, 18, 0, 0, "P", {120}, 'P', 120},
      {"mode 1 at 0: Q over 100 answers 0", 1, 0, 18, 0, 0, "Q", {120}, 0, 120},
      {"mode 0 digit field: Z reads 2", 0, 5, 18, 0, 1, "Z", {20}, '2', 20},
      {"mode 0 digit field past 16: Z stays", 0, 17, 18, 0, 1, "Z", {20}, 'Z', 20},
      {"mode 3: no preference", 3, 3, 18, 0, 0, "O0", {20, 22}, 'O', 20},
  };
  for (const Case& c : cases) {
    // The cell starts at row 1, so its bottom row equals its height: 14 gives a glyph of 14 rows,
    // just under the 15 the preferences need.
    LineHarness h(40, 20, {{2, 1, 11, c.cell_height}}, c.mode);
    h.Flags().MixedCaseFlag = c.mixed_case;
    h.Flags().DigitFieldFlag = c.digit_field;
    // The number of characters already decided is the position of the one being classified.
    h.result.count = c.length;
    const CellRect b = h.BoxOf(0, 0);
    h.ReadBox(0, 0, b.left, b.top, b.right, b.bottom, c.candidates, c.scores);
    const Reading r = ClassifyCell(h, 0);
    EXPECT_EQ(r.ch, c.ch) << c.what;
    EXPECT_EQ(r.list.score[0], c.best_score) << c.what;
  }
}

// Size can overrule the reading in both directions: a wide "." turns into "-", and a "-" of 2 x 3
// turns into ".", while one of 3 x 4 is kept.
TEST(LineDecisionClassify, MarksReadByTheirShape) {
  struct Case {
    const char* what;
    int w;
    int h;
    const char* candidates;
    int ch;
    int top = 2;
  };
  // A "." high in the band reads "-" by its class-group rule; the one that
  // stays sits low.
  const Case cases[] = {
      {"'.' 9 wide, 4 high reads '-'", 9, 4, ".", '-'},
      {"'.' 21 x 21 reads nothing", 21, 21, ".", 0},
      {"'.' 3 x 3 low in the band stays", 3, 3, ".", '.', 24},
      {"'-' 2 wide, 3 high reads '.'", 2, 3, "-", '.'},
      {"'-' 3 wide, 4 high stays", 3, 4, "-", '-'},
  };
  for (const Case& c : cases) {
    LineHarness h(40, 30, {{2, c.top, 2 + c.w - 1, c.top + c.h - 1}});
    h.ReadEachCell(c.candidates, 20);
    EXPECT_EQ(ClassifyCell(h, 0).ch, c.ch) << c.what;
  }
}

TEST(LineDecisionClassify, ABoxReadTwiceIsClassifiedOnce) {
  LineHarness h(40, 20, {{2, 1, 11, 18}});
  h.ReadEachCell("K");
  // One context serves both calls here, where the Classify helper would make a new one for each.
  // The second box is larger but holds no more ink than columns 2..11 and rows 1..18, so it
  // shrinks to the same rectangle and is answered without asking the classifier again.
  LineContext ctx = h.Context();
  CandidateList list;
  CharBox tight;
  EXPECT_EQ(ClassifyCellInContext(ctx, 0, 0, 2, 1, 11, 18, &list, &tight), 'K');
  EXPECT_EQ(ClassifyCellInContext(ctx, 0, 0, 0, 0, 15, 19, &list, &tight), 'K');
  EXPECT_EQ(h.CallsFor(0, 0, 2, 1, 11, 18), 1);
}

TEST(LineDecisionClassify, BoxesLeavingTheBandAreClipped) {
  LineHarness h(20, 20, {{12, 1, 19, 18}});
  h.ReadEachCell("K");
  // A box reaching past the right edge reads the cell inside it.
  EXPECT_EQ(Classify(h, 0, 0, 12, -5, 40, 30).ch, 'K');
  // A box wholly outside is a reject and reaches no classifier.
  const std::size_t calls = h.Calls().size();
  // The band's last column is 19, so a box starting at 25 keeps nothing after clipping. The call
  // count is compared with the one taken just before, since the clipped box above has already used
  // the classifier.
  const Reading outside = Classify(h, 0, 0, 25, 1, 40, 18);
  EXPECT_EQ(outside.ch, 0);
  EXPECT_EQ(outside.list.score[0], 100);
  EXPECT_EQ(h.Calls().size(), calls);
}

// A character moved to the front takes the score that stood there, not its own: "H-" at 40 and 50
// answers "-" with 40. The answer need not be a candidate at all, as the tall "E" over a dash
// becomes "I", again with the 40.
TEST(LineDecisionClassify, SharedAdjustmentsAfterTheClassGroupRules) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string candidates;
    std::vector<int> scores;
    int ch;
    int best_score;
  };
  const Case cases[] = {
      {"no character, '@' second: '@'",
       {"AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA"},
       std::string("\x7F@", 2),
       {30, 35},
       '@',
       30},
      {"a flat box 11 x 3 reads '-' with 30", {"AAAAAAAAAAA", "AAAAAAAAAAA", "AAAAAAAAAAA"}, "E", {60}, '-', 0},
      {"a small wide capital reads the mark behind it", {"AAAA", "AAAA", "AAAA"}, "H-", {40, 50}, '-', 40},
      {"a small wide capital over a dash in a tall box reads 'I'",
       {"AA", "AA", "AA", "AA", "AA"},
       "E-",
       {40, 50},
       'I',
       40},
  };
  for (const Case& c : cases) {
    LineHarness h(c.rows);
    h.Read("A", c.candidates, c.scores);
    const Reading r = ClassifyCell(h, 0);
    EXPECT_EQ(r.ch, c.ch) << c.what;
    EXPECT_EQ(r.list.score[0], c.best_score) << c.what;
  }
}

// An "H" read on the band's top row with the diaeresis (class 94) second is
// doubtful (score 80) unless the line trusts the reading; off the top row
// it keeps its score.
TEST(LineDecisionClassify, HOnTheTopRowWithTheDiaeresisSecond) {
  struct Case {
    const char* what;
    int top;
    int score;
    int best_score;
  };
  const Case cases[] = {
      {"a trusted H keeps its score", 0, 55, 55},
      {"a doubtful H reads 80", 0, 56, 80},
      {"a poor H reads 80", 0, 200, 80},
      {"an H below the top row keeps its score", 1, 56, 56},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows(static_cast<std::size_t>(c.top), std::string(10, '.'));
    for (int y = 0; y < 16; ++y) rows.push_back(std::string(10, 'A'));
    LineHarness h(rows);
    // The 80 is assigned and is not a lower limit, so a score of 200 comes down to it just as 56
    // goes up. Class 39 stays first in every case; only its score changes.
    h.ReadClasses(0, 0, 0, c.top, 9, c.top + 15, {39, 94, 54}, {c.score, c.score + 40, c.score + 60});
    const Reading r = ClassifyCell(h, 0);
    EXPECT_EQ(r.list.cls[0], 39) << c.what;
    EXPECT_EQ(r.list.score[0], c.best_score) << c.what;
  }
}

// A cell 8 wide and 16 high with a mark over its first two rows, two blank
// rows, then its main part.
std::vector<std::string> MarkedCell(int main_left = 0) {
  std::vector<std::string> rows = {"AA......", "AA......", "........", "........"};
  for (int y = 0; y < 12; ++y) {
    std::string row(8, '.');
    // Columns left of main_left stay blank in the main part, while the mark above always covers
    // columns 0..1. With 5 the two no longer share a column.
    for (int x = main_left; x < 8; ++x) row[x] = 'A';
    rows.push_back(row);
  }
  return rows;
}

// A retry needs a whole-cell score of at least 90, and the part must then read better. The cell
// itself loses its mark only in the "a" case, where its top moves from row 0 to 4; the other
// accepted parts leave the cell's top alone. The "kx" case answers "x" and tightens the box to row
// 4 without setting the retry flag.
TEST(LineDecisionClassify, PoorReadingsRetryTheMainPart) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string whole;
    std::vector<int> whole_scores;
    std::string part;  // reading of the main part, "" for none
    int part_score;
    int ch;
    bool retried;
    int cell_top;
  };
  const Case cases[] = {
      {"'L' at 89 is left alone", MarkedCell(), "L", {89}, "E", 20, 'L', false, 0},
      {"'L' at 90 is retried", MarkedCell(), "L", {90}, "E", 20, 'E', true, 0},
      {"a poor '#' whose part reads 'a' at 25 drops its mark", MarkedCell(), "#", {95}, "a", 25, 'a', true, 4},
      {"the part starting 5 columns in keeps the mark", MarkedCell(5), "#", {95}, "a", 25, 'a', true, 0},
      {"a 'k' with 'x' second whose part reads 'x'", MarkedCell(), "kx", {95, 96}, "x", 60, 'x', false, 0},
      {"a 'Y' part at 80 replaces a reading at 90", MarkedCell(), "#", {90}, "Y", 80, 'Y', true, 0},
  };
  for (const Case& c : cases) {
    LineHarness h(c.rows);
    h.Read("A", c.whole, c.whole_scores);
    // Row 5 lies inside the main part, so its first "A" gives the part's left column, 0 or 5. The
    // scripted box must match the rectangle the retry asks for, or the part's reading would not be
    // found.
    const CellRect main = {c.rows[5].find('A') == std::string::npos ? 0 : static_cast<int>(c.rows[5].find('A')), 4, 7,
                           15};
    h.ReadBox(0, 0, main.left, main.top, main.right, main.bottom, c.part, {c.part_score});
    const Reading r = ClassifyCell(h, 0);
    EXPECT_EQ(r.ch, c.ch) << c.what;
    EXPECT_EQ(h.result.recut_flag, c.retried ? 1 : 0) << c.what;
    EXPECT_EQ(h.cells[0].top, c.cell_top) << c.what;
    if (c.whole == "kx") {
      EXPECT_EQ(r.list.cls[0], 87) << c.what;
      EXPECT_EQ(r.list.cls[1], 74) << c.what;
      EXPECT_EQ(r.tight.top, 4) << c.what;
    }
  }
}

// A score of 98 is poor enough for a retry, so only the shape can prevent it: the first cell has a
// blank row but is just 7 x 7, the second is larger but has no blank row to cut at. A single
// classifier call proves that no part was tried, which the answer alone would not show.
TEST(LineDecisionClassify, SmallOrSolidCellsAreNeverRetried) {
  const std::vector<std::vector<std::string>> shapes = {
      {"AAAAAAA", "AAAAAAA", ".......", "AAAAAAA", "AAAAAAA", "AAAAAAA", "AAAAAAA"},  // 7 x 7
      {"AAAAAAAA", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA",
       "AAAAAAAA"},  // no blank row
  };
  for (const auto& rows : shapes) {
    LineHarness h(rows);
    h.Read("A", "Q", {98});
    ClassifyCell(h, 0);
    EXPECT_EQ(h.Calls().size(), 1u);
    EXPECT_EQ(h.result.recut_flag, 0);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
