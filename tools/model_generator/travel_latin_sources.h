// What the travel model's Latin classes are drawn from: a character and the
// fonts per class (OCR-B for the code-line characters, DejaVu for printed
// Latin, WenQuanYi for the GBK symbols; "O" from OCR-B only).
#pragma once

#include <vector>

#include "tools/model_generator/training_set.h"

namespace mirrit::modelgen {

// The source of Latin class c (0-172).
CharacterSource TravelLatinSource(int c);

// Classes a code line holds: digits, capitals and "<".
bool IsCodeLineClass(int c);

// The travel model's drawing variants, and the sizes and weights the
// measurement uses that training never does. The first
// TravelCleanVariantCount() draw the font as it is; the others as other
// printers and soft scans show it.
std::vector<Variant> TravelTrainingVariants();
int TravelCleanVariantCount();
std::vector<Variant> TravelMeasurementVariants();
// Prints of other printers and soft scans the training never draws:
// stronger blur, narrower and wider glyphs, heavier strokes.
std::vector<Variant> TravelDegradedMeasurementVariants();

}  // namespace mirrit::modelgen
