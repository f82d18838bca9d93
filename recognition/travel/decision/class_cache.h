// The line's class cache (ocr_records.h, ClassCache): raw candidates keyed
// by an exact tight box, so that a box the rules read again is classified
// once per line.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Copies the candidates of the first used entry whose key equals the box;
// 1 when found, else 0.
int LookupClassCache(const LineWorkState& work, int left, int top, int right, int bottom, int16_t* classes,
                     int16_t* scores);

// Stores into the first unused entry; nothing when all 256 are used.
void StoreClassCache(LineWorkState& work, const int16_t* classes, const int16_t* scores, int left, int top, int right,
                     int bottom);

// Frees every entry whose key left is less than the column.
void EvictClassCache(LineWorkState& work, int column);

// Frees every entry.
void EmptyClassCache(LineWorkState& work);

}  // namespace mirrit::travel
