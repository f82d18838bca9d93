// Small numeric helpers of the recognition stages. Pure functions.
#pragma once

#include <cstdint>

namespace mirrit::shared {

// Nearest int, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float x);

// Index of the largest of the first n elements, the first on ties; 0 when
// n <= 0. The short and byte variants take n up to 32,767.
int ArgMaxInt(const int32_t* values, int n);
int ArgMaxShort(const int16_t* values, int n);
int ArgMaxByte(const uint8_t* values, int n);

// Index of the smallest of the first n elements, the first on ties; 0 when
// n <= 1.
int ArgMinInt(const int32_t* values, int n);
int ArgMinByte(const uint8_t* values, int n);

}  // namespace mirrit::shared
