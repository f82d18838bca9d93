// Ordering and cleaning of the text-line boxes the straightening found on
// a kind-1 card, before the lines are read.
#pragma once

#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// Keeps at most 20 boxes and orders them by decreasing top (a later box
// moves up only when its top is strictly greater). Answers the count kept.
int SortLineBoxes(FieldBox* boxes, int count);

// Merges the pieces of one line, drops stray boxes at the end and boxes
// inside others; answers the new count. Fewer than 4 boxes stay as they are.
int FilterLineBoxes(FieldBox* boxes, int count);

// A field label found as a box of its own joins the line box beside it
// (box 0 into box 1, box 0 left empty). Needs two boxes.
void MergeLabelBox(FieldBox* boxes, int count);

}  // namespace mirrit::idcard
