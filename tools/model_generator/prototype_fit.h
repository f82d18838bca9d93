// Prototypes in the engine's 64-byte space: class means and sub-prototypes
// (k-means centres), from sample vectors projected by the engine's own code.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "recognition/shared/glyph_types.h"

namespace mirrit::modelgen {

using Prototype = shared::GlyphVector;

// The rounded mean of the vectors (all 128 when there are none).
Prototype MeanPrototype(const std::vector<Prototype>& vectors);

// k centres of the vectors: deterministic farthest-point start, then Lloyd
// iterations; with fewer distinct vectors than k some centres repeat.
std::vector<Prototype> SubPrototypes(const std::vector<Prototype>& vectors, int k);

// The index of the prototype nearest to the fewest of the vectors (the
// first of equals; the first also takes a vector's ties).
std::size_t LeastUsedPrototype(const std::vector<Prototype>& vectors, const std::vector<Prototype>& prototypes);

}  // namespace mirrit::modelgen
