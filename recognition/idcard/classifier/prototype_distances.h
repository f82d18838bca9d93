// Distances of one glyph vector to many prototypes at once: the first
// narrowing pass over a whole table, the partial distances of the later
// passes and the nearest of a class's sub-prototypes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recognition/shared/candidate_sorting.h"

namespace mirrit::idcard {

// The first narrowing pass over a whole prototype table in one sweep: for
// class i in 0..count-1, classes[i] = i and distances[i] = the distance over
// the first 16 bytes of its prototype, or `blocked` when its prior byte is
// `excluded`; counts[b] = how many distances fall in bucket b
// (DistanceBucket with `shift`).
void CoarseDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride, int count,
                     const std::int8_t* priors, std::uint8_t excluded, int blocked, int shift, int* distances,
                     int* classes, int counts[shared::kDistanceBucketCount]);

// distances[i] += the distance over bytes [from, to) of the vector and of
// the prototype at prototypes + classes[i] * stride, for i in 0..n-1.
void AddPartialDistances(const std::uint8_t* vector, const std::uint8_t* prototypes, std::size_t stride,
                         const int* classes, int n, std::size_t from, std::size_t to, int* distances);

// The smallest VectorDistance of the 64-byte vector to `count` consecutive
// 64-byte prototypes.
int NearestOfConsecutive(const std::uint8_t* vector, const std::uint8_t* prototypes, int count);

}  // namespace mirrit::idcard
