// Mends of a segmented line of heavy print, run once the hub has built the
// line's records. Heavy print opens gaps inside hanzi whose parts stand
// side by side (明, 元, 市): the hub reads each part alone, a narrow part
// often as a confident "1" or "C". It also joins a serifed "1" to the digit
// beside it, the pair read as one hanzi (17 read 茸), and reads a serifed
// "7" alone as 了 or 丁. Each mend reads the boxes in question again and
// keeps the reading that is clearly better.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Each works on ctx.line.records (label-image coordinates) over segments
// 0..segment_count-1 of ctx.segments and ctx.line.labels, and answers the
// number of records it changed. The line's hanzi width is the median width
// of its records read as a hanzi at least three quarters as wide as high
// (one is enough: a name of two hanzi may keep only one whole); a line
// without such a record is left alone.

// Two neighbours over the same columns (within an eighth of a hanzi width
// at either side), one above the other, one of them at most a third as
// high as the line's hanzi and together at most 1.2 of it (a flat stroke
// apart from the rest of its hanzi: 豆 read 一昱), become one record when
// their union reads as a hanzi below 210.
int JoinStackedParts(SegmentationContext& ctx, int segment_count);

// Two to four neighbours, each narrower than three quarters of the line's
// hanzi width (here no more than the hanzi's median height: records joined
// by heavy print widen the median width) and together 0.8-1.2 of it,
// become one record when their union reads as a hanzi well (below 210) and
// by 40 better than the mean of the parts, and the pieces stand as high as
// the line's hanzi (at least
// eleven twelfths of their median height: digits stand lower, whatever
// they are read as). Three or more pieces all read as digits are joined
// when their union reads below 300; such pieces may span only 0.6 of the
// width (叶 read 1 1 1). Parts not all digits that each read at 300 or
// worse are joined when their union reads below 320 and better than each
// (号 read 1 圭).
int JoinSplitHanzi(SegmentationContext& ctx, int segment_count);

// A record read as a hanzi no better than 160 over two segments or more,
// no wider than 1.3 hanzi widths, becomes two digits when a cut between its segments leaves
// two parts each at most seven tenths of a hanzi wide that read as digits
// below 300, their mean by 50 better than the hanzi. A record standing
// lower than the line's hanzi (at most eleven twelfths of their height) and
// read at 300 or worse may have parts reading up to 330 (16 read 拓).
int SplitJoinedDigits(SegmentationContext& ctx, int segment_count);

// A record read as a hanzi 1.7-2.6 hanzi widths wide (two hanzi joined)
// becomes two when a cut between its segments, or at the column of least
// ink in its middle fifth when it is one segment, leaves two parts each
// 0.7-1.3 hanzi widths wide that read as hanzi below 210, their mean by 40
// better than the whole.
int SplitJoinedHanzi(SegmentationContext& ctx, int segment_count);

// A record read as a hanzi followed by a record narrower than three
// quarters of a hanzi (1组 read 丝 且) becomes a digit and a hanzi when a
// cut between its segments, or, for a record of one segment (the 1's foot
// touching 纟), after the thin joint inside its ink, leaves a left part at most
// seven tenths of a hanzi wide that reads as a digit below 300 and a right
// part that, with the record after it, is 0.8-1.2 hanzi widths wide and
// reads as a hanzi below 210, the two readings by 40 better on average than
// the records they replace.
int RegroupJoinedDigits(SegmentationContext& ctx, int segment_count);

// A record read as a hanzi, at most seven tenths of a hanzi wide, beside a
// record read as a digit, takes its digit reading when that is below 420,
// at most 80 worse than the hanzi and the digit is among the hanzi
// reading's first four candidates.
int ReadNarrowHanziAsDigits(SegmentationContext& ctx, int segment_count);

// Two neighbours read as hanzi, one of them 1.25 hanzi heights wide or
// wider and the two 1.8-2.4 together (a hanzi cut short and its rest
// joined to the next: 姚琳 read 如瞰), become two records when a cut between
// their segments, or at the column of least ink in the middle fifth of
// their span, leaves two parts each 0.7-1.3 hanzi heights wide that read
// as hanzi below 210, by 40 better on average than the two records. Run on
// kind-1 lines and the newer card's mended lines (the back's authority:
// 成都市 read 成者随) after the six mends below; the line's hanzi height measures
// the hanzi here, since a joined pair spoils the line's median width.
int RegroupHanziPairs(SegmentationContext& ctx, int segment_count);

// The six in that order: the stacked and the side-by-side joins, the digit
// split, the hanzi split, the regrouping, the digit readings.
int MendHeavyPrint(SegmentationContext& ctx, int segment_count);

}  // namespace mirrit::idcard
