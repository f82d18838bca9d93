// Passport data pages (TD3) as the page window of the scanner shows them
// (1500 x 900 at 300 dpi: the lower part of the page with the photo, the
// printed fields and the code lines), Chinese pages with bilingual labels,
// foreign pages, and the code strip window (1500 x 270) of the code lines
// alone.
#pragma once

#include "tools/independent_renderer/document.h"
#include "tools/independent_renderer/print_variety.h"
#include "tools/independent_renderer/random_source.h"
#include "tools/independent_renderer/typeset.h"

namespace mirrit::indep {

// A foreign data page: labels in English and French, values in capitals;
// the printed fields (not the code lines) strayed as `variety` says.
DrawnDocument DrawForeignPage(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety);
// A Chinese data page: bilingual labels, names in hanzi and pinyin, the
// personal number; the printed fields strayed as `variety` says.
DrawnDocument DrawChinesePage(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety);
DrawnDocument DrawCodeStrip(FontCatalogue& fonts, RandomSource& random);

}  // namespace mirrit::indep
