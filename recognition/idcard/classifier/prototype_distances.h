// Distances of one glyph vector to a whole prototype table at once, for the
// classifiers' first narrowing pass.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit::idcard {

// out[i] = VectorDistance(vector, prototypes + i * stride, 16) for i in
// 0..count-1: the distance over the first 16 bytes of each prototype.
void HeadDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride, int count,
                   int* out);

}  // namespace mirrit::idcard
