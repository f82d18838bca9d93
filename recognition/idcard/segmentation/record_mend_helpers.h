// What the mends of a segmented line share: the line's hanzi size, the
// segments under a record's columns, cuts between segments and through
// ink, and the records' list edits. All in label-image coordinates over
// ctx.segments and ctx.line.labels.
#pragma once

#include <vector>

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard::mends {

inline int Right(const CharRecord& r) { return r.left + r.width - 1; }
inline int Bottom(const CharRecord& r) { return r.top + r.height - 1; }
inline int Width(const SegmentBox& b) { return b.right - b.left + 1; }

// Where a record may be cut in two: the left part's last column and
// segment, the right part's first column and segment.
struct RecordCut {
  int left_right, left_last, right_left, right_first;
};

// One cut between each two neighbouring segments of first..last.
std::vector<RecordCut> CutsBetweenSegments(const SegmentationContext& ctx, int first, int last);

// The median width and height of the line's records read as a hanzi at
// least three quarters as wide as high; zero when there is none.
struct LineHanzi {
  int width = 0;
  int height = 0;
};
LineHanzi LineHanziSize(const CharRecordList& list);

// The first and last segment reaching into columns left..right; false when
// none does.
bool SegmentsUnder(const SegmentationContext& ctx, int segment_count, int left, int right, int& first, int& last);
// The first and last segment whose left column lies in left..right; false
// when none does.
bool SegmentsStartingIn(const SegmentationContext& ctx, int segment_count, int left, int right, int& first, int& last);

SegmentBox BoxOf(int left, int top, int right, int bottom);
// A record of the tight box `b` with the classification's candidates.
CharRecord RecordOf(const SegmentBox& b, const BoxResult& result);
void EraseRecord(CharRecordList& list, int at);
void InsertRecord(CharRecordList& list, int at, const CharRecord& r);

// The ink of segment `segment` in column x, rows top..bottom.
int ColumnInk(const SegmentationContext& ctx, int segment, int x, int top, int bottom);
// The column of least ink of segments first..last within columns
// from..to, rows top..bottom; -1 without labels.
int LeastInkColumn(const SegmentationContext& ctx, int first, int last, int from, int to, int top, int bottom);

}  // namespace mirrit::idcard::mends
