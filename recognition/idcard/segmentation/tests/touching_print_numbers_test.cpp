#include "recognition/idcard/segmentation/touching_print_regrouping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/idcard/segmentation/tests/touching_print_fixture.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

// Touching print cut again around house numbers: digits joined to hanzi
// or to each other, and numbers out of form.
namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {
using namespace touching_fixture;  // NOLINT(google-build-using-namespace): the tests' own line

// A 1 whose foot touches the hanzi after it, one segment read as one hanzi
// (1栋 read 琳): a stem at 125-131, a two-row joint at 132, the hanzi as a
// frame at 133-166.
TEST(TouchingPrintRegroupingTest, DigitJoinedToTheHanziAfterItIsCutWhereTheFormsAllow) {
  const int dong = Class("栋"), lin = Class("琳"), mu = Class("木");
  struct Case {
    std::string what;
    int whole_score;
    int hanzi_class, digit_score, hanzi_score;
    bool cut;
  } cases[] = {
      {"1栋 read 琳", 250, dong, 80, 60, true},
      {"a 1 before a hanzi no number ends with", 250, mu, 80, 60, false},
      {"the digit read poorly", 250, dong, 320, 60, false},
      {"the hanzi read poorly", 250, dong, 80, 230, false},
      {"the whole read well", 120, dong, 80, 60, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.line.Box(f.segments, 125, kTop, 131, kBottom);
    f.line.Box(f.segments, 132, kBottom - 1, 132, kBottom);
    f.Frame(f.segments, 133, 166);
    f.AddRecord(125, 166, lin, c.whole_score);
    ++f.segments;
    f.classifier.Answer(125, 132, {{DigitClass(1)}, {c.digit_score}});
    f.classifier.Answer(133, 166, {{c.hanzi_class}, {c.hanzi_score}});
    EXPECT_EQ(RegroupTouchingPrint(f.ctx, f.segments), c.cut ? 1 : 0) << c.what;
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(1), 125}, {dong, 133}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{lin, 125}})) << c.what;
  }
}

// A number's two 1s joined by spread ink and read as one hanzi before 号
// (11号 read 竹号): stems at 125-131 and 133-139 joined by a two-row
// joint at 132, read poorly as a whole, then the frame of what follows.
TEST(TouchingPrintRegroupingTest, PoorHanziBeforeANumberFormIsCutIntoDigits) {
  const int hao = Class("号"), zhu = Class("竹"), mu = Class("木");
  struct Case {
    std::string what;
    int whole_score, after;
    bool cut;
  } cases[] = {
      {"11号 read 竹号", 150, hao, true},
      {"the whole read well", 120, hao, false},
      {"before a hanzi no number ends with", 150, mu, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.line.Box(f.segments, 125, kTop, 131, kBottom);
    f.line.Box(f.segments, 132, kBottom - 1, 132, kBottom);
    f.line.Box(f.segments, 133, kTop, 139, kBottom);
    f.AddRecord(125, 139, zhu, c.whole_score);
    ++f.segments;
    f.Frame(f.segments, 150, 185);
    f.AddRecord(150, 185, c.after, 50);
    ++f.segments;
    f.classifier.Answer(125, 132, {{DigitClass(1)}, {80}});
    f.classifier.Answer(133, 139, {{DigitClass(1)}, {80}});
    EXPECT_EQ(RegroupTouchingPrint(f.ctx, f.segments), c.cut ? 1 : 0) << c.what;
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(1), 125}, {DigitClass(1), 133}, {c.after, 150}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{zhu, 125}, {c.after, 150}})) << c.what;
  }
}

// A number out of form that no cutting mends until one further on has cut
// its neighbour free (自治州 read 自9台州 after 台 and a piece of 州 were
// cut apart): on an address line it is cut again once more. The 氵 of 治 at
// 125-134 read 9 (well enough that, over the three records, 台 and 州 cut
// apart read better than 治 and 州), 台 at 137-160 and the left of 州 at
// 165-180 one record, the right of 州 at 183-200 read 1, a hanzi read well
// at 205-240.
TEST(TouchingPrintRegroupingTest, ANumberOutOfFormIsCutAgainOnceACuttingBesideFreedItsHanzi) {
  const int zhi = Class("治"), tai = Class("台"), zhou = Class("州"), ma = Class("马");
  for (const bool address_line : {true, false}) {
    Fixture f;
    f.ctx.line.address_line = address_line;
    f.Frame(f.segments, 125, 134);
    f.AddRecord(125, 134, DigitClass(9), 30);
    ++f.segments;
    f.Frame(f.segments, 137, 160);
    ++f.segments;
    f.Frame(f.segments, 165, 180);
    f.AddRecord(137, 180, Class("合"), 292);
    ++f.segments;
    f.Frame(f.segments, 183, 200);
    f.AddRecord(183, 200, DigitClass(1), 566);
    ++f.segments;
    f.Frame(f.segments, 205, 240);
    f.AddRecord(205, 240, ma, 50);
    ++f.segments;
    f.classifier.Answer(125, 160, {{zhi}, {50}});
    f.classifier.Answer(137, 160, {{tai}, {60}});
    f.classifier.Answer(165, 200, {{zhou}, {48}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (address_line)
      EXPECT_EQ(f.Tail(), (Tail{{zhi, 125}, {zhou, 165}, {ma, 205}}));
    else
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(9), 125}, {tai, 137}, {zhou, 165}, {ma, 205}}));
  }
}

// A hanzi of an address cut by spread ink into a stem read as a 1 and the
// rest read as a narrower hanzi (治 read 1台): a number no address ends so.
// The stem at 125-131, the rest a frame at 134-160, then 州 at 165-200;
// the two read as one cell (治) replace them where the cutting reads no
// worse than 40 above their mean.
TEST(TouchingPrintRegroupingTest, NumberOutOfFormOnAnAddressLineIsCutAgain) {
  const int zhi = Class("治"), tai = Class("台"), zhou = Class("州"), hao = Class("号");
  struct Case {
    std::string what;
    bool address_line;
    int rest, whole_score;
    bool cut;
  } cases[] = {
      {"治 read 1台", true, tai, 60, true},
      {"the whole reading at the slack", true, tai, 70, false},
      {"not an address line", false, tai, 60, false},
      {"a 1 before 号 is a number", true, hao, 60, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.line.Box(f.segments, 125, kTop, 131, kBottom);
    f.AddRecord(125, 131, DigitClass(1), 54);
    ++f.segments;
    f.Frame(f.segments, 134, 160);
    f.AddRecord(134, 160, c.rest, 6);
    ++f.segments;
    f.Frame(f.segments, 165, 200);
    f.AddRecord(165, 200, zhou, 20);
    ++f.segments;
    f.classifier.Answer(125, 131, {{DigitClass(1)}, {54}});
    f.classifier.Answer(134, 160, {{c.rest}, {6}});
    f.classifier.Answer(125, 160, {{zhi}, {c.whole_score}});
    f.classifier.Answer(165, 200, {{zhou}, {20}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{zhi, 125}, {zhou, 165}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(1), 125}, {c.rest, 134}, {zhou, 165}})) << c.what;
  }
}

// A house number's digits run together (2192 read 2重2): the 2 (a frame at
// 125-140) stands before 重, a blob at 145-172 whose 1 (145-152) and 9 (a
// frame at 157-172) touch, read poorly; 号 follows at 177-212. Cut apart, the 1 keeps some
// of the 9's ink and reads at 300-340: out of form, that still makes a
// good digit cell, beyond 340 it does not.
TEST(TouchingPrintRegroupingTest, DigitsRunTogetherOutOfFormAreCutAtTheLooserDigitLimit) {
  const int zhong = Class("重"), hao = Class("号");
  struct Case {
    std::string what;
    int one_score;
    bool cut;
  } cases[] = {
      {"the 1 read at 320", 320, true},
      {"the 1 read at 339", 339, true},
      {"the 1 read at 340", 340, false},
      {"the 1 read at 380", 380, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = true;
    f.Frame(f.segments, 125, 140);
    f.AddRecord(125, 140, DigitClass(2), 50);
    ++f.segments;
    f.line.Box(f.segments, 145, kTop, 152, kBottom);
    f.Frame(f.segments, 157, 172);
    f.AddRecord(145, 172, zhong, 250);
    ++f.segments;
    f.Frame(f.segments, 177, 212);
    f.AddRecord(177, 212, hao, 20);
    ++f.segments;
    f.classifier.Answer(125, 140, {{DigitClass(2)}, {50}});
    f.classifier.Answer(145, 172, {{zhong}, {250}});
    f.classifier.Answer(145, 152, {{DigitClass(1)}, {c.one_score}});
    f.classifier.Answer(157, 172, {{DigitClass(9)}, {100}});
    f.classifier.Answer(177, 212, {{hao}, {20}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(2), 125}, {DigitClass(1), 145}, {DigitClass(9), 157}, {hao, 177}}))
          << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(2), 125}, {zhong, 145}, {hao, 177}})) << c.what;
  }
}

// Heavy print joins a number's digits to each other and to what follows
// them so that no column between them holds less ink (19号 read 鲥): the
// record, frames at 125-142, 143-160 and 161-196 side by side (twice the
// line's hanzi, the columns where they meet full of ink), is also cut at a
// digit's pitch, half a hanzi (18 columns) among them, where it stands as
// a number does on an address line and reads as no good hanzi, or however
// well it reads, being two hanzi wide (40号 read 疆 at 208).
TEST(TouchingPrintRegroupingTest, DigitsJoinedWithoutLeastInkAreCutAtTheDigitPitch) {
  const int shi = Class("鲥"), hao = Class("号"), lou = Class("楼"), cun = Class("村");
  struct Case {
    std::string what;
    bool address_line;
    int after;  // the record after it; -1: none, the line ends
    int whole_score;
    bool cut;
  } cases[] = {
      {"19号 read 鲥 before 楼", true, lou, 256, true},
      {"19号 read 鲥 at the line's end", true, -1, 256, true},
      {"before a hanzi no number ends with", true, cun, 256, false},
      {"read as a good hanzi, two hanzi wide", true, lou, 200, true},
      {"not an address line", false, lou, 256, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    for (const auto& [l, r] : {std::pair{125, 142}, {143, 160}, {161, 196}}) f.Frame(f.segments, l, r);
    f.AddRecord(125, 196, shi, c.whole_score);
    ++f.segments;
    if (c.after >= 0) {
      f.Frame(f.segments, 201, 236);
      f.AddRecord(201, 236, c.after, 40);
      ++f.segments;
      f.classifier.Answer(201, 236, {{c.after}, {40}});
    }
    f.classifier.Answer(125, 196, {{shi}, {c.whole_score}});
    f.classifier.Answer(125, 142, {{DigitClass(1)}, {80}});
    f.classifier.Answer(143, 160, {{DigitClass(9)}, {90}});
    f.classifier.Answer(161, 196, {{hao}, {60}});
    RegroupTouchingPrint(f.ctx, f.segments);
    Tail expected = c.cut ? Tail{{DigitClass(1), 125}, {DigitClass(9), 143}, {hao, 161}} : Tail{{shi, 125}};
    if (c.after >= 0) expected.emplace_back(c.after, 201);
    EXPECT_EQ(f.Tail(), expected) << c.what;
  }
}

// A unit's number joined to its 单 (4单元 read 弹元): a record 1.5 of the
// line's hanzi wide before 元, 4 a frame at 125-142 and 单 one at 143-178
// side by side, is cut at a digit's pitch however well it reads; before a
// hanzi other than 元 a record that wide and read well stays whole.
TEST(TouchingPrintRegroupingTest, AUnitNumberJoinedToItsDanIsCutAtTheDigitPitch) {
  const int dan_joined = Class("弹"), dan = Class("单"), yuan = Class("元"), cun = Class("村");
  for (const int after : {yuan, cun}) {
    Fixture f;
    f.ctx.line.address_line = true;
    for (const auto& [l, r] : {std::pair{125, 142}, {143, 178}}) f.Frame(f.segments, l, r);
    f.AddRecord(125, 178, dan_joined, 196);
    ++f.segments;
    f.Frame(f.segments, 183, 218);
    f.AddRecord(183, 218, after, 40);
    ++f.segments;
    f.classifier.Answer(125, 178, {{dan_joined}, {196}});
    f.classifier.Answer(125, 142, {{DigitClass(4)}, {80}});
    f.classifier.Answer(143, 178, {{dan}, {60}});
    f.classifier.Answer(183, 218, {{after}, {40}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (after == yuan)
      EXPECT_EQ(f.Tail(), (Tail{{DigitClass(4), 125}, {dan, 143}, {yuan, 183}}));
    else
      EXPECT_EQ(f.Tail(), (Tail{{dan_joined, 125}, {cun, 183}}));
  }
}

// A digit alone may end an address line, its number going on at the next
// line's start (号2 and 单元 read 罩 and 单元): 号 (a frame at 125-160)
// and 2 (one at 161-178) side by side after a 6 (the third hanzi read so). Before a hanzi no number ends with, the 2
// stands alone out of form.
TEST(TouchingPrintRegroupingTest, ADigitAloneMayEndAnAddressLine) {
  const int zhao = Class("罩"), hao = Class("号"), cun = Class("村");
  for (const bool line_end : {true, false}) {
    Fixture f;
    f.ctx.line.address_line = true;
    f.ctx.line.records.records[2].classes[0] = static_cast<int16_t>(DigitClass(6));
    f.Frame(f.segments, 125, 160);
    f.Frame(f.segments, 161, 178);
    f.AddRecord(125, 178, zhao, 321);
    ++f.segments;
    if (!line_end) {
      f.Frame(f.segments, 183, 218);
      f.AddRecord(183, 218, cun, 40);
      ++f.segments;
      f.classifier.Answer(183, 218, {{cun}, {40}});
    }
    f.classifier.Answer(125, 160, {{hao}, {22}});
    f.classifier.Answer(161, 178, {{DigitClass(2)}, {117}});
    RegroupTouchingPrint(f.ctx, f.segments);
    Tail expected = line_end ? Tail{{hao, 125}, {DigitClass(2), 161}} : Tail{{zhao, 125}, {cun, 183}};
    EXPECT_EQ(f.Tail(), expected) << (line_end ? "at the line's end" : "before 村");
  }
}

// A number wrapped onto the next line, its last digit joined to the 室
// after it (961室 wrapped as 96 and 1室 read 煊 at 206, 68 columns beside a
// height of 43): the line's first record, 1.5 of its height wide (1 a
// frame at 5-22, 室 one at 23-58), is cut at a digit's pitch where the
// line before ended with a digit, however well it reads; after a line
// ending with a hanzi, or with none before it, it stays whole.
TEST(TouchingPrintRegroupingTest, ANumberWrappedOntoTheLinesStartIsCutAtTheDigitPitch) {
  const int xuan = Class("煊"), shi = Class("室"), cun = Class("村");
  struct Case {
    std::string what;
    std::vector<int> before;
    bool cut;
  } cases[] = {
      {"after a line ending with a digit", {cun, DigitClass(9), DigitClass(6)}, true},
      {"after a line ending with a hanzi", {DigitClass(9), DigitClass(6), cun}, false},
      {"first on the card", {}, false},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(100, 50);
    line.Attach(ctx, classifier);
    ctx.line.address_line = true;
    ctx.line.previous_classes = c.before;
    line.Frame(0, 5, kTop, 22, kBottom);
    line.Frame(0, 23, kTop, 58, kBottom);
    LabelLine::Enter(ctx, 0, 5, kTop, 58, kBottom);
    AddRecord(ctx.line.records, 5, kTop, 58, kBottom, xuan, 206);
    classifier.Answer(5, 58, {{xuan}, {206}});
    classifier.Answer(5, 22, {{DigitClass(1)}, {80}});
    classifier.Answer(23, 58, {{shi}, {50}});
    RegroupTouchingPrint(ctx, 1);
    const Tail expected = c.cut ? Tail{{DigitClass(1), 5}, {shi, 23}} : Tail{{xuan, 5}};
    EXPECT_EQ(ClassesAndLefts(ctx.line.records, 0), expected) << c.what;
  }
}

// Two 1s of a room number run together read as a hanzi no wider than one
// and read fairly (单元1199室 read 单元竹99室, 竹 at 151): after the 元 of
// 单元, where an address allows no hanzi, frames at 125-142 and 143-160
// before a 9 at 165-182 are cut at a digit's pitch into 1 and 1, which
// need only read better; after 村 the record stays.
TEST(TouchingPrintRegroupingTest, AHanziWhereTheAddressAllowsNoneIsCutIntoDigits) {
  const int zhu = Class("竹"), yuan = Class("元"), cun = Class("村");
  for (const int before : {yuan, cun}) {
    Fixture f;
    f.ctx.line.address_line = true;
    f.ctx.line.records.records[2].classes[0] = static_cast<int16_t>(before);
    f.Frame(f.segments, 125, 142);
    f.Frame(f.segments, 143, 160);
    f.AddRecord(125, 160, zhu, 151);
    ++f.segments;
    f.Frame(f.segments, 165, 182);
    f.AddRecord(165, 182, DigitClass(9), 60);
    ++f.segments;
    f.classifier.Answer(125, 160, {{zhu}, {151}});
    f.classifier.Answer(125, 142, {{DigitClass(1)}, {90}});
    f.classifier.Answer(143, 160, {{DigitClass(1)}, {100}});
    f.classifier.Answer(165, 182, {{DigitClass(9)}, {60}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected = before == yuan ? Tail{{DigitClass(1), 125}, {DigitClass(1), 143}, {DigitClass(9), 165}}
                                         : Tail{{zhu, 125}, {DigitClass(9), 165}};
    EXPECT_EQ(f.Tail(), expected) << (before == yuan ? "after 元" : "after 村");
  }
}

// A hanzi no wider than one read poorly beside a digit on an address line
// may be the number's other digits joined (1909 read 艚09): frames at
// 125-142 and 143-160 side by side before a 0 at 165-182 are cut at the
// digits' pitch into 1 and 9.
TEST(TouchingPrintRegroupingTest, PoorHanziBesideADigitIsCutIntoDigits) {
  const int cao = Class("艚");
  struct Case {
    std::string what;
    bool address_line;
    int whole_score;
    bool cut;
  } cases[] = {
      {"19 read 艚 before 0", true, 281, true},
      {"the hanzi read fairly", true, 150, false},
      {"not an address line", false, 281, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.Frame(f.segments, 125, 142);
    f.Frame(f.segments, 143, 160);
    f.AddRecord(125, 160, cao, c.whole_score);
    ++f.segments;
    f.Frame(f.segments, 165, 182);
    f.AddRecord(165, 182, DigitClass(0), 50);
    ++f.segments;
    f.classifier.Answer(125, 160, {{cao}, {c.whole_score}});
    f.classifier.Answer(125, 142, {{DigitClass(1)}, {90}});
    f.classifier.Answer(143, 160, {{DigitClass(9)}, {100}});
    f.classifier.Answer(165, 182, {{DigitClass(0)}, {50}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected = c.cut ? Tail{{DigitClass(1), 125}, {DigitClass(9), 143}, {DigitClass(0), 165}}
                                : Tail{{cao, 125}, {DigitClass(0), 165}};
    EXPECT_EQ(f.Tail(), expected) << c.what;
  }
}

// A hanzi cut by spread ink into pieces read as digits no better than a
// digit cell may be (118号6单元 read 11811 6单元: 号 as two stems read 1 at
// 459 and 400): after an 8 (a frame at 125-142), a stem at 147-152 and a
// frame at 155-182 read as 1s, then a 6 (187-204); the two together read
// 号. Read well, 号 replaces them by the usual margin; read only fairly
// (224), by twice that margin; digits read as a digit cell may be stay.
TEST(TouchingPrintRegroupingTest, PiecesReadAsPoorDigitsAreJoinedIntoTheirHanzi) {
  const int hao = Class("号");
  struct Case {
    std::string what;
    int stem_score, rest_score, whole_score;
    bool cut;
  } cases[] = {
      {"号 read 1 1 at 459 and 400, whole read fairly", 459, 400, 224, true},
      {"pieces read at 320, whole read well", 320, 320, 100, true},
      {"pieces read at 300, whole read fairly", 300, 300, 224, false},
      {"digits read as a digit may be", 250, 250, 100, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = true;
    f.Frame(f.segments, 125, 142);
    f.AddRecord(125, 142, DigitClass(8), 50);
    ++f.segments;
    f.line.Box(f.segments, 147, kTop, 152, kBottom);
    f.AddRecord(147, 152, DigitClass(1), c.stem_score);
    ++f.segments;
    f.Frame(f.segments, 155, 182);
    f.AddRecord(155, 182, DigitClass(1), c.rest_score);
    ++f.segments;
    f.Frame(f.segments, 187, 204);
    f.AddRecord(187, 204, DigitClass(6), 50);
    ++f.segments;
    f.classifier.Answer(125, 142, {{DigitClass(8)}, {50}});
    f.classifier.Answer(147, 152, {{DigitClass(1)}, {c.stem_score}});
    f.classifier.Answer(155, 182, {{DigitClass(1)}, {c.rest_score}});
    f.classifier.Answer(147, 182, {{hao}, {c.whole_score}});
    f.classifier.Answer(187, 204, {{DigitClass(6)}, {50}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected =
        c.cut ? Tail{{DigitClass(8), 125}, {hao, 147}, {DigitClass(6), 187}}
              : Tail{{DigitClass(8), 125}, {DigitClass(1), 147}, {DigitClass(1), 155}, {DigitClass(6), 187}};
    EXPECT_EQ(f.Tail(), expected) << c.what;
  }
}

// A digit cell is good below 300, or below 340 once the cutter is told the
// records hold a number out of form.
TEST(TouchingPrintRegroupingTest, DigitCellsAreGoodBelowTheirLimit) {
  struct Case {
    int score;
    bool looser, good;
  } cases[] = {{299, false, true}, {300, false, false}, {320, false, false},
               {320, true, true},  {339, true, true},   {340, true, false}};
  for (const Case& c : cases) {
    Fixture f;
    f.line.Box(f.segments, 125, kTop, 132, kBottom);
    f.Enter(f.segments, 125, 132);
    ++f.segments;
    f.classifier.Answer(125, 132, {{DigitClass(1)}, {c.score}});
    touching::Span span;
    span.left = 125;
    span.right = 132;
    span.top = kTop;
    span.bottom = kBottom;
    span.starts = {125, 133};
    touching::SpanCutter cutter(f.ctx, f.segments, span, 36);
    if (c.looser) cutter.LooserDigits();
    const touching::Cell& cell = cutter.CellAt(0, 1);
    EXPECT_EQ(cell.cls(), DigitClass(1)) << c.score << (c.looser ? " looser" : "");
    EXPECT_EQ(cell.good, c.good) << c.score << (c.looser ? " looser" : "");
  }
}

TEST(TouchingPrintRegroupingTest, NumbersOfAnAddressEndBeforeWhatANumberEndsWith) {
  const int dash = Class("-");
  for (int next : {-1, DigitClass(0), Class("号"), Class("室"), dash})
    EXPECT_TRUE(touching::NumberEndsWell(next)) << next;
  for (int next : {Class("村"), Class("台"), Class("区")}) EXPECT_FALSE(touching::NumberEndsWell(next)) << next;
}

// A speck beside a stem read as a digit is no cell of a cutting: a digit
// stands at least half a hanzi (36) high.
TEST(TouchingPrintRegroupingTest, DigitCellsStandAtLeastHalfAHanziHigh) {
  struct Case {
    const char* what;
    int top;
    bool fair;
  } cases[] = {
      {"a speck 5 rows high", kBottom - 4, false}, {"17 rows", kBottom - 16, false}, {"18 rows", kBottom - 17, true}};
  for (const Case& c : cases) {
    Fixture f;
    f.line.Box(f.segments, 125, kTop, 131, kBottom);
    f.line.Box(f.segments, 135, c.top, 140, kBottom);
    f.Enter(f.segments, 125, 140);
    ++f.segments;
    f.classifier.Answer(135, 140, {{DigitClass(1)}, {54}});
    touching::Span span;
    span.left = 125;
    span.right = 140;
    span.top = kTop;
    span.bottom = kBottom;
    span.starts = {125, 133, 141};
    touching::SpanCutter cutter(f.ctx, f.segments, span, 36);
    const touching::Cell& cell = cutter.CellAt(1, 2);
    EXPECT_EQ(cell.cls(), DigitClass(1)) << c.what;
    EXPECT_EQ(cell.fair, c.fair) << c.what;
  }
}

TEST(TouchingPrintRegroupingTest, NumberFormsAreWhatHouseAndRoomNumbersEndWith) {
  for (const char* c : {"号", "栋", "幢", "单", "室", "组", "楼"}) EXPECT_TRUE(touching::IsNumberForm(Class(c))) << c;
  for (const char* c : {"村", "路", "市"}) EXPECT_FALSE(touching::IsNumberForm(Class(c))) << c;
  EXPECT_FALSE(touching::IsNumberForm(-1));
}

// A 1 on a wide foot touching the digit after it (1801室 read 11801室): a
// stem at 8-11, its foot two rows deep at 12-19, the next digit solid from
// 20. The least ink runs flat over the foot; its last column, 19, parts
// the two where the run's first, 12, cuts the foot off the stem. A foot of
// one column leaves no run to end.
TEST(TouchingPrintRegroupingTest, AFlatRunOfLeastInkIsCutAtItsEndToo) {
  struct Case {
    std::string what;
    int foot_right;
    std::vector<int> ends;
  } cases[] = {
      {"a foot eight columns long", 19, {19}},
      {"a foot of one column", 12, {}},
  };
  for (const Case& c : cases) {
    SegmentationContext ctx;
    ScriptedClassifier classifier;
    LabelLine line(60, 50);
    line.Attach(ctx, classifier);
    line.Box(0, 8, kTop, 11, kBottom);
    line.Box(0, 12, kBottom - 1, c.foot_right, kBottom);
    line.Box(0, c.foot_right + 1, kTop, c.foot_right + 16, kBottom);
    touching::Span span;
    span.left = 5;
    span.right = 45;
    span.top = kTop;
    span.bottom = kBottom;
    std::vector<int> ends;
    touching::AddFlatRunEnds(ctx, span, 36, ends);
    EXPECT_EQ(ends, c.ends) << c.what;
    const std::vector<int> least = touching::CutColumns(ctx, span, 36, 20);
    EXPECT_EQ(std::count(least.begin(), least.end(), 19), 0) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
