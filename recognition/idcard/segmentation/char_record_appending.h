// Appending classified boxes to the line's record list, with the running
// line statistics that later decisions compare with. Appends that fail
// their size tests, boxes that were not classified and appends past the
// list's room simply do not happen; each answers whether it appended.
#pragma once

#include "recognition/idcard/segmentation/char_records.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// The box left..right x top..bottom (bounds included) with the candidates
// of `result`; updates `hanzi_width` with the hanzi statistics.
bool AppendCharRecord(LineReadingState& line, SegmentBox box, const BoxResult& result, int& hanzi_width);

// Classifies segments first..last with ClassifySegmentCode (mode 0) and
// appends the tight box.
bool AppendCodeRecord(SegmentationContext& ctx, int first, int last, SegmentBox window);

// The union box of segments first..last with the given candidates, after
// the tests that keep stray marks out of the line.
bool AppendTightRecord(SegmentationContext& ctx, int first, int last, const BoxResult& result, int& hanzi_width);

// A score as records hold it: saturated to 0..32767.
int16_t RecordScore(int score);

}  // namespace mirrit::idcard
