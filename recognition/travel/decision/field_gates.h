// The field loop's two gates: a strip that is a dotted or dashed rule line,
// and a cell that is noise.
#pragma once

#include "recognition/travel/decision/field_context.h"

namespace mirrit::travel {

// 1 when the strip's pre-pass reads it as a run of ",", "-", "." or "_".
int IsPunctuationRunStrip(const FieldContext& ctx);
// 1 to skip the cell at ctx.index; four spaced dots are skipped together
// (the index is advanced by 3 first).
int SkipFieldNoiseCell(FieldContext& ctx);

}  // namespace mirrit::travel
