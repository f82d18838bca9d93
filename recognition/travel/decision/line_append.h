// The one way a decided character enters a LineResult.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// Appends ch over the box (cells first..last) with its score: filters what
// a code line may hold and marks too small for the line, trims and tightens
// the box, merges "(" ")" into "0" and keeps the line statistics. Never
// writes past the result's rooms: once 255 characters stand nothing more is
// appended.
void AppendLineChar(LineContext& ctx, int ch, int left, int top, int right, int bottom, int score, int first, int last);

}  // namespace mirrit::travel
