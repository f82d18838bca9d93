#include "recognition/idcard/segmentation/number_place_digits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/idcard/segmentation/tests/touching_print_fixture.h"
#include "recognition/shared/class_numbers.h"

// A number's digits read as a hanzi where an address allows only digits.
namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {
using namespace touching_fixture;  // NOLINT(google-build-using-namespace): the tests' own line

// After the fixture's three hanzi, the third read as the case's `before`:
// a 1 alone read as a narrow hanzi at the line's end (5单元1 read 5单元丑),
// three digits run together read as one wide hanzi (单元154 read 单元斟),
// and a word of two parts as wide as a hanzi (单元东). The digit classifier
// reads every cell at a digit's pitch as a digit; whether the record
// becomes them is for its place and shape to tell.
TEST(NumberPlaceDigitsTest, ARecordWhereOnlyDigitsStandIsReadAsTheDigitsItHolds) {
  const int yuan = Class("元"), hao = Class("号"), cun = Class("村"), chou = Class("丑"), zhen = Class("斟"),
            dong = Class("东");
  struct Frame {
    int left, right;
  };
  struct Case {
    std::string what;
    int before;
    std::vector<Frame> print;
    int cls, score;
    Tail expected;
  } cases[] = {
      {"1 read 丑 after 元", yuan, {{130, 148}}, chou, 237, {{DigitClass(1), 130}}},
      {"1 read 丑 read well after 号", hao, {{130, 148}}, chou, 120, {{DigitClass(1), 130}}},
      {"1 read 丑 after 村", cun, {{130, 148}}, chou, 237, {{chou, 130}}},
      {"154 read 斟 after 元",
       yuan,
       {{130, 147}, {151, 168}, {172, 189}},
       zhen,
       238,
       {{DigitClass(1), 130}, {DigitClass(5), 151}, {DigitClass(4), 172}}},
      {"a word read well after 元", yuan, {{130, 146}, {149, 165}}, dong, 60, {{dong, 130}}},
      {"a word read poorly after 元",
       yuan,
       {{130, 146}, {149, 165}},
       dong,
       200,
       {{DigitClass(1), 130}, {DigitClass(5), 149}}},
  };
  const int digits[] = {1, 5, 4};
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = true;
    f.ctx.line.records.records[2].classes[0] = static_cast<int16_t>(c.before);
    for (std::size_t k = 0; k < c.print.size(); ++k) {
      f.Frame(f.segments, c.print[k].left, c.print[k].right);
      f.classifier.Answer(c.print[k].left, {{DigitClass(digits[k])}, {120}});
    }
    f.AddRecord(c.print.front().left, c.print.back().right, c.cls, c.score);
    ++f.segments;
    ReadNumberPlaceAsDigits(f.ctx, f.segments);
    EXPECT_EQ(f.Tail(), c.expected) << c.what;
  }
}

// A room number's first digits at a line's start read as one hanzi and a
// narrow digit (单元 | 1229号 read 单元 | 月129号: 月 the 1 with the 2's left
// part, a poor 1 the rest of the 2): after a line ending with 元 the two
// are read again at the digits' pitch, 1 and 2; after one ending with 村
// they stay, and so do they where the digit after 月 is read well.
TEST(NumberPlaceDigitsTest, ALinesFirstRecordAfterALineEndingWithWhatANumberFollows) {
  const int yuan = Class("元"), cun = Class("村"), yue = Class("月"), hao = Class("号");
  struct Case {
    std::string what;
    int line_end;
    int piece_score;
    bool read_again;
  } cases[] = {
      {"after 元", yuan, 238, true},
      {"after 村", cun, 238, false},
      {"the digit after it read well", yuan, 60, false},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(160, 50);
    line.Attach(ctx, classifier);
    ctx.line.address_line = true;
    ctx.line.previous_classes = {cun, DigitClass(1), Class("单"), c.line_end};
    line.FramedSegment(ctx, 0, 5, kTop, 20, kBottom);
    line.FramedSegment(ctx, 1, 27, kTop, 47, kBottom);
    line.FramedSegment(ctx, 2, 52, kTop, 69, kBottom);
    line.FramedSegment(ctx, 3, 75, kTop, 110, kBottom);
    AddRecord(ctx.line.records, 5, kTop, 38, kBottom, yue, 386);
    AddRecord(ctx.line.records, 39, kTop, 47, kBottom, DigitClass(1), c.piece_score);
    AddRecord(ctx.line.records, 52, kTop, 69, kBottom, DigitClass(9), 60);
    AddRecord(ctx.line.records, 75, kTop, 110, kBottom, hao, 40);
    classifier.Answer(5, {{DigitClass(1)}, {190}});
    classifier.Answer(27, {{DigitClass(2)}, {90}});
    ReadNumberPlaceAsDigits(ctx, 4);
    const Tail expected = c.read_again ? Tail{{DigitClass(1), 5}, {DigitClass(2), 27}, {DigitClass(9), 52}, {hao, 75}}
                                       : Tail{{yue, 5}, {DigitClass(1), 39}, {DigitClass(9), 52}, {hao, 75}};
    EXPECT_EQ(ClassesAndLefts(ctx.line.records, 0), expected) << c.what;
  }
}

// Every cell must read as a digit well enough: a cell read as a hanzi, or
// as a digit no better than kPlaceDigitScore, leaves the record.
TEST(NumberPlaceDigitsTest, CellsReadPoorlyOrAsHanziLeaveTheRecord) {
  const int yuan = Class("元"), chou = Class("丑");
  struct Case {
    std::string what;
    int cls, score;
    bool read;
  } cases[] = {
      {"a 1 read well", DigitClass(1), 200, true},
      {"a 1 read at the limit", DigitClass(1), kPlaceDigitScore, false},
      {"a hanzi", chou, 100, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = true;
    f.ctx.line.records.records[2].classes[0] = static_cast<int16_t>(yuan);
    f.Frame(f.segments, 130, 148);
    f.classifier.Answer(130, {{c.cls}, {c.score}});
    f.AddRecord(130, 148, chou, 237);
    ++f.segments;
    EXPECT_EQ(ReadNumberPlaceAsDigits(f.ctx, f.segments), c.read ? 1 : 0) << c.what;
    EXPECT_EQ(f.Tail(), (Tail{{c.read ? DigitClass(1) : chou, 130}})) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
