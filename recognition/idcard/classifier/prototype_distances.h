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

// distances[i] += the distance over bytes [from, to) of the vector and of
// the prototype at prototypes + classes[i] * stride, for i in 0..n-1.
void AddPartialDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride,
                         const int* classes, int n, std::size_t from, std::size_t to, int* distances);

// The smallest VectorDistance of the 64-byte vector to `count` consecutive
// 64-byte prototypes.
int NearestOfConsecutive(const std::uint8_t* vector, const std::uint8_t* prototypes, int count);

}  // namespace mirrit::idcard
