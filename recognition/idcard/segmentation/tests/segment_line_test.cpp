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

TEST(SegmentLineTest, SingleSegmentLines) {
  struct Case {
    int w, h;
    int records;
  } cases[] = {{25, 25, 0}, {40, 38, 1}, {10, 40, 0}};
  for (const Case& c : cases) {
    Fixture f(300, 60);
    f.classifier.Answer(5, {{kHanzi}, {30}});
    f.Add(5, 5, 5 + c.w - 1, 5 + c.h - 1);
    EXPECT_EQ(f.Run(), c.records) << c.w << "x" << c.h;
  }
  Fixture none(50, 50);
  EXPECT_EQ(none.Run(), 0);  // a line without segments
}

// A line of one segment two to four times as wide as high is the touching
// hanzi of a name when it is the card's first line (its pale label lost);
// on another line, or of a width between, it is given up (but for three
// condensed hanzi on the line read as the name).
TEST(SegmentLineTest, TouchingNameReadOnTheFirstLineOnly) {
  struct Case {
    int line_index;
    int w, h;
    bool read;
    bool name_line = false;  // the newer front's name line
  } cases[] = {{0, 96, 49, true},
               {0, 91, 46, true},
               {2, 96, 49, false},
               {0, 70, 49, false},
               {0, 122, 49, false},
               {0, 100, 35, true},
               {0, 90, 31, true},
               {2, 100, 35, false},
               {0, 210, 52, true},
               {2, 210, 52, false},
               {0, 240, 50, false},
               {0, 64, 29, true},
               {2, 64, 29, false},
               {0, 59, 26, false},
               {0, 59, 26, true, true},
               {0, 80, 47, true, true},
               {0, 79, 47, true, true},
               {0, 60, 26, false, true},
               {2, 59, 26, false, true},
               // Heavier condensed print: two hanzi from 1.6 heights on.
               {0, 76, 45, true, true},
               {0, 82, 49, true, true},
               {0, 76, 47, true, true},
               {0, 75, 47, false, true},
               {0, 76, 45, false},
               {2, 76, 45, false, true},
               // Three condensed hanzi on the line read as the name.
               {0, 115, 47, true, true},
               {0, 115, 47, false},
               {0, 112, 47, false, true}};
  for (const Case& c : cases) {
    Fixture f(300, 60);
    f.ctx.line.line_index = c.line_index;
    f.ctx.line.name_line = c.name_line;
    f.classifier.Answer(5, {{kHanzi}, {30}});
    f.Add(5, 5, 5 + c.w - 1, 5 + c.h - 1);
    EXPECT_EQ(f.Run() > 0, c.read) << "line " << c.line_index << (c.name_line ? " (name)" : "") << ", " << c.w << "x"
                                   << c.h;
  }
}

// A newer front's address wrapped after all but its house number's last
// digit and 号, run together by spread ink into one segment from above 1.3
// (where a lone character ends) to 2.6 as wide as high, is read on an
// address line when as high as the line's print; elsewhere, lower, or
// wider, such a segment is given up. A narrow digit touching its 室 stands
// between a lone character and a digit with 号 (9室 59 by 44, 1室 57 by 41:
// 1.34 and 1.39 heights, both lines once lost).
TEST(SegmentLineTest, AnAddressLinesWrappedEndOfOneSegmentIsRead) {
  struct Case {
    bool address_line;
    int w, h;
    bool read;
  } cases[] = {{true, 50, 33, true},  {false, 50, 33, false}, {true, 47, 33, true},  {true, 85, 33, true},
               {true, 45, 33, true},  {true, 44, 33, true},   {true, 46, 34, true},  {false, 46, 34, false},
               {true, 88, 33, false}, {true, 40, 22, false},  {false, 85, 33, false}};
  for (const Case& c : cases) {
    Fixture f(300, 40);
    f.ctx.line.line_index = 2;
    f.ctx.line.address_line = c.address_line;
    f.classifier.Answer(5, {{kHanzi}, {30}});
    f.Add(5, 3, 5 + c.w - 1, 3 + c.h - 1);
    EXPECT_EQ(f.Run() > 0, c.read) << (c.address_line ? "address " : "") << c.w << "x" << c.h;
  }
}

// An address's last character wrapped alone onto a line of its own, one
// segment as high as the line's print and 0.7 to 1.3 as wide as high (a
// condensed serif 号 29 by 34), is read on an address line; a digit's
// width, a lower mark, or another line's such segment is given up.
TEST(SegmentLineTest, AnAddressLinesLoneLastCharacterIsRead) {
  struct Case {
    bool address_line;
    int w, h;
    bool read;
  } cases[] = {{true, 29, 34, true},  {false, 29, 34, false}, {true, 24, 34, true},
               {true, 23, 34, false}, {true, 29, 22, false},  {true, 44, 34, true}};
  for (const Case& c : cases) {
    Fixture f(300, 40);
    f.ctx.line.line_index = 2;
    f.ctx.line.address_line = c.address_line;
    f.classifier.Answer(5, {{kHanzi}, {30}});
    f.Add(5, 3, 5 + c.w - 1, 3 + c.h - 1);
    EXPECT_EQ(f.Run() > 0, c.read) << (c.address_line ? "address " : "") << c.w << "x" << c.h;
  }
}

TEST(SegmentLineTest, WideSegmentEmptiesTheLineAndRecordsStopPastAHundred) {
  Fixture f(900, 50);
  for (int i = 0; i < 3; ++i) {
    f.classifier.Answer(5 + 45 * i, {{kHanzi}, {30}});
    f.Add(5 + 45 * i, 5, 5 + 45 * i + 34, 40);
  }
  f.Add(200, 5, 601, 40);  // 402 wide
  EXPECT_EQ(f.Run(), 0);

  Fixture many(2000, 40);
  for (int i = 0; i < 120; ++i) {
    many.classifier.Answer(2 + 16 * i, {{kHanzi}, {30}});
    many.Add(2 + 16 * i, 5, 2 + 16 * i + 11, 30);
  }
  EXPECT_EQ(many.Run(), 101);
}

// Heavy print can join most of an address line's hanzi into one segment,
// and a back's bureau's alike (保定市公安局保定高新技术产业开发分局, touching
// bold print, lost whole): on such a line one as high as the line's print
// is read on (the hanzi before it kept, a line of it alone not given up);
// lower, or on another line, it still empties the line.
TEST(SegmentLineTest, AnAddressOrABureausJoinedPrintIsReadOn) {
  struct Case {
    bool address_line;
    int h;
    bool read;
    bool authority_line = false;
  } cases[] = {{true, 36, true},  {true, 48, true},        {false, 36, false},      {true, 30, false},
               {true, 20, false}, {false, 36, true, true}, {false, 30, false, true}};
  for (const Case& c : cases) {
    Fixture f(900, 50);
    f.ctx.line.address_line = c.address_line;
    f.ctx.line.authority_line = c.authority_line;
    for (int i = 0; i < 3; ++i) {
      f.classifier.Answer(5 + 45 * i, {{kHanzi}, {30}});
      f.Add(5 + 45 * i, 5, 5 + 45 * i + 34, 40);
    }
    f.Add(200, 1, 665, c.h);  // 466 wide
    const int records = f.Run();
    EXPECT_EQ(records >= 3, c.read) << (c.address_line     ? "address "
                                        : c.authority_line ? "bureau "
                                                           : "")
                                    << "466x" << c.h;
    EXPECT_EQ(records == 0, !c.read) << (c.address_line     ? "address "
                                         : c.authority_line ? "bureau "
                                                            : "")
                                     << "466x" << c.h;

    Fixture alone(300, 54);
    alone.ctx.line.line_index = 4;
    alone.ctx.line.address_line = c.address_line;
    alone.ctx.line.authority_line = c.authority_line;
    alone.classifier.Answer(5, {{kHanzi}, {30}});
    alone.Add(5, 2, 217, 2 + c.h * 52 / 48 - 1);  // 213 wide
    EXPECT_EQ(alone.Run() > 0, c.read) << (c.address_line     ? "address "
                                           : c.authority_line ? "bureau "
                                                              : "")
                                       << "213 wide alone";
  }
}

TEST(SegmentLineTest, TrailingSpecksStopTheLine) {
  Fixture f(400, 50);
  for (int i = 0; i < 4; ++i) {
    f.classifier.Answer(5 + 45 * i, {{kHanzi}, {30}});
    f.Add(5 + 45 * i, 5, 5 + 45 * i + 34, 40);
  }
  f.Add(200, 35, 202, 37);
  f.Add(215, 35, 217, 37);
  EXPECT_EQ(f.Run(), 4);
}

TEST(SegmentLineTest, SixFragmentsWithinTheHanziWidthMergeIntoOne) {
  // Two hanzi of 36 columns set the pitch; then six strokes of 5 columns
  // with gaps of 1 spanning 35 columns, followed by a segment as wide.
  Fixture f(400, 50);
  f.classifier.Answer(5, {{kHanzi}, {30}});
  f.Add(5, 5, 40, 40);
  f.classifier.Answer(55, {{kHanzi}, {30}});
  f.Add(55, 5, 90, 40);
  for (int i = 0; i < 6; ++i) f.Add(105 + 6 * i, 5, 105 + 6 * i + 4, 40);
  f.classifier.Answer(105, 139, {{kHanzi + 1}, {40}});
  f.classifier.Answer(155, {{kHanzi}, {30}});
  f.Add(155, 5, 190, 40);
  ASSERT_EQ(f.Run(), 4);
  EXPECT_EQ(f.Class(2), kHanzi + 1);
  EXPECT_EQ(f.ctx.line.records.records[2].width, 35);
}

TEST(SegmentLineTest, PitchFromTheWidthsOrTheCharacterHeight) {
  struct Case {
    const char* what;
    std::vector<int> widths;  // every segment 36 rows tall, gaps of 3
    int pitch;
  } cases[] = {
      {"whole hanzi", {38, 38, 38, 38, 38, 38, 38, 38}, 38},
      {"hanzi broken into halves", {18, 17, 19, 18, 18, 17, 19, 18, 18, 19, 17, 18}, 36},
      {"no clear peak", {20, 27, 35, 44, 54, 66}, 36},
      {"no segment counted", {14, 14, 14, 14}, 36},
      {"a short line of left and right parts", {26, 29, 12, 28}, 36},
  };
  for (const Case& c : cases) {
    Fixture f(800, 48);
    int left = 5;
    for (int w : c.widths) {
      f.Add(left, 5, left + w - 1, 40);
      f.ctx.segments.width[static_cast<std::size_t>(f.segments - 1)] = static_cast<int16_t>(w);
      f.ctx.segments.height[static_cast<std::size_t>(f.segments - 1)] = 36;
      left += w + 3;
    }
    EstimateCharPitch(f.ctx, f.segments);
    EXPECT_EQ(f.ctx.line.hub.pitch, c.pitch) << c.what;
  }
}

// The entries after a line's last segment hold no mark, whatever a longer
// line read before left there: rules that look past the last segment must
// not see another line's digits.
TEST(SegmentLineTest, NoMarkAfterTheLastSegment) {
  Fixture f(800, 48);
  for (int i = 0; i < 3; ++i) {
    f.Add(5 + 40 * i, 5, 40 + 40 * i, 40);
    f.ctx.segments.width[static_cast<std::size_t>(i)] = 36;
    f.ctx.segments.height[static_cast<std::size_t>(i)] = 36;
  }
  for (int i = 3; i < 12; ++i) f.ctx.segments.code[static_cast<std::size_t>(i)] = '4';  // the line before
  EstimateCharPitch(f.ctx, f.segments);
  for (int i = 3; i < 12; ++i) EXPECT_EQ(f.ctx.segments.code[static_cast<std::size_t>(i)], 0) << i;
}

TEST(MergeDecisionTest, CommonVetoKeepsTwoDigitsApart) {
  // Three segments: the first two read together as "5" at 40, all three
  // as a hanzi at 60: the pair is a digit, the triple is refused.
  DecisionFixture f(200);
  f.Add(5, 10, 9, 35);
  f.Add(10, 10, 20, 35);
  f.Add(21, 10, 30, 35);
  f.classifier.Answer(5, 20, {{DigitClass(5)}, {40}});
  f.classifier.Answer(5, 30, {{kHanzi}, {60}});
  Decision d = f.Prepare(0, 26, 40);
  f.Single({DigitClass(1)}, {150});
  EXPECT_TRUE(CommonVeto(d, 3));
  EXPECT_EQ(DecideMergeThree(d), 0);
  EXPECT_EQ(f.ctx.line.records.count, 0);
  // Read the other way round the triple merges.
  DecisionFixture g(200);
  g.Add(5, 10, 9, 35);
  g.Add(10, 10, 20, 35);
  g.Add(21, 10, 30, 35);
  g.classifier.Answer(5, 20, {{kHanzi + 2}, {140}});
  g.classifier.Answer(5, 30, {{kHanzi}, {60}});
  Decision e = g.Prepare(0, 26, 40);
  g.Single({DigitClass(1)}, {150});
  EXPECT_FALSE(CommonVeto(e, 3));
  EXPECT_EQ(DecideMergeThree(e), 1);
  EXPECT_EQ(g.q, 2);
  EXPECT_EQ(g.Class(0), kHanzi);
}

// Four digits read before segment 1 (rows 10..35).
void DigitsBefore(DecisionFixture& f) {
  for (int i = 0; i < 4; ++i) {
    CharRecord& p = f.ctx.line.records.records[static_cast<std::size_t>(i)];
    p.left = static_cast<uint16_t>(5 + 20 * i);
    p.width = 16;
    p.top = 10;
    p.height = 26;
    p.classes[0] = static_cast<int16_t>(DigitClass(4));
    p.scores[0] = 40;
  }
  f.ctx.line.records.count = 4;
}

TEST(SingleInContextTest, CommaAfterDigitsAndSpecksDropped) {
  struct Case {
    const char* name;
    int top, bottom;  // rows of the small mark
    int next_top;     // top row of the marked segment after it
    int score;
    int answer, records, cls;
  } cases[] = {
      {"comma at the digits' foot", 28, 35, 30, 120, 1, 5, kCommaClass},
      {"speck low before a whole digit", 26, 30, 10, 160, 1, 4, -1},  // dropped
      {"speck with nothing to compare", 26, 30, 30, 160, 0, 4, -1},
  };
  for (const Case& c : cases) {
    DecisionFixture f(300, 50);
    f.Add(70, 10, 85, 35);             // the last digit's segment
    f.Add(100, c.top, 104, c.bottom);  // Q
    f.Add(119, c.next_top, 134, 35);   // marked
    f.Add(150, 27, 154, 35);           // another small mark
    f.ctx.segments.code[2] = '5';
    f.ctx.segments.code[3] = '1';
    DigitsBefore(f);
    Decision d = f.Prepare(1, 40, 40);
    f.ctx.line.stats.alpha_width = 16;
    f.Single({DigitClass(1)}, {c.score});
    EXPECT_EQ(DecideSingleInContext(d), c.answer) << c.name;
    ASSERT_EQ(f.ctx.line.records.count, c.records) << c.name;
    if (c.cls >= 0) {
      EXPECT_EQ(f.Class(4), c.cls) << c.name;
    }
  }
}

// A digit beside a segment twice as wide holding a confident mark is read
// 1; only a segment of the line counts. The table keeps the entries of a
// longer line read before past the line's last segment: the last 4 of an
// address line (1444 cut into 14 and 44, the second 4 cut from the first)
// read them and became a 1.
TEST(SingleInContextTest, OnlyASegmentOfTheLineMakesADigitAOne) {
  struct Case {
    const char* name;
    bool next_in_line;  // the wide marked segment follows Q on this line
    int cls;            // Q's class after the rules
  } cases[] = {
      {"a wide marked neighbour", true, DigitClass(1)},
      {"the line's last segment before a stale entry", false, DigitClass(4)},
  };
  for (const Case& c : cases) {
    DecisionFixture f(300, 50);
    f.Add(70, 10, 95, 35);   // the first 4
    f.Add(96, 10, 119, 35);  // Q: the second 4, 24 columns
    if (c.next_in_line) f.Add(130, 10, 179, 35);
    DigitsBefore(f);
    Decision d = f.Prepare(1, 40, 40);
    if (c.next_in_line) {
      f.ctx.segments.code[2] = '4';
    } else {  // what an earlier, longer line left in the table
      f.ctx.segments.width[2] = 50;
      f.ctx.segments.code[2] = '0';
    }
    f.ctx.line.stats.alpha_width = 26;
    f.Single({DigitClass(4)}, {111});
    DecideSingleInContext(d);
    EXPECT_EQ(f.ctx.line.hub.single.classes[0], c.cls) << c.name;
  }
}

TEST(MergeDecisionTest, DateWordTouchingADigitIsCutAtThePairsMiddle) {
  DecisionFixture f(200, 50);
  f.Add(20, 5, 39, 35);
  f.Add(40, 10, 55, 35);
  f.classifier.Answer(20, 37, {{HanziClassOf("月")}, {40}});
  f.classifier.Answer(38, 55, {{DigitClass(5)}, {40}});
  f.classifier.Answer(20, 55, {{kHanzi}, {150}});
  Decision d = f.Prepare(0, 40, 40);
  f.Single({kHanzi}, {100});
  ASSERT_EQ(DecideMergeTwo(d), 1);
  EXPECT_EQ(f.q, 1);
  ASSERT_EQ(f.ctx.line.records.count, 2);
  EXPECT_EQ(f.Class(0), HanziClassOf("月"));
  EXPECT_EQ(f.Class(1), DigitClass(5));
  EXPECT_EQ(f.ctx.line.records.records[1].left, 38);
}

// A serifed "1" before a hanzi whose left part stands apart (1组 of an
// address, as heavy print on the independently drawn cards): the pair
// reads as a hanzi only poorly, worse than the "1" alone, and stays apart;
// a pair reading well merges.
TEST(MergeDecisionTest, TallOneStaysApartFromAPoorPair) {
  struct Case {
    const char* what;
    int one_right;  // the 1's right column (rows 5..42)
    int pair_score, one_score;
    int answer;
  } cases[] = {
      {"serifed 1 and 纟 of 组", 36, 291, 196, 0}, {"two serifed 1s", 37, 155, 129, 0},
      {"pair read well", 36, 120, 196, 1},         {"pair worse, but the 1 read worse still", 36, 200, 210, 1},
      {"a wide first part", 48, 291, 196, 1},
  };
  for (const Case& c : cases) {
    DecisionFixture f(200, 50);
    f.Add(20, 5, c.one_right, 42);
    f.Add(c.one_right + 1, 4, 62, 42);
    f.Add(66, 4, 104, 42);
    f.classifier.Answer(20, 62, {{kHanzi}, {c.pair_score}});
    Decision d = f.Prepare(0, 43, 44);
    f.Single({DigitClass(1)}, {c.one_score});
    EXPECT_EQ(DecideMergeTwo(d), c.answer) << c.what;
  }
}

TEST(SecondChainTest, ConfidentHanziAlone) {
  struct Case {
    int score, gap;
    int answer;
  } cases[] = {{65, 6, 1}, {66, 5, 0}, {70, 6, 0}, {60, 3, 1}};
  for (const Case& c : cases) {
    DecisionFixture f(200);
    f.Add(5, 5, 40, 40);
    f.Add(41 + c.gap, 5, 60 + c.gap, 40);
    Decision d = f.Prepare(0, 36, 40);
    f.Single({kHanzi}, {c.score});
    EXPECT_EQ(AcceptConfidentHanzi(d), c.answer) << c.score << " gap " << c.gap;
    EXPECT_EQ(f.ctx.line.records.count, c.answer);
  }
}

// A radical 9 columns wide and the rest of a hanzi, together one pitch
// wide and reading well, merge when the parts stand at most 2 columns
// apart and the next character more than 2 columns after them (a close
// print as on the newer card); a gap of 3 inside or of 2 after keeps them.
TEST(SecondChainTest, PairOnePitchWideMergesBeforeANarrowGap) {
  struct Case {
    int inside, after;
    int answer;
  } cases[] = {{1, 3, 1}, {2, 3, 1}, {3, 3, 0}, {2, 2, 0}};
  for (const Case& c : cases) {
    DecisionFixture f(200);
    f.Add(10, 5, 18, 34);
    f.Add(19 + c.inside, 5, 39, 34);
    f.Add(40 + c.after, 5, 69 + c.after, 34);
    f.classifier.Answer(10, 39, {{kHanzi}, {98}});
    Decision d = f.Prepare(0, 31, 30);
    f.Single({DigitClass(1)}, {300});
    ASSERT_EQ(d.Trial(2).best_score, 98);
    EXPECT_EQ(DecideTrialMerge(d), c.answer) << c.inside << " " << c.after;
    if (c.answer == 1) {
      EXPECT_EQ(f.Class(0), kHanzi);
      EXPECT_EQ(f.ctx.line.records.records[0].width, 30);
    }
  }
}

// The day of a dotted date whose dot was dropped, "11" after the month's
// digits: the two narrow 1s read as a hanzi only poorly (直 at 199 on an
// independently drawn card) and stay apart; after a hanzi the pair is
// left to the rules as before.
TEST(SecondChainTest, TallOneAfterADigitStaysApartFromAPoorPair) {
  struct Case {
    const char* what;
    int pair_score;
    bool after_digit;
    int answer;
  } cases[] = {
      {"poor pair after a digit", 199, true, 0},
      {"the same pair after a hanzi", 199, false, 1},
  };
  for (const Case& c : cases) {
    DecisionFixture f(400, 50);
    f.Add(100, 10, 114, 44);
    f.Add(121, 10, 135, 44);
    f.Add(240, 8, 284, 46);
    if (c.after_digit) DigitsBefore(f);
    f.classifier.Answer(100, 135, {{kHanzi}, {c.pair_score}});
    Decision d = f.Prepare(0, 37, 36);
    f.Single({DigitClass(1)}, {238});
    ASSERT_EQ(d.Trial(2).best_score, c.pair_score);
    EXPECT_EQ(DecideTrialMerge(d), c.answer) << c.what;
  }
}

TEST(SecondChainTest, TopBandCutOffAPoorlyReadSegment) {
  struct Case {
    int band_rows;
    int lower_score;
    int answer;
  } cases[] = {{3, 80, 1}, {8, 80, 1}, {3, 100, 0}, {12, 80, 0}};
  for (const Case& c : cases) {
    DecisionFixture f(200);
    // One segment: a thin band on top, an empty row, then the character.
    f.line.Box(0, 10, 5, 35, 5 + c.band_rows - 1);
    f.Add(10, 5 + c.band_rows + 1, 35, 45);
    f.ctx.segments.top[0] = 5;
    f.classifier.Answer(10, {{kHanzi + 3}, {c.lower_score}});
    Decision d = f.Prepare(0, 26, 40);
    f.Single({kHanzi}, {160});
    f.ctx.line.hub.split_row_top = FindSplitRowFromTop(f.ctx, 0, 0, {10, 5, 35, 45});
    EXPECT_EQ(f.ctx.line.hub.split_row_top, c.band_rows) << c.band_rows;
    EXPECT_EQ(DecideRowSplit(d), c.answer) << c.band_rows << " " << c.lower_score;
    if (c.answer == 1) {
      EXPECT_EQ(f.ctx.line.records.records[0].top, 5 + c.band_rows + 1);
    }
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
