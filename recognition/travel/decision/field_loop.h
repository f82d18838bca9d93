// The field decision loop with its allocator named: DecideFieldCells
// (decision_services.h) runs it with the default allocator; tests inject
// allocation failures.
#pragma once

#include "recognition/travel/decision/field_context.h"

namespace mirrit::travel {

void DecideFieldCellsWith(const FieldAllocator& allocator, int16_t* strip, int strip_width, int strip_height,
                          CharCell* cells, int cell_count, FieldCell* out, int* out_count, FieldState* state, int mode);

}  // namespace mirrit::travel
