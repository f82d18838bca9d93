// Corrections of confusions known to occur on ID cards, run on a recognised
// line after its candidates were re-ranked: digits read as look-alike hanzi
// in dates and house numbers, swapped name candidates, surnames after the
// name label, address units after house numbers, and character pairs that
// are misread together.
//
// A correction exchanges the first two candidates of a record, writes a
// class into the first candidate, or drops the line's last character.
// `state.reference_size` is the line's character pitch estimate: the rules
// compare it with the width of hanzi-sized characters.
#pragma once

#include "recognition/idcard/postprocess/line_characters.h"

namespace mirrit::idcard {

// Corrects records[0 .. *count - 1] in place; may lower *count by one.
void CorrectLineConfusions(CharRecord* records, int* count, const LinePostState& state);

}  // namespace mirrit::idcard
