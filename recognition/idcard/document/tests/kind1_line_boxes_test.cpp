// The kind-1 line boxes on hand-made boxes and lines: box ordering and
// cleaning, where each line box is read, and which read lines are text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/kind1/card_lines.h"
#include "recognition/idcard/document/kind1/line_box_cleanup.h"
#include "recognition/idcard/document/tests/kind1_card_lines_support.h"

namespace mirrit::idcard::testing {
namespace {

bool Same(const FieldBox& a, const FieldBox& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

TEST(LineBoxCleanupTest, SortKeepsTwentyByDecreasingTop) {
  std::vector<FieldBox> boxes;
  for (int i = 0; i < 25; ++i) boxes.push_back({i, 500, 100 + 10 * (i % 20), 130 + 10 * (i % 20)});
  ASSERT_EQ(SortLineBoxes(boxes.data(), 25), 20);
  for (int i = 1; i < 20; ++i)
    EXPECT_GE(boxes[static_cast<std::size_t>(i - 1)].top, boxes[static_cast<std::size_t>(i)].top);
  // Boxes 20 to 24 took no part; equal tops keep their order.
  for (const FieldBox& b : std::vector<FieldBox>(boxes.begin(), boxes.begin() + 20)) EXPECT_LT(b.left, 20);
  std::vector<FieldBox> ties = {{1, 500, 100, 130}, {2, 500, 200, 230}, {3, 500, 100, 130}};
  SortLineBoxes(ties.data(), 3);
  EXPECT_EQ(ties[0].left, 2);
  EXPECT_EQ(ties[1].left, 1);
  EXPECT_EQ(ties[2].left, 3);
}

TEST(LineBoxCleanupTest, LabelBoxJoinsTheLineBesideIt) {
  FieldBox boxes[2] = {{180, 300, 500, 560}, {340, 940, 505, 540}};
  MergeLabelBox(boxes, 2);
  EXPECT_TRUE(Same(boxes[1], {180, 940, 500, 560}));
  EXPECT_EQ(boxes[0].right, boxes[0].left);
  EXPECT_EQ(boxes[0].top, boxes[0].bottom);
  // Too far apart: nothing changes; a single box is left alone.
  FieldBox apart[2] = {{180, 300, 500, 560}, {400, 940, 505, 540}};
  MergeLabelBox(apart, 2);
  EXPECT_TRUE(Same(apart[1], {400, 940, 505, 540}));
  FieldBox one[1] = {{180, 300, 500, 560}};
  MergeLabelBox(one, 1);
  EXPECT_TRUE(Same(one[0], {180, 300, 500, 560}));
}

TEST(LineBoxCleanupTest, FilterJoinsPiecesAndDropsStrays) {
  std::vector<FieldBox> boxes = {
      {410, 670, 618, 656},                          // name
      {410, 600, 554, 592},                          // sex: two pieces end to end
      {640, 840, 555, 590},   {700, 760, 560, 585},  // inside the sex line
      {412, 895, 489, 525},                          // birth
      {1050, 1090, 420, 460},                        // right of column 1000
      {411, 1008, 424, 463},                         // address
      {411, 1070, 113, 154},                         // number
  };
  const int n = FilterLineBoxes(boxes.data(), static_cast<int>(boxes.size()));
  ASSERT_EQ(n, 5);
  EXPECT_TRUE(Same(boxes[1], {410, 840, 554, 592}));
  EXPECT_TRUE(Same(boxes[2], {412, 895, 489, 525}));
  EXPECT_EQ(boxes[3].left, 411);
  std::vector<FieldBox> few = {{1, 2, 3, 4}, {1050, 1090, 420, 460}, {5, 6, 7, 8}};
  EXPECT_EQ(FilterLineBoxes(few.data(), 3), 3);
  EXPECT_EQ(few[1].left, 1050);
}

// A line found as two boxes, its upper and its lower half (李兰 split along
// a row between the strokes of its characters), is one box again; two
// lines of their own height one right on the other, or two thin boxes
// apart by a line, stay as they are.
TEST(LineBoxCleanupTest, HalvesOfALineJoin) {
  struct Case {
    const char* what;
    FieldBox upper, lower;
    int count;
  } cases[] = {
      {"the halves of a name", {456, 629, 650, 670}, {432, 610, 623, 651}, 7},
      {"two lines of their own height", {456, 629, 640, 677}, {432, 610, 602, 639}, 8},
      {"thin boxes a line apart", {456, 629, 650, 670}, {432, 610, 600, 620}, 8},
  };
  for (const Case& c : cases) {
    std::vector<FieldBox> boxes = {c.upper,
                                   c.lower,
                                   {431, 881, 540, 586},
                                   {424, 946, 457, 504},
                                   {419, 1052, 375, 422},
                                   {520, 1061, 314, 362},
                                   {418, 991, 177, 223},
                                   {436, 1005, 93, 133}};
    const int n = FilterLineBoxes(boxes.data(), static_cast<int>(boxes.size()));
    ASSERT_EQ(n, c.count) << c.what;
    const FieldBox want = c.count == 7 ? FieldBox{432, 629, 623, 670} : c.upper;
    EXPECT_TRUE(Same(boxes[0], want)) << c.what;
  }
}

// The box line j is read through, for the boxes of a card of `count` lines.
struct Placement {
  std::vector<FieldBox> boxes;
  std::vector<CardLineRecord> records = std::vector<CardLineRecord>(kMaxCardLines);
  int accepted = 0;
  int32_t label_column = -1;

  bool Place(int j, FieldBox* out) const {
    const CardLineLayout layout{nullptr,        1110,     780,         boxes.data(), static_cast<int>(boxes.size()),
                                records.data(), accepted, label_column};
    return PlaceLineBox(layout, j, out);
  }
};

TEST(CardLinesTest, LineBoxesAreCorrectedByTheLayout) {
  FieldBox out{};
  Placement p;
  p.boxes = std::vector<FieldBox>(7, FieldBox{410, 900, 300, 340});
  p.accepted = 2;
  p.records[1].right = 900;
  p.boxes[2] = {450, 600, 300, 320};
  EXPECT_FALSE(p.Place(2, &out)) << "150 wide, 20 high";
  p.boxes[2] = {450, 600, 300, 330};
  ASSERT_TRUE(p.Place(2, &out)) << "150 wide, 30 high";
  EXPECT_EQ(out.left, 450);

  // With the label column at 210: box 3 from 400 is read from the column, a
  // middle box low on the card from 120 further left.
  p = Placement{};
  p.boxes = std::vector<FieldBox>(8, FieldBox{210, 900, 400, 440});
  p.label_column = 210;
  p.accepted = 3;
  p.records[2].right = 920;
  p.boxes[3] = {400, 900, 400, 440};
  ASSERT_TRUE(p.Place(3, &out));
  EXPECT_EQ(out.left, 210);
  p.boxes[4] = {400, 900, 180, 220};
  ASSERT_TRUE(p.Place(4, &out));
  EXPECT_EQ(out.left, 280);

  // The first box of a 7-box card ending at 540 with left 400 is widened.
  p = Placement{};
  p.boxes = std::vector<FieldBox>(7, FieldBox{410, 900, 300, 340});
  p.boxes[0] = {400, 540, 618, 656};
  ASSERT_TRUE(p.Place(0, &out));
  EXPECT_EQ(out.right, 690);

  // Without a label column, later lines keep their own left edges (minus
  // 10 beyond 520).
  p = Placement{};
  p.boxes = std::vector<FieldBox>(7, FieldBox{410, 900, 300, 340});
  p.accepted = 1;
  p.records[0].right = 920;
  p.boxes[1] = {530, 900, 300, 340};
  ASSERT_TRUE(p.Place(1, &out));
  EXPECT_EQ(out.left, 520);
  p.boxes[1] = {450, 900, 300, 340};
  ASSERT_TRUE(p.Place(1, &out));
  EXPECT_EQ(out.left, 450);
}

// A 号 wrapped alone below the last address line, found as a box of its
// upper strokes only, is read through a box of the line's height; the same
// piece far right of the address text, or below the birth line, is not.
TEST(CardLinesTest, LoneLastAddressCharacterIsReadAtTheLineHeight) {
  FieldBox out{};
  Placement p;
  p.boxes = {{384, 626, 609, 652}, {383, 878, 526, 571}, {384, 898, 443, 487}, {385, 1023, 360, 405},
             {516, 558, 301, 326}, {388, 961, 158, 203}, {382, 998, 73, 113}};
  p.accepted = 4;
  CardLineRecord& address = p.records[3];
  address.left = 385;
  address.top = 360;
  address.right = 1043;
  address.bottom = 405;
  ASSERT_TRUE(p.Place(4, &out));
  EXPECT_TRUE(Same(out, {506, 568, 277, 350}));

  // Of heavy print the piece stands 29 rows high below a 50-row line; a
  // whole character of that line would stand 40.
  address.bottom = 410;
  p.boxes[4] = {516, 560, 326, 355};
  ASSERT_TRUE(p.Place(4, &out));
  EXPECT_EQ(out.bottom - out.top, 56) << "a heavy piece";
  p.boxes[4] = {516, 560, 316, 356};
  ASSERT_TRUE(p.Place(4, &out));
  EXPECT_EQ(out.bottom - out.top, 40) << "a whole character";
  address.bottom = 405;

  p.boxes[4] = {900, 942, 301, 326};
  EXPECT_FALSE(p.Place(4, &out)) << "far right of the address text";
  p.boxes[4] = {516, 558, 301, 326};
  p.accepted = 3;
  p.records[2] = address;
  EXPECT_FALSE(p.Place(4, &out)) << "below the birth line";
}

// A whole character wrapped alone below the last address line, of glyphs
// condensed to 0.87 (38 columns by 46 rows below a line of 48), is read,
// though narrow marks of that width are not; a bar, a box far right of the
// address text or one two lines below it is still dropped.
TEST(CardLinesTest, CondensedLoneCharacterBelowTheAddressIsRead) {
  FieldBox out{};
  Placement p;
  p.boxes = {{499, 601, 620, 667}, {501, 805, 538, 586}, {498, 848, 455, 501}, {503, 985, 371, 419},
             {496, 993, 313, 361}, {497, 535, 255, 301}, {547, 970, 169, 216}, {416, 925, 86, 122}};
  p.accepted = 5;
  CardLineRecord& address = p.records[4];
  address.left = 496;
  address.top = 313;
  address.right = 993;
  address.bottom = 361;
  EXPECT_TRUE(p.Place(5, &out)) << "a condensed 号";
  // Found where its ink is darkest, the box can leave out its pale edge
  // columns: it is read 10 columns wider on each side.
  EXPECT_EQ(out.left, 487);
  EXPECT_EQ(out.right, 545);
  // A whole line there keeps its left edge.
  p.boxes[5] = {497, 900, 255, 301};
  ASSERT_TRUE(p.Place(5, &out)) << "a line";
  EXPECT_EQ(out.left, 497);
  p.boxes[5] = {497, 517, 255, 301};
  EXPECT_FALSE(p.Place(5, &out)) << "a bar";
  p.boxes[5] = {900, 938, 255, 301};
  EXPECT_FALSE(p.Place(5, &out)) << "far right of the address text";
  p.boxes[5] = {497, 535, 255, 301};
  p.accepted = 4;
  p.records[3] = address;
  p.records[3].top = 371;
  p.records[3].bottom = 419;
  EXPECT_FALSE(p.Place(5, &out)) << "two lines below";
}

// A house number's last digit and its 号 wrapped onto a third address line
// (run together by spread ink, 68 columns by 42 rows below a line of 45) is
// read as an address's piece; boxes that are no such piece are not.
TEST(CardLinesTest, WrappedAddressPieceBelowTheLastLine) {
  Placement p;
  p.boxes = {{372, 614, 640, 685}, {370, 822, 557, 602}, {373, 869, 475, 518}, {374, 1028, 390, 437},
             {508, 1032, 333, 378}, {508, 576, 277, 319}, {373, 953, 187, 232}, {420, 920, 113, 150}};
  p.accepted = 5;
  CardLineRecord& address = p.records[4];
  address.left = 508;
  address.top = 333;
  address.right = 1052;
  address.bottom = 378;
  struct Case {
    const char* what;
    FieldBox box;
    int accepted;
    bool piece;
  } cases[] = {
      {"a digit and 号 below the last address line", {508, 576, 277, 319}, 5, true},
      {"the same started a little left of the line", {495, 563, 277, 319}, 5, true},
      {"far right of the line's start", {700, 768, 277, 319}, 5, false},
      {"a whole line below it", {508, 1000, 277, 319}, 5, false},
      {"lower than the line's print", {508, 576, 290, 319}, 5, false},
      {"a line's height further down", {508, 576, 250, 292}, 5, false},
      {"below the birth line", {508, 576, 277, 319}, 3, false},
  };
  for (const Case& c : cases) {
    p.accepted = c.accepted;
    if (c.accepted != 5) p.records[c.accepted - 1] = address;
    const CardLineLayout layout{nullptr, 1110, 780, p.boxes.data(), static_cast<int>(p.boxes.size()),
                                p.records.data(), p.accepted, -1};
    EXPECT_EQ(WrappedAddressPiece(layout, c.box), c.piece) << c.what;
  }

  // Below a first address line, whose box starts at the label's column:
  // the piece is measured against where its text starts.
  p.accepted = 4;
  p.records[3] = Line(Cells("江苏省无锡市", 505, 40, 0), 345, 393);
  p.records[3].left = 371;
  const CardLineLayout first{nullptr, 1110, 780, p.boxes.data(), static_cast<int>(p.boxes.size()),
                             p.records.data(), p.accepted, -1};
  EXPECT_TRUE(WrappedAddressPiece(first, {505, 569, 287, 332})) << "below the text's start";
  EXPECT_FALSE(WrappedAddressPiece(first, {371, 435, 287, 332})) << "below the label";
}

// Below the address's first line, heavy print touching it can leave only
// the end of the next line found as a box (区草庵村村56号 found as columns
// 746-856): that line is read from the label column; the same box well
// below the line, or below a line of another field, is not.
TEST(CardLinesTest, EndOfTheLineBelowTheAddressIsReadFromTheLabelColumn) {
  struct Case {
    const char* what;
    const char* above;
    FieldBox box;
    bool from_column;
  } cases[] = {
      {"right below the address's first line", "住址上海市嘉定区", {746, 856, 307, 356}, true},
      {"a line's height below it", "住址上海市嘉定区", {746, 856, 250, 300}, false},
      {"below the birth line", "出生1939年4月2日", {746, 856, 307, 356}, false},
  };
  for (const Case& c : cases) {
    Placement p;
    p.boxes = {{358, 664, 608, 658},  {358, 814, 523, 574}, {359, 877, 441, 492}, {358, 996, 358, 410}, c.box,
               {360, 1015, 159, 204}, {413, 913, 82, 116}};
    p.accepted = 4;
    p.label_column = 358;
    p.records[3] = Line(Cells(c.above, 358, 44, 0), 358, 410);
    p.records[3].right = 1016;
    FieldBox out{};
    const bool placed = p.Place(4, &out);
    EXPECT_EQ(placed && out.left == 358, c.from_column) << c.what;
  }
}

// A lone 号 read through a box grown to the line's height: a mark below
// it (read 黼) and one above are no part of the line; cells reaching the
// piece's rows (270..296) keep their order.
TEST(CardLinesTest, GrownBoxKeepsTheCellsOfThePiecesRows) {
  CardLineRecord r = Line(
      {{"黼", 497, 562, 248, 268}, {"号", 508, 552, 269, 313}, {"一", 560, 570, 300, 321}, {"室", 575, 610, 290, 320}},
      245, 321);
  KeepCellsOfRows(r, 270, 296);
  EXPECT_EQ(korvan::text::GbkToUtf8Lossy(r.Text()), "号室");
  EXPECT_EQ(r.L(0), 508);
  EXPECT_EQ(r.L(1), 575);
  EXPECT_EQ(r.L(2), 0);
}

// A cell boxed into both its neighbours is ink read twice and goes (新华
// read 新厂华); cells merely touching or overlapping one neighbour stay.
TEST(CardLinesTest, CellsWithinBothNeighboursAreDropped) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* want;  // UTF-8
  } cases[] = {
      {"a cell reaching into both neighbours", {{"新", 778, 823}, {"厂", 812, 844}, {"华", 826, 872}}, "新华"},
      {"cells touching their neighbours", {{"新", 778, 823}, {"华", 823, 868}, {"小", 868, 913}}, "新华小"},
      {"a cell reaching into the one before only", {{"新", 778, 823}, {"厂", 812, 844}, {"华", 846, 892}}, "新厂华"},
      {"first and last cells", {{"新", 778, 823}, {"华", 812, 860}}, "新华"},
  };
  for (const Case& c : cases) {
    CardLineRecord r = Line(c.cells, 300, 340);
    DropCellsWithinNeighbours(r);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(r.Text()), c.want) << c.what;
  }
}

// A speck over or under a character, boxed within that character's
// columns and a third as high or less, is read as a cell of its own (黄
// read 萨黄, a 萨 of 10 rows within the columns of a 黄 of 44) and goes;
// short cells of their own columns and parts higher than a third stay.
TEST(CardLinesTest, SpecksWithinANeighboursColumnsAreDropped) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    const char* want;  // UTF-8
  } cases[] = {
      {"a speck over the next character",
       {{"区", 604, 645}, {"萨", 645, 666, 302, 311}, {"黄", 645, 687}, {"河", 687, 731}},
       "区黄河"},
      {"a speck under the character before",
       {{"区", 604, 645}, {"黄", 645, 687}, {"萨", 650, 680, 340, 345}, {"河", 687, 731}},
       "区黄河"},
      {"a low cell of its own columns", {{"第", 604, 645}, {"一", 650, 690, 320, 326}, {"街", 695, 735}}, "第一街"},
      {"a part higher than a third", {{"区", 604, 645}, {"口", 650, 680, 320, 340}, {"黄", 645, 687}}, "区口黄"},
  };
  for (const Case& c : cases) {
    CardLineRecord r = Line(c.cells, 301, 345);
    DropSpecksWithinNeighbour(r);
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(r.Text()), c.want) << c.what;
  }
}

// A cell's glyph goes with it when cells before it go: two strokes of a
// pale label read as 1s trimmed from an address line, the place's hanzi
// keep their own glyphs (the listed places weigh their look-alikes
// against them), not those of the cells two places on.
TEST(CardLinesTest, GlyphsStayWithTheirCellsWhenCellsGo) {
  CardLineRecord r = Line(Cells("11住址江西省", 400), 300, 340);
  for (std::size_t k = 0; k < 7; ++k) {
    r.line.has_glyph[k] = k != 3;
    r.line.glyphs[k].fill(static_cast<std::uint8_t>(10 + k));
  }
  int32_t label_column = -1;
  TrimLabel(r, label_column);
  ASSERT_EQ(korvan::text::GbkToUtf8Lossy(r.Text()), "住址江西省");
  const bool has[] = {true, false, true, true, true, false, false};
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(r.line.has_glyph[k], has[k]) << k;
    if (has[k]) {
      EXPECT_EQ(r.line.glyphs[k][0], 12 + k) << k;
    }
  }
}

// Scores of lines read on the independently drawn cards: pieces of the
// background pattern read as hanzi (all 81 or worse) are no line; a heavy
// print name read poorly, a line of pale label pieces beside well-read
// characters and short lines are lines.
TEST(CardLinesTest, LinesReadWithNoGoodCharacterAreNoText) {
  struct Case {
    const char* what;
    std::vector<int> scores;
    bool pattern;
  };
  const Case cases[] = {
      {"pattern below an address", {107, 116, 106, 111, 105, 92}, true},
      {"pattern beside the portrait", {109, 81, 97, 99}, true},
      {"three pieces at the limit", {70, 70, 70}, true},
      {"heavy-print name", {75, 53, 52, 61, 79, 80}, false},
      {"one character read well", {101, 86, 109, 104, 69}, false},
      {"two poor characters", {110, 77}, false},
      {"no character", {}, false},
  };
  for (const Case& c : cases) {
    CharRecordList list;
    for (int score : c.scores) {
      CharRecord r;
      r.scores[0] = static_cast<int16_t>(score);
      list.records[static_cast<std::size_t>(list.count++)] = r;
    }
    EXPECT_EQ(IsPatternLine(list), c.pattern) << c.what;
  }
}

// Removed cells take their best digits with them.
TEST(CardLinesTest, KeptCellsKeepTheirDigits) {
  CardLineRecord r = Line({{"1", 500, 518}, {"丁", 522, 540, 0, 0, '7'}, {"年", 544, 580}, {"3", 584, 602}}, 200, 236);
  KeepCells(r, [](int k) { return k != 0 && k != 2; });
  EXPECT_EQ(korvan::text::GbkToUtf8Lossy(r.Text()), "丁33");
  EXPECT_EQ(r.line.digit[0], '7');
  EXPECT_EQ(r.line.digit[1], '3');
  EXPECT_EQ(r.line.digit[2], '\0');
}

}  // namespace
}  // namespace mirrit::idcard::testing
