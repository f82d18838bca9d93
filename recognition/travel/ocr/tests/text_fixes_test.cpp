/*
 * Builds recognised text lines by hand, runs one text-fixing step over them and compares the text
 * that comes out. Table cases go through Fixed, which lays a line out in a fresh record, lets a
 * tweak change positions, sizes or marks, runs the step and reads the text back. The tweaks matter
 * because several rules decide by geometry as well as by the characters. Tests that look at single
 * entries, the line's end or two lines at once set up the record themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "recognition/travel/ocr/region_text_steps.h"
#include "recognition/travel/ocr/tests/text_line_fixture.h"

namespace mirrit::travel {
namespace {

using testing::LineText;
using testing::NewLines;
using testing::SetLine;
using testing::UnitCode;

// One line in a fresh record, adjusted by `tweak`, through `step`.
std::string Fixed(const std::string& line, void (*step)(RegionTextLines*),
                  const std::function<void(TextLineSlot&)>& tweak = {}) {
  auto lines = NewLines();
  SetLine(lines->slot[0], line);
  // The first slot holds the line count for the whole record; the test with two lines sets it to 2
  // there.
  lines->slot[0].line_count = 1;
  // The tweak has to follow SetLine, as it adjusts the entries laid out there. The {} in the
  // tables gives an empty function, which would throw if called.
  if (tweak) tweak(lines->slot[0]);
  step(lines.get());
  return LineText(lines->slot[0]);
}

// Input and expected text are equal where a rule must hold back, so such a case fails when a fix
// reaches too far.
struct FixCase {
  const char* why;
  const char* line;
  std::function<void(TextLineSlot&)> tweak;
  const char* fixed;
};

// Units count from 0, and the mark replaces whatever marks the unit had.
void Mark(TextLineSlot& s, std::initializer_list<int> units, int mark) {
  for (int k : units) s.ch[k].marks = mark;
}

// "电3z号" with the digit marked lowered or not, the z's upper edge moved
// by `rise` and the last hanzi standing 5 rows higher.
std::function<void(TextLineSlot&)> Lowered(bool lowered, int rise) {
  // Captured by value, because the returned function runs after the parameters are gone.
  return [=](TextLineSlot& s) {
    if (lowered) Mark(s, {1}, 32);
    s.ch[2].bottom = static_cast<int16_t>(s.ch[2].bottom + rise);
    s.ch[3].bottom = static_cast<int16_t>(s.ch[3].bottom + 5);
  };
}

TEST(FixLineChars, CharactersAreFixedByTheirContext) {
  // Near-identical cases pin down what a rule depends on. The z becomes 2 only when the digit
  // before it carries the mark and the z's edge is unmoved; a shift of 2 rows is enough to keep
  // it.
  const FixCase cases[] = {
      {"the DID label", "0ID:12345", {}, "DID:12345"},
      {"the DID label read Dla", "Dla:12345", {}, "DID:12345"},
      {"the DID label read 010 apart from its colon", "010:12345",
       [](TextLineSlot& s) {
         // The colon and the five digits move together, so only the gap between "010" and the
         // colon grows. The next case has the same text without that gap and stays as it is.
         for (int k = 3; k < 9; ++k) {
           s.ch[k].left = static_cast<int16_t>(s.ch[k].left + 30);
           s.ch[k].right = static_cast<int16_t>(s.ch[k].right + 30);
         }
       },
       "DID:12345"},
      {"010 close to its colon stays", "010:12345", {}, "010:12345"},
      {"full-width colon", "电话：123", {}, "电话:123"},
      {"l between digits", "12l34", {}, "12134"},
      {"l between capitals", "ABlCD", {}, "ABICD"},
      {"o before a digit", "-o5x", {}, "-05x"},
      {"last zero after small letters", "ab0", {}, "abo"},
      {"last unit after a Chinese unit and l", "号lO", {}, "号l0"},
      {"1 before # ", "A1#2", {}, "A1#2"},
      {"l before #", "Al#2", {}, "A1#2"},
      {"flat capital is a dash", "AB-CD",
       [](TextLineSlot& s) {
         // The line is laid out with a dash and the E put in afterwards, so the dash in the result
         // comes from the step.
         s.ch[2].code[0] = UnitCode("E");
         s.ch[2].height = 4;
         s.ch[2].width = 12;
       },
       "AB-CD"},
      // The hanzi after the z stands higher, so the z is not taken for a
      // capital beside it first.
      {"z after a lowered digit", "电3z号", Lowered(true, 0), "电32号"},
      {"z after a digit that is not lowered", "电3z号", Lowered(false, 0), "电3z号"},
      {"z after a lowered digit on other rows", "电3z号", Lowered(true, 2), "电3z号"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.line, FixLineChars, c.tweak), c.fixed) << c.why;
}

// A rule that looks three units ahead and writes there finds nothing past
// the line's end: the entry after the last one keeps what it held.
TEST(FixLineChars, UnitsPastTheLineEndAreAbsent) {
  auto lines = NewLines();
  TextLineSlot& s = lines->slot[0];
  SetLine(s, "-c北京)");
  Mark(s, {2, 3}, 8192);
  // The bracket stays in entry 4, just past the shortened line. That is where a rule at the "c" in
  // entry 1 lands when it looks three units ahead.
  s.char_count = 4;
  lines->slot[0].line_count = 1;
  FixLineChars(lines.get());
  EXPECT_EQ(LineText(s), "-c北京");
  EXPECT_EQ(s.ch[4].code[0], UnitCode(")"));

  // Inside the line the same rule closes the bracket.
  s.char_count = 5;
  // A different bracket makes the write visible: "}" must turn into ")" along with "c" into "(".
  s.ch[4].code[0] = UnitCode("}");
  FixLineChars(lines.get());
  EXPECT_EQ(LineText(s), "-(北京)");
}

TEST(FixLineChars, WideAndOneCharacterLinesAreLeft) {
  auto lines = NewLines();
  // The same text is corrected at normal spacing in the table above, so only the width can be what
  // keeps it. The assertion makes sure that the line really is that wide.
  SetLine(lines->slot[0], "0ID:12345", 10, 120, 20);
  ASSERT_GE(lines->slot[0].line_width, 900);
  SetLine(lines->slot[1], "：");
  lines->slot[0].line_count = 2;
  FixLineChars(lines.get());
  EXPECT_EQ(LineText(lines->slot[0]), "0ID:12345");
  EXPECT_EQ(LineText(lines->slot[1]), "：");
}

TEST(MergeEllipsis, ThreeDotsOnOneRowAreOneEllipsis) {
  const FixCase cases[] = {
      {"dots", "AB...C", {}, "AB…C"},
      {"quotes", "A'''", {}, "A…"},
      {"mixed", "A.'.", {}, "A.'."},
      {"one dot off its row", "A...", [](TextLineSlot& s) { s.ch[2].top = static_cast<int16_t>(s.ch[2].top + 4); },
       "A..."},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.line, MergeEllipsis, c.tweak), c.fixed) << c.why;
  auto lines = NewLines();
  SetLine(lines->slot[0], "A...");
  lines->slot[0].line_count = 1;
  MergeEllipsis(lines.get());
  EXPECT_EQ(lines->slot[0].ch[1].left, 34);
  // The merged entry covers all three dots: the third starts two steps of 24 after column 34 and
  // ends 19 columns later, at 101.
  EXPECT_EQ(lines->slot[0].ch[1].right, 34 + 2 * 24 + 19);
}

TEST(DropUnreadableChars, KeepsChineseCapitalsDigitsSlashAndLessThan) {
  // A capital is kept within a longer line but not when it is the only character, while a lone
  // hanzi is kept.
  const FixCase cases[] = {
      {"small letters and punctuation go", "Ab1,c/d<e.北京", {}, "A1/<北京"},
      {"a lone mark line is emptied", "、", {}, ""},
      {"a lone Latin line is emptied", "A", {}, ""},
      {"a lone hanzi stays", "北", {}, "北"},
      // GBK second bytes below 0x80 are still Chinese.
      {"a hanzi with a low second byte stays", "丂A", {}, "丂A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.line, DropUnreadableChars, c.tweak), c.fixed) << c.why;
}

// Gaps between the cells of a run: each unit is moved so that its gap to
// the previous one is the next value.
std::function<void(TextLineSlot&)> Gaps(std::vector<int> gaps) {
  return [gaps](TextLineSlot& s) {
    // Goes left to right, since each unit is placed from the already moved edge of the one before.
    // A line of n units needs n - 1 gaps; units beyond the list would stay where they were.
    for (std::size_t k = 0; k < gaps.size(); ++k) {
      TextLineChar& c = s.ch[k + 1];
      c.left = static_cast<int16_t>(s.ch[k].right + gaps[k]);
      c.right = static_cast<int16_t>(c.left + c.width - 1);
    }
  };
}

TEST(FixNarrowRegionLines, SpacesGoWhereARunsGapIsWellAboveItsTypicalGap) {
  // The two ten-character cases have identical gaps, so only the characters decide whether the 7
  // becomes a space. In the last case the hanzi splits the letters into runs of two, too short for
  // even a gap of 20 to count.
  const FixCase cases[] = {
      {"one wide gap", "ABCDEF", Gaps({2, 2, 2, 40, 2}), "ABCD EF"},
      {"even gaps", "ABCDEF", Gaps({3, 3, 3, 3, 3}), "ABCDEF"},
      {"twice the typical gap", "ABCDEF", Gaps({3, 3, 8, 3, 3}), "ABC DEF"},
      {"a 1 beside a digit keeps a wider gap", "12ABCDEFGH", Gaps({7, 3, 3, 3, 3, 3, 3, 3, 3}), "12ABCDEFGH"},
      {"letters do not", "ABCDEFGHIJ", Gaps({7, 3, 3, 3, 3, 3, 3, 3, 3}), "A BCDEFGHIJ"},
      {"no typical gap", "ABC", Gaps({0, 20}), "AB C"},
      {"runs of two are left", "AB北CD", Gaps({20, 2, 20, 2}), "AB北CD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.line, FixNarrowRegionLines, c.tweak), c.fixed) << c.why;
}

TEST(FixNarrowRegionLines, SpaceEntryFillsTheGap) {
  auto lines = NewLines();
  SetLine(lines->slot[0], "ABCDEF");
  Gaps({2, 2, 2, 40, 2})(lines->slot[0]);
  lines->slot[0].line_count = 1;
  FixNarrowRegionLines(lines.get());
  const TextLineSlot& s = lines->slot[0];
  ASSERT_EQ(s.char_count, 7);
  // The edges are inclusive, so a gap of 40 leaves 39 blank columns and the space entry takes
  // exactly those.
  EXPECT_EQ(s.ch[4].left, s.ch[3].right + 1);
  EXPECT_EQ(s.ch[4].right, s.ch[5].left - 1);
  EXPECT_EQ(s.ch[4].top, s.ch[3].top);
  EXPECT_EQ(s.ch[4].kind, 'A');
}

// A line already at the slot's room gets no more entries.
TEST(FixNarrowRegionLines, RebuiltLineStopsAt255Entries) {
  auto lines = NewLines();
  SetLine(lines->slot[0], std::string(255, 'A'), 0, 3, 2);
  // Shifting the whole rest of the line widens only the gap before unit k. That happens at units
  // 1, 11 and so on to 251, giving 26 wide gaps; with a space in each the line would need 281
  // entries.
  for (int k = 1; k < 255; k += 10) {
    for (int j = k; j < 255; ++j) {
      lines->slot[0].ch[j].left = static_cast<int16_t>(lines->slot[0].ch[j].left + 40);
      lines->slot[0].ch[j].right = static_cast<int16_t>(lines->slot[0].ch[j].right + 40);
    }
  }
  lines->slot[0].line_count = 1;
  FixNarrowRegionLines(lines.get());
  EXPECT_EQ(lines->slot[0].char_count, 255);
  // Shows that spaces did go in, so the count of 255 is not just an untouched line.
  EXPECT_EQ(LineText(lines->slot[0]).substr(0, 3), "A A");
}

TEST(FixLineQuotesAndSigns, SignsAndQuotesByTheirNeighbours) {
  // Each input has one wrong unit, to be settled by the others: the final "1" becomes a closing
  // bracket because an opening one stands earlier in the line.
  const FixCase cases[] = {
      {"I after a digit", "1I2", {}, "112"},
      {"O between digits", "1O2", {}, "102"},
      {"O between a hanzi and a digit", "号O2", {}, "号02"},
      {"first I before a digit", "I23", {}, "123"},
      {"last I after a digit", "AB2I", {}, "AB21"},
      {"Chinese one between Latin", "A一B", {}, "A-B"},
      {"lens brackets", "【北）", {}, "【北】"},
      {"lens bracket read as 1", "A【北1", {}, "A【北】"},
      {"quotes paired", "“北“", {}, "“北”"},
      {"last closing quote's partner", "”北”", {}, "“北”"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed(c.line, FixLineQuotesAndSigns, c.tweak), c.fixed) << c.why;
}

TEST(TypicalGap, MeanOfTheGapsBelowTwiceTheMean) {
  const int even[] = {2, 2, 2, 40, 2};
  // The mean is a little over 9, so 40 lies above twice that and is left out; the remaining gaps
  // average 2.
  EXPECT_EQ(TypicalGap(even, 5), 2);
  const int none[] = {0, 0};
  // -1 stands for no typical gap, both when all gaps are zero and when there are none.
  EXPECT_EQ(TypicalGap(none, 2), -1);
  EXPECT_EQ(TypicalGap(even, 0), -1);
}

}  // namespace
}  // namespace mirrit::travel
