// What the line and field recognisers ask of the character decision code,
// which this folder provides: decide the characters of one segmented
// Latin/code line or Chinese/mixed field strip.
//
// The caller owns every buffer: the label image (cell i's ink holds label
// i + 1, background 0, cells ordered left to right), the cell array with its
// sentinel room (ocr_records.h), the LineResult, the LineWorkState with its
// column-margin arrays and ClassCache, and the field output. Nothing is kept
// between calls but what these records hold. The engine flags
// (recog_flags.h) are read, never written.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Decides the cells of one line band into `result` (text, boxes, length,
// stopping after 44 characters); resets its statistics and the class cache
// first. Leaves the line empty for fewer than 1 or more than 70 cells and
// for strips that cannot be text. May merge or split cells of the label
// image. `result` is zeroed by the caller with band_top 0, band_bottom =
// band_height - 1, line_mode and caller_value set.
void DecideLineCells(int16_t* band, int band_width, int band_height, CharCell* cells, int cell_count,
                     LineResult* result, LineWorkState* work, int option);

// Line-level rules after DecideLineCells (region lines): in line modes other
// than 0 a line of more than 44 characters of which exactly 44 are taller
// than half the band keeps those 44; then, unless the line mode is 1, the
// three line rules run over the text and boxes.
void ApplyLineRules(int16_t* band, int band_width, int band_height, CharCell* cells, LineResult* result,
                    LineWorkState* work, int option);

// Final character fixes of the line text by line mode; the length is not
// changed.
void FinishLineByMode(int16_t* band, int band_width, int band_height, CharCell* cells, LineResult* result,
                      LineWorkState* work);

// Decides the cells of one field strip into `out` (room for kFieldCellRoom
// entries) and sets *out_count (0 when it gives up). `cells` has room for
// kFieldSentinelCells more entries after the last; `state` is zeroed by the
// caller and filled here.
void DecideFieldCells(int16_t* strip, int strip_width, int strip_height, CharCell* cells, int cell_count,
                      FieldCell* out, int* out_count, FieldState* state, int mode);

}  // namespace mirrit::travel
