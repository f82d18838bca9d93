// The fonts and the drawing variants of the generator, and the unseen
// variants the measurement uses.
#pragma once

#include <string>
#include <vector>

#include "tools/model_generator/font_face.h"

namespace mirrit::modelgen {

struct FontSpec {
  std::string path;
  int index;  // face in a collection
};

// Hanzi (and a second drawing of digits and capitals): WenQuanYi Zen Hei.
FontSpec HanziFont();
// Digits and capitals as the ID number prints them: OCR-B.
FontSpec DigitFont();

// One drawing: style plus the coverage threshold of the binarisation.
struct Variant {
  RenderStyle style;
  int threshold;
};

// Sizes around the 32 px of the newer card and the 45 px of the
// first-generation card at 300 dpi, in two weights and two sub-pixel
// placements.
std::vector<Variant> TrainingVariants();

// Sizes, weights and placements that TrainingVariants never uses.
std::vector<Variant> MeasurementVariants();

}  // namespace mirrit::modelgen
