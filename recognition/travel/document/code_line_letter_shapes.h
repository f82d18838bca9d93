// Letters that soft print makes of one another, told apart by where their
// ink lies. Print enlarged from a low resolution and blurred swells every
// stroke: a T's bar and stem run into the wedge a Y's arms make, an N's
// diagonal fills out until it weighs like an M's middle, an H's bar and an
// M's middle both join the stems, a K's stem and arms give an X's outline
// and a U closes up into an O. Their binarised outlines then lie nearer the
// swollen letter's prototypes, while the grey glyph still shows the stroke
// that is only one letter's: the notch between a Y's arms, an N's diagonal
// leaning one way, the open top of an H or a U, a K's stem down its left.
// Printers whose horizontal strokes come out thinner than their stems
// leave an E's bottom bar too faint for the binarised outline, which then
// lies nearer an F's, while the grey glyph still shows the faint bar; or
// every bar of a T, an L or an E, whose bare stem then reads as an I
// (code_line_stem_bars.h).
#pragma once

#include <vector>

namespace mirrit::travel {

// A cell's glyph as ink weights, 0 paper to 1 the print's darkest, rows in
// reading order (top first), `width` values a row.
struct InkCell {
  const std::vector<float>* ink = nullptr;
  int width = 0;
  int height = 0;
  float At(int x, int y) const { return (*ink)[static_cast<std::size_t>(y) * width + x]; }
};

// True when print makes `letter` into `swollen` (soft print T into Y, N and
// H into M, K into X, U into O; thin horizontal strokes E into F, and T, L
// and E into the bare stem of an I).
bool SwellsInto(char letter, char swollen);

// Of a pair of letters soft print confuses, in either order, the one whose
// telling stroke the glyph shows; 0 when `a` and `b` are no such pair, the
// glyph is too small to judge, or it shows neither letter's stroke clearly.
char LetterOfPairByShape(const InkCell& cell, char a, char b);

// The letter a glyph read as `read` shows instead: the other of a pair
// with `read` whose telling stroke it shows (a zero read as the O it is to
// the classes); 0 when it shows none. An F may be given back as an E, an E
// never as an F.
char OtherLetterByShape(const InkCell& cell, char read);

}  // namespace mirrit::travel
