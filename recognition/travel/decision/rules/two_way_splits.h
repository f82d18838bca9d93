// Shared steps of the rules that split one cell into a left part and the
// rest: reading a column range of the cell, appending it, and ending with a
// cut or with the whole cell consumed.
#pragma once

#include "recognition/travel/decision/line_context.h"
#include "recognition/travel/decision/rules/box_reading.h"

namespace mirrit::travel {

// Columns a..b of the current cell's own label over the cell's rows, read
// in context into a scratch list.
BoxReading ReadCellColumns(LineContext& ctx, int a, int b);

// Appends ch over columns a..b and the cell's rows, covering the cell.
void AppendCellPart(LineContext& ctx, int ch, int a, int b, int score);

// Whether a cut at column x leaves both sides inside the current cell.
bool CutInsideCell(const LineContext& ctx, int x);

// After the left part is appended: the rest of the cell from column x on
// goes back to the loop as the same cell; when nothing of it is left the
// cell is consumed. Answers 1 either way.
int TakeLeftPart(LineContext& ctx, int x);

}  // namespace mirrit::travel
