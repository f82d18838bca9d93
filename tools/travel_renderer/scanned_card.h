// What the card renderers of the kinds without an export share: the
// rendered scan with its printed fields, the truth file written beside it,
// and the quarter turns that put an upright card on the scanner's glass the
// way the engine's front ends expect to find it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/travel_renderer/permit_front.h"

namespace mirrit::travelrender {

struct ScannedCard {
  cardrender::EngineImage image;         // the scan, 8-bit grey
  std::vector<PermitFrontField> fields;  // slot, printed text, what the slot holds, ink box (upright card)
  std::uint64_t seed = 0;
};

// The upright card lying a quarter turn to the right on the glass: a
// quarter turn to the left brings it upright again.
cardrender::EngineImage TurnedRight(const cardrender::EngineImage& upright);

// The upright card lying a quarter turn to the left on the glass.
cardrender::EngineImage TurnedLeft(const cardrender::EngineImage& upright);

// Saves the scan (format by extension) and its truth beside it as path +
// ".truth": the kind, the seed, and per field its slot, the text the slot
// must hold, the text as printed and its ink box. 0 on success.
int SaveScannedCard(const ScannedCard& card, const std::string& kind, const std::string& path);

}  // namespace mirrit::travelrender
