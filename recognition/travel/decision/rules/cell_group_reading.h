// Reading the cell under way together with the cells after it, and
// appending what such a group reads as. Cells past the copies after the
// last one are absent: their gap and width read as huge, so that a test
// that needs them fails.
#pragma once

#include "recognition/travel/decision/line_context.h"
#include "recognition/travel/decision/rules/box_reading.h"

namespace mirrit::travel {

int GapOf(const LineContext& ctx, int k);
int WidthOf(const LineContext& ctx, int k);

// The union box of cells i..i+k (i the cell under way): its rows and its
// right column.
struct GroupBox {
  int top, bottom, right;
};
GroupBox UnionOf(const LineContext& ctx, int k);

// Cells i..i+k read as one glyph over columns left..right and their rows.
BoxReading ReadGroup(LineContext& ctx, int k, int left, int right);

// Cells i and i+1 read into the pair candidates; the reading's score, its
// character into *ch.
int ReadPairScore(LineContext& ctx, int* ch);

// Appends ch over the group i..i+k, covering its cells; the index moves to
// i+k. Answers 1.
int AppendGroup(LineContext& ctx, int ch, int k, int score);

// Appends ch over columns left(i)..x with the rows of the group i..i+k,
// covering its cells; cell i+k then begins at x + 1 and the index moves to
// i+k-1, so the loop goes on with the rest of cell i+k. Answers 1.
int HalfMerge(LineContext& ctx, int ch, int x, int k, int score);

// Cell i+k keeps its columns from x on.
void StartCellAt(LineContext& ctx, int k, int x);

inline bool PairValid(const LineContext& ctx) { return ctx.result->pair.extra[3] != 0; }

}  // namespace mirrit::travel
