#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/tests/line_harness.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel::testing {
namespace {

TEST(LineDecisionSupport, TextTests) {
  EXPECT_EQ(IsNumericText("", 0), 0);
  EXPECT_EQ(IsNumericText("12.05", 5), 1);
  EXPECT_EQ(IsNumericText("12A", 3), 0);
  EXPECT_EQ(FindTextNoCase("xABCx", "ABC"), 1);
  EXPECT_EQ(FindTextNoCase("xabcx", "ABC"), 1);
  EXPECT_EQ(FindTextNoCase("xABCx", "abc"), -1);
  EXPECT_EQ(FindTextNoCase("xabcx", "abc"), 1);
  EXPECT_EQ(FindTextNoCase("xabcx", ""), -1);
  EXPECT_EQ(StartsWithTextNoCase("abcd", "ABC"), 1);
  EXPECT_EQ(StartsWithTextNoCase("ab", "ABC"), 0);
  EXPECT_EQ(IsDigitFreeText("AB C", 4), 1);
  EXPECT_EQ(IsDigitFreeText("AB3", 3), 0);
  EXPECT_EQ(IsCapitalText("AB(C).", 6), 1);
  EXPECT_EQ(IsDigitFreePairText("A.B.", 4), 1);
  EXPECT_EQ(IsDigitFreePairText("1.B.", 4), 0);
  // Searches stop at the first zero byte and never leave the text room.
  const char text[] = "ABq.aE";
  EXPECT_EQ(NextReferenceCapital(text, 0), 1);
  EXPECT_EQ(NextReferenceCapital(text, 1), 5);
  EXPECT_EQ(PrevReferenceCapital(text, 5), 1);
  EXPECT_EQ(NextDescenderSmall(text, 0), 2);
  EXPECT_EQ(PrevShortSmall(text, 5), 4);
  EXPECT_EQ(NextAscenderSmall(text, 0), -1);
  CandidateList list{};
  list.cls[0] = 33;  // B
  list.cls[1] = 23;  // 8
  EXPECT_EQ(FirstDigitCandidateIndex(list), 1);
  list.cls[2] = 167;
  list.cls[3] = 15;
  EXPECT_EQ(FirstCandidateNotInSet(list, "B8"), 3);  // 167 is skipped
}

TEST(LineDecisionSupport, TopPartSplit) {
  // A dot 2 rows high, 2 blank rows, a stem of 10 rows.
  std::vector<std::string> rows = {"AAAA", "AAAA", "....", "...."};
  for (int y = 0; y < 10; ++y) rows.push_back("AAAA");
  LineHarness h(rows);
  LineContext ctx = h.Context();
  EXPECT_EQ(FindTopPartSplit(ctx, 0, 0, 0, 0, 3, 13), 4);
  EXPECT_EQ(FindTopPartSplit(ctx, 0, 0, 0, 0, 3, 6), 0);   // 7 rows
  EXPECT_EQ(FindTopPartSplit(ctx, 0, 0, 0, 0, 1, 13), 0);  // 2 columns
  // The same upside down: a lower part 2 rows under 10 rows.
  std::vector<std::string> flipped(rows.rbegin(), rows.rend());
  LineHarness f(flipped);
  LineContext fctx = f.Context();
  EXPECT_EQ(FindBottomPartSplit(fctx, 0, 0, 0, 0, 3, 13), 4);
}

TEST(LineDecisionSupport, BlankRowMemoAnswersASecondCall) {
  LineHarness h({"AAAA", "....", "AAAA", "AAAA", "AAAA", "AAAA", "AAAA", "AAAA", "AAAA"});
  LineContext ctx = h.Context();
  EXPECT_EQ(HasBlankRowInUpperPart(ctx, 0, 0, 3, 8), 1);
  EXPECT_EQ(h.result.gap_memo_count, 1);
  std::fill(h.pixels.begin(), h.pixels.end(), 1);  // no blank row any more
  EXPECT_EQ(HasBlankRowInUpperPart(ctx, 0, 0, 3, 8), 1);
  EXPECT_EQ(HasBlankRowInUpperPart(ctx, 0, 1, 3, 8), 0);
  EXPECT_EQ(h.result.gap_memo_count, 1);
}

TEST(LineDecisionSupport, SplitColumnsStayInsideTheCell) {
  // Two blocks joined by a low bar: the profiles dip over the bar.
  std::vector<std::string> rows;
  for (int y = 0; y < 20; ++y) {
    rows.push_back(y < 15 ? "AAAAAA....AAAAAA" : "AAAAAAAAAAAAAAAA");
  }
  LineHarness h(rows);
  LineContext ctx = h.Context();
  EXPECT_EQ(RefineSplitColumn(ctx, 15, 0), 0);  // at the right edge: the left
  EXPECT_EQ(RefineSplitColumn(ctx, 0, 0), 0);
  EXPECT_EQ(RefineSplitColumn(ctx, 14, 0), 15);  // flat: the right; p(o + 2) unread
  int first[kMaxPieces], last[kMaxPieces];
  EXPECT_EQ(SplitAtTopGapPeaks(ctx, 0, 0, 15, 19, 0, first, last), 2);
  EXPECT_EQ(last[0], 9);
  EXPECT_EQ(first[1], 10);
  EXPECT_EQ(last[1], 15);
  EXPECT_EQ(SplitAtGapPeaks(ctx, 0, 0, 15, 19, 0, first, last), 2);
  EXPECT_EQ(FirstTopGapPeak(ctx, 0, 0, 15, 19, 0), 9);
  EXPECT_EQ(DeepestTopGapColumn(ctx, 0, 0, 15, 19, 0), 9);
  EXPECT_EQ(DeepestTopGapColumnFirst(ctx, 0, 0, 15, 19, 0), 6);
  EXPECT_EQ(FirstTopGapJump(ctx, 0, 0, 15, 19, 0), 6);
  // Windows reaching past the band are clipped; past the profile nothing is
  // read.
  EXPECT_EQ(FirstTopGapJump(ctx, 10, 0, 40, 19, 0), 5);
  EXPECT_EQ(SplitAtTopGapPeaks(ctx, 0, 0, 40, 19, 0, first, last), 2);
  EXPECT_EQ(last[1], 15);
}

TEST(LineDecisionSupport, ColumnMarginsOfTheBand) {
  LineHarness h({"..A.", "..A.", ".AA.", "...."});
  LineContext ctx = h.Context();
  EXPECT_EQ(*TopRowAt(ctx, 2), 0);
  EXPECT_EQ(*BottomGapAt(ctx, 2), 1);
  EXPECT_EQ(*TopRowAt(ctx, 0), 4);     // band bottom + 1 without ink
  EXPECT_EQ(*BottomGapAt(ctx, 0), 4);  // band height without ink
  EXPECT_FALSE(TopRowAt(ctx, -1).has_value());
  EXPECT_FALSE(BottomGapAt(ctx, 4).has_value());
}

}  // namespace
}  // namespace mirrit::travel::testing

namespace mirrit::travel::testing {
namespace {

TEST(LineDecisionSupport, WindowShapeMeasures) {
  // A "B"-like glyph: two equal bowls; a "2"-like waist; a straight stem.
  const std::vector<std::string> bands = {"AAAA", "AAAA", "AAAA", "AAAA", "....", "AAAA", "AAAA", "AAAA", "AAAA"};
  LineHarness h(bands);
  LineContext ctx = h.Context();
  EXPECT_EQ(HasTwoEqualInkBands(ctx, 0, 0, 3, 8), 1);
  EXPECT_EQ(HasTwoEqualInkBands(ctx, 0, 0, 3, 7), 0);  // 4 and 3 rows
  EXPECT_EQ(CountFullColumns(ctx, 0, 0, 3, 8), 4);     // one row missing is allowed
  EXPECT_EQ(CountFullColumns(ctx, 0, 0, 3, 3), 4);
  EXPECT_EQ(CountColumnsWithTwoEntries(ctx, 0, 0, 3, 8), 0);  // the top row is no entry
  EXPECT_EQ(CountColumnsWithThreeRuns(ctx, 0, 0, 3, 8), 0);
  EXPECT_EQ(CountFullColumns(ctx, 3, 0, 2, 8), 0);

  std::vector<std::string> stem;
  for (int y = 0; y < 16; ++y) stem.push_back(y < 8 ? "AAA......" : "AAAAAAAAA");
  LineHarness s(stem);
  LineContext sctx = s.Context();
  EXPECT_EQ(HasStraightLeftEdge(sctx, 0, 0, 8, 15), 1);
  EXPECT_EQ(HasStraightLeftEdge(sctx, 0, 0, 8, 14), 0);  // 15 rows
  EXPECT_EQ(IsLeftBottomEmpty(sctx, 0, 0, 8, 15), 0);

  std::vector<std::string> waist;
  for (int y = 0; y < 20; ++y) {
    const int reach = (y >= 9 && y <= 10) ? 3 : 9;
    waist.push_back(std::string(reach, 'A') + std::string(10 - reach, '.'));
  }
  LineHarness w(waist);
  LineContext wctx = w.Context();
  EXPECT_EQ(HasRightWaist(wctx, 0, 0, 9, 19), 1);
  EXPECT_EQ(HasRightWaist(sctx, 0, 0, 8, 15), 0);
}

}  // namespace
}  // namespace mirrit::travel::testing
