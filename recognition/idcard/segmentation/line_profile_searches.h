// Column searches over the current line's ink profiles (T, the empty rows
// above the ink of each column, and B, those below it), and the gap profile
// of one component. Results are offsets from the start column `s` unless
// said otherwise. A search over an empty range answers 0 (offsets) or its
// stated default (absolute columns). Columns outside the profiles' 1024
// entries are never read.
#pragma once

#include <cstdint>

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// The last column in s+5..end-9 with the largest T, minus s.
int DeepestTopGapLast(const LineProfiles& p, int s, int end);
// The first column in s+5..end-8 with the largest T, minus s.
int DeepestTopGapFirst(const LineProfiles& p, int s, int end);
// The last column in s+3..end-4 with the largest B, minus s.
int DeepestBottomGapLast(const LineProfiles& p, int s, int end);
// The first column in s+5..end-3 with the largest B, minus s.
int DeepestBottomGapFirst(const LineProfiles& p, int s, int end);

// From column s+2: the first column where B rises above the column before,
// then the first later column (up to end) where it falls below the column
// before; that column - s - 1, or 0 when there is none.
int BottomBumpEnd(const LineProfiles& p, int s, int end);
// The same over T, the first comparison being of column s+2 with column s.
int TopBumpEnd(const LineProfiles& p, int s, int end);

// The first column c from s+2, below end-2, with T(c) - T(c-1) > 12
// (absolute); end - 2 when none.
int TopJumpColumn(const LineProfiles& p, int s, int end);
// The first column c in s+2..end-1 with base + B(c-1) - line_height <= 3
// and B(c) - B(c-1) > 9 (absolute); s when none.
int BottomStepColumn(const LineProfiles& p, int s, int end, int base, int line_height);
// The first column c in s+5..end with T(c-1) > 9 and (T(c-1) / 3 >= T(c)
// or T(c-1) - T(c) > 15) (absolute); s when none.
int TopDropColumn(const LineProfiles& p, int s, int end);

// Near column c: the column of c-3..c+4 with the largest T + B when that
// sum beats c's by 9 or more; else c - 1 where T is flat at c and steps
// before it, or where B is flat at c and drops by more than 10 before it;
// else c. Columns c <= 2 answer c.
int MarginValleyColumn(const LineProfiles& p, int c);

// Per column of the window (left, top, right, bottom) of the label image,
// G = the rows above the component's first pixel plus the rows below its
// last (the window's height where the column lacks it). From column 2, the
// first column whose G exceeds that of the column before (column 0 for
// column 2); after it, the first column whose G falls below the column
// before while that one's G exceeds 2 answers the column before, as an
// offset from left. 0 when the window is wider than 500 or nothing is found.
int GapProfileSplit(const int16_t* labels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int component);

}  // namespace mirrit::idcard
