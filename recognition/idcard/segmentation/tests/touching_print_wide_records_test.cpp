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

// Two hanzi joined where the least ink lies inside the first (杜集区 read
// 柑垒区: the gap between the 木 and 土 of 杜, the hanzi joined to 集
// without one): frames at 125-137 and 141-158, and 159-195 beside them
// (together under two hanzi widths, no poor run to cut again), read as
// records split at 125-153 and 154-195. A line of places (an address, a
// bureau) is also cut at the hanzi pitch, at 160, and its cells read well;
// other lines only at the least ink, and neither are records with a gap
// wider than an eighth of a hanzi between them (a speck before a hanzi is
// no print at the hanzi's pitch).
TEST(TouchingPrintRegroupingTest, TwoHanziJoinedAreCutAtTheirPitchOnALineOfPlaces) {
  const int du = Class("杜"), ji = Class("集"), gan = Class("柑"), lei = Class("垒");
  struct Case {
    const char* what;
    bool address_line, authority_line;
    int first_right;  // the first record's last column
    bool cut;
  } cases[] = {
      {"an address", true, false, 153, true},
      {"a bureau", false, true, 153, true},
      {"neither", false, false, 153, false},
      {"an address, the records 6 columns apart", true, false, 147, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.ctx.line.authority_line = c.authority_line;
    f.Frame(f.segments, 125, 137);
    f.Frame(f.segments, 141, 158);
    f.Frame(f.segments, 159, 195);
    f.AddRecord(125, c.first_right, gan, 213);
    f.AddRecord(154, 195, lei, 287);
    f.Enter(f.segments, 125, 195);
    ++f.segments;
    f.classifier.Answer(125, 160, {{du}, {65}});
    f.classifier.Answer(161, 195, {{ji}, {80}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected = c.cut ? Tail{{du, 125}, {ji, 161}} : Tail{{gan, 125}, {lei, 154}};
    EXPECT_EQ(f.Tail(), expected) << c.what;
  }
}

// Three hanzi joined by spread ink filling their gaps (延庆区延庆镇 read
// 延庆团瞳谰: 区 joined to a piece of 延, the records' ends no hanzi's):
// frames at 125-160, 165-200 and 205-240, the gaps between them inked,
// read as records 125-174 and 175-240. The span of the two cut evenly
// into three parts at 163 and 201, its least ink just inside each frame:
// its last two hanzi are read only where it is also cut at the line's
// hanzi pitch, 40 columns (the fixture's first three hanzi), from its left
// (at 204), as it is on a line of places. Other lines keep the records.
TEST(TouchingPrintRegroupingTest, HanziJoinedAreCutAtTheLinesPitchOnALineOfPlaces) {
  const int qu = Class("区"), yan = Class("延"), qing = Class("庆"), tuan = Class("团"), tong = Class("瞳");
  struct Case {
    const char* what;
    bool address_line, authority_line;
    bool cut;
  } cases[] = {
      {"an address", true, false, true},
      {"a bureau", false, true, true},
      {"neither", false, false, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.ctx.line.authority_line = c.authority_line;
    for (int l : {125, 165, 205}) f.Frame(f.segments, l, l + 35);
    f.line.Box(f.segments, 161, kTop, 164, kBottom);
    f.line.Box(f.segments, 201, kTop, 204, kBottom);
    f.AddRecord(125, 174, tuan, 180);
    f.AddRecord(175, 240, tong, 300);
    f.Enter(f.segments, 125, 240);
    ++f.segments;
    f.classifier.Answer(125, 163, {{qu}, {60}});
    f.classifier.Answer(164, 204, {{yan}, {60}});
    f.classifier.Answer(205, 240, {{qing}, {60}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected = c.cut ? Tail{{qu, 125}, {yan, 164}, {qing, 205}} : Tail{{tuan, 125}, {tong, 175}};
    EXPECT_EQ(f.Tail(), expected) << c.what;
  }
}

// A digit between two hanzi cut in its middle by heavy print (楼4单 read
// 樱瘅, two records 1.24 of a hanzi wide each): frames at 125-160, 161-182
// (the digit, lower) and 183-218, all touching, read as records 125-171
// and 172-218. On an address line the span is also cut one hanzi from
// either end, where the three cells read; records of unlike widths, or on
// another line, stay.
TEST(TouchingPrintRegroupingTest, ADigitBetweenTwoHanziCutInItsMiddleIsCutAHanziFromEitherEnd) {
  const int lou = Class("楼"), dan = Class("单"), ying = Class("樱"), dan_poor = Class("瘅");
  struct Case {
    const char* what;
    bool address_line;
    int split;  // first column of the second record
    bool cut;
  } cases[] = {
      {"an address, the records as wide", true, 172, true},
      {"not an address line", false, 172, false},
      {"the records of unlike widths", true, 166, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.ctx.line.address_line = c.address_line;
    f.Frame(f.segments, 125, 160);
    f.line.Frame(f.segments, 161, kTop + 6, 182, kBottom);
    f.Frame(f.segments, 183, 218);
    f.AddRecord(125, c.split - 1, ying, 217);
    f.AddRecord(c.split, 218, dan_poor, 246);
    f.Enter(f.segments, 125, 218);
    ++f.segments;
    f.classifier.Answer(125, 160, {{lou}, {60}});
    f.classifier.Answer(161, 182, {{DigitClass(4)}, {60}});
    f.classifier.Answer(183, 218, {{dan}, {60}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected =
        c.cut ? Tail{{lou, 125}, {DigitClass(4), 161}, {dan, 183}} : Tail{{ying, 125}, {dan_poor, c.split}};
    EXPECT_EQ(f.Tail(), expected) << c.what;
  }
}

// A number's last digit cut in two (17 read 月 and a C, the 7's foot): a
// 1 at 125-144 and a 7 framed at 150-172, joined at their top, read as
// records 125-164 (1.11 of a hanzi) and a letter 165-172. On an address
// line the span of the record and the letter beside it is weighed by its
// reading too, and cut as 1 7; on another line no span holds a letter.
TEST(TouchingPrintRegroupingTest, ADigitsPieceReadAsALetterIsCutAgainWithTheRecordBefore) {
  const int yue = Class("月"), c_letter = shared::kFirstLetterClass + 2;
  const Tail digits = {{DigitClass(1), 125}, {DigitClass(7), 146}};
  for (const bool address_line : {true, false}) {
    Fixture f;
    f.ctx.line.address_line = address_line;
    f.line.Box(f.segments, 125, kTop + 6, 144, kBottom);
    f.line.Frame(f.segments, 150, kTop + 6, 172, kBottom);
    f.line.Box(f.segments, 145, kTop + 6, 149, kTop + 7);
    f.AddRecord(125, 164, yue, 278);
    f.AddRecord(165, 172, c_letter, 447);
    f.Enter(f.segments, 125, 172);
    ++f.segments;
    // The cells part at the join's column of least ink.
    f.classifier.Answer(125, 145, {{DigitClass(1)}, {60}});
    f.classifier.Answer(146, 172, {{DigitClass(7)}, {60}});
    RegroupTouchingPrint(f.ctx, f.segments);
    if (address_line)
      EXPECT_EQ(f.Tail(), digits);
    else
      EXPECT_NE(f.Tail(), digits);
  }
}

// A name behind its smaller label (邵桂 behind 姓名, read 吉睢: 邵's 阝
// joined to 桂): the label's hanzi (the fixture's first three, 36 rows)
// set the line's median hanzi, 35 columns, and the name's 92 columns were
// cut as three hanzi. The name's two hanzi stand 47 rows high, frames at
// 125-170 and 171-216, read as records 125-148 (well) and 149-216 (no
// poor run to cut again); measured by the hanzi as high as the tallest,
// the span is two hanzi cut at 170. Off a name line the records stay.
TEST(TouchingPrintRegroupingTest, NameBehindASmallerLabelIsCutAtItsOwnPitch) {
  const int shao = Class("邵"), gui = Class("桂"), ji = Class("吉"), sui = Class("睢");
  constexpr int kNameTop = 1, kNameBottom = 47;
  for (const bool name_line : {true, false}) {
    Fixture f;
    f.ctx.line.name_line = name_line;
    f.line.Frame(f.segments, 125, kNameTop, 170, kNameBottom);
    f.line.Frame(f.segments, 171, kNameTop, 216, kNameBottom);
    testing::AddRecord(f.ctx.line.records, 125, kNameTop, 148, kNameBottom, ji, 70);
    testing::AddRecord(f.ctx.line.records, 149, kNameTop, 216, kNameBottom, sui, 153);
    LabelLine::Enter(f.ctx, f.segments, 125, kNameTop, 216, kNameBottom);
    ++f.segments;
    f.classifier.Answer(125, 170, {{shao}, {60}});
    f.classifier.Answer(171, 216, {{gui}, {60}});
    RegroupTouchingPrint(f.ctx, f.segments);
    const Tail expected = name_line ? Tail{{shao, 125}, {gui, 171}} : Tail{{ji, 125}, {sui, 149}};
    EXPECT_EQ(f.Tail(), expected) << name_line;
  }
}

}  // namespace
}  // namespace mirrit::idcard::testing
