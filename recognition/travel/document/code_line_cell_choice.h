// The text of code lines read cell by cell, chosen in a format's layout:
// at each position the best candidate of its cell that may stand there.
#pragma once

#include <string>
#include <vector>

#include "recognition/travel/document/code_line_pitch_cells.h"

namespace mirrit::travel {

// A field of a code format covered by a check digit: its line, first
// position, length and the check's position.
struct CheckedField {
  int line;
  int from;
  int length;
  int check;
};
inline constexpr int kMostCheckedFields = 4;

// A code format: its lines, characters a line, and per line what each
// position holds: 'a' a letter or filler, 'n' a letter or filler of names
// (fillers end them to the field's end), '9' a digit, 'd' a digit or a
// filler (a check of a blank field), 's' M, F or a filler, 'x' any
// code-line character, 'm' a document number's character (any, but a
// filler never first), 'c' a card's document code (A, C or I), 'P' and 'V'
// the passport's and the visa's. A line's state code (the issuing state or the
// nationality) starts at state_at, -1 when the line has none. Its fields
// with their own check digits are the first checked_count of checked.
struct CodeFormat {
  int lines;
  int chars;
  const char* layout[kMostPitchLines];
  int state_at[kMostPitchLines];
  int checked_count;
  CheckedField checked[kMostCheckedFields];
};

// The formats of `lines` code lines (2 or 3), in a fixed order; empty for
// any other count.
std::vector<const CodeFormat*> FormatsOfLines(int lines);

// The character each cell of `line` reads as at the layout's positions:
// the first of its candidates the position takes, or its best when none
// does; a cell without ink, or whose best is no code-line character,
// reads as a filler, and so does a cell of names that may be one after
// three fillers.
std::string ChooseLineText(const PitchLine& line, const char* layout);

// A cell read far from every class at every threshold its line reads at
// (a clear glyph lies within a fifth of this): a mark drawn across the
// glyph (a ring, a pen's line) left nothing of it the classes know, and its
// nearest candidates are no reading of it.
inline constexpr int kErasedCellDistance = 500;
bool ErasedCell(const PitchLine& line, int k);

// The texts chosen in a format's layout (`lines[i]` read for `texts[i]`)
// with the one erased cell of a checked field whose check fails filled in
// by that check: a check digit gives the value of one unknown character of
// its field modulo 10, which of the cell's candidates the position takes
// holds it. The cell takes that candidate when it is the only one to; a
// field with more than one erased cell, or its check erased, is left as
// it is.
void FillErasedCells(const PitchLine* const* lines, const CodeFormat& format, std::string* texts);

// The texts chosen in a format's layout with each checked field whose
// check fails mended from close candidates: of the changes of one or two
// of its cells (its check among them) to a candidate lying within
// kCloseCandidateShare of the distance of the character chosen there, the
// one adding the least distance that makes the check hold, when no other
// adds as little. A photo's blur leaves a glyph nearly as near a
// look-alike (S and 5, a 4 and a W), and the check tells them apart.
// Fillers chosen are kept.
inline constexpr double kCloseCandidateShare = 1.3;
void ChooseCloseCandidatesByChecks(const PitchLine* const* lines, const CodeFormat& format, std::string* texts);

// True when the names of `text` (its 'n' positions in the layout) hold a
// letter after three fillers, which names never do.
bool LettersAfterNames(const std::string& text, const char* layout);

// True when the sex of `text` (its 's' positions in the layout) is M, F or
// a filler.
bool SexWritten(const std::string& text, const char* layout);

// True when the three characters at `at` of `text` are a state's code (or
// the standard's: UTO, D<<, XXA ...).
bool IsStateCodeAt(const std::string& text, int at);

// A state code that is none, chosen in a line read at the pitch, mended
// from its cells: of the codes the three cells' nearest letters spell (the
// first three of each), the known code with the least summed distance.
// Left as it is when none is known.
void MendStateCode(const PitchLine& line, int at, std::string* text);

}  // namespace mirrit::travel
