// The Taiwan travel permit as the scanner delivers it (1500 x 900, 300 dpi,
// 8-bit grey, upside down as it lies on the glass): the Chinese name, the
// place of birth beside the birth date, the issuing office and the issue
// date in the right part, labels between them, the photo at the left and
// two OCR-B code lines of 44 at the bottom, laid out where the permit's
// finder looks for them. Only what the engine reads is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/permit_front.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travelrender {

struct TaiwanPermit {
  cardrender::EngineImage image;
  std::vector<PermitFrontField> fields;  // the printed fields (slots 0-4)
  TravelDocument doc;                    // the code-line fields and lines
  cardrender::PixelBox photo;            // picture rows, before the half turn
  std::uint64_t seed = 0;
};

// A permit with fields drawn from the seed; `size_shift` moves the print
// size and `embolden_64` its weight.
TaiwanPermit RenderTaiwanPermit(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift = 0,
                                int embolden_64 = 0);

// Saves the image and a truth file beside it (path + ".truth"). 0 on success.
int SaveTaiwanPermit(const TaiwanPermit& permit, const std::string& path);

}  // namespace mirrit::travelrender
