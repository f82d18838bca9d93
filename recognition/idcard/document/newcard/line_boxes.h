// Finding the text lines of the newer card inside a window of the
// straightened image, from row and column sums of dark-pixel masks: the
// number line, the front's text lines and the back's two lines.
//
// Windows and boxes are (left, right, top, bottom), inclusive, in buffer
// columns and rows of an 8-bit engine image; pixels of a window outside
// the image count as paper.
#pragma once

#include <cstdint>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// Room of the line box list: box 0 the number line, boxes 1.. the text.
inline constexpr int kMaxNewCardBoxes = 8;

// The number line inside `window`: the longest run of rows holding ink
// (columns 30 .. width - 30 of the window), narrowed to the columns that
// hold ink over those rows.
PixelWindow NumberLineBox(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& window);

// The text lines inside `window` into boxes[0 ..]: runs of more than 10 ink
// rows, the card's topmost line first (the highest buffer rows); at most
// kMaxNewCardBoxes - 1 lines (the topmost kept when there are more). The
// number of lines, or -1 when there are not more than 3. The lines' left
// edge is looked for from `values_from` columns into the window, where the
// values usually begin, and further left only for a first character that
// reaches left of there.
int TextLineBoxes(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& window, PixelWindow* boxes,
                  int32_t values_from = 0);

// The two lines of the back inside `window` into boxes[0] (the upper) and
// boxes[1]: the number of ink-row runs longer than 10 rows found, -1 below
// 2 (only the first two runs become boxes).
int BackLineBoxes(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& window, PixelWindow* boxes);

}  // namespace mirrit::idcard
