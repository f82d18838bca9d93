// The two feature sets of a glyph.
//
// Contour features: 8 planes of 64 cells (plane p, cell c at byte 64 p + c).
// Planes 0-3 count the direction codes (ContourDirectionTable) of the first
// ink pixel met on each scan line, planes 4-7 those of the next white-to-ink
// transition; within each group the planes are horizontal, vertical, rising
// and falling diagonal. Cells 0-31 are orthogonal zones of 8 scan lines
// (counts doubled), cells 32-63 diagonal zones of 16.
//
// Density features: 16 x 16 blocks of 4 x 4 pixels, byte 16 x (row / 4) +
// column / 4 = twice the block's ink count.
#pragma once

#include <cstdint>
#include <span>

#include "recognition/shared/glyph_types.h"

namespace mirrit::shared {

void ExtractContourFeatures(const Glyph& glyph, std::span<std::uint8_t, kContourFeatureCount> features);

void ExtractDensityFeatures(const Glyph& glyph, std::span<std::uint8_t, kDensityFeatureCount> features);

// Both sets into one feature block (contour first).
void ExtractGlyphFeatures(const Glyph& glyph, FeatureBlock& features);

}  // namespace mirrit::shared
