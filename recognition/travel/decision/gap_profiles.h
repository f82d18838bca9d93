// Gap profiles of a window of the line band and the cut columns derived
// from them. The top gap of a column is the number of rows from the
// window's top down to the first pixel of the measured label (the window
// height when the column holds none); the bottom gap likewise from the
// window's bottom up. Offsets are columns from the window's left. Windows
// wider than 500 columns answer 0; a window reaching outside the band is
// clipped to it. A profile value past either end of the window is absent,
// and a test that needs it fails.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

inline constexpr int kMaxPieces = 16;

// Offset of the first peak (first rise, then first fall; the column before
// the fall) of the bottom-gap / top-gap profile of label e; 0 when none.
int FirstBottomGapPeak(const LineContext& ctx, int left, int top, int right, int bottom, int e);
int FirstTopGapPeak(const LineContext& ctx, int left, int top, int right, int bottom, int e);

// Offsets of the deepest top or bottom gap (see each for the range and
// ties).
int DeepestTopGapColumn(const LineContext& ctx, int left, int top, int right, int bottom, int e);
int DeepestTopGapColumnFirst(const LineContext& ctx, int left, int top, int right, int bottom, int e);
int DeepestBottomGapColumn(const LineContext& ctx, int left, int top, int right, int bottom, int e);
int DeepestBottomGapColumnFirst(const LineContext& ctx, int left, int top, int right, int bottom, int e);

// First peak above 2 of top gap + bottom gap; 0 when none.
int FirstVerticalGapPeak(const LineContext& ctx, int left, int top, int right, int bottom, int e);
// First peak above 2 of the longest blank run below each column's first
// ink run (any ink); 0 when none.
int FirstInnerGapPeak(const LineContext& ctx, int left, int top, int right, int bottom);
// First offset of the flat right end of top gap + bottom gap; 0 when the
// whole profile is flat.
int FlatRightGapStart(const LineContext& ctx, int left, int top, int right, int bottom, int e);
// First offset from 4 where the bottom gap jumps from at most 1 to a deep
// value; 0 when none.
int FirstBottomGapJump(const LineContext& ctx, int left, int top, int right, int bottom, int e);
// First offset from 2 where the top gap jumps; width - 1 when none (2 for
// windows of 3 or fewer columns).
int FirstTopGapJump(const LineContext& ctx, int left, int top, int right, int bottom, int e);

// Cuts at the peaks of a profile: the pieces' first and last columns into
// first[] and last[] (room for kMaxPieces), at most 8 cuts; answers the
// number of pieces.
int SplitAtTopGapPeaks(const LineContext& ctx, int left, int top, int right, int bottom, int e, int* first, int* last);
int SplitAtBottomGapPeaks(const LineContext& ctx, int left, int top, int right, int bottom, int e, int* first,
                          int* last);
int SplitAtGapPeaks(const LineContext& ctx, int left, int top, int right, int bottom, int e, int* first, int* last);

// Moves a split column c onto a deeper margin among c - 2 .. c (the line's
// column margins) for windows 7 to 249 columns wide.
int AdjustSplitColumn(const LineContext& ctx, int left, int right, int c);
// First column from start + 3 to end where the top edge rises from below
// row 4 to above row 3; start when none; 0 for spans over 500 columns.
int FindTopEdgeRise(const LineContext& ctx, int start, int end);
// Refines a proposed split column c of cell k by the cell's gap profile;
// the cell's left when c does not lie inside it.
int RefineSplitColumn(const LineContext& ctx, int c, int k);
// Moves a split column c of cell k to the column among c - 1 .. c + 2 with
// the longest runs from the cell's top and bottom rows.
int ShiftSplitToEdgeRuns(const LineContext& ctx, int c, int k);

}  // namespace mirrit::travel
