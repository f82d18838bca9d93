#include "recognition/travel/document/code_line_cell_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirrit::travel {
namespace {

// A cell whose glyph reads as `codes`, nearest first, 100 apart.
CellReading Reads(const std::string& codes) {
  CellReading r;
  for (char c : codes) {
    r.code[r.count] = c;
    r.distance[r.count] = 100 * (r.count + 1);
    ++r.count;
  }
  return r;
}

PitchLine LineOf(const std::vector<std::string>& cells) {
  PitchLine line;
  line.cells = static_cast<int>(cells.size());
  for (std::size_t k = 0; k < cells.size(); ++k) {
    line.inked[k] = !cells[k].empty();
    line.readings[k] = Reads(cells[k]);
  }
  return line;
}

TEST(CodeLineCellChoiceTest, PositionsTakeTheirNearestFittingCandidate) {
  struct Case {
    const char* layout;
    std::vector<std::string> cells;
    const char* text;
  };
  const Case cases[] = {
      // Letters where letters stand: a digit read first gives way to its
      // look-alike letter before any farther letter.
      {"aaa", {"0QO", "8B", "5XS"}, "OBS"},
      // Digits where digits stand, likewise.
      {"999", {"OQ0", "B8", "IT1"}, "081"},
      // A check digit may be a filler; a sex only M, F or a filler.
      {"ds", {"<K", "NMF"}, "<M"},
      // Anything where anything stands; a cell without ink is a filler and
      // a best that is no code-line character is too, when no candidate fits.
      {"xxx", {"K", "", "!"}, "K<<"},
      // Nothing fitting: the best stands.
      {"9", {"KX"}, "K"},
      // A number never starts with a filler; a card's code is A, C or I, a
      // passport's P.
      {"mm", {"<C", "<C"}, "C<"},
      {"cP", {"1I", "RP"}, "IP"},
      // After three fillers ending names, a cell that may be a filler is one.
      {"nnnnnn", {"A", "<", "<", "<", "I<", "KX"}, "A<<<<K"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseLineText(LineOf(c.cells), c.layout), c.text) << c.layout;
}

TEST(CodeLineCellChoiceTest, StateCodeMendedFromTheCellsCandidates) {
  // "LYU" is no state; of the spellings the cells' letters allow, "LTU"
  // is the known one (Y read first, T second).
  std::string text = "I<LYU";
  MendStateCode(LineOf({"I", "<", "L", "YT", "UM"}), 2, &text);
  EXPECT_EQ(text, "I<LTU");
  // Of two known codes the nearer stands: "AUS" (S second) before "AUT".
  text = "IDAUX";
  MendStateCode(LineOf({"I", "D", "A", "U", "XST"}), 2, &text);
  EXPECT_EQ(text, "IDAUS");
  // A known code is left as read, and so is one no spelling mends.
  text = "P<UTO";
  MendStateCode(LineOf({"P", "<", "U", "T", "0O"}), 2, &text);
  EXPECT_EQ(text, "P<UTO");
  text = "P<QQQ";
  MendStateCode(LineOf({"P", "<", "Q", "Q", "Q"}), 2, &text);
  EXPECT_EQ(text, "P<QQQ");
}

TEST(CodeLineCellChoiceTest, LettersAfterNames) {
  EXPECT_FALSE(LettersAfterNames("P<UTOERIKSSON<<ANNA<MARIA<<<<", "Paaaannnnnnnnnnnnnnnnnnnnnnnn"));
  EXPECT_TRUE(LettersAfterNames("P<UTOERIKSSON<<ANNA<<<I<<<<<<", "Paaaannnnnnnnnnnnnnnnnnnnnnnn"));
  // Fillers before the names (at the state's place) do not count.
  EXPECT_FALSE(LettersAfterNames("I<<<<ANNA", "caaaannnn"));
}

TEST(CodeLineCellChoiceTest, SexWritten) {
  const CodeFormat* card = FormatsOfLines(3)[0];
  ASSERT_EQ(card->chars, 30);
  const char* line2 = card->layout[1];
  EXPECT_TRUE(SexWritten("8001014F2501017ESP<<<<<<<<<<<7", line2));
  EXPECT_TRUE(SexWritten("8001014M2501017ESP<<<<<<<<<<<7", line2));
  EXPECT_TRUE(SexWritten("8001014<2501017ESP<<<<<<<<<<<7", line2));
  // A soft F read as another letter: no check covers it.
  EXPECT_FALSE(SexWritten("8001014I2501017ESP<<<<<<<<<<<7", line2));
  // Letters elsewhere are not the sex's; a line without a sex place always holds.
  EXPECT_TRUE(SexWritten("I<ESPBAA000589<99999999R<<<<<<", card->layout[0]));
}

TEST(CodeLineCellChoiceTest, OneErasedCellOfAFieldTakesTheOneCandidateItsCheckAllows) {
  // A passport's line 2 whose number's first glyph a ring crossed: read
  // "Q", its candidates ranked as the ring left them. The check (7) gives
  // the cell's value modulo 10: 2, C, M or W.
  const std::string printed = "C193895647AZE9408148M28081525188L2V<<<<<<<42";
  const CodeFormat* passport = FormatsOfLines(2)[0];
  ASSERT_EQ(passport->layout[0][0], 'P');
  struct Case {
    const char* candidates;  // of the first cell
    int nearest;             // its nearest distance at any threshold
    int also_erased;         // another erased cell, -1 none
    char first;              // the first character after the filling
  };
  const Case cases[] = {
      // Erased, and of its candidates only C holds the check: C.
      {"[Q<4IC", 1400, -1, 'C'},
      // Two candidates holding it (C and M): no filling.
      {"[Q<4ICM", 1400, -1, 'Q'},
      // A glyph read near a class at some threshold is no erasure.
      {"[Q<4IC", 400, -1, 'Q'},
      // Two erased cells of the field, or its check erased: the check
      // cannot give them.
      {"[Q<4IC", 1400, 3, 'Q'},
      {"[Q<4IC", 1400, 9, 'Q'},
      // None holding it: as read.
      {"[Q<4I", 1400, -1, 'Q'},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cells;
    for (const char ch : printed) cells.emplace_back(1, ch);
    PitchLine line2 = LineOf(cells);
    line2.readings[0] = Reads(c.candidates);
    line2.readings[0].nearest = c.nearest;
    if (c.also_erased >= 0) line2.readings[c.also_erased].nearest = 1400;
    const PitchLine line1 = LineOf(std::vector<std::string>(44, "<"));
    const PitchLine* lines[] = {&line1, &line2};
    std::string texts[2] = {std::string(44, '<'), "Q" + printed.substr(1)};
    FillErasedCells(lines, *passport, texts);
    EXPECT_EQ(texts[1], std::string(1, c.first) + printed.substr(1)) << c.candidates << " " << c.also_erased;
  }
}

// A cell whose glyph reads as `codes` at the given distances.
CellReading ReadsAt(const std::string& codes, const std::vector<int>& distances) {
  CellReading r;
  for (std::size_t i = 0; i < codes.size() && i < distances.size(); ++i) {
    r.code[r.count] = codes[i];
    r.distance[r.count] = distances[i];
    ++r.count;
  }
  return r;
}

TEST(CodeLineCellChoiceTest, AFailingCheckChoosesAmongCloseCandidates) {
  // A passport's line 2 whose optional field (28-41, check 42) a blur left
  // nearly as near a look-alike: the check of 5188L2V is 4, of S188L2V 5.
  const std::string printed = "C193895647AZE9408148M28081525188L2V<<<<<<<42";
  const CodeFormat* passport = FormatsOfLines(2)[0];
  struct Cell {
    int k;
    const char* codes;
    std::vector<int> distances;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    std::string chosen;  // the text as chosen from the cells' first fitting candidates
    std::string mended;
  };
  const std::string with_s = "C193895647AZE9408148M2808152S188L2V<<<<<<<42";
  const std::string with_s_and_6 = "C193895647AZE9408148M2808152S188L2V<<<<<<<62";
  const Case cases[] = {
      {"the 5 close behind the S", {{28, "S5", {475, 588}}}, with_s, printed},
      {"and the check read 6 (a G) before a 4: two cells change",
       {{28, "S5", {475, 588}}, {42, "WG4", {1387, 1513, 1590}}},
       with_s_and_6,
       printed},
      {"the 5 far behind the S", {{28, "S5", {475, 700}}}, with_s, with_s},
      {"the 5 and a 5 for the check alike close: neither",
       {{28, "S5", {475, 500}}, {42, "45", {300, 325}}},
       with_s,
       with_s},
      {"a filler chosen stays, however close an X that would hold",
       {{28, "S5", {475, 900}}, {35, "<X", {400, 400}}},
       with_s,
       with_s},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cells;
    for (const char ch : printed) cells.emplace_back(1, ch);
    PitchLine line2 = LineOf(cells);
    for (const Cell& cell : c.cells) line2.readings[cell.k] = ReadsAt(cell.codes, cell.distances);
    const PitchLine line1 = LineOf(std::vector<std::string>(44, "<"));
    const PitchLine* lines[] = {&line1, &line2};
    std::string texts[2] = {std::string(44, '<'), c.chosen};
    ASSERT_EQ(ChooseLineText(line2, passport->layout[1]), c.chosen) << c.what;
    ChooseCloseCandidatesByChecks(lines, *passport, texts);
    EXPECT_EQ(texts[1], c.mended) << c.what;
    EXPECT_EQ(texts[0], std::string(44, '<')) << c.what;
  }
}

TEST(CodeLineCellChoiceTest, FormatsByLineCount) {
  EXPECT_EQ(FormatsOfLines(3).size(), 1U);
  for (const CodeFormat* f : FormatsOfLines(2)) {
    EXPECT_EQ(f->lines, 2);
    EXPECT_TRUE(f->chars == 36 || f->chars == 44);
    for (int i = 0; i < f->lines; ++i) EXPECT_EQ(std::string(f->layout[i]).size(), static_cast<std::size_t>(f->chars));
  }
  for (const CodeFormat* f : FormatsOfLines(3))
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::string(f->layout[i]).size(), 30U);
  EXPECT_TRUE(FormatsOfLines(1).empty());
}

}  // namespace
}  // namespace mirrit::travel
