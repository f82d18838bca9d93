// The digits of an address line told apart by their shape where the
// classifier barely separates them. Heavy print closes a 3's bays to a few
// rows, and the classifier then reads it as the 8 whose loops it fills
// (103号 read 108号, 1634室 read 1684室); an 8's loops reach the left edge
// of the glyph above and below its waist, where a 3 stays open.
#pragma once

#include <cstdint>

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// The rows of the ink in columns left..right, rows top..bottom of a 0/1
// label image (row stride `width`) whose first ink lies right of the
// ink's middle column, counted above and below the ink's middle row.
struct LeftBays {
  int upper = 0;
  int lower = 0;
};
LeftBays LeftBayRows(const int16_t* labels, int32_t width, int left, int top, int right, int bottom);

// On an address line (ctx.line.address_line), each record read as an 8
// with a 3 next among its candidates becomes the 3 when its ink has left
// bays both above and below its middle. Works on ctx.line.records over
// ctx.line.labels; answers the number of records changed.
int SettleThreesReadAsEights(SegmentationContext& ctx);

}  // namespace mirrit::idcard
