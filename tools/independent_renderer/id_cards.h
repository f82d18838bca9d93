// Resident identity cards drawn as a scanner sees them: the older kind-1
// front (photo at the left, number and validity on the same side), and
// the newer card's front and back. Layout, sizes and ink follow a real card
// at 300 dpi with the placement, faces and weights varied per seed.
#pragma once

#include <cstdint>

#include "tools/independent_renderer/document.h"
#include "tools/independent_renderer/print_variety.h"
#include "tools/independent_renderer/random_source.h"
#include "tools/independent_renderer/typeset.h"

namespace mirrit::indep {

// `variety` strays the print from the clean one (NoVariety(): as always).
DrawnDocument DrawKind1Front(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety);
DrawnDocument DrawKind2Front(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety);
DrawnDocument DrawKind2Back(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety);

}  // namespace mirrit::indep
