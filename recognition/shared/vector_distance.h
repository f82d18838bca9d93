// VectorDistance: the distance between glyph vectors and prototypes, the sum
// of squared byte differences (lower is closer).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit::shared {

// Sum over the n bytes of (a[i] - b[i])^2; at most n x 65025.
int VectorDistance(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

// VectorDistance of `a` to each of `count` vectors of n bytes laid one after
// the other from `rows`, into out[0..count-1]: the same values, with `a`
// loaded once.
void VectorDistances(const std::uint8_t* a, const std::uint8_t* rows, std::size_t count, std::size_t n, int* out);

// For glyph vectors of 64 bytes: VectorDistance of `a` to the rows
// picked[0..count-1] of the table of 64-byte rows at `rows`, into
// out[0..count-1].
void PickedGlyphDistances(const std::uint8_t* a, const std::uint8_t* rows, const int* picked, std::size_t count,
                          int* out);

}  // namespace mirrit::shared
