// Reading one Latin or code text line from a binary strip: clean it, keep
// its main text band, cut the band into cells and let the character
// decision code decide them into a LineResult.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Reads the strip (0/1 pixels, row stride = width; smoothed in place) into
// `result`. Answers the number of characters (0-44); their boxes are in
// strip rows. `line_mode` 0-4 and `option` go to the decision code.
int RecogStripLine(int16_t* strip, int width, int height, LineResult* result, int line_mode, int option);

// The same for a line of a region: also applies the line-level rules and
// the dictionary correction, and keeps `caller_value` in the result.
int RecogRegionLine(int16_t* strip, int width, int height, LineResult* result, int line_mode, int caller_value,
                    int option);

// In-place noise cleaning of a 0/1 strip: isolated bumps are removed and
// pinholes filled.
void SmoothLineStrip(int16_t* strip, int width, int height);

// The rows of the longest run of inked rows (all rows above 500 high);
// false when no row holds ink.
bool SelectTextBand(const int16_t* strip, int width, int height, int* top, int* bottom);

// 1 when the cells of a band cannot be a text line: no cell, a window of
// fewer than 10 pixels or ink pixels, or a dense block of fewer than 6
// cells on a strip wider than 200.
int IsImplausibleLine(const int16_t* band, int width, int cell_count, int left, int top, int right, int bottom);

}  // namespace mirrit::travel
