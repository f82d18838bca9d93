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

// Touching print cut again: hanzi joined, cut in two or sharing ink.
namespace mirrit::idcard::testing {
using shared::DigitClass;

namespace {
using namespace touching_fixture;  // NOLINT(google-build-using-namespace): the tests' own line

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

// A lone hanzi wrapped onto a line of its own, cut in two at a blank
// column (a 号 of light serif print read 肇圭, pieces 15 and 20 columns
// wide on a line 42 rows high): no hanzi of the line is whole to measure
// its width, and on an address line the line's height stands for it, so
// the pieces are read whole; on another line they stay. The pieces at
// 125-139 and 142-160 on a line whose labels are 50 rows high.
TEST(TouchingPrintRegroupingTest, ALoneHanziCutInTwoIsReadWholeByTheLinesHeightOnAnAddressLine) {
  const int hao = Class("号"), zhao = Class("肇"), gui = Class("圭");
  for (const bool address_line : {true, false}) {
    Fixture f;
    f.ctx.line.address_line = address_line;
    f.ctx.line.records.count = 0;
    f.line.Box(f.segments, 125, kTop + 8, 139, kBottom);
    f.AddRecord(125, 139, zhao, 332);
    ++f.segments;
    f.line.Box(f.segments, 142, kTop, 160, kBottom);
    f.AddRecord(142, 160, gui, 320);
    ++f.segments;
    f.classifier.Answer(125, 160, {{hao}, {205}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected = address_line ? Tail{{hao, 125}} : Tail{{zhao, 125}, {gui, 142}};
    EXPECT_EQ(ClassesAndLefts(f.ctx.line.records, 0), expected) << address_line;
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

// On an address line the cutting of such a pair into as many cells may
// hold a cell read only fairly (甘棠社区 read 甘嘉土区: 棠 read 某 at 211
// beside 社 at 41, against 嘉 at 298 and 土 at 31): it replaces them where
// it reads better on average at all; elsewhere, or with a cell read
// poorly (260 and worse), it does not. The frames and records of the test
// above, 社 read at 40.
TEST(TouchingPrintRegroupingTest, AnAddressPairCutAgainMayHoldACellReadFairly) {
  const int jie = Class("街"), she = Class("社"), zhen = Class("斟"), tu = Class("土");
  struct Case {
    const char* what;
    bool address_line;
    int jie_score;
    bool cut;
  } cases[] = {
      {"an address, 街 read fairly, the cells 11 better in all", true, 240, true},
      {"an address, the cells no better", true, 251, false},
      {"an address, 街 read poorly", true, 260, false},
      {"not an address", false, 240, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.Frame(f.segments, 125, 158);
    f.AddRecord(125, 175, zhen, 242);
    ++f.segments;
    f.Frame(f.segments, 162, 197);
    f.AddRecord(176, 197, tu, 49);
    ++f.segments;
    f.classifier.Answer(125, 158, {{jie}, {c.jie_score}});
    f.classifier.Answer(162, 197, {{she}, {40}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.cut)
      EXPECT_EQ(f.Tail(), (Tail{{jie, 125}, {she, 162}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{zhen, 125}, {tu, 176}})) << c.what;
  }
}

// A wide record read poorly that holds a hanzi and a piece of the next,
// the rest of which is a narrow record (17 read 月 beside a piece of the
// 7; 园社 read 圃丘 the other way round): cut alone, it reads better as the
// hanzi and the piece; cut with its neighbour, better still as the two
// hanzi. Of the spans whose cutting reads clearly better, the one whose
// line reads best over both records stands, though the record cut alone
// gains more on its own mean (the third case: alone 300 down to a mean of
// 175, 125 better; with the neighbour 318 down to 200, 118 better; over
// both records 229 against 200). The hanzi are frames at 125-160 and
// 164-199, the records 125-186 (1.7 of the line's hanzi) and 187-199.
TEST(TouchingPrintRegroupingTest, TheSpanWhoseLineReadsBestOverBothRecordsStands) {
  const int jie = Class("街"), she = Class("社"), tu = Class("土"), yue = Class("月"), dou = Class("斗");
  struct Case {
    const char* what;
    int pair_score;  // each hanzi of the cutting with the neighbour
    int piece_score;  // the narrow record
    bool with_neighbour;
  } cases[] = {
      {"the two hanzi gain more than the hanzi and the piece", 100, 337, true},
      {"the hanzi and the piece read better over both records", 200, 130, false},
      {"the two hanzi gain less on their own mean, yet read better over both", 200, 337, true},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Frame(f.segments, 125, 160);
    f.AddRecord(125, 186, yue, 300);
    ++f.segments;
    f.Frame(f.segments, 164, 199);
    f.AddRecord(187, 199, dou, c.piece_score);
    ++f.segments;
    f.classifier.Answer(125, 160, {{jie}, {c.pair_score}});
    f.classifier.Answer(164, 186, {{tu}, {150}});
    f.classifier.Answer(164, 199, {{she}, {c.pair_score}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (c.with_neighbour)
      EXPECT_EQ(f.Tail(), (Tail{{jie, 125}, {she, 164}})) << c.what;
    else
      EXPECT_EQ(f.Tail(), (Tail{{jie, 125}, {tu, 164}, {dou, 187}})) << c.what;
  }
}

// A hanzi's piece two records on from the one cut again, near where the
// line's words break off (东新华社区 read 东新磐出区: 社's 礻 joined to 华,
// its 土 read with a sliver of 区): frames at 125-160, 164-201 and
// 205-240, read as records 125-181, 182-209 and 210-240 on an address
// line with no words yet. The span of all three is weighed by its reading
// too and cut as 华社区.
TEST(TouchingPrintRegroupingTest, APieceTwoRecordsOnNearTheWordsBreakIsCutAgainWithIt) {
  const int hua = Class("华"), she = Class("社"), qu = Class("区"), pan = Class("磐"), chu = Class("出");
  Fixture f;
  f.ctx.line.address_line = true;
  f.ctx.line.records.count = 0;
  f.Frame(f.segments, 125, 160);
  f.Frame(f.segments, 164, 201);
  f.Frame(f.segments, 205, 240);
  f.AddRecord(125, 181, pan, 294);
  f.AddRecord(182, 209, chu, 342);
  f.AddRecord(210, 240, qu, 44);
  f.Enter(f.segments, 125, 240);
  ++f.segments;
  f.classifier.Answer(125, 160, {{hua}, {50}});
  f.classifier.Answer(164, 201, {{she}, {88}});
  f.classifier.Answer(205, 240, {{qu}, {53}});
  RegroupTouchingPrint(f.ctx, f.segments);
  EXPECT_EQ(ClassesAndLefts(f.ctx.line.records, 0), (Tail{{hua, 125}, {she, 164}, {qu, 205}}));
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

// A cutting further on can leave two poor hanzi side by side, the halves
// of one (建设小 read 建耳乡1: 乡1 cut as 曼小 beside the 耳, the 讠 of 设):
// such a pair is cut again once more. The 讠 a frame at 125-145 read 耳;
// the 殳 at 148-170 and 小 at 174-205 read as one record 乡 at 148-181 and
// a 1 at 184-205, the rest of 小, read poorly. 乡 with the 耳 beside it
// holds a piece of 小 that reads as nothing; 乡1 cut reads 曼小.
TEST(TouchingPrintRegroupingTest, TwoPoorHanziLeftSideBySideByACuttingAreCutAgain) {
  const int she = Class("设"), er = Class("耳"), xiang = Class("乡"), man = Class("曼"), xiao = Class("小");
  struct Case {
    const char* what;
    int whole_score;
    Tail tail;
  } cases[] = {
      {"设 reads well whole", 60, {{she, 125}, {xiao, 174}}},
      {"the whole read poorly", 300, {{er, 125}, {man, 148}, {xiao, 174}}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Frame(f.segments, 125, 145);
    f.AddRecord(125, 145, er, 312);
    ++f.segments;
    f.Frame(f.segments, 148, 170);
    f.AddRecord(148, 181, xiang, 379);
    ++f.segments;
    f.Frame(f.segments, 174, 205);
    f.AddRecord(184, 205, DigitClass(1), 300);
    ++f.segments;
    f.classifier.Answer(148, 170, {{man}, {200}});
    f.classifier.Answer(174, 205, {{xiao}, {40}});
    f.classifier.Answer(125, 170, {{she}, {c.whole_score}});
    RegroupTouchingPrint(f.ctx, f.segments);
    EXPECT_EQ(f.Tail(), c.tail) << c.what;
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

// Two hanzi joined with the left of a third, the rest of the third read
// as a letter (河北 read 溜C at an address's start): after 夏 at 5-40, frames
// at 45-80 and 85-120 are read as 蹦 (45-100) and a letter C from
// `letter_left` to 120. On an address line a letter narrower than half a
// hanzi (36) may be a hanzi's piece, and the span holding it is cut into
// 侯 and 桂 where they spell further listed words (the surname 夏侯); a
// wider letter, or a letter on another line, stays as read.
TEST(TouchingPrintRegroupingTest, AHanzisPieceReadAsALetterIsCutAgainWhereTheWordsGoFurther) {
  const int xia = Class("夏"), beng = Class("蹦"), c_letter = shared::kFirstLetterClass + 2;
  struct Case {
    const char* what;
    bool address_line;
    int letter_left;
    bool cut;
  } cases[] = {
      {"a letter 17 columns wide on an address line", true, 104, true},
      {"a letter 18 columns wide", true, 103, false},
      {"not an address line", false, 104, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.ctx.line.records.records[0].classes[0] = static_cast<int16_t>(xia);
    f.ctx.line.records.count = 1;
    testing::AddRecord(f.ctx.line.records, 45, kTop, 100, kBottom, beng, 230);
    testing::AddRecord(f.ctx.line.records, c.letter_left, kTop, 120, kBottom, c_letter, 312);
    f.classifier.Answer(45, 80, {{Class("侯")}, {200}});
    f.classifier.Answer(85, 120, {{Class("桂")}, {200}});
    RegroupTouchingPrint(f.ctx, f.segments);
    std::vector<int> classes;
    for (int i = 0; i < f.ctx.line.records.count; ++i)
      classes.push_back(f.ctx.line.records.records[static_cast<std::size_t>(i)].classes[0]);
    const std::vector<int> expected =
        c.cut ? std::vector<int>{xia, Class("侯"), Class("桂")} : std::vector<int>{xia, beng, c_letter};
    EXPECT_EQ(classes, expected) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
