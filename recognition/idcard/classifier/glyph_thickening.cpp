#include "recognition/idcard/classifier/glyph_thickening.h"

namespace mirrit::idcard {
namespace {

constexpr double kThinRatio = 2.5;

bool HasWhiteNeighbour(const Glyph& g, int row, int col) {
  return !GlyphAt(g, row, col - 1) || !GlyphAt(g, row, col + 1) || !GlyphAt(g, row - 1, col) ||
         !GlyphAt(g, row + 1, col);
}

}  // namespace

void ThickenThinGlyph(Glyph& glyph) {
  int ink = 0, edge = 0;
  for (std::uint8_t p : glyph) ink += p;
  for (int row = 1; row <= kGlyphSampled; ++row)
    for (int col = 1; col <= kGlyphSampled; ++col)
      if (GlyphAt(glyph, row, col) && HasWhiteNeighbour(glyph, row, col)) ++edge;
  if (static_cast<double>(ink) / (edge + 1) >= kThinRatio) return;

  // Every pixel set here lies behind the scan, so only original ink spreads.
  for (int row = 2; row <= kGlyphSampled - 1; ++row)
    for (int col = 2; col <= kGlyphSampled - 1; ++col)
      if (GlyphAt(glyph, row, col)) {
        GlyphAt(glyph, row - 1, col - 1) = 1;
        GlyphAt(glyph, row - 1, col) = 1;
        GlyphAt(glyph, row - 1, col + 1) = 1;
        GlyphAt(glyph, row, col - 1) = 1;
      }
}

}  // namespace mirrit::idcard
