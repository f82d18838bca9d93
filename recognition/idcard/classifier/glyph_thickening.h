// Thickening of glyphs whose strokes are thin (one or two pixels), so that
// thin and bold prints of a character give similar features.
#pragma once

#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

// When ink / (edge pixels + 1) < 2.5, dilates the glyph in place: every ink
// pixel of rows and columns 2..61 also inks its north-west, north, north-east
// and west neighbours (added pixels do not spread further).
void ThickenThinGlyph(shared::Glyph& glyph);

}  // namespace mirrit::idcard
