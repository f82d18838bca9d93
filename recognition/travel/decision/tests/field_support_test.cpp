/*
 * Checks the helpers that store readings, measure spans, pick split columns and examine the
 * strip's pixels, calling each directly rather than through the decision loop. A test builds a
 * harness from cell boxes or from drawn rows, takes a context from it and calls a helper on that
 * context. The context works on the harness's own data, so stored entries and widths are read back
 * from the harness, which has to outlive the context. Many cases sit on both sides of a limit, so
 * changing a threshold in a helper shows up here.
 */
#include "recognition/travel/decision/field_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

// The first candidate carries the wanted class and score, the others a fixed filler at raw score
// 500. Raw scores are four times the normalised one, so 30 is stored as 120 and the first
// candidate leads for scores below 125. The extra value 9 is a marker that shows whether a helper
// keeps it or writes its own.
SpanResult Reading(int cls, int score) {
  SpanResult r{};
  for (int k = 0; k < kCandidateCount; ++k) {
    r.cls[k] = 8831;
    r.raw_score[k] = 500;
  }
  r.cls[0] = static_cast<int16_t>(cls);
  r.raw_score[0] = static_cast<int16_t>(score * 4);
  r.norm_score = static_cast<int16_t>(score);
  r.extra = 9;
  r.valid = 1;
  return r;
}

// The caller owns the returned harness and wraps it in a unique_ptr. Its three cells are 30 by 30,
// with gaps of 8 and 10 columns between them.
FieldHarness* Strip() { return new FieldHarness(300, 60, {{2, 5, 31, 34}, {40, 5, 69, 34}, {80, 5, 109, 34}}); }

TEST(FieldDecisionSupport, StoreFixedClassCellRefusesFlatShortAndEmptyBoxes) {
  struct Case {
    int left, top, right, bottom;
    bool appended;
  } cases[] = {{0, 0, 10, 1, true},    // 11 wide, 2 high
               {0, 0, 9, 1, false},    // 10 wide, 2 high
               {0, 0, 0, 2, true},     // 3 high, 1 wide
               {5, 0, 4, 30, false},   // no column
               {0, 5, 30, 4, false}};  // no row
  for (const Case& c : cases) {
    // A new harness for each case, so the count starts at zero and an expected count of 1 can only
    // come from this call.
    std::unique_ptr<FieldHarness> h(Strip());
    FieldContext ctx = h->Context();
    StoreFixedClassCell(ctx, 8873, c.left, c.top, c.right, c.bottom, 3);
    ASSERT_EQ(h->Count(), c.appended ? 1 : 0) << c.right << "x" << c.bottom;
    if (c.appended) {
      EXPECT_EQ(h->out[0].kind, 3);
      EXPECT_EQ(h->out[0].marks, 0);
    }
  }
}

TEST(FieldDecisionSupport, StoreSpanCellDropsLowBoxesAndJoinsAngleBrackets) {
  struct Case {
    int height;
    bool appended;
  } cases[] = {{9, true}, {8, false}};
  for (const Case& c : cases) {
    std::unique_ptr<FieldHarness> h(Strip());
    FieldContext ctx = h->Context();
    // Box edges are inclusive, so a bottom of height - 1 with top 0 gives exactly that many rows:
    // 9 are kept, 8 dropped.
    StoreSpanCell(ctx, 0, 0, 0, 0, 29, c.height - 1, Reading(1324, 30));
    EXPECT_EQ(h->Count(), c.appended ? 1 : 0) << c.height;
  }
  // A second "<" overlapping a "<" makes a double angle bracket; on an empty
  // output there is nothing to join.
  std::unique_ptr<FieldHarness> h(Strip());
  FieldContext ctx = h->Context();
  StoreSpanCell(ctx, 0, 0, 2, 5, 20, 34, Reading(8858, 20));
  ASSERT_EQ(h->Count(), 1);
  EXPECT_EQ(h->out[0].cls[0], 8858);
  EXPECT_EQ(h->out[0].extra, 100);
  // This box starts at column 15, before the stored one ends at 20. The stored entry is widened
  // instead of a second one being added: 2..31 is 30 columns, and the count stays 1.
  StoreSpanCell(ctx, 0, 0, 15, 5, 31, 34, Reading(8858, 20));
  ASSERT_EQ(h->Count(), 1);
  EXPECT_EQ(h->out[0].cls[0], 8929);
  EXPECT_EQ(h->out[0].right, 31);
  EXPECT_EQ(h->out[0].width, 30);
}

TEST(FieldDecisionSupport, ConfidentHanziSetTheWidthsAndTheOutputStopsAtItsRoom) {
  std::unique_ptr<FieldHarness> h(Strip());
  FieldContext ctx = h->Context();
  // Set below the 30 columns of the first box, so the update of the largest width can be seen.
  h->state.largest_width = 20;
  StoreSpanCell(ctx, 0, 0, 0, 0, 29, 29, Reading(1324, 69));
  EXPECT_EQ(h->state.last_width, 30);
  EXPECT_EQ(h->state.largest_width, 30);
  EXPECT_EQ(h->out[0].extra, 9);
  StoreSpanResult(ctx, 0, 0, 39, 39, Reading(1324, 61));  // not confident enough
  EXPECT_EQ(h->state.last_width, 30);
  EXPECT_EQ(h->out[1].kind, 0);  // written although the routine sets no tag
  // Score 60 still sets the last width while 61 above did not. The last width follows the newest
  // confident cell even when it shrinks, here from 30 to 25.
  StoreSpanResult(ctx, 0, 0, 24, 39, Reading(1324, 60));
  EXPECT_EQ(h->state.last_width, 25);
  StoreSpanResult(ctx, 0, 0, 24, 39, Reading(1324, 500));  // rejected
  StoreSpanResult(ctx, 0, 0, 240, 39, Reading(8840, 20));  // an over-wide symbol
  StoreSpanResult(ctx, 5, 0, 4, 39, Reading(1324, 20));    // no column
  EXPECT_EQ(h->Count(), 3);
  // The count is set to the limit directly instead of filling the output; each of the three store
  // helpers must then leave it unchanged.
  h->out_count = kFieldCellRoom;
  StoreSpanResult(ctx, 0, 0, 24, 39, Reading(1324, 20));
  StoreSpanCell(ctx, 0, 0, 0, 0, 29, 29, Reading(1324, 20));
  StoreFixedClassCell(ctx, 8873, 0, 0, 29, 29, 0);
  EXPECT_EQ(h->Count(), kFieldCellRoom);
}

TEST(FieldDecisionSupport, PrepareSpanRecordsMeasuresSpansAndSetsTheCellFlags) {
  std::unique_ptr<FieldHarness> h(Strip());
  FieldContext ctx = h->Context();
  h->state.estimated_width = 28;
  h->state.last_width = 31;
  h->state.mean_height = 30;
  ctx.index = 1;
  ASSERT_EQ(PrepareSpanRecords(ctx), 0);
  ASSERT_NE(SpanAt(ctx, 0), nullptr);
  ASSERT_NE(SpanAt(ctx, 1), nullptr);
  // The second argument counts the cells added to the current one: 0 is cell 1 alone, 1 is cells 1
  // and 2 (columns 40..109), and 2 would need a cell 3, which this strip does not have.
  EXPECT_EQ(SpanAt(ctx, 2), nullptr);  // no third cell from cell 1
  const SpanMeasures& one = SpanAt(ctx, 0)->measures;
  EXPECT_EQ(one.width, 30);
  // Differences are absolute: the cell is 30 wide against a last width of 31, giving 1, and
  // against an estimate of 28, giving 2.
  EXPECT_EQ(one.last_width_diff, 1);
  EXPECT_EQ(one.estimate_diff, 2);
  const SpanMeasures& two = SpanAt(ctx, 1)->measures;
  EXPECT_EQ(two.left, 40);
  EXPECT_EQ(two.right, 109);
  EXPECT_EQ(two.width, 70);
  EXPECT_EQ(two.estimate_diff, 42);
  EXPECT_EQ(h->state.narrow_flag, 1);  // 300 < 540
  EXPECT_EQ(h->state.wide_flag, 1);    // 90 > 62
  // Cell 0's records are freed when cell 1 is prepared.
  EXPECT_EQ(ctx.slots[31].in_use, 0);
  ReleaseSpanRecords(ctx);
  // Column 69 is the right edge of cell 1, as column 31 is that of cell 0.
  EXPECT_EQ(ctx.slots[69].in_use, 0);
}

TEST(FieldDecisionSupport, RefineFieldSplitColumnKeepsToTheRun) {
  std::unique_ptr<FieldHarness> h(Strip());
  FieldContext ctx = h->Context();
  // Replaces the profile measured from the cells with a made-up one: listed columns get their top
  // gap, the rest zero, and bottom gaps are cleared so that only the top gap can steer the search.
  const auto set_gaps = [&](const std::vector<int>& g) {
    for (int x = 0; x < ctx.width; ++x) {
      ctx.slots[x].top_gap = static_cast<uint8_t>(x < static_cast<int>(g.size()) ? g[x] : 0);
      ctx.slots[x].bottom_gap = 0;
    }
  };
  set_gaps({0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0});
  // The deep gap at column 4 lies two columns away, yet column 2 comes back unchanged because the
  // run is too short to refine.
  EXPECT_EQ(RefineFieldSplitColumn(ctx, 0, 6, 2), 2);   // a run of 7 columns
  // Column 1 lies before the run 3..12, so the run's first column is returned.
  EXPECT_EQ(RefineFieldSplitColumn(ctx, 3, 12, 1), 3);  // outside the run
  // The deepest column nearby, but never past the run's end.
  set_gaps({0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 60});
  // Column 10 is the deepest with 60 but lies past the run's end at 9. Inside the run column 9,
  // with 3, beats column 7, with 1.
  EXPECT_EQ(RefineFieldSplitColumn(ctx, 0, 9, 7), 9);
  // A run ending at the strip's edge.
  ctx.width = 10;
  // Slot 10 still holds 60 although the strip now ends at column 9; the search must not pick it.
  EXPECT_EQ(RefineFieldSplitColumn(ctx, 0, 9, 8), 9);
}

TEST(FieldDecisionSupport, ColumnProfileAndGapSearches) {
  FieldHarness h({"..........", "AA...BB...", "AA...BB.C.", "AA.......C"});
  FieldContext ctx = h.Context();
  EXPECT_EQ(ctx.slots[0].top_gap, 1);
  EXPECT_EQ(ctx.slots[0].bottom_gap, 0);
  EXPECT_EQ(ctx.slots[2].top_gap, 4);  // an empty column
  EXPECT_EQ(ctx.slots[2].bottom_gap, 4);
  EXPECT_EQ(ctx.slots[5].bottom_gap, 1);
  EXPECT_EQ(FirstTopGapRiseFall(ctx, 0, 9), 4);  // rises at 2, falls after 4
  // The top gaps are 1, 1, 4, 4, 4, 1, 1, 4, 2, 3, so columns 2, 3, 4 and 7 tie for the deepest.
  // The searches settle the tie differently: this one takes column 2, the next two take 4 and 3.
  // They cannot be swapped for one another.
  EXPECT_EQ(FirstDeepestTopGapIndex(ctx, 0, 10), 2);
  EXPECT_EQ(DeepestTopGapColumnInside(ctx, 0, 9), 4);
  EXPECT_EQ(DeepestGapColumnInside(ctx, 0, 9), 3);
  EXPECT_EQ(DeepestGapColumnInside(ctx, 0, 6), 0);  // too short a run
}

TEST(FieldDecisionSupport, HolesAndBlankRowsStayInsideTheStrip) {
  FieldHarness h({"AAA.BB", "A.A..B", "AAA.BB"});
  FieldContext ctx = h.Context();
  EXPECT_EQ(CountEnclosedHoles(ctx, 0, 0, 5, 2), 1);  // B's opening reaches past the strip
  EXPECT_EQ(HasBlankRow(ctx, 3, 0, 2, 2), 1);         // an empty range
  EXPECT_EQ(HasBlankRow(ctx, 0, 0, 2, 2), 0);
  EXPECT_EQ(HasBlankRow(ctx, 4, 0, 5, 2), 0);
  FieldHarness g({"AA.", "...", "AA.", "AA.", "AA.", "AA."});
  FieldContext gctx = g.Context();
  EXPECT_EQ(HasBlankRowAfterInkInUpperPart(gctx, 0, 0, 1, 5), 1);
  // Here the column range is empty (2..1) and the answer is 0, whereas HasBlankRow answers 1 for
  // an empty range.
  EXPECT_EQ(HasBlankRowAfterInkInUpperPart(gctx, 2, 0, 1, 5), 0);
}

TEST(FieldDecisionSupport, HolesAwayFromTheStripEdges) {
  // A one-pixel hole and a two-pixel one (counted once, at its right
  // pixel) closed by one glyph count; a hole of two by two, and one between
  // two glyphs whose labels share no bit, do not.
  FieldHarness h({"................",
                  ".AAA..AAAA......",
                  ".A.A..A..A..CC..",
                  ".AAA..AAAA.C..C.",
                  "...........C..C.",
                  "..AAB.......CC..",
                  "..A.B...........",
                  "..ABB..........."});
  FieldContext ctx = h.Context();
  EXPECT_EQ(CountEnclosedHoles(ctx, 0, 0, 15, 7), 2);
  EXPECT_EQ(CountEnclosedHoles(ctx, 0, 0, 5, 7), 1);
  // A box of one pixel still finds the hole, so the closing ink is looked up outside the box. Only
  // pixel 8, the right one of the pair 7..8, counts; a box ending at column 7 misses the hole.
  EXPECT_EQ(CountEnclosedHoles(ctx, 8, 2, 8, 2), 1);
  EXPECT_EQ(CountEnclosedHoles(ctx, 7, 2, 7, 2), 0);
}

// Only the first predicate takes a score: class 3337 passes it at 39 and fails at 40, while 3330
// fails it even at 10. The other two depend on the class alone.
TEST(FieldDecisionSupport, ClassPredicates) {
  struct Case {
    int cls;
    int score;
    int a, b, c;
  } cases[] = {{3330, 10, 0, 1, 1}, {3337, 39, 1, 1, 1}, {3337, 40, 0, 1, 1}, {210, 10, 1, 0, 1},
               {3628, 10, 1, 0, 1}, {1640, 10, 1, 1, 0}, {1324, 10, 1, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsUnlistedClassA(c.cls, c.score), c.a) << c.cls;
    EXPECT_EQ(IsUnlistedClassB(c.cls), c.b) << c.cls;
    EXPECT_EQ(IsUnlistedClassC(c.cls), c.c) << c.cls;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
