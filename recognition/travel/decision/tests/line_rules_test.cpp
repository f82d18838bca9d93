/*
 * Tests the corrections made to a line after its characters have been decided. DecidedLine builds
 * such a line from a text, a mode and optional shapes, and Apply runs the rules over it and
 * returns the text they leave. The rules work in place on the result, using mode, neighbouring
 * characters, box sizes and, for some letters, a second reading that the test plants for the exact
 * box.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/tests/decided_line.h"

namespace mirrit::travel::testing {
namespace {

std::string Apply(DecidedLine& line) {
  LineHarness& h = line.h;
  ApplyLineRules(h.pixels.data(), h.width, h.height, h.cells.data(), &h.result, &h.work, 0);
  return h.Text();
}

TEST(LineDecisionLineRules, OverlongCodeLineKeepsItsFullHeightCharacters) {
  for (const int short_ones : {2, 1}) {
    std::map<int, CharShape> shapes;
    // A CharShape gives top row, bottom row and width, so these characters cover only rows 14..18.
    // With two of them the 46 characters shrink to 44; with one, removal would leave 45, and the
    // line stays whole.
    for (int k = 0; k < short_ones; ++k) shapes[5 + 10 * k] = CharShape{14, 18, 8};
    std::string text(46, '<');
    text[5] = 'x';
    text[15] = 'y';
    DecidedLine line(text, 2, shapes);
    const std::string out = Apply(line);
    if (short_ones == 2) {
      EXPECT_EQ(out, std::string(44, '<'));
      // Boxes have to move together with the text: once the short character at 5 is gone, that
      // place holds the box of cell 6.
      EXPECT_EQ(line.h.result.box[5].left, line.h.cells[6].left);
    } else {
      EXPECT_EQ(out.size(), 46u);
    }
  }
}

TEST(LineDecisionLineRules, TextFixesByMode) {
  struct Case {
    const char* what;
    std::string text;
    int mode;
    std::string expected;
  };
  // Position matters as well as neighbours: the O in "1O2" stays at position 1, while the D in
  // "1D2" is changed there. The month is recognised even when written "N0V", and its zero is left
  // as it is.
  const Case cases[] = {
      {"a month after Z5", "Z5JAN2007", 0, "25JAN2007"},
      {"a month with a zero for O", "Z1N0V2007", 0, "21N0V2007"},
      {"a final I after a digit", "12I", 0, "121"},
      {"mode 1 gets no line rule", "12I", 1, "12I"},
      {"O between digits", "A1O2", 0, "A102"},
      {"O at position 1 stays", "1O2", 0, "1O2"},
      {"0 between close capitals", "AB0C", 0, "ABOC"},
      {"J after a digit", "4J", 0, "41"},
      {"D between digits", "1D2", 0, "102"},
  };
  for (const Case& c : cases) {
    DecidedLine line(c.text, c.mode);
    EXPECT_EQ(Apply(line), c.expected) << c.what;
  }
}

TEST(LineDecisionLineRules, CodeLinesKeepTheirMiddlePositions) {
  std::string text = "P<CHN12345678" + std::string(20, '<');
  text[12] = 'O';  // between digits, inside positions 9..27
  // The text before this is 13 + 20 = 33 characters long, so the O lands at position 34.
  text += "1O2";   // positions 33..35
  DecidedLine line(text, 2);
  const std::string out = Apply(line);
  EXPECT_EQ(out[12], 'O');
  EXPECT_EQ(out[34], '0');  // outside 9..27 the digit fixes apply
}

TEST(LineDecisionLineRules, MarksBySizeAndPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::map<int, CharShape> shapes;
    int mode;
    std::string expected;
  };
  const Case cases[] = {
      {"a flat '.' stays", "A.B", {{1, {10, 11, 8}}}, 0, "A.B"},
      {"a flat '_' is a dash", "A_B", {{1, {10, 11, 8}}}, 0, "A-B"},
      {"a tiny mark is a comma", "AxB", {{1, {16, 18, 3}}}, 0, "A,B"},
      {"a short high I before a digit is an apostrophe",
       "I12",
       {{0, {0, 5, 3}}, {1, {4, 20, 8}}, {2, {4, 20, 8}}},
       2,
       "'12"},
      {"a tall I before a digit stays", "I12", {}, 2, "I12"},
  };
  for (const Case& c : cases) {
    DecidedLine line(c.text, c.mode, c.shapes);
    EXPECT_EQ(Apply(line), c.expected) << c.what;
  }
}

TEST(LineDecisionLineRules, LeadingBReadAgainAsEight) {
  for (const int margin : {1, 2}) {
    DecidedLine line("B12", 0);
    const CellRect b = line.h.BoxOf(0, 0);
    // Scores are distances, lower being better. An "8" at 31 is close enough to the B at 30 to
    // replace it; at 32 the B stays.
    line.h.ReadBox(0, 3, b.left, b.top, b.right, b.bottom, "B8", {30, 30 + margin});
    EXPECT_EQ(Apply(line), margin == 1 ? "812" : "B12") << margin;
  }
}

TEST(LineDecisionLineRules, ContextCorrections) {
  struct Case {
    const char* what;
    std::string text;
    std::map<int, CharShape> shapes;
    std::string expected;
  };
  const Case cases[] = {
      {"'=' with h 10 and w 5 is ':'", "A=B", {{1, {4, 14, 6}}}, "A:B"},
      {"'=' with h 9 stays", "A=B", {{1, {4, 13, 6}}}, "A=B"},
      {"a narrow 7 in digits is 1", "474", {{1, {2, 18, 5}}}, "414"},
      {"')' right after '(' is left alone", "(1)", {{2, {2, 18, 4}}}, "(1)"},
      {"a narrow ')' between digits is 1", "2)3", {{1, {2, 18, 4}}}, "213"},
      {"Z between digits", "3Z4", {}, "324"},
      {"F in SFNA", "SFNA", {{1, {2, 18, 6}}}, "SINA"},
      {"I between digits", "3I4", {}, "314"},
      {"I between small letters", "aIb", {}, "alb"},
  };
  for (const Case& c : cases) {
    DecidedLine line(c.text, 0, c.shapes);
    line.h.result.digit_width = 12;
    EXPECT_EQ(Apply(line), c.expected) << c.what;
  }
}

TEST(LineDecisionLineRules, BShorterThanCapitalsReadAgain) {
  // "12B4E": the B lies 3 rows below the reference capital E with the same
  // bottom; its glyph's first digit candidate is "8".
  for (const std::string second : {"8", "Q"}) {
    DecidedLine line("12B4E", 0, {{2, {5, 18, 8}}, {3, {5, 18, 8}}, {0, {5, 18, 8}}, {1, {5, 18, 8}}});
    const CellRect b = line.h.BoxOf(2, 2);
    // The "8" trails the B by 5 here, more than the margin of 2 that already keeps a leading B, so
    // this correction does not depend on such a close score.
    line.h.ReadBox(1, 5, b.left, b.top, b.right, b.bottom, "B" + second, {40, 45});
    EXPECT_EQ(Apply(line), second == "8" ? "1284E" : "12B4E") << second;
  }
}

}  // namespace
}  // namespace mirrit::travel::testing
