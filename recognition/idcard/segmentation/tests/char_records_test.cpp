/*
 * Checks how the boxes of one text line are classified, turned into marks, appended as character
 * records and corrected by size and digit-template rules. A scripted classifier or a hand-built
 * result stands in for real recognition, so each expected value follows from box size, class and
 * score alone. Lower scores mean better readings throughout. State that the code under test
 * carries along a line (records, width statistics, templates) lives in the context or line state,
 * so table cases build a fresh one, while tests of accumulation reuse one and depend on the order
 * of their calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/tests/scripted_line.h"

namespace mirrit::idcard::testing {
using shared::DigitClass;
using shared::Glyph;
using shared::GlyphVector;
using shared::kCloseBracketClass;
using shared::kCommaClass;
using shared::kDashClass;
using shared::kFirstLetterClass;

namespace {

// Class of the flat stroke that the narrow-candidate rules put in place of a 1 or 2 when the box
// is much wider than tall.
constexpr int kYi = 3222;
const int kOne = DigitClass(1);

// Slots without a given value keep class -1 and the unclassified score, so the two lists may
// differ in length. The best score is taken from slot 0, and the result counts as classified until
// a test clears the flag. Neither list may be longer than the result's fixed arrays.
BoxResult Result(std::vector<int> classes, std::vector<int> scores) {
  BoxResult r;
  r.classes.fill(-1);
  r.scores.fill(kUnclassifiedScore);
  for (std::size_t i = 0; i < classes.size(); ++i) r.classes[i] = classes[i];
  for (std::size_t i = 0; i < scores.size(); ++i) r.scores[i] = scores[i];
  r.best_score = r.scores[0];
  r.classified = true;
  return r;
}

// Right and bottom are inclusive: Box(3, 4, 7, 6) spans columns 3 to 9 and rows 4 to 9.
SegmentBox Box(int l, int t, int w, int h) {
  return {static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(l + w - 1),
          static_cast<int16_t>(t + h - 1)};
}

TEST(ClassifySegmentRangeTest, SolidBlocksAreRefusedOthersClassified) {
  // The answers are 1 for read, -1 for refused as solid and 0 for too wide. The first and fourth
  // rows share the size 12x5, so only the hole decides between them.
  struct Case {
    int w, h;
    bool hollow;
    int answer;
  } cases[] = {
      {12, 5, false, -1},  // a bar
      {4, 41, false, -1},  // a tall solid post
      {3, 3, false, 1},    // a dot is read
      {12, 5, true, 1},    // the same size with a hole is read
      {131, 20, true, 0},  // too wide for the classifiers
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier sc;
    sc.Answer(2, {{DigitClass(0)}, {40}});
    LabelLine line(160, 50);
    line.Box(0, 2, 2, 2 + c.w - 1, 2 + c.h - 1);
    // Clears one pixel diagonally inside the top left corner at (2, 2); a single missing pixel is
    // enough for the box to stop being solid.
    if (c.hollow) line.px[static_cast<std::size_t>(3) * line.width + 3] = 0;
    line.Attach(ctx, sc);
    BoxResult r;
    EXPECT_EQ(ClassifySegmentRange(ctx, 0, 0, line.Whole(), r), c.answer) << c.w << "x" << c.h;
    EXPECT_EQ(r.classified, c.answer == 1);
    // Both ways of not reading a box must leave the result at the unclassified score, so that it
    // cannot pass for a good reading.
    if (c.answer != 1) {
      EXPECT_EQ(r.best_score, kUnclassifiedScore);
    }
  }
}

TEST(ClassifySegmentRangeTest, EmptyWindowAndCountedClassifications) {
  SegmentationContext ctx;
  ScriptedClassifier sc;
  LabelLine line(40, 30);
  line.Box(0, 5, 5, 15, 25);
  line.px[static_cast<std::size_t>(10) * line.width + 10] = 0;  // not solid
  line.Attach(ctx, sc);
  BoxResult r;
  EXPECT_EQ(ClassifySegmentRange(ctx, 1, 1, line.Whole(), r), -1);  // no pixel of segment 1
  EXPECT_EQ(ClassifySegmentRange(ctx, 0, 0, line.Whole(), r), 1);
  // Both calls above share this context, so a count of 1 shows that the empty window was turned
  // away before the classifier ran.
  EXPECT_EQ(ctx.line.classifications, 1);
  EXPECT_EQ(sc.calls, 1);
}

TEST(ClassifySegmentCodeTest, MarksOfDigitsCapitalsAndPunctuation) {
  struct Case {
    int w, h;
    int cls, score;
    int mark;
    int first_class;
  } cases[] = {
      {20, 3, 0, 0, 0, kDashClass},  // flat dash, never classified
      {10, 20, DigitClass(7), 40, '7', DigitClass(7)},
      {10, 20, kFirstLetterClass + 1, 89, 'B', kFirstLetterClass + 1},
      {10, 20, DigitClass(7), 90, 0, DigitClass(7)},  // poor reading: no mark
      {10, 20, kDashClass, 10, 0, kDashClass},
      {10, 20, kCommaClass, 10, 0, kCommaClass},  // past the mark characters
      {10, 20, kCloseBracketClass, 10, 0, kCloseBracketClass},
  };
  // A mark needs a score below 90: 89 still gives 'B', 90 gives 0. The class is stored as first
  // candidate even when no mark is returned.
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier sc;
    sc.Answer(2, {{c.cls}, {c.score}});
    LabelLine line(40, 30);
    line.Box(0, 2, 2, 2 + c.w - 1, 2 + c.h - 1);
    line.Attach(ctx, sc);
    EXPECT_EQ(ClassifySegmentCode(ctx, 0, 0, line.Whole(), 0), c.mark) << c.cls;
    EXPECT_EQ(ctx.line.candidates.classes[0], c.first_class);
    // The height tells the dash found by shape alone from the 10x20 box that the classifier called
    // a dash. The former gets a fixed score of 100 without any classifier call.
    if (c.first_class == kDashClass && c.h == 3) {
      EXPECT_EQ(ctx.line.candidates.scores[0], 100);
      EXPECT_EQ(sc.calls, 0);
    }
  }
}

TEST(AppendCharRecordTest, SizeLimitsAndUnclassifiedBoxes) {
  // 7x6 and 6x7 pass while 6x6 does not, so one side of 7 is enough. The 1x30 box fails despite
  // its height because its left and right edges coincide.
  struct Case {
    int w, h;
    bool classified;
    int cls;
    bool appended;
  } cases[] = {
      {7, 6, true, 100, true},     {6, 6, true, 100, false},
      {6, 7, true, 100, true},     {1, 30, true, 100, false},  // left = right
      {20, 20, false, 100, false}, {20, 20, true, -1, false},
  };
  for (const Case& c : cases) {
    LineReadingState line;
    BoxResult r = Result({c.cls}, {30});
    r.classified = c.classified;
    int hw = 0;
    EXPECT_EQ(AppendCharRecord(line, Box(3, 4, c.w, c.h), r, hw), c.appended) << c.w << "x" << c.h;
    EXPECT_EQ(line.records.count, c.appended ? 1 : 0);
  }
}

TEST(AppendCharRecordTest, ScoresSaturateAndTheListStopsAtItsRoom) {
  LineReadingState line;
  int hw = 0;
  const BoxResult r = Result({100, 101}, {40000, -5});
  // Five calls more than there is room for: the surplus must be dropped, and the classifier
  // context's count must stop with the list. A score of 40000 does not fit the 16-bit maximum and
  // is clamped to 32767, and -5 is clamped to 0.
  for (int i = 0; i < kMaxCharRecords + 5; ++i) AppendCharRecord(line, Box(i, 0, 10, 10), r, hw);
  EXPECT_EQ(line.records.count, kMaxCharRecords);
  EXPECT_EQ(line.records.records[0].scores[0], 32767);
  EXPECT_EQ(line.records.records[0].scores[1], 0);
  EXPECT_EQ(line.classifier_context.appended_count, kMaxCharRecords);
}

TEST(AppendCharRecordTest, StatisticsByClass) {
  struct Case {
    int cls, score, w;
    int hanzi_width, alpha_width, zero_width;
  } cases[] = {
      {100, 85, 30, 30, 0, 0},  // a hanzi read well
      {100, 86, 30, 5, 0, 0},   // read poorly: nothing
      {kYi, 10, 30, 5, 0, 0},   // the stroke never sets the hanzi width
      {DigitClass(0), 79, 14, 5, 14, 14},
      {DigitClass(1), 10, 14, 5, 0, 0},  // the digit 1 never sets the alpha width
      {DigitClass(4), 10, 15, 5, 0, 0},
      {DigitClass(4), 10, 16, 5, 16, 0},
      {kFirstLetterClass, 200, 12, 5, 12, 0},
  };
  for (const Case& c : cases) {
    LineReadingState line;
    // Starting at 5 makes an untouched hanzi width visible, as 0 does for the alpha and zero
    // widths. All boxes are 20 tall, so for the digit 4 a width of 15 is ignored and 16 is taken.
    line.stats.hanzi_width = 5;
    int hw = 5;
    ASSERT_TRUE(AppendCharRecord(line, Box(0, 0, c.w, 20), Result({c.cls}, {c.score}), hw));
    EXPECT_EQ(line.stats.hanzi_width, c.hanzi_width) << c.cls;
    // The caller's width must stay in step with the one kept in the line.
    EXPECT_EQ(hw, c.hanzi_width);
    EXPECT_EQ(line.stats.alpha_width, c.alpha_width) << c.cls;
    EXPECT_EQ(line.stats.zero_width, c.zero_width) << c.cls;
  }
}

// The field label a line starts with is printed smaller than its field: it
// leaves the hanzi width as it is; the same characters elsewhere set it.
TEST(AppendCharRecordTest, FieldLabelLeavesTheHanziWidth) {
  const int xing = HanziClassOf("姓"), ming = HanziClassOf("名"), zhu = HanziClassOf("住"), zhi = HanziClassOf("址"),
            wang = HanziClassOf("王");
  struct Case {
    const char* what;
    std::vector<int> classes;  // appended in order, each 30 wide
    int hanzi_width;
  } cases[] = {
      {"name label", {xing, ming}, 38},
      {"address label", {zhu, zhi}, 38},
      {"label then the field", {xing, ming, wang}, 30},
      {"名 without 姓", {wang, ming}, 30},
      {"姓 further on", {wang, wang, xing}, 30},
  };
  for (const Case& c : cases) {
    LineReadingState line;
    // The boxes are 30 wide, so 38 at the end means that no character set the width, and 30 that
    // at least one did.
    line.stats.hanzi_width = 38;
    int hw = 38;
    int left = 0;
    for (int cls : c.classes) {
      ASSERT_TRUE(AppendCharRecord(line, Box(left, 0, 30, 30), Result({cls}, {20}), hw));
      left += 40;
    }
    EXPECT_EQ(line.stats.hanzi_width, c.hanzi_width) << c.what;
  }
}

TEST(AppendTightRecordTest, OneLeavesAlphaStatisticsAndStrayMarksStayOut) {
  SegmentationContext ctx;
  auto set = [&](int s, int l, int t, int r, int b) {
    ctx.segments.left[s] = static_cast<int16_t>(l);
    ctx.segments.top[s] = static_cast<int16_t>(t);
    ctx.segments.right[s] = static_cast<int16_t>(r);
    ctx.segments.bottom[s] = static_cast<int16_t>(b);
  };
  set(0, 0, 2, 8, 30);    // 9 x 29
  set(1, 10, 2, 12, 12);  // small and first: refused on an empty list
  int hw = 0;
  // Has to come before the first successful append, because the refusal depends on the list being
  // empty.
  EXPECT_FALSE(AppendTightRecord(ctx, 1, 1, Result({100}, {50}), hw));
  EXPECT_TRUE(AppendTightRecord(ctx, 0, 0, Result({kOne}, {20}), hw));
  EXPECT_EQ(ctx.line.stats.alpha_width, 0);
  EXPECT_TRUE(AppendTightRecord(ctx, 0, 0, Result({DigitClass(5)}, {20}), hw));
  // Columns 0 to 8 inclusive give 9. The 1 before it had the same box and left the width at 0.
  EXPECT_EQ(ctx.line.stats.alpha_width, 9);
  // Far right of the text, poorly read and lower: a stray mark.
  set(2, 300, 20, 320, 40);
  EXPECT_FALSE(AppendTightRecord(ctx, 2, 2, Result({100}, {181}), hw));
  // Same box as the refused one: a score of 180 is still accepted, 181 is not.
  EXPECT_TRUE(AppendTightRecord(ctx, 2, 2, Result({100}, {180}), hw));
  EXPECT_EQ(hw, 0);  // score 180 is no hanzi statistic
}

TEST(ResolveNarrowCandidatesTest, StrokesAndOnes) {
  struct Case {
    int w, h, alpha;
    std::vector<int> classes, scores;
    int expected;
  } cases[] = {
      {6, 30, 0, {DigitClass(7), 100}, {120, 130}, kOne},          // narrow 7 read poorly
      {6, 30, 0, {DigitClass(7), 100}, {90, 130}, DigitClass(7)},  // read well: kept
      {40, 8, 0, {kOne, kYi}, {100, 120}, kYi},                    // flat "1"
      {20, 4, 0, {kOne, DigitClass(2)}, {100, 120}, kYi},
      {20, 4, 0, {kOne, kYi}, {50, 200}, kOne},             // clearly a 1
      {20, 6, 0, {DigitClass(2), 100}, {100, 120}, kYi},    // flat box of any class
      {30, 30, 0, {kYi, kOne, 100}, {100, 120, 130}, 100},  // tall box is no stroke
      {9, 21, 20, {DigitClass(6)}, {100}, kOne},            // small box beside wider digits
      {9, 21, 20, {DigitClass(9)}, {100}, DigitClass(9)},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    // An alpha width of 0 means no digit width is known yet. With 20 known, a 9x21 box read as 6
    // becomes a 1, whereas a 9 of the same size stays.
    ctx.line.stats.alpha_width = c.alpha;
    CandidateBlock block;
    const BoxResult r = Result(c.classes, c.scores);
    block.classes = r.classes;
    block.scores = r.scores;
    Glyph glyph{};
    ResolveNarrowCandidates(ctx, c.w, c.h, block, glyph);
    EXPECT_EQ(block.classes[0], c.expected) << c.w << "x" << c.h << " " << c.classes[0];
  }
}

TEST(ResolveDigitCandidatesTest, TemplateRulesNeedSamples) {
  struct Case {
    const char* name;
    int w, h;
    std::vector<int> classes, scores;
    bool learned_four;
    int expected;
  } cases[] = {
      {"narrow 7 read poorly", 8, 30, {DigitClass(7)}, {120, 200}, false, kOne},
      {"narrow 4 read clearly", 10, 30, {DigitClass(4), DigitClass(1)}, {80, 140}, false, DigitClass(4)},
      {"1 near a 4 without samples", 16, 50, {kOne, DigitClass(4)}, {100, 160}, false, kOne},
      {"1 near a learned 4", 16, 50, {kOne, DigitClass(4)}, {100, 160}, true, DigitClass(4)},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ctx.line.stats.alpha_width = 16;
    GlyphVector v{};
    v.fill(30);
    // The learned mean equals the vector tested below, so the distance to 4 is 0 and the 4
    // overrides a 1 that scored better, 100 against 160. Without the sample the 1 stays.
    if (c.learned_four) LearnDigitTemplate(ctx.line.templates, 0, 0, DigitClass(4), v);
    CandidateBlock block;
    const BoxResult r = Result(c.classes, c.scores);
    block.classes = r.classes;
    block.scores = r.scores;
    Glyph glyph{};
    ResolveDigitCandidates(ctx, 0, 0, c.w, c.h, block, glyph, v);
    EXPECT_EQ(block.classes[0], c.expected) << c.name;
  }
}

TEST(DigitTemplatesTest, RulesNeedSamples) {
  DigitTemplates t;
  GlyphVector v{};
  v.fill(10);
  // Runs one past both ends of 0 to 9: digits out of range give -1 just like digits without
  // samples.
  for (int d = -1; d <= 10; ++d) EXPECT_EQ(DigitTemplateDistance(t, v, d), -1);
  LearnDigitTemplate(t, 0, 1, DigitClass(3), v);  // two segments: not learned
  EXPECT_EQ(t.samples[3], 0);
  LearnDigitTemplate(t, 2, 2, DigitClass(3), v);
  EXPECT_EQ(DigitTemplateDistance(t, v, 3), 0);
  EXPECT_EQ(ChooseThreeOrEight(t, v), -1);  // no 8 learned
  GlyphVector far{};
  far.fill(200);
  LearnDigitTemplate(t, 4, 4, DigitClass(8), far);
  // The vector matches the mean of 3 exactly and is 190 away from that of 8 in each element.
  EXPECT_EQ(ChooseThreeOrEight(t, v), 3);
  // A second sample moves the mean half way (rounded).
  GlyphVector w{};
  w.fill(13);
  LearnDigitTemplate(t, 5, 5, DigitClass(3), w);
  // The mean of 10 and 13 is 11.5, which rounds up to 12; truncation would give 11.
  EXPECT_EQ(t.means[3][0], 12);
  EXPECT_EQ(t.samples[3], 2);
}

}  // namespace
}  // namespace mirrit::idcard::testing
