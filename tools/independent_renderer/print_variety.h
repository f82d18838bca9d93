// How far a card's print and scan stray from a clean print, beyond what
// every document varies: ink spread so that neighbours touch, heavier or
// lighter strokes, print condensed or widened, characters set closer or
// wider, the value column nearer its labels or further (on a data page the
// values, printed after its labels, shifted against them either way), lines
// closer or further apart, and a dark scan. Drawn only where asked for (a set of its
// own), from a random stream of its own, so a seed's document is otherwise
// the one it always was.
#pragma once

#include <string>

#include "tools/independent_renderer/random_source.h"

namespace mirrit::indep {

struct PrintVariety {
  bool on = false;
  double value_spread = 0;     // pixels the values' ink grows by
  double label_spread = 0;     // and the labels'
  int value_weight_64 = 0;     // added to the values' emboldening (negative thins)
  int label_weight_64 = 0;
  double value_width = 1.0;    // horizontal scale of every value glyph
  double value_tracking = 0;   // extra space after a value character, in ems (negative closes)
  double value_column_mm = 0;  // the value column moved right (+) or towards its labels (-)
  double line_pitch = 1.0;     // scale of the distance between field lines
  double address_pitch = 1.0;  // and between an address's lines
  double value_rise_mm = 0;    // a page's values printed higher (+) or lower (-) under their labels
  bool dark_scan = false;
  double dark_black = 0;  // the scanner's darkest and lightest levels and gamma
  double dark_white = 255;
  double dark_gamma = 1.0;

  std::string Describe() const;
};

// Nothing strays: documents drawn as they always were.
inline PrintVariety NoVariety() { return {}; }

// The variety of one document, from its own stream.
PrintVariety RandomVariety(RandomSource& random);

}  // namespace mirrit::indep
