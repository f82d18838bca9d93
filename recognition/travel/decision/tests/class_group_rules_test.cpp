/*
 * Runs the class-group rules on one cell at a time and checks how they reorder, replace or rescore
 * its candidates. A table row goes from Check to Revise, which builds a line holding that cell,
 * applies the row's setup, pads the candidate list and calls the one rule whose class range holds
 * the first candidate; Check then compares the returned list with the wanted classes and score.
 * The hole count comes from a global that Revise sets before the rule runs. The last two tests
 * cover classes that have no entry, and the contents and order of the entry tables themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/line_preparation.h"
#include "recognition/travel/decision/rules/class_group_terms.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {
namespace {

// A box of one classified cell: band height S, the box's width W, height H
// and top T (a filled rectangle at column 10 unless rows are drawn), the
// candidates with their scores, and what the line holds before it.
struct Row {
  const char* what;
  int S, W, H, T;
  // Classes in rank order, matched by position with the scores below. Revise pads short lists, so
  // a row names only the candidates its rule should see.
  std::vector<int> cls;
  std::vector<int> score;
  int want_c0;
  int want_c1 = -1;  // -1: not checked
  // Score wanted for the first candidate after the rule; a negative value skips the check, as for
  // want_c1.
  int want_s0 = -1;
  // Runs after the line statistics are reset and before the rule, so it can put decided text, gaps
  // or learned widths in place.
  std::function<void(LineHarness&)> setup = {};
  int mode = 0;
  // When given, the drawing sets the cell's shape and the band's height, and S, W, H and T are not
  // read.
  std::vector<std::string> rows = {};  // drawn instead of the rectangle
  int holes = 0;
};

// FixedHoles has no parameter that could carry a row's value, so the count reaches it through this
// global.
int g_holes = 0;
int FixedHoles(const uint8_t*, int, int, int) { return g_holes; }

// Decided text whose characters each stand in a box from `top` to
// `bottom`, 10 columns wide, ending left of the box under test.
std::function<void(LineHarness&)> Decided(const char* text, int top, int bottom) {
  // Captures by value, because the returned function runs later, inside Revise, when the arguments
  // of this call are gone.
  return [=](LineHarness& h) {
    const int n = static_cast<int>(std::strlen(text));
    for (int k = 0; k < n; ++k) {
      h.result.text[k] = text[k];
      // Box k stands at column k and is one column wide, so up to ten characters stay left of a
      // filled cell, which starts at column 10. With top 5 and bottom 25 the height stored is 21.
      h.result.box[k] = CharBox{static_cast<int16_t>(k),
                                static_cast<int16_t>(top),
                                static_cast<int16_t>(k),
                                static_cast<int16_t>(bottom),
                                1,
                                static_cast<int16_t>(bottom - top + 1)};
    }
    // The count is set along with the text and boxes, so that the three describe the same decided
    // characters.
    h.result.count = n;
  };
}

// Builds the line, applies one rule and returns the candidate list as the rule left it. The
// harness is held here until the end because the context works on its line, and a fresh one for
// each row keeps state from passing between rows.
CandidateList Revise(const Row& r) {
  std::unique_ptr<LineHarness> h;
  if (r.rows.empty()) {
    // The band is S rows high with 10 blank columns on each side of the cell. A row with W 3, H 6
    // and T 30 fills columns 10 to 12 and rows 30 to 35.
    h = std::make_unique<LineHarness>(r.W + 20, r.S, std::vector<CellRect>{{10, r.T, 10 + r.W - 1, r.T + r.H - 1}},
                                      r.mode);
  } else {
    h = std::make_unique<LineHarness>(r.rows, r.mode);
  }
  LineContext ctx = h->Context();
  // The reset comes before the setup so that the values a row puts in place are the ones the rule
  // reads.
  ResetLineStatistics(h->result, h->work);
  if (r.setup) r.setup(*h);
  // Works on a copy of the operations, so the replaced hole counter stays within this call. The
  // context points at this local copy and must not be used after Revise returns.
  ClassifierOps ops = *ctx.ops;
  g_holes = r.holes;
  ops.count_glyph_holes = FixedHoles;
  ctx.ops = &ops;

  CandidateList list{};
  for (int k = 0; k < kCandidateCount; ++k) {
    // Slots the row leaves out get class 167 with score 999, far behind the scores the rows use. A
    // row with the one candidate 6 at 30 thus reaches the rule as 6 at 30, then 167 at 999.
    list.cls[k] = static_cast<int16_t>(k < static_cast<int>(r.cls.size()) ? r.cls[k] : 167);
    list.score[k] = static_cast<int16_t>(k < static_cast<int>(r.score.size()) ? r.score[k] : 999);
  }
  // The box is taken from the harness rather than from W, H and T, so drawn rows and filled
  // rectangles go through the same path. For the ring this gives 9 columns by 12 rows starting at
  // row 1, although its table row holds zeros.
  const CellRect b = h->BoxOf(0, 0);
  const CharBox tight{static_cast<int16_t>(b.left),
                      static_cast<int16_t>(b.top),
                      static_cast<int16_t>(b.right),
                      static_cast<int16_t>(b.bottom),
                      static_cast<int16_t>(b.right - b.left + 1),
                      static_cast<int16_t>(b.bottom - b.top + 1)};
  // The glyph stays blank: the hole count does not depend on its pixels, because FixedHoles
  // ignores its arguments.
  uint8_t glyph[64 * 64] = {};
  ClassGroupBox box{.ctx = ctx, .list = list, .glyph = glyph, .tight = tight, .first = 0, .last = 0};
  for (const ClassGroupEntry& entry : kClassGroupRules) {
    // Both ends of a group's range are inclusive, and the group is chosen by the first candidate
    // alone.
    if (list.cls[0] < entry.first_class || list.cls[0] > entry.last_class) continue;
    entry.rule(box);
    // Stops after one rule. A rule may change the first class, as when 36 becomes 40, and going on
    // would test later groups against the new class.
    break;
  }
  return list;
}

// The first class is compared for every row, the second class and the first score only where the
// row asks for them. The row's text is printed on failure, since all rows share the same three
// checks.
void Check(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    const CandidateList list = Revise(r);
    EXPECT_EQ(list.cls[0], r.want_c0) << r.what;
    if (r.want_c1 >= 0) {
      EXPECT_EQ(list.cls[1], r.want_c1) << r.what;
    }
    if (r.want_s0 >= 0) {
      EXPECT_EQ(list.score[0], r.want_s0) << r.what;
    }
  }
}

// A ring 9 wide and 12 high with rounded corners, one row below the band's
// top, in a band of 14 rows.
const std::vector<std::string> kRing = {
    ".........", "...AAA...", "..A...A..", ".A.....A.", ".A.....A.", "A.......A", "A.......A",
    "A.......A", "A.......A", ".A.....A.", ".A.....A.", "..A...A..", "...AAA...", ".........",
};

// Many rows come in pairs around a limit in a 40-row band. For '!' 6 rows high, 2S/3 is 80 / 3 =
// 26: top 30 swaps and top 26 stays. For '+', 3 x 13 becomes 'l' because 13 exceeds 4 * 3, while 4
// x 16 is exactly four times and stays. For '#', 120 drops to 90, but 100 is left alone.
TEST(ClassGroupRules, SymbolsAndDigits) {
  Check({
      {"'!' 5 rows high swaps", 40, 3, 5, 10, {0, 18}, {30, 40}, 18},
      {"'!' low and small swaps", 40, 3, 6, 30, {0, 18}, {30, 40}, 18},
      {"'!' at 2S/3 stays", 40, 3, 6, 26, {0, 18}, {30, 40}, 0},
      {"double quote high up stays", 40, 4, 10, 5, {1}, {20}, 1, -1, 20},
      {"double quote at 2 bandLast/3 is distrusted", 40, 4, 10, 26, {1}, {20}, 1, -1, 100},
      {"'#' above 100 comes down by a quarter", 40, 8, 10, 5, {2}, {120}, 2, -1, 90},
      {"'#' at 100 stays", 40, 8, 10, 5, {2}, {100}, 2, -1, 100},
      {"tall narrow ',' is '1'", 40, 9, 15, 5, {6}, {30}, 16},
      {"',' of 14 rows stays", 40, 9, 14, 5, {6, 0}, {30, 40}, 6},
      {"'(' over '<' is '<'", 40, 5, 12, 5, {7, 27}, {30, 40}, 27},
      {"thin '+' is 'l'", 40, 3, 13, 5, {10}, {30}, 75},
      {"'+' four times as high as wide stays", 40, 4, 16, 5, {10}, {30}, 10},
      {"tall ',' with no text is ')'", 40, 5, 16, 5, {11}, {30}, 8},
      {"tall ',' below a wide capital's bottom is 'I'", 40, 5, 16, 5, {11}, {30}, 40, -1, -1, Decided("E", 5, 25)},
      {"'-' 3 x 2 is '.'", 40, 3, 2, 30, {12}, {30}, 13},
      {"'-' 3 x 3 stays", 40, 3, 3, 10, {12}, {30}, 12, -1, 30},
      {"flat '-' is trusted", 40, 20, 4, 10, {12}, {20}, 12, -1, 5},
      {"'.' high in the band is '-'", 40, 2, 2, 10, {13}, {70}, 12, -1, 40},
      {"small square '.' low is trusted", 40, 2, 2, 30, {13}, {60}, 13, -1, 10},
      {"'/' under a wide capital's bottom swaps", 40, 3, 12, 5, {14, 40}, {65, 70}, 40, 14, -1, Decided("E", 5, 22)},
      {"ring '0' with rounded corners is 'O'", 14, 0, 0, 0, {15}, {30}, 46, -1, -1, {}, 0, kRing},
      {"ring '0' on a three-line code's first line stays", 14, 0, 0, 0, {15}, {30}, 15, -1, -1, {}, 4, kRing},
      {"ring '0' on a passport code line is 'O'", 14, 0, 0, 0, {15}, {30}, 46, -1, -1, {}, 2, kRing},
      {"solid '0' stays", 14, 9, 12, 1, {15}, {30}, 15},
      {"low short '1' is ','", 40, 3, 6, 30, {16}, {30}, 11},
      {"flat short '1' in a low band is '-'", 12, 8, 4, 4, {16}, {30}, 12},
      {"narrow '2' over '1' is '1'", 40, 4, 12, 5, {17, 16}, {60, 63}, 16},
      {"low '4' after a short small letter is distrusted", 40, 6, 8, 30, {19}, {80}, 19, -1, 100, Decided("a", 25, 30)},
      {"'6' over 'G' first on a code line swaps", 40, 8, 12, 5, {21, 38}, {30, 40}, 38, -1, -1, {}, 2},
      {"';' as tall as 4S/5 over a letter swaps", 40, 4, 32, 2, {26, 32}, {30, 40}, 32},
      {"';' just lower stays", 40, 4, 31, 2, {26, 32}, {30, 40}, 26},
      {"wide '<' wider than the pair merge",
       40,
       16,
       10,
       5,
       {27},
       {30},
       170,
       -1,
       -1,
       [](LineHarness& h) { h.result.pair_merge_width = 12; }},
      {"flat '=' is '-'", 40, 10, 5, 10, {28}, {60}, 12},
      {"narrow tall '=' is ':'", 40, 4, 8, 10, {28}, {60}, 25, 28, 10},
      {"'?' over a close '7'", 40, 6, 12, 5, {30, 22}, {30, 33}, 22},
      {"small 'A' low after a capital first", 40, 6, 8, 12, {32, 64}, {30, 40}, 64, -1, -1, Decided("E", 5, 25)},
      {"'B' tied with 'E' swaps", 40, 8, 12, 5, {33, 36}, {30, 30}, 36},
  });
}

// Size, position and line mode can outweigh the scores. A 'J' 3 wide and 4 high becomes '.' at top
// 30 but '-' at top 5. A solid 'O' becomes '0' in mode 2 and stays in mode 0, and the drawn ring
// stays 'O' even in mode 2. An ideographic comma 2 rows high keeps class 63 but its score goes
// from 30 to 101, so rejection shows in the score and not in the class.
TEST(ClassGroupRules, Capitals) {
  Check({
      {"narrow tall 'E' is 'I'", 40, 5, 15, 5, {36}, {20}, 40},
      {"confident 'E' stays", 40, 5, 15, 5, {36}, {14}, 36},
      {"short narrow 'F' is ','", 40, 5, 10, 20, {37}, {30}, 11},
      {"flat 'H' is '-'", 40, 12, 4, 20, {39}, {30}, 12},
      {"flat 'I' is '-'", 40, 10, 4, 20, {40}, {30}, 12},
      {"narrow tall 'I' near the top is trusted", 40, 5, 20, 2, {40}, {50}, 40, -1, 20},
      {"'J' 4 rows high low is '.'", 40, 3, 4, 30, {41}, {30}, 13},
      {"'J' 4 rows high up is '-'", 40, 3, 4, 5, {41}, {30}, 12},
      {"thin tall 'J' is 'I'", 40, 3, 20, 5, {41}, {30}, 40, -1, 10},
      {"small 'K' over '<' is '<'", 40, 6, 10, 10, {42, 27}, {40, 40}, 27, -1, -1, Decided("E", 5, 24)},
      {"tiny 'L' is '.'", 40, 3, 3, 30, {43}, {30}, 13},
      {"'O' with a full bottom row on a code line is '0'", 40, 9, 12, 5, {46}, {30}, 15, -1, -1, {}, 2},
      {"solid 'O' on a plain line stays", 40, 9, 12, 5, {46}, {30}, 46, -1, -1, {}, 0},
      {"ring 'O' on a code line stays", 14, 0, 0, 0, {46}, {30}, 46, -1, -1, {}, 2, kRing},
      {"small 'P' is '.'", 40, 8, 6, 30, {47}, {50}, 13, -1, 10},
      {"'Q' well below the last top is '0'", 40, 9, 12, 10, {48}, {30}, 15, -1, -1, Decided("E", 2, 20)},
      {"'R' over a close '6' is '6'", 40, 9, 12, 5, {49, 21}, {30, 31}, 21},
      {"narrow 'T' over 'I' is 'I'", 40, 5, 12, 5, {51, 40}, {30, 50}, 40},
      {"narrow 'T' after two digits is '1'", 40, 5, 12, 5, {51}, {30}, 16, -1, -1, Decided("12", 5, 16)},
      {"'X' over a close 'K' with full columns is 'K'", 40, 8, 10, 5, {55, 42}, {30, 34}, 42, 55},
      {"'[' 1 x 1 is 'C'", 40, 1, 1, 5, {58}, {30}, 34},
      {"'[' 2 x 2 is 'E'", 40, 2, 2, 5, {58}, {30}, 36},
      {"wide '[' with a flat top is 'E'", 40, 6, 8, 5, {58}, {30}, 36},
      {"wide '[' with a notched top is 'C'",
       10,
       0,
       0,
       0,
       {58},
       {30},
       34,
       -1,
       -1,
       {},
       0,
       {"A....A", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "......", "......"}},
      {"narrow '[' stays", 40, 3, 8, 5, {58, 36}, {30, 31}, 58},
      {"']' with level bottoms is '1'", 40, 4, 12, 5, {60}, {30}, 16},
      {"']' after a '[' stays", 40, 4, 12, 5, {60}, {30}, 60, -1, -1, Decided("[", 5, 16)},
      {"short '^' stays", 40, 4, 8, 5, {61, 32}, {30, 40}, 61},
      {"tall thin '^' is 'I'", 40, 3, 12, 5, {61}, {120}, 40, 61, 80},
      {"square second '-' takes the first candidate that is no mark", 40, 10, 10, 5, {62, 12, 32}, {30, 40, 50}, 32},
      {"ideographic comma 2 rows high is rejected", 40, 3, 2, 30, {63}, {30}, 63, -1, 101},
      {"ideographic comma 3 rows high stays", 40, 3, 3, 30, {63}, {30}, 63, -1, 30},
  });
}

// Here a neighbour or the height in the band often decides: an 'l' 8 wide and 4 high becomes class
// 62 at top 30 and class 12 at top 5.
TEST(ClassGroupRules, SmallLetters) {
  Check({
      {"'a' passes", 40, 8, 10, 10, {64, 15}, {30, 31}, 64, 15, 30},
      {"'y' level with a short small letter over 'r'",
       40,
       6,
       10,
       20,
       {88, 81},
       {30, 33},
       81,
       88,
       -1,
       Decided("a", 20, 29)},
      {"'z' over '2' among digits",
       40,
       6,
       10,
       20,
       {89, 17},
       {30, 35},
       17,
       -1,
       -1,
       [](LineHarness& h) {
         // Decided only returns a function, so it has to be called on the harness here before the
         // gaps are added.
         Decided("1234", 20, 29)(h);
         // The next row has the same box, candidates and text but sets no gaps, and it keeps class
         // 89. The two gaps of 2 are what lets '2' win here.
         h.cells[0].gap = 2;
         h.cells[1].gap = 2;
       }},
      {"'z' over '2' before a wide gap stays", 40, 6, 10, 20, {89, 17}, {30, 35}, 89, -1, -1, Decided("1234", 20, 29)},
      {"'l' flat and low is the second '-'", 40, 8, 4, 30, {91}, {30}, 62},
      {"'l' flat and high is '-'", 40, 8, 4, 5, {91}, {30}, 12},
      {"'}' thin over '1'", 40, 5, 15, 5, {92, 16}, {30, 40}, 16},
      {"'~' thin and tall is 'I'", 40, 2, 14, 5, {93}, {120}, 40, -1, 20},
      {"class 94 gives way to its second", 40, 6, 10, 5, {94, 32, 33}, {30, 40, 50}, 32, 94},
      {"class 94 over a mark, tall, is distrusted", 40, 6, 13, 5, {94, 100}, {30, 40}, 100, 94, 100},
      {"ellipsis over 'm'", 40, 10, 12, 5, {95, 76}, {30, 40}, 76, 95},
      {"left double quotation mark over 'u' behind a numeral", 40, 10, 14, 5, {96, 132, 84}, {30, 35, 40}, 84},
      {"double quote half the band high swaps", 40, 4, 19, 5, {97, 1}, {30, 40}, 1},
      {"low double quote is rejected", 40, 4, 10, 25, {97, 1}, {30, 40}, 97, -1, 120},
  });
}

// A rule may bring in a class that was no candidate: 132 followed by 16 becomes 77, and 156
// followed by 64 at 90 becomes 32. A swap need not carry the score along: 134 over 86 ends with
// the second score, 95, while 134 over 45 keeps the first score, 30.
TEST(ClassGroupRules, ExtraClasses) {
  Check({
      {"angle bracket with few full columns is '1'", 40, 4, 12, 5, {98}, {30}, 16},
      {"second 'X' with a straight left edge over 'K'", 40, 8, 20, 5, {103, 42}, {30, 35}, 42},
      {"pound sign narrow and tall is 'f'", 40, 6, 20, 5, {110}, {30}, 69},
      {"numeral two over 'u' is 'u'", 40, 10, 12, 5, {132, 84}, {30, 40}, 84},
      {"numeral two over nothing known is 'n'", 40, 10, 12, 5, {132, 16}, {30, 40}, 77},
      {"numeral four over 'w'", 40, 12, 12, 5, {134, 86}, {30, 95}, 86, 134, 95},
      {"numeral four over 'N'", 40, 12, 12, 5, {134, 45}, {30, 40}, 45, 134, 30},
      {"numeral eleven over a close 'M'", 40, 12, 12, 5, {139, 44}, {70, 80}, 44},
      {"second ideographic comma over a tall '\\'", 40, 4, 20, 5, {141, 59}, {30, 40}, 59, 141},
      {"third '0' tied with 'G'", 40, 9, 12, 5, {142, 38}, {30, 30}, 38},
      {"left single quotation mark failing every test is '.'", 40, 6, 6, 20, {143}, {30}, 13},
      {"third ',' narrow and tall is 'I'", 40, 4, 13, 5, {144}, {30}, 40},
      {"fourth ',' flat and wide is '-'", 40, 16, 4, 5, {149}, {30}, 12},
      {"iteration mark over '7'", 40, 8, 12, 5, {151, 22}, {30, 40}, 22, 151},
      {"black triangle over 'A'", 40, 8, 12, 5, {153, 32}, {30, 45}, 32},
      {"lenticular bracket with few full columns is '1'", 40, 4, 12, 5, {154}, {30}, 16},
      {"right lenticular bracket with more than 2 full columns is '1'", 40, 4, 12, 5, {155}, {30}, 16},
      {"white triangle over a poor 'a'", 40, 8, 12, 5, {156, 64}, {80, 90}, 32},
      {"element-of over 'E'", 40, 8, 12, 5, {157, 36}, {40, 50}, 36, 157},
  });
}

TEST(ClassGroupRules, ClassesWithoutEntryPassUnchanged) {
  // The classes are spread over all four tables' ranges and include edges such as 35, 64 and 172.
  // A runner-up only one point behind would expose a rule that swaps on close scores.
  for (const int cls : {3, 20, 35, 44, 59, 64, 87, 99, 133, 158, 172}) {
    const Row r{"no entry", 40, 8, 12, 5, {cls, 16, 40}, {30, 31, 32}, cls};
    const CandidateList list = Revise(r);
    EXPECT_EQ(list.cls[1], 16) << cls;
    EXPECT_EQ(list.score[0], 30) << cls;
    EXPECT_EQ(list.score[1], 31) << cls;
  }
}

// Compares each entry table with the exact set of classes it should hold, so adding or removing an
// entry means changing the set here too.
TEST(ClassGroupRules, EntryTablesHoldTheirClassesInOrder) {
  struct Table {
    const ClassEntry* entries;
    int n;
    int lo, hi;
    std::set<int> classes;
  };
  const Table tables[] = {
      {kSymbolDigitEntries, kSymbolDigitEntryCount, 0, 35, {0,  1,  2,  6,  7,  10, 11, 12, 13, 14, 15, 16, 17,
                                                            18, 19, 21, 22, 23, 25, 26, 27, 28, 30, 32, 33}},
      {kCapitalEntries,
       kCapitalEntryCount,
       36,
       63,
       {36, 37, 38, 39, 40, 41, 42, 43, 46, 47, 48, 49, 51, 55, 58, 60, 61, 62, 63}},
      {kSmallLetterEntries, kSmallLetterEntryCount, 64, 97, {88, 89, 90, 91, 92, 93, 94, 95, 96, 97}},
      {kExtraClassEntries,
       kExtraClassEntryCount,
       98,
       172,
       {98, 103, 110, 132, 134, 139, 141, 142, 143, 144, 149, 151, 153, 154, 155, 156, 157}},
  };
  for (const Table& t : tables) {
    std::set<int> seen;
    // Starts below class 0, so that the first symbol entry passes the strict comparison.
    int last = -1;
    for (int k = 0; k < t.n; ++k) {
      const ClassEntry& e = t.entries[k];
      // Strictly rising order also rules out duplicates, which the set of seen classes would hide.
      EXPECT_GT(e.cls, last);
      last = e.cls;
      seen.insert(e.cls);
      // The gloss names the character the class-to-character table gives.
      const int ch = LatinClassChar(e.cls);
      // A class that maps to no character gives 0 and has nothing to look for in its gloss.
      if (ch != 0) {
        EXPECT_NE(std::string(e.gloss).find(static_cast<char>(ch)), std::string::npos) << e.cls;
      }
    }
    EXPECT_EQ(seen, t.classes);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
