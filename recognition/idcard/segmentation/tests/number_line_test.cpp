#include "recognition/idcard/segmentation/number_line_segmentation.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {

constexpr int kDigitWidth = 14, kPitch = 20, kTop = 5, kBottom = 28;

struct NumberFixture {
  explicit NumberFixture(int width = 700, int height = 40) : line(width, height) { line.Attach(ctx, classifier); }
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;

  // A segment drawn as a frame (not solid).
  void Add(int l, int t, int r, int b) {
    line.FramedSegment(ctx, segments++, l, t, r, b);
  }
  // `n` clean digits from column `left`, read as 0..9 in turn.
  void Digits(int left, int n) {
    for (int i = 0; i < n; ++i) {
      const int l = left + i * kPitch;
      classifier.Answer(l, {{DigitClass(i % 10)}, {20}});
      Add(l, kTop, l + kDigitWidth - 1, kBottom);
    }
  }
  void Prepare() { FillLineProfiles(line.px.data(), line.width, 0, 0, line.width, line.height - 1, ctx.profiles); }
  int Run() {
    Prepare();
    SegmentNumberLine(ctx, segments);
    return ctx.line.records.count;
  }
  const CharRecord& Record(int i) const { return ctx.line.records.records[static_cast<std::size_t>(i)]; }
};

TEST(NumberLineTest, CleanDigitsOneRecordEachUpToTheLastSegment) {
  NumberFixture f;
  f.Digits(10, 18);
  ASSERT_EQ(f.Run(), 18);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(f.Record(i).classes[0], DigitClass(i % 10)) << i;
  EXPECT_EQ(f.Record(17).left, 10 + 17 * kPitch);
}

TEST(NumberLineTest, DigitBrokenIntoThreeFragmentsIsAppendedOnce) {
  NumberFixture f;
  f.Digits(10, 8);
  // The ninth digit (columns 170..183) in three touching pieces.
  const int l = 10 + 8 * kPitch;
  f.classifier.Answer(l, {{DigitClass(1)}, {150}});
  f.classifier.Answer(l, l + kDigitWidth - 1, {{DigitClass(5)}, {30}});
  f.Add(l, kTop, l + 4, kBottom);
  f.Add(l + 6, kTop, l + 9, 15);
  f.Add(l + 10, 16, l + kDigitWidth - 1, kBottom);
  for (int i = 0; i < 9; ++i) {
    const int x = l + kPitch + i * kPitch;
    f.classifier.Answer(x, {{DigitClass(i % 10)}, {20}});
    f.Add(x, kTop, x + kDigitWidth - 1, kBottom);
  }
  ASSERT_EQ(f.Run(), 18);
  EXPECT_EQ(f.Record(8).classes[0], DigitClass(5));
  EXPECT_EQ(f.Record(8).width, kDigitWidth);
  EXPECT_EQ(f.Record(9).left, l + kPitch);
}

TEST(NumberLineTest, MoreThanTwentyTwoCharactersEndTheWalk) {
  NumberFixture f;
  f.Digits(10, 26);
  EXPECT_EQ(f.Run(), 23);
}

TEST(NumberLineTest, TooFewSegmentsOrTooShortALineReadNothing) {
  NumberFixture few;
  few.Digits(10, 3);
  EXPECT_EQ(few.Run(), 0);
  NumberFixture narrow;
  for (int i = 0; i < 6; ++i) {
    narrow.classifier.Answer(10 + 16 * i, {{DigitClass(1)}, {20}});
    narrow.Add(10 + 16 * i, kTop, 10 + 16 * i + 5, kBottom);  // spans 86 columns
  }
  EXPECT_EQ(narrow.Run(), 0);
}

TEST(NumberLineTest, TheNumberStartsPastALabelStandingApart) {
  // A two-character label, 44 columns before the digits; its rows lie
  // higher than the digits'.
  NumberFixture f;
  f.Add(10, 2, 35, 20);
  f.Add(40, 2, 65, 20);
  f.Digits(110, 18);
  ASSERT_EQ(f.Run(), 18);
  EXPECT_EQ(f.Record(0).left, 110);
}

TEST(NumberLineTest, ASpeckledLabelEndsAtANarrowerGapBeforeAWholeNumber) {
  // A pale label binarised into six narrow specks read as 1s on the
  // digits' rows, then a gap of 25 columns: skipped when 18 digits follow;
  // before 17 digits the specks may be the number's first digit and stay.
  struct Case {
    const char* what;
    int gap;
    int digits;
    int records;
  } cases[] = {
      {"18 digits after a gap of 25", 25, 18, 18},
      {"18 digits after a gap of 19", 19, 18, 23},
      {"17 digits after a gap of 25", 25, 17, 23},
  };
  for (const Case& c : cases) {
    NumberFixture f;
    int x = 4;
    for (int i = 0; i < 6; ++i, x += 9) {
      f.classifier.Answer(x, {{DigitClass(1)}, {400}});
      f.Add(x, kTop + 2, x + 4, kBottom - 2);
    }
    const int first = x - 5 + c.gap + 1;
    f.Digits(first, c.digits);
    EXPECT_EQ(f.Run(), c.records) << c.what;
    if (c.records == 18) {
      EXPECT_EQ(f.Record(0).left, first) << c.what;
    }
  }
}

TEST(NumberLineTest, ALabelBeforeANumberOfFewTouchingBlocksIsSkipped) {
  // A two-character label on the digits' rows, 45 columns before a 15-digit
  // number printed as a block of seven touching digits, two clean digits
  // and a block of six: five segments in all, yet the wide gap still ends
  // the label, since the blocks hold the digits of a whole number.
  NumberFixture f;
  f.Add(10, kTop, 35, kBottom);
  f.Add(40, kTop, 65, kBottom);
  const auto block = [&f](int left, int n) {
    for (int i = 0; i < n; ++i) {
      const int l = left + i * kDigitWidth;
      f.classifier.Answer(l, l + kDigitWidth - 1, {{DigitClass(2 + i % 8)}, {40}});
      f.classifier.Answer(l, {{DigitClass(2 + i % 8)}, {150}});
    }
    f.Add(left, kTop, left + n * kDigitWidth - 1, kBottom);
    return left + n * kDigitWidth;
  };
  const int first = 111;
  const int clean = block(first, 7) + kPitch - kDigitWidth;
  f.Digits(clean, 2);
  block(clean + 2 * kPitch, 6);
  ASSERT_EQ(f.Run(), 15);
  EXPECT_EQ(f.Record(0).left, first);
}

TEST(NumberLineTest, BlockOfTouchingDigitsTooWideToClassifyIsReadDigitByDigit) {
  // Eight clean digits, then ten digits of the same width touching one
  // another: one segment of 140 columns, too wide for the classifier. Each
  // digit reads well only over its own columns; wider or narrower cuts read
  // poorly, and pieces starting off a digit's left edge read as no digit.
  NumberFixture f;
  f.Digits(10, 8);
  const int block = 10 + 8 * kPitch;
  for (int i = 0; i < 10; ++i) {
    const int l = block + i * kDigitWidth;
    f.classifier.Answer(l, l + kDigitWidth - 1, {{DigitClass(2 + i % 8)}, {40}});
    f.classifier.Answer(l, {{DigitClass(2 + i % 8)}, {150}});
  }
  f.Add(block, kTop, block + 10 * kDigitWidth - 1, kBottom);
  ASSERT_EQ(f.Run(), 18);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(f.Record(8 + i).classes[0], DigitClass(2 + i % 8)) << i;
    EXPECT_EQ(f.Record(8 + i).left, block + i * kDigitWidth) << i;
    EXPECT_EQ(f.Record(8 + i).width, kDigitWidth) << i;
  }
}

TEST(NumberLineTest, TwoTouchingDigitsLedByAOneAreCutAtThePitch) {
  // Eight clean digits, then "12" run together into one segment two digits
  // wide that reads poorly as a 2 (spread ink; 12 read 2 and 11 read 1 on
  // the varied cards), then eight more. Cut at the digit width, its left
  // piece reads as a 1 and the piece after it as a 2.
  NumberFixture f;
  f.Digits(10, 8);
  const int block = 10 + 8 * kPitch;
  f.classifier.Answer(block, {{DigitClass(2)}, {150}});
  f.classifier.Answer(block, block + kDigitWidth - 1, {{DigitClass(1)}, {40}});
  f.classifier.Answer(block + kDigitWidth, {{DigitClass(2)}, {40}});
  f.Add(block, kTop, block + 2 * kDigitWidth - 1, kBottom);
  const int after = block + 2 * kDigitWidth + kPitch - kDigitWidth;
  for (int i = 0; i < 8; ++i) {
    const int l = after + i * kPitch;
    f.classifier.Answer(l, {{DigitClass(i % 10)}, {20}});
    f.Add(l, kTop, l + kDigitWidth - 1, kBottom);
  }
  ASSERT_EQ(f.Run(), 18);
  EXPECT_EQ(f.Record(8).classes[0], DigitClass(1));
  EXPECT_EQ(f.Record(8).left, block);
  EXPECT_EQ(f.Record(9).classes[0], DigitClass(2));
  EXPECT_EQ(f.Record(10).classes[0], DigitClass(0));
}

TEST(NumberLineTest, TheLastBlockOfTwoTouchingCharactersIsCutWithItsXReadAsTheLastCharacter) {
  // Sixteen clean digits, then the number's last two characters run
  // together into its last segment, reading poorly as a 1 (a serif 1 whose
  // foot touched the X after it: 14010519351027571X read ...275711). Cut
  // at the pitch, the piece after the 1 is the last character: read whole,
  // as the last character is, it is the X (which a digit reading never
  // ranks), or a digit.
  constexpr int kOne = 10, kX = 16;
  const int x = ScriptedClassifier::kScriptX;
  struct Case {
    const char* what;
    int last;
    int last_class;
  } cases[] = {
      {"1X", x, x},
      {"17", DigitClass(7), DigitClass(7)},
  };
  for (const Case& c : cases) {
    NumberFixture f;
    f.Digits(10, 16);
    const int block = 10 + 16 * kPitch;
    f.classifier.Answer(block, {{DigitClass(1)}, {150}});
    f.classifier.Answer(block, block + kOne - 1, {{DigitClass(1)}, {40}});
    f.classifier.Answer(block + kOne, block + kOne + kX - 1, {{c.last, DigitClass(5)}, {40, 300}});
    f.Add(block, kTop, block + kOne + kX - 1, kBottom);
    ASSERT_EQ(f.Run(), 18) << c.what;
    EXPECT_EQ(f.Record(16).classes[0], DigitClass(1)) << c.what;
    EXPECT_EQ(f.Record(16).left, block) << c.what;
    EXPECT_EQ(f.Record(17).classes[0], c.last_class) << c.what;
    EXPECT_EQ(f.Record(17).left, block + kOne) << c.what;
  }
}

TEST(NumberLineTest, NewerCardNumberInThreeTouchingBlocksIsRead) {
  // The newer card's number printed with touching digits: digits 24
  // columns wide run together into blocks, each block one segment. Three
  // blocks of 2, 10 and 6 digits make a number line; three of 1, 4 and 1
  // (a short line) do not.
  constexpr int kWide = 24;
  struct Case {
    std::vector<int> blocks;
    int records;
  } cases[] = {{{2, 10, 6}, 18}, {{1, 4, 1}, 0}};
  for (const Case& c : cases) {
    NumberFixture f;
    f.ctx.line.stats.alpha_width = kWide;
    f.ctx.line.stats.alpha_height = kBottom - kTop + 1;
    int left = 10, digit = 0;
    for (const int n : c.blocks) {
      for (int i = 0; i < n; ++i, ++digit) {
        const int l = left + i * kWide;
        f.classifier.Answer(l, l + kWide - 1, {{DigitClass(digit % 10)}, {40}});
        f.classifier.Answer(l, {{DigitClass(digit % 10)}, {150}});
      }
      f.Add(left, kTop, left + n * kWide - 1, kBottom);
      left += n * kWide + 6;
    }
    f.Prepare();
    SegmentNumberLineNew(f.ctx, f.segments);
    ASSERT_EQ(f.ctx.line.records.count, c.records) << c.blocks.size();
    for (int i = 0; i < c.records; ++i) EXPECT_EQ(f.Record(i).classes[0], DigitClass(i % 10)) << i;
  }
}

TEST(NumberLineTest, TwoTouchingFirstDigitsAreReadNotSkippedAsALabel) {
  // The first segment, 50 columns wide and without a mark, would pass for
  // a label before marked digits; its halves read as digits, so it is the
  // number's start. A label character whose halves read as no digit is
  // skipped.
  for (const bool digits : {true, false}) {
    NumberFixture f;
    f.ctx.line.stats.alpha_width = 24;
    f.ctx.line.stats.alpha_height = kBottom - kTop + 1;
    if (digits) {
      f.classifier.Answer(4, 28, {{DigitClass(3)}, {60}});
      f.classifier.Answer(29, 53, {{DigitClass(2)}, {60}});
    }
    f.Add(4, kTop, 53, kBottom);
    for (int i = 0; i < 16; ++i) {
      const int l = 58 + i * 30;
      f.classifier.Answer(l, {{DigitClass(i % 10)}, {20}});
      f.Add(l, kTop, l + 23, kBottom);
    }
    ASSERT_EQ(f.Run(), digits ? 18 : 16) << digits;
    EXPECT_EQ(f.Record(0).classes[0], digits ? DigitClass(3) : DigitClass(0));
    if (digits) {
      EXPECT_EQ(f.Record(1).classes[0], DigitClass(2));
    }
  }
}

TEST(NumberLineTest, NewerCardStartsAtTheFirstWideGapAmongTheFirstTenSegments) {
  struct Case {
    const char* name;
    int gap;          // before the first digit
    int label_count;  // label segments before the number
    int records;
  } cases[] = {
      {"gap of 40 after the label", 40, 3, 18},
      {"gap of 39: the label is read too", 39, 3, 21},
      {"the wide gap past the first ten segments", 40, 10, 23},
  };
  for (const Case& c : cases) {
    NumberFixture f(900);
    int x = 4;
    for (int i = 0; i < c.label_count; ++i, x += 30) {
      f.classifier.Answer(x, {{DigitClass(8)}, {100}});
      f.Add(x, kTop, x + 25, kBottom);
    }
    f.Digits(x - 5 + c.gap + 1, 18);
    f.Prepare();
    EXPECT_EQ(SegmentNumberLineNew(f.ctx, f.segments), 0) << c.name;
    EXPECT_EQ(f.ctx.line.records.count, c.records) << c.name;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
