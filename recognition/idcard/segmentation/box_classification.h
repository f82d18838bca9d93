// Classifying a range of neighbouring segments of the current line as one
// character: the general classification, the digit classification of the
// number line, and the class mark of a segment alone.
#pragma once

#include "recognition/shared/glyph_types.h"
#include "recognition/idcard/segmentation/char_records.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Segments first..last inside `window` of the line's label image. Answers 1
// classified (result filled), 0 when the box is too large or holds no glyph
// (result best score kUnclassifiedScore), -1 when it is empty or a solid
// block of ink. The tight box is left in ctx.tight_box.
int ClassifySegmentRange(SegmentationContext& ctx, int first, int last, SegmentBox window, BoxResult& result);

// As ClassifySegmentRange without the solid-block test, with the
// alphanumeric classifier in `mode` and the digit rules. Answers 1 or 0.
// The glyph vector is left in `vector` when given (for the digit
// templates).
int ClassifyDigitRange(SegmentationContext& ctx, int first, int last, SegmentBox window, BoxResult& result, int mode,
                       shared::GlyphVector* vector_out = nullptr);

// The one-byte mark of a confidently read alphanumeric: '0'-'9' or a
// capital, 0 for anything else. Leaves ctx.line.candidates filled: class -1
// for an empty or too large box, 0 when no glyph could be sampled, the dash
// with score 100 for a flat mark.
int ClassifySegmentCode(SegmentationContext& ctx, int first, int last, SegmentBox window, int mode);

// The class of a code mark ('0' -> 6721 ...), -1 for 0 or a byte not in
// the alphanumeric set.
int ClassOfMark(int mark);

}  // namespace mirrit::idcard
