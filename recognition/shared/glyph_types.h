// Fixed buffers of the glyph pipeline: sample a character box into a Glyph,
// take 768 features from it, project them onto a 64-byte GlyphVector.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mirrit::shared {

inline constexpr int kGlyphSide = 64;
inline constexpr int kGlyphSampled = 62;  // rows and columns 1..62 hold ink
inline constexpr std::size_t kContourFeatureCount = 512;
inline constexpr std::size_t kDensityFeatureCount = 256;
inline constexpr std::size_t kFeatureCount = kContourFeatureCount + kDensityFeatureCount;

// 64 rows of 64 pixels, 0 white or 1 ink; the border rows and columns stay
// white.
using Glyph = std::array<std::uint8_t, kGlyphSide * kGlyphSide>;
// 512 contour features followed by 256 density features, each 0..32.
using FeatureBlock = std::array<std::uint8_t, kFeatureCount>;
// The projection of a feature block; the space of every prototype.
using GlyphVector = std::array<std::uint8_t, 64>;

inline std::uint8_t& GlyphAt(Glyph& g, int row, int col) { return g[row * kGlyphSide + col]; }
inline std::uint8_t GlyphAt(const Glyph& g, int row, int col) { return g[row * kGlyphSide + col]; }

}  // namespace mirrit::shared
