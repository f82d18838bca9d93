#include "recognition/travel/ocr/latin_reread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "recognition/travel/ocr/tests/text_line_fixture.h"

namespace mirrit::travel {
namespace {

using testing::LineText;
using testing::NewLines;
using testing::SetLine;

std::vector<LineBox> Select(RegionTextLines* lines, int region_width) {
  LineBox boxes[kLineBoxRoom64];
  int count = 0;
  SelectLatinLines(lines, region_width, boxes, &count);
  return {boxes, boxes + count};
}

TEST(SelectLatinLines, ChoosesLatinPiecesAndLeavesConfidentChinese) {
  const struct {
    const char* line;
    int region_width;
    int boxes;
    int first;  // unit whose left the first box starts at
    int last;   // unit whose right it ends at
  } cases[] = {
      {"北京市海淀区中关村", 400, 0, 0, 0},
      {"电话:12345678", 400, 1, 2, 10},
      // A wide region reads every line it does not skip whole.
      {"电话:12345678", 950, 1, 0, 10},
      {"〒100080北京", 950, 1, 1, 8},
      // Digits and Chinese numerals fill the run: not Latin.
      {"一二三四五六七12", 400, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto lines = NewLines();
    SetLine(lines->slot[0], c.line);
    lines->slot[0].line_count = 1;
    const auto boxes = Select(lines.get(), c.region_width);
    ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes) << c.line;
    if (boxes.empty()) continue;
    const TextLineSlot& s = lines->slot[0];
    EXPECT_EQ(boxes[0].left, s.ch[c.first].left) << c.line;
    EXPECT_EQ(boxes[0].right, s.ch[c.last].right) << c.line;
    EXPECT_EQ(boxes[0].bottom, s.bottom) << c.line;
  }
}

// A whole-line box starts at the lowest character when that lies well above
// the line's top.
TEST(SelectLatinLines, WholeLineBoxTopIsTheLowestCharacterWhenWellInside) {
  auto lines = NewLines();
  SetLine(lines->slot[0], "TEL 12345678", 10, 24, 20, 20, 30);
  lines->slot[0].line_count = 1;
  for (int offset : {5, 6}) {
    lines->slot[0].top = static_cast<int16_t>(20 - offset);
    const auto boxes = Select(lines.get(), 950);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].top, offset > 5 ? 20 : 20 - offset) << offset;
  }
}

TEST(LooksLatinRun, RefusesNumeralsAndConfidentHanziFillingTheRun) {
  const struct {
    const char* run;
    int answer;
  } cases[] = {
      {"ROOM12", 1},   {"一二三12", 0}, {"12一二", 1},  // two numerals only
      {"一二三四", 0}, {"(北京)", 0},   {"AB(北京)", 1},
  };
  for (const auto& c : cases) {
    auto lines = NewLines();
    SetLine(lines->slot[0], c.run);
    LineUnits u(lines->slot[0]);
    EXPECT_EQ(LooksLatinRun(u, 0, u.Count() - 1), c.answer) << c.run;
  }
}

// Entries past a line's count may hold anything from earlier lines; the
// selection reads units past the end as absent.
TEST(SelectLatinSegments, EntriesPastTheLineEndDoNotCount) {
  auto clean = NewLines();
  auto stale = NewLines();
  for (auto* lines : {clean.get(), stale.get()}) SetLine(lines->slot[0], "电话AB12北京");
  TextLineSlot& s = stale->slot[0];
  SetLine(s, "电话AB12北京三四五六");
  for (int k = 8; k < 12; ++k) s.ch[k].marks = 4096;
  s.char_count = 8;
  for (auto* lines : {clean.get(), stale.get()}) {
    lines->slot[0].ch[7].marks = 4096;
    lines->slot[0].ch[6].marks = 4096;
  }
  LineBox a[kLineBoxRoom64], b[kLineBoxRoom64];
  int na = 0, nb = 0;
  LineUnits ua(clean->slot[0]), ub(stale->slot[0]);
  SelectLatinSegments(ua, a, &na);
  SelectLatinSegments(ub, b, &nb);
  ASSERT_EQ(na, nb);
  for (int i = 0; i < na; ++i) {
    EXPECT_EQ(a[i].left, b[i].left);
    EXPECT_EQ(a[i].right, b[i].right);
  }
}

// A re-read box whose characters follow the stored boxes.
LineBoxResult Box(const std::string& text, int left, int step, int width, int top, int bottom) {
  LineBoxResult r{};
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    r.box[i] = {static_cast<int16_t>(left + i * step), static_cast<int16_t>(top),
                static_cast<int16_t>(left + i * step + width - 1), static_cast<int16_t>(bottom)};
    r.text[i] = text[i];
  }
  r.count = static_cast<int16_t>(n);
  r.left = static_cast<int16_t>(left);
  r.right = static_cast<int16_t>(left + (n - 1) * step + width - 1);
  r.top = static_cast<int16_t>(top);
  r.bottom = static_cast<int16_t>(bottom);
  return r;
}

TEST(MergeLatinLines, ReplacesTheCharactersTheBoxCovers) {
  auto lines = NewLines();
  SetLine(lines->slot[0], "电话:l2345");
  lines->slot[0].line_count = 1;
  const LineBoxResult box = Box("12345", 82, 24, 20, 10, 39);
  MergeLatinLines(lines.get(), &box, 1);
  EXPECT_EQ(LineText(lines->slot[0]), "电话:12345");
  EXPECT_EQ(lines->slot[0].ch[3].kind, 'A');
  EXPECT_EQ(lines->slot[0].ch[3].width, 20);
}

TEST(MergeLatinLines, WideLinesTakeTheBoxWholeAndShortBoxesNothing) {
  const struct {
    const char* what;
    int line0_width;  // columns between units of line 0
    const char* box;
    const char* line0;
    const char* line1;
  } cases[] = {
      // Line 1, 950 wide, overlapping the box: holds exactly the box.
      {"wide line 1", 0, "HELLO", "AB", "HELLO"},
      // Two characters are not worth merging.
      {"two characters", 0, "HE", "AB", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"},
      // Line 0 at least 750 wide: a box of 30 characters empties it and
      // ends the merging (line 1 keeps its text).
      {"line 0 emptied", 760, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"},
  };
  for (const auto& c : cases) {
    auto lines = NewLines();
    SetLine(lines->slot[0], "AB", 10, 24, 20, 100, 30);
    if (c.line0_width > 0) lines->slot[0].line_width = static_cast<int16_t>(c.line0_width);
    SetLine(lines->slot[1], "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN", 10, 24, 20, 10, 30);
    ASSERT_GT(lines->slot[1].line_width, 900);
    lines->slot[0].line_count = 2;
    const LineBoxResult box = Box(c.box, 10, 30, 25, 10, 39);
    MergeLatinLines(lines.get(), &box, 1);
    EXPECT_EQ(LineText(lines->slot[0]), c.line0) << c.what;
    EXPECT_EQ(LineText(lines->slot[1]), c.line1) << c.what;
  }
}

// The rebuilt line stops at the room of a slot.
TEST(MergeLatinLines, RebuiltLineStopsAt255Entries) {
  auto lines = NewLines();
  SetLine(lines->slot[0], "AB", 10, 24, 20, 100, 30);
  std::string long_line(250, 'x');
  SetLine(lines->slot[1], long_line, 10, 3, 2, 10, 30);
  ASSERT_LT(lines->slot[1].line_width, 900);
  lines->slot[0].line_count = 2;
  LineBoxResult box = Box(std::string(40, 'Y'), 5, 1, 1, 10, 39);
  box.box[0].right = 40;
  box.box[39].right = 12;
  MergeLatinLines(lines.get(), &box, 1);
  const TextLineSlot& s = lines->slot[1];
  EXPECT_EQ(s.char_count, 255);
  EXPECT_EQ(LineText(s), std::string(40, 'Y') + std::string(215, 'x'));
  EXPECT_EQ(s.ch[40].left, 13);  // the old second character
}

}  // namespace
}  // namespace mirrit::travel
