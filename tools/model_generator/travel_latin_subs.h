// The sub-prototypes of the travel model's Latin classes: most from the
// font's own drawings; a code-line class keeps a few for its prints by
// other printers and soft scans, from those of its degraded drawings that
// lie well on its own side among the font's drawings.
#pragma once

#include <vector>

#include "tools/model_generator/prototype_fit.h"

namespace mirrit::modelgen {

// One Latin class's projected drawings.
struct LatinClassDrawings {
  int code = 0;  // the character (classes of one code read alike)
  std::vector<Prototype> clean;
  std::vector<Prototype> degraded;  // empty for classes without such prints
};

// `subs` sub-prototypes per class, in class order. A class with degraded
// drawings takes up to `degraded_subs` of them from those drawings that
// lie kOwnSideFactor times nearer (in squared distance) to a clean drawing
// of their own character than to any clean drawing of another character
// of such classes (and only from centres that do too), the rest from its
// clean drawings: so the prints of other printers widen a character's
// reach only where the font's own drawings already read as it.
std::vector<std::vector<Prototype>> LatinSubPrototypes(const std::vector<LatinClassDrawings>& classes, int subs,
                                                       int degraded_subs);

}  // namespace mirrit::modelgen
