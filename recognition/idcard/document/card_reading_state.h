// Per-card state of the kind-1 line and field rules: the label column
// fixed by the first line with a field label, the leftmost start of a
// field text, and the date marks ("年", "月", "日") met while dates are
// parsed.
#pragma once

#include <cstdint>

namespace mirrit::idcard {

struct CardReadingState {
  int32_t label_column = -1;           // -1 until a label is found
  int32_t field_start_column = 10000;  // lowered by each field text's left
  int32_t date_marks = 0;
};

}  // namespace mirrit::idcard
