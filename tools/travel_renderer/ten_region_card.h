// The ten-region card (kind 6) as the scanner delivers it: a title line
// across the top the finder anchors on, nine fields at the offsets the
// finder reads below it (a Chinese name, a Latin name, dates, numbers, a
// sex letter, a masked word, the nationality) and the photo at the right.
// Only what the engine reads is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/permit_front.h"

namespace mirrit::travelrender {

struct TenRegionCard {
  cardrender::EngineImage image;         // 8-bit grey
  std::vector<PermitFrontField> fields;  // slot, printed text, what the slot holds
  std::uint64_t seed = 0;
};

TenRegionCard RenderTenRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift = 0);

// Saves the scan (format by extension) and a truth file beside it.
int SaveTenRegionCard(const TenRegionCard& card, const std::string& path);

}  // namespace mirrit::travelrender
