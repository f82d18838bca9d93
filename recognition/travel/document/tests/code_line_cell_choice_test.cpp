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
