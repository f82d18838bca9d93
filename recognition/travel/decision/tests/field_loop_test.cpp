/*
 * Exercises the main loop over a strip's cells: when it refuses a strip, when it stops early,
 * which cells reach the mixed classifier and what an appended entry contains. Strips are mostly
 * rows of equal squares built from a list of gaps, and the harness's call log tells whether a cell
 * was read even if its reading was rejected. Two allocation tests bypass the harness's own entry
 * point to pass a failing allocator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/travel/decision/field_loop.h"
#include "recognition/travel/decision/tests/field_harness.h"

namespace mirrit::travel::testing {
namespace {

constexpr int kHanzi = 1324;  // "京"

// n square cells of side 30 in a 40-high strip; cell k starts `gaps[k]`
// columns after the previous one (0 = touching).
FieldHarness* SquareCells(const std::vector<int>& gaps, int side = 30) {
  std::vector<CellRect> rects;
  int x = 0;
  for (int gap : gaps) {
    x += gap;
    rects.push_back({x, 5, x + side - 1, 5 + side - 1});
    x += side;
  }
  return new FieldHarness(x + 2, 40, rects);
}

TEST(FieldDecisionLoop, GivesUpOnWideSingleCellsAndMostlyTouchingStrips) {
  struct Case {
    int count;
    int touching;
    bool reads;
  } cases[] = {{71, 63, true}, {71, 64, false}, {45, 41, true}, {45, 42, false}};
  for (const Case& c : cases) {
    std::vector<int> gaps(c.count, 0);
    // Opens gaps at the front and leaves the rest touching. With 71 cells and 63 touching, cells 1
    // to 7 get a gap of 3 and cells 8 to 70 touch their predecessor.
    for (int k = 1; k + c.touching < c.count; ++k) gaps[k] = 3;
    std::unique_ptr<FieldHarness> h(SquareCells(gaps, 12));
    h->Decide();
    // No reading is scripted, so the output would be no evidence; a non-empty log is what shows
    // that the strip was not refused.
    EXPECT_EQ(!h->MixedCalls().empty(), c.reads) << c.count << " cells, " << c.touching << " touching";
  }
  // A single cell of 99 columns is still read, while one of 120 is refused outright.
  for (int width : {99, 120}) {
    FieldHarness h(130, 40, {{2, 4, 2 + width - 1, 33}});
    h.Decide();
    EXPECT_EQ(!h.MixedCalls().empty(), width < 100) << width;
    if (width >= 100) {
      EXPECT_EQ(h.Count(), 0);
    }
  }
}

TEST(FieldDecisionLoop, TrailingBlobEndsTheStripUnlessTheStripIsShort) {
  struct Case {
    // The last gap sets the blob apart. After five cells a gap of 50 is enough to drop it; in a
    // two-cell strip 60 still lets it be read and 70 does not.
    std::vector<int> gaps;
    bool last_read;
  } cases[] = {{{2, 6, 6, 6, 50}, false}, {{2, 60}, true}, {{2, 70}, false}};
  for (const Case& c : cases) {
    std::unique_ptr<FieldHarness> h(SquareCells(c.gaps));
    const int last = static_cast<int>(c.gaps.size()) - 1;
    h->Decide();
    EXPECT_EQ(h->MixedCallsFor(last, last, h->BoxOf(last, last)), c.last_read ? 1 : 0) << c.gaps.size();
    // The cell before the blob must be read in each case, so the strip ends at the blob and not
    // earlier.
    EXPECT_EQ(h->MixedCallsFor(last - 1, last - 1, h->BoxOf(last - 1, last - 1)), 1);
  }
}

TEST(FieldDecisionLoop, StopsStartingCellsOnceMoreThanSixtyExist) {
  std::unique_ptr<FieldHarness> h(SquareCells(std::vector<int>(70, 6)));
  for (int k = 0; k < 70; ++k) h->MixedBox(k, k, h->BoxOf(k, k), kHanzi, 20);
  h->Decide();
  // The limit is tested before a cell starts: with 60 entries cell 60 still begins and makes 61,
  // and then cell 61 is not started.
  ASSERT_EQ(h->Count(), 61);
  EXPECT_EQ(h->MixedCallsFor(61, 61, h->BoxOf(61, 61)), 0);
  // Every appended entry is written whole: the words no writer sets are 0.
  const FieldCell& e = h->out[60];
  EXPECT_EQ(e.kind, 0);
  EXPECT_EQ(e.kind_pad, 0);
  EXPECT_EQ(e.spare, 0);
  EXPECT_EQ(e.marks, 0);
  EXPECT_EQ(e.extra, 7);
  // The scripted score 20 times 4, the raw factor for a class outside the ASCII range.
  EXPECT_EQ(e.score[0], 80);
  EXPECT_EQ(e.width, 30);
  EXPECT_EQ(h->state.last_width, 30);
}

TEST(FieldDecisionLoop, ASpanIsReadOncePerCell) {
  std::unique_ptr<FieldHarness> h(SquareCells({2, 6, 6}));
  h->Decide();
  // The readings are rejected here, and even so the loop must not ask for the same box again.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(h->MixedCallsFor(k, k, h->BoxOf(k, k)), 1) << k;
}

TEST(FieldDecisionLoop, LastLatinCellIsAppendedWithItsPrePassClass) {
  FieldHarness h(80, 40, {{2, 5, 31, 34}, {40, 10, 49, 29}});
  h.MixedBox(0, 0, h.BoxOf(0, 0), kHanzi, 20);
  h.LatinAt(1, 'K', {42});
  h.Decide();
  ASSERT_EQ(h.Count(), 2);
  EXPECT_EQ(h.MixedCallsFor(1, 1, h.BoxOf(1, 1)), 0);
  const FieldCell& e = h.out[1];
  EXPECT_EQ(e.cls[0], 8831 + 42);
  // A fixed score for entries taken from the pre-pass: the Latin reading was scripted with 20,
  // which does not reach the output.
  EXPECT_EQ(e.score[0], 50);
  EXPECT_EQ(e.extra, 100);
  EXPECT_EQ(e.kind, 0);
  for (int k = 1; k < kCandidateCount; ++k) {
    EXPECT_EQ(e.cls[k], 8831);
    EXPECT_EQ(e.score[k], 500);
  }
  EXPECT_EQ(e.left, 40);
  EXPECT_EQ(e.bottom, 29);
}

TEST(FieldDecisionLoop, PrePassLAndBTakeTheHanziPath) {
  struct Case {
    int ch;
    int latin_class;
    bool hanzi_path;
  } cases[] = {{'L', 43, true}, {'B', 33, true}, {'K', 42, false}};
  for (const Case& c : cases) {
    // A narrow cell read as Latin between two hanzi-sized cells.
    FieldHarness h(120, 40, {{2, 5, 31, 34}, {40, 10, 49, 29}, {60, 5, 89, 34}});
    h.LatinAt(1, c.ch, {c.latin_class});
    h.Decide();
    // The geometry is the same for the three letters, so the difference comes from the pre-pass
    // letter alone. The mixed call is unscripted and rejected, but it is still logged.
    EXPECT_EQ(h.MixedCallsFor(1, 1, h.BoxOf(1, 1)), c.hanzi_path ? 1 : 0) << static_cast<char>(c.ch);
  }
}

// Allocators that fail: the slot array, or every span record after the
// first three.
int records_left = 0;
std::unique_ptr<FieldColumnSlot[]> NoSlots(int) { return nullptr; }
std::unique_ptr<SpanRecord> FewRecords() {
  if (records_left-- <= 0) return nullptr;
  return kDefaultFieldAllocator.new_record();
}

TEST(FieldDecisionLoop, FailedAllocationsGiveUpOrStopKeepingWhatWasAppended) {
  {
    std::unique_ptr<FieldHarness> h(SquareCells({2, 6, 6}));
    h->MixedBox(0, 0, h->BoxOf(0, 0), kHanzi, 20);
    const FieldAllocator no_slots{.new_slots = NoSlots, .new_record = kDefaultFieldAllocator.new_record};
    DecideFieldCellsWith(no_slots, h->art.pixels.data(), h->art.width, h->art.height, h->art.cells.data(), h->art.count,
                         h->out.data(), &h->out_count, &h->state, 0);
    // Without slots the decision ends before anything is read, even though cell 0 has a good
    // reading waiting.
    EXPECT_EQ(h->Count(), 0);
    EXPECT_TRUE(h->MixedCalls().empty());
  }
  {
    std::unique_ptr<FieldHarness> h(SquareCells({2, 6, 6}));
    for (int k = 0; k < 3; ++k) h->MixedBox(k, k, h->BoxOf(k, k), kHanzi, 20);
    records_left = 3;  // the three spans of cell 0
    const FieldAllocator few{.new_slots = kDefaultFieldAllocator.new_slots, .new_record = FewRecords};
    DecideFieldCellsWith(few, h->art.pixels.data(), h->art.width, h->art.height, h->art.cells.data(), h->art.count,
                         h->out.data(), &h->out_count, &h->state, 0);
    // Cell 0 uses up the three records and is appended; the first record for cell 1 fails, so the
    // loop stops before reading it and keeps the one entry.
    EXPECT_EQ(h->Count(), 1);
    EXPECT_EQ(h->MixedCallsFor(1, 1, h->BoxOf(1, 1)), 0);
  }
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

TEST(FieldDecisionLoop, CellsAtBothEdgesOfTheStrip) {
  // The first cell starts at column 0, the last ends at the strip's last
  // column, and holes reach the strip's edges.
  FieldHarness h({"AAAAAAAAAA..BBBBBBBBBB", "A........A..B........B", "A........A..B........B",
                  "A........A..B........B", "A........A..B........B", "A........A..B........B",
                  "A........A..B........B", "A........A..B........B", "A........A..B........B",
                  "AAAAAAAAAA..BBBBBBBBBB"});
  h.Mixed("A", 1324, 20);
  h.Mixed("B", 1324, 20);
  h.Decide();
  EXPECT_EQ(h.MixedCallsFor(0, 0, h.BoxOf(0, 0)), 1);
  EXPECT_EQ(h.MixedCallsFor(1, 1, h.BoxOf(1, 1)), 1);
  EXPECT_EQ(h.Classes(), (std::vector<int>{1324, 1324}));
}

}  // namespace
}  // namespace mirrit::travel::testing
