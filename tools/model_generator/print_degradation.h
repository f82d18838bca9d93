// What another printer and a soft scan make of a rendered character: the
// glyph narrower or wider than the font's, scanned at a fraction of the
// resolution and enlarged back, and blurred, so that a threshold on the
// result thickens or thins its strokes as real prints of OCR-B show them.
#pragma once

#include "tools/fonts/font_face.h"

namespace mirrit::modelgen {

struct PrintDegradation {
  double squeeze = 1.0;  // the glyph's width against the font's (0.7 to 1.3)
  double soften = 0;     // scanned at this fraction of the resolution, 0: not (0.2 to 1)
  double blur = 0;       // sigma of a Gaussian blur as a share of the em (0 to 0.2)

  bool Neutral() const { return squeeze == 1.0 && soften == 0 && blur == 0; }
};

// The coverage bitmap as the degradation leaves it, on a margin wide
// enough for the blur; placement fields are kept as rendered. `em` is the
// pixel size the character was rendered at.
fonts::GreyBitmap DegradePrint(const fonts::GreyBitmap& bitmap, const PrintDegradation& d, int em);

}  // namespace mirrit::modelgen
