// The state of one DecideLineCells call, handed to every routine of the line
// decision: the band, its cells, the caller's result and work records, the
// current character record, the cell index and the classifier operations.
// Nothing of it outlives the call; the caller owns every buffer it points
// into.
//
// Reads of cells and columns go through the accessors below: a cell index
// outside 0..count + 2 (the cells and their three copies) and a column
// outside the band are absent, and a test that needs them fails.
#pragma once

#include <cstdint>
#include <optional>

#include "recognition/travel/model/classifier_ops.h"
#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// The cell under way: its classified character (rules may replace it), the
// number of cells 1..count-1 with a gap of exactly 1 (once per line), and
// the tight box of its last classification.
struct CurrentCharRecord {
  int32_t ch = 0;
  int32_t one_pixel_gaps = 0;
  CharBox tight = {};
};

struct LineContext {
  int16_t* band = nullptr;
  int width = 0;
  int height = 0;
  CharCell* cells = nullptr;
  int count = 0;
  LineResult* result = nullptr;
  LineWorkState* work = nullptr;
  int option = 0;
  const ClassifierOps* ops = nullptr;
  CurrentCharRecord current;
  int index = 0;
};

// Builds a context over the caller's records with the engine's classifier
// operations; the index starts at 0.
LineContext MakeLineContext(int16_t* band, int width, int height, CharCell* cells, int count, LineResult* result,
                            LineWorkState* work, int option);

// Cell k, or null when k lies outside 0..count + 2.
CharCell* CellAt(const LineContext& ctx, int k);

// The cell under way (the index is always inside 0..count - 1 while a rule
// runs).
inline CharCell& CurrentCell(const LineContext& ctx) { return ctx.cells[ctx.index]; }

// Column margins of band column x (FillColumnMargins): the first ink row and
// the blank rows below the last ink; absent outside the band.
std::optional<int> TopRowAt(const LineContext& ctx, int x);
std::optional<int> BottomGapAt(const LineContext& ctx, int x);

// Clips a box to the band; false when nothing of it is left.
bool ClipToBand(const LineContext& ctx, int* left, int* top, int* right, int* bottom);

// The last decided character and its box; 0 and null when the text is
// empty.
int LastChar(const LineContext& ctx);
const CharBox* LastBox(const LineContext& ctx);

}  // namespace mirrit::travel
