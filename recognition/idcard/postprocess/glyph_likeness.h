// The glyph likeness the engine weighs listed words with: a cell's glyph
// vector measured against the loaded model's hanzi prototypes.
#pragma once

#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {

const GlyphLikeness& ModelGlyphLikeness();

}  // namespace mirrit::idcard
