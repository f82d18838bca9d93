// The fonts and the drawing variants of the generator, and the unseen
// variants the measurement uses.
#pragma once

#include <string>
#include <vector>

#include "tools/fonts/font_face.h"
#include "tools/model_generator/print_degradation.h"

namespace mirrit::modelgen {

using fonts::DigitFont;
using fonts::FontFace;
using fonts::FontSpec;
using fonts::GreyBitmap;
using fonts::HanziFont;
using fonts::LatinFont;
using fonts::RenderStyle;

// One drawing: style plus the coverage threshold of the binarisation, and
// what another printer and a soft scan make of it (none by default).
struct Variant {
  RenderStyle style;
  int threshold;
  PrintDegradation print{};
};

// Sizes around the 32 px of the newer card and the 45 px of the
// first-generation card at 300 dpi, in two weights and two sub-pixel
// placements.
std::vector<Variant> TrainingVariants();

// Sizes, weights and placements that TrainingVariants never uses.
std::vector<Variant> MeasurementVariants();

}  // namespace mirrit::modelgen
