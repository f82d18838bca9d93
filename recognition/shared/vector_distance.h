// VectorDistance: the distance between glyph vectors and prototypes, the sum
// of squared byte differences (lower is closer).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit::shared {

// Sum over the n bytes of (a[i] - b[i])^2; at most n x 65025.
int VectorDistance(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

}  // namespace mirrit::shared
