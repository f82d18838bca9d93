// Reading the text lines of a kind-1 card: each cleaned line box is
// corrected with the card's layout (label column, known right ends) and
// read by the line reader into a line record.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// Reads boxes 0 .. count - 1 of the straightened image (W x H) into
// records 0 .. n - 1 (room for kMaxCardLines); answers n, the lines
// accepted. Sets the line globals of the segmentation state and the label
// column of the card state; both start afresh here.
int ReadCardLines(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                  const FieldBox* boxes, int count, CardLineRecord* records);

// When the label column is still unknown (below 0): the first of "姓名",
// "性别", "出生", "住址" found in the line's text becomes its first cell
// (the cells before it are removed) and the left of the line's first
// character box becomes the label column.
void TrimLabel(CardLineRecord& record, int32_t& label_column);

}  // namespace mirrit::idcard
