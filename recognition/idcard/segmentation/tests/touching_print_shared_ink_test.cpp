#include "recognition/idcard/segmentation/touching_print_shared_ink.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_code_table.h"

// A hanzi whose left part its neighbour's segment holds, read again with
// all the ink between its columns.
namespace mirrit::idcard::testing {
namespace {

constexpr int kTop = 5, kBottom = 40;

int Class(const char* utf8) { return (*shared::ClassesOfText(utf8))[0]; }

// 庄社 with the 礻 of 社 joined to 庄: segment 0 holds 庄 (a frame at
// 5-44) and the 礻 (a block at 48-radical_right), segment 1 the 土 of 社
// (a block at 60-86). The records are cut at 45: 庄 at 5-44, 土 at 45-86
// (or, overlapping, from `second_left`). The whole of 社 reads from the
// 礻's first column.
struct Case {
  const char* what;
  int radical_right;
  int second_left;
  int whole_class;
  int whole_score;
  bool replaced;
};

TEST(TouchingPrintSharedInkTest, AHanziWhoseLeftPartTheNeighbourHoldsIsReadWhole) {
  const int zhuang = Class("庄"), she = Class("社"), tu = Class("土"), wang = Class("王");
  const Case cases[] = {
      {"社 read 土, whole a little worse", 57, 45, she, 73, true},
      {"社 read 土, whole better", 57, 45, she, 40, true},
      {"the whole too much worse", 57, 45, she, 80, false},
      {"the whole read poorly though better than the record", 57, 45, she, 215, false},
      {"the whole read as a digit", 57, 45, shared::DigitClass(1), 30, false},
      {"the neighbour's ink a stroke's tip", 49, 45, she, 73, false},
      {"the records overlapping", 57, 40, she, 73, false},
      {"the whole the same hanzi, no better", 57, 45, tu, 59, false},
      {"the whole another hanzi, better", 57, 45, wang, 50, true},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(120, 50);
    line.Attach(ctx, classifier);
    line.Frame(0, 5, kTop, 44, kBottom);
    line.Box(0, 48, kTop, c.radical_right, kBottom);
    LabelLine::Enter(ctx, 0, 5, kTop, c.radical_right, kBottom);
    line.Segment(ctx, 1, 60, kTop, 86, kBottom);
    AddRecord(ctx.line.records, 5, kTop, 44, kBottom, zhuang, 50);
    AddRecord(ctx.line.records, c.second_left, kTop, 86, kBottom, tu, 59);
    classifier.Answer(48, 86, {{c.whole_class}, {c.whole_score}});
    EXPECT_EQ(ReadSharedInkAgain(ctx, 2), c.replaced ? 1 : 0) << c.what;
    const std::vector<std::pair<int, int>> expected = {
        {zhuang, 5}, c.replaced ? std::pair{c.whole_class, 48} : std::pair{tu, c.second_left}};
    EXPECT_EQ(ClassesAndLefts(ctx.line.records, 0), expected) << c.what;
  }
}

// A name, a nation or a bureau is weighed by its own list: its records are
// left as read.
TEST(TouchingPrintSharedInkTest, LinesOfTheirOwnListsAreLeftAsRead) {
  const int zhuang = Class("庄"), she = Class("社"), tu = Class("土");
  for (const int kind : {0, 1, 2}) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(120, 50);
    line.Attach(ctx, classifier);
    ctx.line.name_line = kind == 0;
    ctx.line.nation_line = kind == 1;
    ctx.line.authority_line = kind == 2;
    line.Frame(0, 5, kTop, 44, kBottom);
    line.Box(0, 48, kTop, 57, kBottom);
    LabelLine::Enter(ctx, 0, 5, kTop, 57, kBottom);
    line.Segment(ctx, 1, 60, kTop, 86, kBottom);
    AddRecord(ctx.line.records, 5, kTop, 44, kBottom, zhuang, 50);
    AddRecord(ctx.line.records, 45, kTop, 86, kBottom, tu, 59);
    classifier.Answer(48, 86, {{she}, {40}});
    EXPECT_EQ(ReadSharedInkAgain(ctx, 2), 0) << kind;
    EXPECT_EQ(classifier.calls, 0) << kind;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
