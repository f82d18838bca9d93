#include "recognition/idcard/segmentation/touching_print_regrouping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {

constexpr int kHanzi = 100;  // a hanzi of the line read well
constexpr int kTop = 5, kBottom = 40;

int Class(const char* utf8) { return (*shared::ClassesOfText(utf8))[0]; }

// A line of three hanzi 36 columns wide and high (the line's hanzi) from
// column 5, each its own segment drawn as a frame, then the case's print.
struct Fixture {
  Fixture() : line(300, 50) {
    line.Attach(ctx, classifier);
    for (int k = 0; k < 3; ++k) {
      Frame(segments, 5 + 40 * k, 5 + 40 * k + 35);
      AddRecord(5 + 40 * k, 5 + 40 * k + 35, kHanzi, 50);
      ++segments;
    }
  }
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;

  // A hanzi drawn as a frame into segment `s`.
  void Frame(int s, int l, int r) {
    line.Box(s, l, kTop, r, kBottom);
    for (int y = kTop + 1; y < kBottom; ++y)
      for (int x = l + 1; x < r; ++x) line.px[static_cast<std::size_t>(y) * line.width + x] = 0;
  }
  // Segment `s` spans columns l..r (its ink drawn by the case).
  void Enter(int s, int l, int r) {
    const auto i = static_cast<std::size_t>(s);
    ctx.segments.left[i] = static_cast<int16_t>(l);
    ctx.segments.top[i] = kTop;
    ctx.segments.right[i] = static_cast<int16_t>(r);
    ctx.segments.bottom[i] = kBottom;
  }
  void AddRecord(int l, int r, int cls, int score) {
    CharRecord& c = ctx.line.records.records[static_cast<std::size_t>(ctx.line.records.count++)];
    c = CharRecord{};
    c.left = static_cast<uint16_t>(l);
    c.top = kTop;
    c.width = static_cast<uint16_t>(r - l + 1);
    c.height = kBottom - kTop + 1;
    c.classes.fill(-1);
    c.scores.fill(kUnclassifiedScore);
    c.classes[0] = static_cast<int16_t>(cls);
    c.scores[0] = static_cast<int16_t>(score);
    Enter(segments, l, r);
  }
  // The records after the three hanzi: class and left column.
  std::vector<std::pair<int, int>> Tail() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 3; i < ctx.line.records.count; ++i) {
      const CharRecord& r = ctx.line.records.records[static_cast<std::size_t>(i)];
      out.emplace_back(r.classes[0], r.left);
    }
    return out;
  }
};

using Tail = std::vector<std::pair<int, int>>;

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

// Three hanzi joined by their ink into two records (站前街 read 蝣鞲): the
// frames at 125-160, 164-199 and 203-238, joined along their foot; the
// records end inside the second hanzi.
TEST(TouchingPrintRegroupingTest, ThreeHanziJoinedIntoTwoRecordsAreCutAgain) {
  struct Case {
    std::string what;
    int cell_score;
    bool cut;
  } cases[] = {
      {"each hanzi reads well", 70, true},
      {"the cells read poorly", 240, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (int l : {125, 164, 203}) f.Frame(f.segments, l, l + 35);
    f.line.Box(f.segments, 161, kBottom, 163, kBottom);
    f.line.Box(f.segments, 200, kBottom, 202, kBottom);
    f.AddRecord(125, 180, 201, 260);
    f.AddRecord(181, 238, 202, 270);
    f.Enter(f.segments, 125, 238);
    ++f.segments;
    f.classifier.Answer(125, 161, {{301}, {c.cell_score}});
    f.classifier.Answer(162, 200, {{302}, {c.cell_score}});
    f.classifier.Answer(201, 238, {{303}, {c.cell_score}});
    EXPECT_EQ(RegroupTouchingPrint(f.ctx, f.segments), c.cut ? 1 : 0) << c.what;
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{301, 125}, {302, 162}, {303, 201}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{201, 125}, {202, 181}})) << c.what;
  }
}

// A piece of a hanzi read as a record of its own inside the columns of a
// record cut again (the top of 省 read 2, listed before 省 joined to 松)
// is replaced with it: the cutting's cells read all the ink between their
// columns, the piece's too. The joined hanzi of the test above, the piece
// at 128-136 listed before the record holding it; the span is cut as it
// would be without the piece.
TEST(TouchingPrintRegroupingTest, APieceWithinTheColumnsOfRecordsCutAgainGoesWithThem) {
  for (const bool piece : {true, false}) {
    Fixture f;
    for (int l : {125, 164, 203}) f.Frame(f.segments, l, l + 35);
    f.line.Box(f.segments, 161, kBottom, 163, kBottom);
    f.line.Box(f.segments, 200, kBottom, 202, kBottom);
    if (piece) f.AddRecord(128, 136, DigitClass(2), 76);
    f.AddRecord(125, 180, 201, 260);
    f.AddRecord(181, 238, 202, 270);
    f.Enter(f.segments, 125, 238);
    ++f.segments;
    f.classifier.Answer(125, 161, {{301}, {70}});
    f.classifier.Answer(162, 200, {{302}, {70}});
    f.classifier.Answer(201, 238, {{303}, {70}});
    EXPECT_EQ(RegroupTouchingPrint(f.ctx, f.segments), 1) << piece;
    EXPECT_EQ(f.Tail(), (Tail{{301, 125}, {302, 162}, {303, 201}})) << piece;
  }
}

// A hanzi cut in two (社 of 社区 read 斗土): two narrow records, the first
// read as a hanzi, together no wider than a hanzi may be, are read again as
// one cell, which replaces them where it reads 40 better than their mean.
// The left piece at 125-139, the right at 142-160 (0.42 and 0.53 of the
// line's hanzi).
TEST(TouchingPrintRegroupingTest, AHanziCutInTwoNarrowPiecesIsReadWhole) {
  const int she = Class("社"), dou = Class("斗"), tu = Class("土");
  struct Case {
    const char* what;
    int left_class, right_end, whole_score;
    bool cut;
  } cases[] = {
      {"社 read 斗土", dou, 160, 60, true},
      {"the whole not 40 better than the pieces' mean", dou, 160, 71, false},
      {"the left piece read as a digit", DigitClass(4), 160, 60, false},
      {"the pieces wider together than a hanzi may be", dou, 175, 60, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.line.Box(f.segments, 125, kTop, 139, kBottom);
    f.AddRecord(125, 139, c.left_class, 120);
    ++f.segments;
    f.line.Box(f.segments, 142, kTop, c.right_end, kBottom);
    f.AddRecord(142, c.right_end, tu, 100);
    ++f.segments;
    f.classifier.Answer(125, c.right_end, {{she}, {c.whole_score}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{she, 125}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{c.left_class, 125}, {tu, 142}})) << c.what;
  }
}

// A left piece read poorly (at 160 or worse, 斗 for the 礻 of 社 with a
// stroke of the hanzi before) may be a little wider than a narrow piece:
// below 0.8 of the line's hanzi; one read well stays under 0.7. The left
// piece at 125-l, the right at 153-170 (together 1.28 hanzi widths).
TEST(TouchingPrintRegroupingTest, APoorlyReadPieceALittleWiderIsReadWholeWithTheNarrowOneBeside) {
  const int she = Class("社"), dou = Class("斗"), tu = Class("土");
  struct Case {
    const char* what;
    int left_end, left_score;
    bool cut;
  } cases[] = {
      {"0.75 wide, read at 337", 151, 337, true},
      {"0.75 wide, read at 160", 151, 160, true},
      {"0.75 wide, read at 159", 151, 159, false},
      {"0.81 wide, read at 337", 153, 337, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.line.Box(f.segments, 125, kTop, c.left_end - 1, kBottom);
    f.AddRecord(125, c.left_end, dou, c.left_score);
    ++f.segments;
    const int right_start = std::max(c.left_end + 1, 153);
    f.line.Box(f.segments, right_start, kTop, 170, kBottom);
    f.AddRecord(right_start, 170, tu, 100);
    ++f.segments;
    f.classifier.Answer(125, 170, {{she}, {60}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{she, 125}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{dou, 125}, {tu, right_start}})) << c.what;
  }
}

// A record wider than a hanzi may be beside a narrow hanzi that lost its
// ink to it (街社 read 斟土: 1.42 and 0.61 of the line's hanzi): a cutting
// into as many cells, at the ink's own gap, replaces them where it reads
// better on average at all; elsewhere the margin of 40 stands. The hanzi
// are frames at 125-158 and 162-197, the records 125-175 and 176-197.
TEST(TouchingPrintRegroupingTest, AWideRecordBesideANarrowOneIsCutAgainAtTheirInk) {
  const int jie = Class("街"), she = Class("社"), zhen = Class("斟"), tu = Class("土");
  struct Case {
    const char* what;
    int narrow_class, cell_score;
    bool cut;
  } cases[] = {
      {"街社 read 斟土, the cells 29 better", tu, 116, true},
      {"the cells 1 better", tu, 145, true},
      {"the cells no better", tu, 146, false},
      {"the narrow record read as a digit", DigitClass(1), 116, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Frame(f.segments, 125, 158);
    f.AddRecord(125, 175, zhen, 242);
    ++f.segments;
    f.Frame(f.segments, 162, 197);
    f.AddRecord(176, 197, c.narrow_class, 49);
    ++f.segments;
    f.classifier.Answer(125, 158, {{jie}, {c.cell_score}});
    f.classifier.Answer(162, 197, {{she}, {c.cell_score}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{jie, 125}, {she, 162}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{zhen, 125}, {c.narrow_class, 176}})) << c.what;
  }
}

// A number out of form that no cutting mends until one further on has cut
// its neighbour free (自治州 read 自9台州 after 台 and a piece of 州 were
// cut apart): on an address line it is cut again once more. The 氵 of 治 at
// 125-134 read 9, 台 at 137-160 and the left of 州 at 165-180 one record,
// the right of 州 at 183-200 read 1, a hanzi read well at 205-240.
TEST(TouchingPrintRegroupingTest, ANumberOutOfFormIsCutAgainOnceACuttingBesideFreedItsHanzi) {
  const int zhi = Class("治"), tai = Class("台"), zhou = Class("州"), ma = Class("马");
  for (const bool address_line : {true, false}) {
    Fixture f;
    f.ctx.line.address_line = address_line;
    f.Frame(f.segments, 125, 134);
    f.AddRecord(125, 134, DigitClass(9), 277);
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

// Two neighbouring records read poorly that share a hanzi's ink (沁社 read
// 沌斗, a part of 社 in the first record): cut again, the cutting replaces
// them where it reads 40 better on average, though not well enough for a
// poor run's cutting (below 180); not on a name line, nor where one of the
// two reads well. The hanzi are frames at 125-158 and 162-197, the records
// 125-163 (too narrow to be cut again alone) and 164-197.
TEST(TouchingPrintRegroupingTest, TwoPoorNeighboursSharingAHanziAreCutAgain) {
  const int qin = Class("沁"), she = Class("社"), dun = Class("沌"), dou = Class("斗");
  struct Case {
    const char* what;
    int second_score;
    bool name_line, cut;
  } cases[] = {
      {"沁社 read 沌斗", 337, false, true},
      {"the second read well", 100, false, false},
      {"on a name line", 337, true, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.name_line = c.name_line;
    f.Frame(f.segments, 125, 158);
    f.AddRecord(125, 163, dun, 263);
    ++f.segments;
    f.Frame(f.segments, 162, 197);
    f.AddRecord(164, 197, dou, c.second_score);
    ++f.segments;
    f.classifier.Answer(125, 158, {{qin}, {190}});
    f.classifier.Answer(162, 197, {{she}, {190}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{qin, 125}, {she, 162}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{dun, 125}, {dou, 164}})) << c.what;
  }
}

// A name whose given name is joined into one record with the second
// character of a two-character surname (夏侯桂敏 read 夏蹦): the record
// is cut into three hanzi that read no better on average than the margin
// asks, and the cutting stands only where its cells spell a listed surname
// with the character before; there a cell may read as poorly as 259, not
// 260. A cutting with such a cell never wins by its reading alone.
TEST(TouchingPrintRegroupingTest, CuttingThatSpellsATwoCharacterSurnameWinsWithoutTheMargin) {
  struct Case {
    const char* what;
    const char* second;
    int gui_score, whole_score;
    bool cut;
  } cases[] = {
      {"夏侯, a listed surname", "侯", 200, 230, true},
      {"夏侯 with a cell read fairly", "侯", 259, 230, true},
      {"夏侯 with a cell read poorly", "侯", 260, 230, false},
      {"夏候, no surname", "候", 200, 230, false},
      {"夏候 with a cell read fairly, the record far worse", "候", 230, 400, false},
      {"夏候 with every cell read well, the record far worse", "候", 200, 400, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    // The fixture's first hanzi is 夏; its other two frames (45-80, 85-120)
    // and a third at 125-160 are the record read 蹦, two read hanzi after.
    f.ctx.line.records.records[0].classes[0] = static_cast<int16_t>(Class("夏"));
    f.ctx.line.records.count = 1;
    f.Frame(f.segments, 125, 160);
    f.AddRecord(45, 160, Class("蹦"), c.whole_score);
    ++f.segments;
    for (int l : {165, 205}) {
      f.Frame(f.segments, l, l + 35);
      f.AddRecord(l, l + 35, kHanzi, 50);
      ++f.segments;
    }
    f.classifier.Answer(45, 80, {{Class(c.second)}, {200}});
    f.classifier.Answer(85, 120, {{Class("桂")}, {c.gui_score}});
    f.classifier.Answer(125, 160, {{Class("敏")}, {200}});
    EXPECT_EQ(RegroupTouchingPrint(f.ctx, f.segments), c.cut ? 1 : 0) << c.what;
    std::vector<int> classes;
    for (int i = 0; i < f.ctx.line.records.count; ++i)
      classes.push_back(f.ctx.line.records.records[static_cast<std::size_t>(i)].classes[0]);
    if (c.cut)
      EXPECT_EQ(classes, (std::vector<int>{Class("夏"), Class(c.second), Class("桂"), Class("敏"), kHanzi, kHanzi}))
          << c.what;
    else
      EXPECT_EQ(classes, (std::vector<int>{Class("夏"), Class("蹦"), kHanzi, kHanzi})) << c.what;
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
// a number does on an address line and reads as no good hanzi.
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
      {"read as a good hanzi", true, lou, 200, false},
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

// A digit alone may end an address line, its number going on at the next
// line's start (号2 and 单元 read 罩 and 单元): 号 (a frame at 125-160)
// and 2 (one at 161-178) side by side after a 6 (the third hanzi read so). Before a hanzi no number ends with, the 2 stands
// alone out of form.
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

// A record twice as wide as the line's hanzi is no one hanzi (内蒙古 read
// 内骷): frames at 125-158 and 161-196, read as one at 149, are cut in two
// on an address line where the cells read better on average, without the
// margin and though 蒙 reads only fairly; a record under 1.7 hanzi widths
// (frames at 125-150 and 153-180), or one on another line, keeps the
// margin and wants every cell good.
TEST(TouchingPrintRegroupingTest, ARecordTwoHanziWideIsCutWhereItsCellsReadBetter) {
  const int ku = Class("骷"), meng = Class("蒙"), gu = Class("古");
  struct Case {
    std::string what;
    bool address_line;
    int split, right;  // the second frame's first column, the record's last
    int gu_score;
    bool cut;
  } cases[] = {
      {"内蒙古 read 内骷", true, 161, 196, 35, true},
      {"the cells no better on average", true, 161, 196, 80, false},
      {"a record 1.56 hanzi wide", true, 153, 180, 35, false},
      {"not an address line", false, 161, 196, 35, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.Frame(f.segments, 125, c.split - 3);
    f.Frame(f.segments, c.split, c.right);
    f.AddRecord(125, c.right, ku, 149);
    ++f.segments;
    f.classifier.Answer(125, c.right, {{ku}, {149}});
    f.classifier.Answer(125, c.split - 3, {{meng}, {222}});
    f.classifier.Answer(c.split, c.right, {{gu}, {c.gu_score}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected = c.cut ? Tail{{meng, 125}, {gu, c.split}} : Tail{{ku, 125}};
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
  for (int next : {-1, DigitClass(0), Class("号"), Class("室"), dash}) EXPECT_TRUE(touching::NumberEndsWell(next)) << next;
  for (int next : {Class("村"), Class("台"), Class("区")}) EXPECT_FALSE(touching::NumberEndsWell(next)) << next;
}

// A speck beside a stem read as a digit is no cell of a cutting: a digit
// stands at least half a hanzi (36) high.
TEST(TouchingPrintRegroupingTest, DigitCellsStandAtLeastHalfAHanziHigh) {
  struct Case {
    const char* what;
    int top;
    bool fair;
  } cases[] = {{"a speck 5 rows high", kBottom - 4, false}, {"17 rows", kBottom - 16, false}, {"18 rows", kBottom - 17, true}};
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

}  // namespace
}  // namespace mirrit::idcard::testing
