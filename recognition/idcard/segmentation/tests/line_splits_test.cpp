// Splits of a line's touching or wide segments into the characters they
// hold, and the rows a split piece keeps.
#include "recognition/idcard/segmentation/segment_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/merge_decisions.h"
#include "recognition/idcard/segmentation/second_chain_decisions.h"
#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/idcard/segmentation/tests/segment_line_fixture.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
using shared::DigitClass;
using shared::kCommaClass;

namespace {

TEST(SplitRowTest, RowsFromTopAndBottom) {
  DecisionFixture f(60, 60);
  f.line.Box(0, 10, 5, 30, 6);
  f.line.Box(0, 10, 10, 30, 50);
  f.line.Box(0, 10, 54, 30, 55);
  // The result counts rows from the edge where the search starts to the first empty row: row 7
  // from the top is 7 - 5 = 2, row 53 from the bottom is 55 - 53 = 2. Zero means no split row.
  EXPECT_EQ(FindSplitRowFromTop(f.ctx, 0, 0, {10, 5, 30, 55}), 2);
  EXPECT_EQ(FindSplitRowFromBottom(f.ctx, 0, 0, {10, 5, 30, 55}), 2);
  EXPECT_EQ(FindSplitRowFromTop(f.ctx, 0, 0, {10, 10, 30, 50}), 0);  // one band
  EXPECT_EQ(FindSplitRowFromTop(f.ctx, 0, 0, {10, 5, 30, 11}), 0);   // too short
}

// Two frames side by side as one segment (touching characters).
void Touching(Fixture& f, std::vector<std::pair<int, int>> columns, int top, int bottom) {
  // All pieces are drawn under one segment number, which moves on only after the table entry is
  // written, so the code under test sees a single segment. The columns must be given from left to
  // right, as the entry runs from the first left to the last right.
  for (auto [l, r] : columns) {
    f.line.Box(f.segments, l, top, r, bottom);
    for (int y = top + 1; y < bottom; ++y)
      for (int x = l + 1; x < r; ++x) f.line.px[static_cast<std::size_t>(y) * f.line.width + x] = 0;
  }
  const int l = columns.front().first, r = columns.back().second;
  f.ctx.segments.left[static_cast<std::size_t>(f.segments)] = static_cast<int16_t>(l);
  f.ctx.segments.right[static_cast<std::size_t>(f.segments)] = static_cast<int16_t>(r);
  f.ctx.segments.top[static_cast<std::size_t>(f.segments)] = static_cast<int16_t>(top);
  f.ctx.segments.bottom[static_cast<std::size_t>(f.segments)] = static_cast<int16_t>(bottom);
  ++f.segments;
}

TEST(TouchingSplitTest, ThreeTouchingDigitsAreSplitTwice) {
  Fixture f(200, 40);
  f.ctx.line.line_index = 1;
  f.classifier.Answer(10, {{DigitClass(7)}, {40}});
  f.Add(10, 5, 25, 30);  // a digit 16 wide sets the alpha width
  Touching(f, {{36, 51}, {52, 67}, {68, 83}}, 5, 30);
  f.classifier.Answer(36, 83, {{kHanzi}, {200}});
  // The cut column is the left edge plus the alpha width and stays with the left part: 36 + 16 =
  // 52. The next cut uses the new width, 53 + 17 = 70, which leaves 71 to 83 as the last part.
  f.classifier.Answer(36, 52, {{DigitClass(3)}, {60}});
  f.classifier.Answer(53, 83, {{kHanzi}, {200}});
  // The first part, 17 wide, is the line's alpha width from then on.
  f.classifier.Answer(53, 70, {{DigitClass(5)}, {60}});
  f.classifier.Answer(71, 83, {{DigitClass(8)}, {50}});
  ASSERT_EQ(f.Run(), 4);
  EXPECT_EQ(f.Class(1), DigitClass(3));
  EXPECT_EQ(f.Class(2), DigitClass(5));
  EXPECT_EQ(f.Class(3), DigitClass(8));
  EXPECT_EQ(f.ctx.line.records.records[3].left, 71);
}

TEST(TouchingSplitTest, TwoTouchingDigitsCutInTheMiddle) {
  // Alpha width 15: the 30-wide pair is cut at its middle.
  DecisionFixture f(200, 40);
  Touching(f, {{20, 34}, {35, 49}}, 5, 30);
  Decision d = f.Prepare(0, 50, 38);
  f.ctx.line.stats.alpha_width = 15;
  f.Single({kHanzi}, {200});
  f.classifier.Answer(20, 35, {{DigitClass(2)}, {60}});  // the cut column goes left
  f.classifier.Answer(36, 49, {{DigitClass(6)}, {60}});
  // A return of 1 means the segment was split. q names the last segment used up: -1 leaves segment
  // 0 to be read again, now from column 36, while in later tests 0 uses it up and 1 takes its
  // neighbour as well.
  ASSERT_EQ(DecideTouchingSplit(d), 1);
  EXPECT_EQ(f.q, -1);  // the hub examines the remainder as the same segment
  EXPECT_EQ(f.ctx.segments.left[0], 36);
  ASSERT_EQ(f.ctx.line.records.count, 1);
  EXPECT_EQ(f.Class(0), DigitClass(2));
}

TEST(TouchingSplitTest, DigitCutAtTheTopBumpKeepsItsOwnRows) {
  // A digit (rows 12..34) touching a taller character: the top margin
  // rises over the digit's shoulder and falls where the character starts.
  DecisionFixture f(200, 50);
  Touching(f, {{20, 35}, {36, 59}}, 12, 34);
  // The step of 23 paints only columns 36 and 59, the sides of the taller character above row 12.
  // Touching wrote 12 as the segment's top, so it is raised to 5 by hand.
  for (int y = 5; y < 12; ++y)
    for (int x = 36; x <= 59; x += 23) f.line.px[static_cast<std::size_t>(y) * f.line.width + x] = 1;
  f.ctx.segments.top[0] = 5;
  Decision d = f.Prepare(0, 60, 40);
  f.ctx.line.stats.alpha_width = 16;
  for (int x = 30; x <= 35; ++x) f.ctx.profiles.top_gap[static_cast<std::size_t>(x)] = 10;
  f.ctx.profiles.bottom_gap[33] = 1;
  f.Single({kHanzi}, {200});
  f.classifier.Answer(20, 35, {{DigitClass(4)}, {60}});
  ASSERT_EQ(DecideTouchingSplit(d), 1);
  ASSERT_EQ(f.ctx.line.records.count, 1);
  // The segment spans rows 5 to 34, but the record keeps only the digit's own: 34 - 12 + 1 = 23.
  EXPECT_EQ(f.ctx.line.records.records[0].top, 12);
  EXPECT_EQ(f.ctx.line.records.records[0].height, 23);
  EXPECT_EQ(f.ctx.segments.left[0], 36);
}

TEST(TouchingSplitTest, Refusals) {
  // The pair in the middle-cut test above, 30 wide, 26 rows high and scored 200, is split; the
  // first two cases refuse it with only 14 rows or with one column less.
  struct Case {
    const char* name;
    int w, h, s0, alpha;
  } cases[] = {
      {"14 rows tall", 30, 14, 200, 15},
      {"29 wide", 29, 26, 200, 15},
      {"a hanzi read well at the hanzi width", 50, 40, 120, 15},
  };
  for (const Case& c : cases) {
    DecisionFixture f(200, 60);
    Touching(f, {{20, 20 + c.w / 2 - 1}, {20 + c.w / 2, 20 + c.w - 1}}, 5, 5 + c.h - 1);
    Decision d = f.Prepare(0, 50, 50);
    f.ctx.line.stats.alpha_width = c.alpha;
    f.Single({kHanzi}, {c.s0});
    f.classifier.Answer(20, {{DigitClass(2)}, {40}});
    f.classifier.Answer(20 + c.w / 2, {{DigitClass(2)}, {40}});
    EXPECT_EQ(DecideTouchingSplit(d), 0) << c.name;
    EXPECT_EQ(f.ctx.line.records.count, 0) << c.name;
  }
}

TEST(TouchingSplitTest, DigitTouchingRiAfterADigitGivesTwoRecords) {
  DecisionFixture f(200, 60);
  Touching(f, {{30, 45}, {46, 75}}, 12, 47);
  Decision d = f.Prepare(0, 60, 50);
  f.ctx.line.stats.alpha_width = 16;
  CharRecord& p = f.ctx.line.records.records[0];
  p.left = 10;
  p.width = 16;
  p.top = 20;
  p.height = 26;
  p.classes[0] = static_cast<int16_t>(DigitClass(2));
  p.scores[0] = 40;
  f.ctx.line.records.count = 1;
  f.Single({kHanzi}, {200});
  // The left part, cut at 30 + 16 = 46, reads as a digit only when its rows stop at 45, the last
  // row of the record before it (20 + 26 - 1). The right part is read from column 44, so the two
  // overlap by three columns.
  f.classifier.Answer(30, 46, 47, {{kHanzi}, {300}});
  f.classifier.Answer(30, 46, 45, {{DigitClass(1 + 1)}, {40}});
  f.classifier.Answer(44, 75, {{HanziClassOf("日"), kHanzi}, {50, 60}});
  ASSERT_EQ(DecideTouchingSplit(d), 1);
  EXPECT_EQ(f.q, 0);  // used up
  ASSERT_EQ(f.ctx.line.records.count, 3);
  EXPECT_EQ(f.ctx.line.records.records[1].height, 45 - 12 + 1);  // the digit's rows end with the last digit's
  EXPECT_EQ(f.ctx.line.records.records[2].classes[0], HanziClassOf("日"));
}

TEST(WideSegmentSplitTest, TwoDigitsInOneSegmentAreCutAtTheMiddle) {
  // A 60-wide segment holding "12" on a line whose digits are 29 wide.
  struct Case {
    const char* name;
    int left_class, left_score, right_class, right_score;
    bool split;
  } cases[] = {
      {"both halves within the limit", DigitClass(1), 60, DigitClass(2), 80, true},
      {"the right half reads poorly", DigitClass(1), 60, DigitClass(2), 81, false},
      {"the left half is a hanzi", kHanzi, 30, DigitClass(2), 40, false},
  };
  for (const Case& c : cases) {
    DecisionFixture f(200, 45);
    Touching(f, {{20, 49}, {50, 79}}, 5, 35);
    Decision d = f.Prepare(0, 40, 38);
    f.ctx.line.stats.alpha_width = 29;
    f.Single({kHanzi}, {200});
    // The cut falls at 20 + 60 / 2 = 50 and that column stays left. Lower scores are better: a
    // right half at 80 is accepted and 81 refuses the split. The hanzi case is refused by its
    // class, as its score of 30 is better than the accepted 60.
    f.classifier.Answer(20, 50, {{c.left_class}, {c.left_score}});
    f.classifier.Answer(51, 79, {{c.right_class}, {c.right_score}});
    ASSERT_EQ(SplitWideSegmentRules(d) == 1, c.split) << c.name;
    if (!c.split) continue;
    EXPECT_EQ(f.q, -1) << c.name;  // the right half is read next
    EXPECT_EQ(f.ctx.segments.left[0], 51) << c.name;
    ASSERT_EQ(f.ctx.line.records.count, 1) << c.name;
    EXPECT_EQ(f.Class(0), DigitClass(1)) << c.name;
  }
}

TEST(PairSplitTest, DayAfterMonthSplitOnlyWhenTheRightPartReadsRi) {
  // "3" and "1" fused over a top valley at column 18, then a narrow piece;
  // the last record is 月.
  for (const bool ri : {true, false}) {
    DecisionFixture f(200, 45);
    Touching(f, {{10, 17}, {19, 29}}, 5, 35);
    // Three rows at the foot of column 18 tie the two frames together, so the top margin there is
    // 33 rows against 5 beside it. The profiles are filled after this is drawn, or they would miss
    // the joint.
    f.line.Box(0, 18, 33, 18, 35);
    f.Add(31, 5, 36, 35);
    FillLineProfiles(f.line.px.data(), f.line.width, 0, 0, f.line.width, f.line.height - 1, f.ctx.profiles);
    Decision d = f.Prepare(0, 30, 38);
    CharRecord& month = f.ctx.line.records.records[0];
    month.classes.fill(-1);
    month.classes[0] = static_cast<int16_t>(HanziClassOf("月"));
    f.ctx.line.records.count = 1;
    f.Single({kHanzi}, {200});
    f.classifier.Answer(10, 18, {{DigitClass(3)}, {40}});
    // Columns 19 to 36 run past the end of segment 0 at 29 and take in all of segment 1, so the
    // right part is read with the narrow piece joined to it.
    f.classifier.Answer(19, 36, {{ri ? HanziClassOf("日") : DigitClass(1)}, {50}});
    ASSERT_EQ(SplitPairRules(d), ri ? 1 : 0);
    if (!ri) continue;
    EXPECT_EQ(f.q, 1);  // the neighbour is used up too
    ASSERT_EQ(f.ctx.line.records.count, 3);
    EXPECT_EQ(f.Class(1), DigitClass(3));
    EXPECT_EQ(f.Class(2), HanziClassOf("日"));
  }
}

TEST(DateLineSplitTest, SegmentsNarrowerThanFifteenAreNeverOffered) {
  for (const int width : {14, 15}) {
    DecisionFixture f(200, 45);
    f.Add(20, 5, 20 + width - 1, 35);
    f.Add(50, 5, 70, 35);
    Decision d = f.Prepare(0, 30, 38);
    f.Single({kHanzi}, {300});
    // Both widths return 0, so only the classifier calls tell them apart: 14 columns ask for none,
    // 15 for at least one. The count is taken after the setup so that only calls made by the rules
    // are measured.
    const int before = f.classifier.calls;
    EXPECT_EQ(DateLineSplitRules(d), 0);
    EXPECT_EQ(f.classifier.calls > before, width >= 15) << width;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
