// Measures of a window of the line band shared by the line rules. Windows
// are inclusive; a window reaching outside the band is clipped to it first,
// and one with nothing left inside answers as an empty window (mostly 0).
// "Labels lo..hi" are the pixel values lo + 1 .. hi + 1.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// Cell k keeps its own ink from column c on: new left, top and bottom of
// its label over (c, top, right, bottom); the right stays; width and height
// follow.
void RetightenCell(LineContext& ctx, int k, int c);

// Offset from the top of the first ink row of a lower part that a blank run
// near the top separates from a small upper part, or 0 (windows of at least
// 3 columns and 8 to 240 rows).
int FindTopPartSplit(const LineContext& ctx, int lo, int hi, int left, int top, int right, int bottom);

// Rows from the bottom row to the lowest ink row of an upper part above a
// small lower part, or 0 (windows of at least 3 columns and 8 to 240 rows).
int FindBottomPartSplit(const LineContext& ctx, int lo, int hi, int left, int top, int right, int bottom);

// Per band column between band_top and band_bottom: the first ink row
// (band_bottom + 1 when none) and the blank rows below the last ink (band
// height when none), into the work state's byte arrays. Rows over 255 do
// not fit a byte; the loop never fills a band that high.
void FillColumnMargins(const LineContext& ctx, int band_top, int band_bottom);

// Moves *top down to the first row between *top and *bottom holding any ink
// in columns left..right and *bottom up to the last; unchanged without ink.
void TightenRows(const LineContext& ctx, int left, int right, int* top, int* bottom);

// 1 when the window holds a blank row below its first inked row and above
// bottom - rows / 3; positive answers are remembered in the line's gap memo
// and answered from it.
int HasBlankRowInUpperPart(const LineContext& ctx, int left, int top, int right, int bottom);

// Character of cell k's part below its first blank row (read with
// ClassifyCellInContext), or 0 when the cell has no such part.
int ClassifyLowerPart(LineContext& ctx, int k, CandidateList* list, CharBox* tight);

// Columns with ink in all but at most one row of top..bottom.
int CountFullColumns(const LineContext& ctx, int left, int top, int right, int bottom);
// Columns with exactly two background-to-ink steps going down.
int CountColumnsWithTwoEntries(const LineContext& ctx, int left, int top, int right, int bottom);
// Columns with exactly three ink runs.
int CountColumnsWithThreeRuns(const LineContext& ctx, int left, int top, int right, int bottom);

// Row-extent comparison of rows a and b over columns left..right.
int CompareRowExtents(const LineContext& ctx, int left, int row_a, int right, int row_b);
// Two inked row runs of similar height (windows up to 10 x 60).
int HasTwoEqualInkBands(const LineContext& ctx, int left, int top, int right, int bottom);
// A waist in the right edge near the middle row (windows 8-40 x 12-40).
int HasRightWaist(const LineContext& ctx, int left, int top, int right, int bottom);
// A left edge that moves at most 2 columns over more than 15 rows.
int HasStraightLeftEdge(const LineContext& ctx, int left, int top, int right, int bottom);
// Half or more of the columns, from the left, blank over more than half the
// rows at the bottom (windows of 10 rows or more).
int IsLeftBottomEmpty(const LineContext& ctx, int left, int top, int right, int bottom);

}  // namespace mirrit::travel
