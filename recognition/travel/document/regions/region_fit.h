// The measures the permit and card finders build their boxes from: a box
// fitted to the ink it holds, the text bands of a window, the dark margins
// at the image's far ends. Label images are 0/1 with rows as stored (row 0
// the picture's lowest). Every window is clipped to the image first; a
// window wholly outside it finds nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/travel/document/code_lines/code_line_steps.h"

namespace mirrit::travel {

// A box of four values: left, right, first row, last row.
struct FinderBox {
  int left = 0, right = 0, first = 0, last = 0;
};

// Binarises the grey page with the window's threshold and clears the specks
// (IsSpeckPixel). false when out of memory.
bool BinariseAndClean(const uint8_t* grey, int width, int height, PixelWindow window, CodeLabels* labels);

// The box tightened to its ink: the longest run of rows whose ink exceeds
// `row_threshold`, then the columns from the first to the last run of
// columns (with at least `column_threshold` ink over those rows) longer
// than `minimum_run`. No row run: rows 0 and -1; no column run: -1 edges.
FinderBox FitBoxToInk(const LabelView& labels, FinderBox window, int row_threshold, int column_threshold,
                      int minimum_run);

// A fit to the longest run of rows holding more than a few ink pixels, or
// a band of such rows, ends where a row is crossed by one thin stroke, and
// the characters of a short field lose their highest or lowest strokes
// (王芳 kept from its lowest stroke down, 吴 without its 口). The box grows
// back over the neighbouring rows that hold ink in its columns, within
// first_limit..last_limit.
void GrowRowsOverInk(const LabelView& v, int first_limit, int last_limit, FinderBox* box);

// The text bands of the window, from its highest row down: runs of rows
// (ink over the inset columns above `row_threshold`) longer than
// `minimum_run`, each from the row below the run to its last row; long
// runs split in two once six bands exist; at most 13; all bands share the
// right edge found right of the window.
std::vector<FinderBox> FindRowBands(const LabelView& labels, FinderBox window, int row_threshold, int minimum_run,
                                    int left_inset, int right_inset);

// Dark rows (columns) at the image's far end: see the finders.
int RowMarginFromEnd(const LabelView& labels);
int ColumnMarginFromEnd(const LabelView& labels);
// Pulls a right edge over more than 20 nearly blank columns back.
void TrimRightBlank(const LabelView& labels, FinderBox* box);

// The ink extent of the window (clipped): FirstInkColumn, LastInkColumn,
// FirstInkRow, LastInkRow; -1 edges when the window lies outside.
FinderBox InkExtent(const LabelView& labels, FinderBox window);

// Writes a box into the finder's array.
void PutBox(int32_t (*boxes)[4], int index, const FinderBox& box);

}  // namespace mirrit::travel
