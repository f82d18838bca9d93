/*
 * Calls the rules that decide a hanzi cell after it has been read: merging it with its neighbours,
 * cutting it into pieces, or trimming the next cell. AfterReading reads the spans a rule expects
 * and then runs the rule. An index of -1 afterwards means the current cell was shortened and its
 * remainder must be read as cell 0 again. Trimmed cells are changed in place in the harness's
 * cells, so tests check their left edge and width there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/tests/field_harness.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel::testing {
namespace {

// The three widths are equal, so "the usual width" in these tests is a single number, and
// everything not set is zero.
FieldState StateWith(int last_width, int mean_height = 40) {
  FieldState st{};
  st.estimated_width = last_width;
  st.largest_width = last_width;
  st.mean_height = mean_height;
  st.last_width = last_width;
  return st;
}

// The hanzi-path rules run after the loop has read the cell alone; some
// tests also have the pair, triple and four-cell spans read before.
template <int (*Rule)(FieldContext&), int kReadSpans = 1>
int AfterReading(FieldContext& ctx) {
  // Span k covers the current cell and the k cells after it, so kReadSpans = 4 reads one, two,
  // three and four cells. A rule that compares longer spans needs those readings in place before
  // it starts.
  for (int k = 0; k < kReadSpans; ++k) ReadSpan(ctx, k);
  return Rule(ctx);
}

TEST(FieldDecisionSingleOrPair, BracketsAndCapitalsBesideAHanzi) {
  {
    // "(" read with score 20 before a confident hanzi: two field cells.
    FieldHarness h(80, 50, {{10, 5, 15, 44}, {20, 5, 49, 44}});
    // One call puts out both cells, so the index moves on to 1 and the hanzi is not read again.
    h.MixedBox(0, 0, h.BoxOf(0, 0), 8838, 20);
    h.MixedBox(1, 1, h.BoxOf(1, 1), 1324, 40);
    int index = 0;
    EXPECT_EQ(h.RunRule(AfterReading<ReadMergedOrSplitHanzi>, &index, StateWith(30)), 1);
    EXPECT_EQ(h.Classes(), (std::vector<int>{8838, 1324}));
    EXPECT_EQ(index, 1);
  }
  {
    // A confident "A" before a cell of the usual width at gap 6 goes alone.
    FieldHarness h(100, 50, {{10, 5, 29, 44}, {36, 5, 65, 44}});
    // Columns 30..35 are blank, a gap of 6. The index stays 0, which leaves the next cell for its
    // own round.
    h.MixedBox(0, 0, h.BoxOf(0, 0), 8863, 60);
    int index = 0;
    EXPECT_EQ(h.RunRule(AfterReading<ReadMergedOrSplitHanzi>, &index, StateWith(30)), 1);
    EXPECT_EQ(h.Classes(), (std::vector<int>{8863}));
    EXPECT_EQ(index, 0);
  }
}

TEST(FieldDecisionSingleOrPair, ASmallCellIsDroppedInARegionRead) {
  for (int region : {1, 0}) {
    FieldHarness h(80, 40, {{10, 20, 17, 27}, {20, 5, 45, 34}});
    // The rule answers 1 with either flag value. In a region read that means the 8 by 8 cell is
    // used up without a field cell.
    EngineFlags().FieldRegionFlag = region;
    h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 30);
    h.MixedBox(0, 1, h.BoxOf(0, 1), 1324, 40);
    int index = 0;
    EXPECT_EQ(h.RunRule(AfterReading<ReadMergedOrSplitHanzi>, &index, StateWith(30)), 1);
    EXPECT_EQ(h.Count(), region != 0 ? 0 : 1) << region;
  }
}

TEST(FieldDecisionSingleOrPair, BeiThenJingBecomeTwoCells) {
  FieldHarness h(100, 50, {{10, 5, 22, 44}, {24, 5, 39, 44}, {50, 5, 79, 44}});
  // The pair at 50 is preferred to the first cell alone at 90, and the third cell's reading goes
  // out in the same call. That is why one call gives two classes and the index jumps to 2.
  h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 90);
  h.MixedBox(0, 1, h.BoxOf(0, 1), 110, 50);
  h.MixedBox(2, 2, h.BoxOf(2, 2), 1324, 30);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<ReadMergedOrSplitHanzi>, &index, StateWith(30)), 1);
  EXPECT_EQ(h.Classes(), (std::vector<int>{110, 1324}));
  EXPECT_EQ(index, 2);
}

// A cell of two 28-wide blocks joined by a one-row bar.
std::vector<std::string> TwoBlocks() {
  std::vector<std::string> rows(40, std::string(80, '.'));
  // The blocks are columns 10..37 and 42..69. In the valley, columns 38..41, the bar at row 20
  // leaves one inked row per column.
  for (int y = 5; y <= 34; ++y) {
    for (int x = 10; x <= 69; ++x) {
      if (x <= 37 || x >= 42 || y == 20) rows[y][x] = 'A';
    }
  }
  return rows;
}

TEST(FieldDecisionSplits, AWideCellIsCutAtItsInkValleyAndReadAgain) {
  FieldHarness h(TwoBlocks());
  h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 120);
  // The pieces are read as 10..40 and 41..69, but the field cell ends on 41 and the remainder
  // starts at 42, which makes it 69 - 42 + 1 = 28 columns wide.
  h.MixedBox(0, 0, {10, 5, 40, 34}, 1324, 40);
  h.MixedBox(0, 0, {41, 5, 69, 34}, 3044, 45);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<SplitCellAtInkValleys>, &index, StateWith(30)), 1);
  ASSERT_EQ(h.Classes(), (std::vector<int>{1324}));
  EXPECT_EQ(h.out[0].right, 41);
  EXPECT_EQ(index, -1);  // the loop reads the rest as the same cell
  EXPECT_EQ(h.art.cells[0].left, 42);
  EXPECT_EQ(h.art.cells[0].width, 28);
}

TEST(FieldDecisionSplits, ACellThreeHanziWideIsCutIntoEqualPieces) {
  // The cell is 90 columns wide and the last width 30, which gives three pieces of 30. The whole
  // cell's own reading, at 150, is far above the pieces' 40.
  FieldHarness h(120, 40, {{10, 5, 99, 34}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 150);
  h.MixedBox(0, 0, {10, 5, 39, 34}, 1324, 40);
  h.MixedBox(0, 0, {40, 5, 69, 34}, 3044, 40);
  h.MixedBox(0, 0, {70, 5, 99, 34}, 110, 40);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<SplitWideCellIntoPieces>, &index, StateWith(30)), 1);
  ASSERT_EQ(h.Classes(), (std::vector<int>{1324, 3044, 110}));
  EXPECT_EQ(h.out[0].right, 39);
  EXPECT_EQ(h.out[1].left, 40);  // pieces do not share a column
  EXPECT_EQ(h.out[2].right, 99);
  EXPECT_EQ(index, 0);
  // Without a last width there are no pieces to count.
  FieldHarness none(120, 40, {{10, 5, 99, 34}});
  // A second harness is used because the first already holds three field cells.
  int again = 0;
  FieldState st = StateWith(30);
  st.last_width = 0;
  EXPECT_EQ(none.RunRule(AfterReading<SplitWideCellIntoPieces>, &again, st), 0);
}

TEST(FieldDecisionSplits, FourCellsBeatingEveryShorterReadingAreMerged) {
  struct Case {
    int four_score;
    int index;
    int cls;
  } cases[] = {{61, 3, 1328}, {62, 2, 2491}};
  for (const Case& c : cases) {
    FieldHarness h(80, 40, {{10, 5, 15, 34}, {18, 5, 23, 34}, {26, 5, 31, 34}, {34, 5, 39, 34}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 60);
    h.MixedBox(0, 1, h.BoxOf(0, 1), 2639, 62);
    h.MixedBox(0, 2, h.BoxOf(0, 2), 2491, 61);
    // At 61 the four cells tie with the three-cell reading and are merged. At 62 the three cells
    // win and the index stops at 2. The single cell's 60 is lower than either and prevents neither
    // merge.
    h.MixedBox(0, 3, h.BoxOf(0, 3), 1328, c.four_score);
    int index = 0;
    EXPECT_EQ(h.RunRule(AfterReading<MergeAfterSingleReading, 4>, &index, StateWith(26)), 1);
    EXPECT_EQ(index, c.index) << c.four_score;
    EXPECT_EQ(h.Classes(), (std::vector<int>{c.cls})) << c.four_score;
  }
}

TEST(FieldDecisionSplits, CutsLeaveAColumnOnEachSide) {
  FieldHarness h(80, 40, {{10, 5, 39, 34}, {50, 5, 79, 34}});
  // The state is set before the context is made from the harness. The reading in r is handed to
  // the cut directly, so no box needs a script.
  h.state = StateWith(30);
  FieldContext ctx = h.Context();
  SpanResult r{};
  r.cls[0] = 1324;
  r.norm_score = 40;
  // The cell is 10..39 and x is the first column of the remainder. 10 would leave nothing on the
  // left, 9 lies outside the cell, and 40 would leave nothing on the right. A refused cut changes
  // neither the index nor the output.
  for (int x : {10, 9, 40}) {
    EXPECT_EQ(CutCurrentCellAt(ctx, x, x - 1, r), 0) << x;
    EXPECT_EQ(ctx.index, 0);
    EXPECT_EQ(h.Count(), 0);
  }
  // At 11 the left piece is the single column 10, the narrowest cut that is accepted.
  EXPECT_EQ(CutCurrentCellAt(ctx, 11, 10, r), 1);
  EXPECT_EQ(h.art.cells[0].left, 11);
  EXPECT_EQ(ctx.index, -1);
}

TEST(FieldDecisionLatinSplits, TouchingCapitalsAreReadPieceByPiece) {
  struct Case {
    int first;
    int second;
    std::vector<int> classes;
  } cases[] = {{'A', 'B', {8863, 8864}}, {'-', '-', {}}};
  for (const Case& c : cases) {
    // The cell of 40 columns is read as two halves, 10..29 and 30..49. Both pieces go out in one
    // call, so the index stays on the cell. Two dashes are refused although both halves have a
    // reading.
    FieldHarness h(80, 40, {{10, 5, 49, 34}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 90);
    h.LatinBox(0, {10, 5, 29, 34}, c.first, {c.first - 33});
    h.LatinBox(0, {30, 5, 49, 34}, c.second, {c.second - 33});
    int index = 0;
    EXPECT_EQ(h.RunRule(AfterReading<SplitWideCellIntoLatin>, &index, StateWith(30)), c.classes.empty() ? 0 : 1);
    EXPECT_EQ(h.Classes(), c.classes);
    EXPECT_EQ(index, 0);
  }
}

TEST(FieldDecisionLatinSplits, FourPiecesWithAnUnreadThirdKeepTheRestOfTheCell) {
  FieldHarness h(80, 40, {{10, 5, 69, 34}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 90);
  // The cell of 60 columns is cut in quarters that share their cut columns, 10..25, 25..40 and so
  // on. The third, from 40 to 55, has no script. The two before it go out, the remainder starts at
  // 41, and the reading of the fourth is not used.
  h.LatinBox(0, {10, 5, 25, 34}, 'A', {'A' - 33});
  h.LatinBox(0, {25, 5, 40, 34}, 'B', {'B' - 33});
  h.LatinBox(0, {55, 5, 69, 34}, 'C', {'C' - 33});
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<SplitWideCellIntoLatin>, &index, StateWith(30)), 1);
  EXPECT_EQ(h.Classes(), (std::vector<int>{8863, 8864}));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(h.art.cells[0].left, 41);
}

TEST(FieldDecisionRecuts, TheFirstHanziEndsInsideTheNextCell) {
  FieldHarness h(80, 40, {{10, 5, 21, 34}, {23, 5, 62, 34}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 90);
  // The scripted box starts at cell 0 and ends inside cell 1, at 10 + 30 - 1 = 39. Cell 1 then
  // keeps 40..62, which is 23 columns.
  h.MixedBox(0, 1, {10, 5, 39, 34}, 1324, 40);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<CutHanziInsideNextCell>, &index, StateWith(30, 30)), 1);
  ASSERT_EQ(h.Classes(), (std::vector<int>{1324}));
  EXPECT_EQ(h.out[0].right, 39);
  EXPECT_EQ(index, 0);  // the loop goes on with the trimmed next cell
  EXPECT_EQ(h.art.cells[1].left, 40);
  EXPECT_EQ(h.art.cells[1].width, 23);
}

TEST(FieldDecisionRecuts, ThreeOverlappingCellsGiveOneHanziAndTheRestOfTheThird) {
  // Each cell starts before the one before it ends: 15 lies inside 10..20 and 24 inside 15..28.
  // The box 10..39 takes in the first two whole and cuts the third, which starts again at 40.
  FieldHarness h(80, 40, {{10, 5, 20, 34}, {15, 5, 28, 34}, {24, 5, 60, 34}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), 1324, 50);
  h.MixedBox(0, 2, {10, 5, 39, 34}, 3044, 40);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<CutHanziInsideThirdCell>, &index, StateWith(30, 30)), 1);
  EXPECT_EQ(h.Classes(), (std::vector<int>{3044}));
  EXPECT_EQ(index, 1);  // the loop goes on with the trimmed third cell
  EXPECT_EQ(h.art.cells[2].left, 40);
}

// One cell: a flat stroke left of a hanzi-sized block.
std::vector<std::string> StrokeThenBlock() {
  // The stroke fills columns 10..25 in three rows and the block 30..59 in thirty, with 26..29
  // blank. Drawing both with the same letter makes them one cell although the ink does not touch.
  std::vector<std::string> rows(40, std::string(70, '.'));
  for (int y = 19; y <= 21; ++y) {
    for (int x = 10; x <= 25; ++x) rows[y][x] = 'A';
  }
  for (int y = 5; y <= 34; ++y) {
    for (int x = 30; x <= 59; ++x) rows[y][x] = 'A';
  }
  return rows;
}

TEST(FieldDecisionRecuts, AFlatStrokeLeftOfTheValleyIsDropped) {
  FieldHarness h(StrokeThenBlock());
  h.MixedBox(0, 0, h.BoxOf(0, 0), 2639, 100);
  // The stroke is read over 10..26 as class 3222. The rule answers 1 without a field cell and
  // moves the cell's left edge to 26.
  h.MixedBox(0, 0, {10, 5, 26, 34}, 3222, 30);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<SplitWideCellAtValley>, &index, StateWith(30, 30)), 1);
  EXPECT_EQ(h.Count(), 0);
  EXPECT_EQ(index, -1);  // the rest is read again as the same cell
  EXPECT_EQ(h.art.cells[0].left, 26);
}

TEST(FieldDecisionSpanChoice, YouWithTwoFragmentsReadsAsYou) {
  // The two fragments stand one above the other from column 32, in rows 8..14 and 20..30. The
  // three-cell span wins at 80 although the first cell alone reads at 50.
  FieldHarness h(80, 40, {{10, 5, 29, 34}, {32, 8, 35, 14}, {32, 20, 36, 30}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), 3330, 50);
  h.MixedBox(0, 2, h.BoxOf(0, 2), 3331, 80);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<ChooseHanziSpan, 3>, &index, StateWith(30)), 1);
  EXPECT_EQ(h.Classes(), (std::vector<int>{3331}));
  EXPECT_EQ(index, 2);
}

TEST(FieldDecisionSpanChoice, ShiAfterBanIsOneCharacterWhateverItsScore) {
  for (int before : {75, 1324}) {
    FieldHarness h(80, 40, {{2, 5, 31, 34}, {40, 5, 51, 34}, {53, 5, 69, 34}});
    h.MixedBox(1, 1, h.BoxOf(1, 1), 2639, 95);
    // The pair's 120 is worse than the first cell's 95. With class 75 planted as the field cell
    // before, the pair is taken anyway, and after 1324 it is refused.
    h.MixedBox(1, 2, h.BoxOf(1, 2), 2477, 120);
    h.out[0] = FieldCell{};
    h.out[0].cls[0] = static_cast<int16_t>(before);
    h.out_count = 1;
    int index = 1;
    EXPECT_EQ(h.RunRule(AfterReading<ChooseHanziSpan, 2>, &index, StateWith(30)), before == 75 ? 1 : 0);
    EXPECT_EQ(h.Count(), before == 75 ? 2 : 1);
  }
}

TEST(FieldDecisionSpanChoice, TheLastFourTouchingCellsOfTheLastWidthAreOneCharacter) {
  for (int single : {80, 75}) {
    // Cells 1 to 4 touch and span 40..69, 30 columns, which equals the last width. They are also
    // the last cells of the field.
    FieldHarness h(80, 40, {{2, 5, 31, 34}, {40, 5, 47, 34}, {48, 5, 55, 34}, {56, 5, 62, 34}, {63, 5, 69, 34}});
    h.MixedBox(1, 1, h.BoxOf(1, 1), 2639, single);
    h.MixedBox(1, 4, h.BoxOf(1, 4), 1324, 90);
    int index = 1;
    // The answer is not checked here. The index tells the two outcomes apart: 4 when the span was
    // merged, and 1 when the single reading's 75 was too good to give up.
    h.RunRule(AfterReading<ChooseHanziSpan, 4>, &index, StateWith(30));
    EXPECT_EQ(index, single > 75 ? 4 : 1) << single;
    if (single > 75) {
      EXPECT_EQ(h.Classes(), (std::vector<int>{1324}));
    }
  }
}

TEST(FieldDecisionSpanChoice, TheDefaultDropsSliversAndWideFlatCells) {
  struct Case {
    CellRect cell;
    int next_left;
    int cls;
    int answer;
  } cases[] = {
      {{10, 5, 11, 14}, 20, 8922, 0},    // a sliver with a gap after it
      {{10, 5, 11, 14}, 12, 8922, 1},    // the same sliver touching the next cell
      {{10, 5, 209, 34}, 220, 1324, 0},  // 200 wide and 30 high
  };
  for (const Case& c : cases) {
    // The sliver is 2 columns by 10 rows. A next cell at 20 leaves columns 12..19 blank and the
    // sliver is dropped, while one at 12 touches it and the sliver is kept with the same reading.
    FieldHarness h(300, 40, {c.cell, {c.next_left, 5, c.next_left + 29, 34}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), c.cls, 30);
    int index = 0;
    EXPECT_EQ(h.RunRule(AfterReading<DecideHanziCellDefault>, &index, StateWith(30)), c.answer) << c.cell.right;
    EXPECT_EQ(h.Count(), c.answer) << c.cell.right;
  }
}

TEST(FieldDecisionMends, PreviousFieldCellTestsNeedAnOutput) {
  for (bool after_you : {true, false}) {
    FieldHarness h(80, 40, {{10, 5, 18, 34}, {20, 5, 39, 34}});
    h.MixedBox(0, 1, h.BoxOf(0, 1), 157, 95);
    // Without the planted cell out_count is 0 and there is no field cell before this one to test.
    // The same pair at 95 is then refused.
    if (after_you) {
      h.out[0] = FieldCell{};
      h.out[0].cls[0] = 3331;
      h.out_count = 1;
    }
    int index = 0;
    EXPECT_EQ(h.RunRule(MergeTwoFragments, &index, StateWith(30)), after_you ? 1 : 0);
    EXPECT_EQ(h.Count(), after_you ? 2 : 0);
  }
}


// 江 cut by the segmenter: its narrow 氵 touching 工, with 苏 after them.
// The 氵 alone reads far off as 彳, the pair as 江 far nearer.
constexpr int kSplitPart = 4640, kJoined = 1234, kRightPart = 849, kNextHanzi = 2590;

void ScriptSplitHanzi(FieldHarness& h, int part_score, int pair_score) {
  h.MixedBox(0, 0, h.BoxOf(0, 0), kSplitPart, part_score);
  // The other spans are scripted too, so the join has rivals in the full run: the right part alone
  // at 70, and the right part with the next hanzi at 154.
  h.MixedBox(1, 1, h.BoxOf(1, 1), kRightPart, 70);
  h.MixedBox(0, 1, h.BoxOf(0, 1), kJoined, pair_score);
  h.MixedBox(1, 2, h.BoxOf(1, 2), 5245, 154);
  h.MixedBox(2, 2, h.BoxOf(2, 2), kNextHanzi, 40);
}

TEST(FieldDecisionSplitHanzi, TheWholeChainJoinsACutOffLeftPart) {
  FieldHarness h(90, 40, {{4, 3, 14, 36}, {15, 3, 38, 36}, {42, 3, 76, 36}});
  ScriptSplitHanzi(h, 258, 99);
  h.Decide();
  EXPECT_EQ(h.Classes(), (std::vector<int>{kJoined, kNextHanzi}));
}

// The first row is the pattern the refusals vary: a pair of 35 columns by 34 rows, 258 alone
// against 99 together. The gap case leaves columns 15 and 16 blank, the wide pair is 45 columns,
// and the large part takes 27 of the pair's 35 columns.
TEST(FieldDecisionSplitHanzi, APartJoinsOnlyWhenThePairReadsFarBetterAsOneSquareHanzi) {
  struct Case {
    const char* what;
    CellRect part;
    CellRect rest;
    int part_score;
    int pair_score;
    int answer;
  } cases[] = {
      {"氵 touching 工", {4, 3, 14, 36}, {15, 3, 38, 36}, 258, 99, 1},
      {"古 overlapping 月", {4, 3, 22, 36}, {17, 3, 40, 36}, 171, 87, 1},
      {"the part reads well alone", {4, 3, 14, 36}, {15, 3, 38, 36}, 120, 40, 0},
      {"the pair no nearer by enough", {4, 3, 14, 36}, {15, 3, 38, 36}, 200, 150, 0},
      {"the pair too far for any hanzi", {4, 3, 14, 36}, {15, 3, 38, 36}, 400, 200, 0},
      {"a gap between them", {4, 3, 14, 36}, {17, 3, 38, 36}, 258, 99, 0},
      {"the pair wider than square", {4, 3, 14, 36}, {15, 3, 48, 36}, 258, 99, 0},
      {"the part most of the pair", {4, 3, 30, 36}, {31, 3, 38, 36}, 258, 99, 0},
  };
  for (const Case& c : cases) {
    FieldHarness h(90, 40, {c.part, c.rest, {52, 3, 86, 36}});
    h.MixedBox(0, 0, h.BoxOf(0, 0), kSplitPart, c.part_score);
    h.MixedBox(0, 1, h.BoxOf(0, 1), kJoined, c.pair_score);
    int index = 0;
    EXPECT_EQ(h.RunRule(AfterReading<JoinSplitHanziParts>, &index, StateWith(26)), c.answer) << c.what;
    EXPECT_EQ(h.Classes(), c.answer ? std::vector<int>{kJoined} : std::vector<int>{}) << c.what;
    // A join ends on cell 1 and a refusal stays on cell 0, so the index equals the answer.
    EXPECT_EQ(index, c.answer) << c.what;
  }
  // A Latin pair ("/" beside a letter) is left to the Latin path.
  FieldHarness h(90, 40, {{4, 3, 14, 36}, {15, 3, 38, 36}, {52, 3, 86, 36}});
  // Boxes and scores are those of the first accepted row. The pre-pass "/" on cell 0 is the one
  // difference, and it is enough for a refusal.
  h.SetPrePass(0, '/', 8845);
  h.MixedBox(0, 0, h.BoxOf(0, 0), kSplitPart, 258);
  h.MixedBox(0, 1, h.BoxOf(0, 1), kJoined, 99);
  int index = 0;
  EXPECT_EQ(h.RunRule(AfterReading<JoinSplitHanziParts>, &index, StateWith(26)), 0);
}

}  // namespace
}  // namespace mirrit::travel::testing
