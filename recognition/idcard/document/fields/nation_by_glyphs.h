// The nation whose characters a value's glyphs lie nearest: the last
// resort where every character of the value was read as one hanzi and the
// hanzi read spell no listed nation (a lone 畲 read 亩 or 窗, none of its
// next candidates 畲).
#pragma once

#include <vector>

#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {

// The nation spelling of as many characters as `cells` whose characters
// the cells' glyphs lie nearest, each at most kMaxLookAlikePercent farther
// than from the character read; -1 when a cell has no glyph, when no
// spelling of that length lies that near, or when two nations lie equally
// near (two spellings of one nation are no tie).
int NationByGlyphs(const std::vector<PlaceCell>& cells, const GlyphLikeness& likeness);

}  // namespace mirrit::idcard
