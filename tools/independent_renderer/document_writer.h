// Renders documents into a folder of their kind's name (OUT/kind1,
// OUT/td3, ...: one folder per benchmark run), each drawn from its own seed,
// scanned with that seed's settings and saved as an image with a ".truth"
// file beside it ("key=value" lines, UTF-8: what the image shows and what a
// reader must deliver from it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/independent_renderer/document.h"
#include "tools/independent_renderer/print_variety.h"
#include "tools/independent_renderer/typeset.h"

namespace mirrit::indep {

// The kinds this tool draws, by their option names.
const std::vector<std::string>& KindNames();
bool IsKindName(const std::string& name);

// The print variety of document `seed` of `kind` when `varied`, else none;
// drawn from a stream of its own, so the rest of the document stays what
// its seed draws.
PrintVariety DocumentVariety(const std::string& kind, std::uint64_t seed, bool varied);

// Draws document `seed` of `kind` (unscanned); the print of ID cards and of
// the data pages' fields strays as `variety` says.
DrawnDocument DrawDocument(FontCatalogue& fonts, const std::string& kind, std::uint64_t seed,
                           const PrintVariety& variety = NoVariety());

// Draws, scans and saves document `seed` of `kind` into `folder`/`kind`; answers
// the image path, empty on failure. `varied` draws the document's print
// variety (the print of a card or of a page's fields, and every kind's
// dark scan).
std::string WriteDocument(FontCatalogue& fonts, const std::string& kind, std::uint64_t seed, const std::string& folder,
                          bool varied = false);

}  // namespace mirrit::indep
