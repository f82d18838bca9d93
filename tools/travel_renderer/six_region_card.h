// The six-region card (kind 8) as the scanner delivers it: a card printed
// across the scan, so that the engine turns it a quarter left before
// reading; a dark emblem block the finder anchors on and six fields at the
// offsets the finder reads (two number lines beside each other, the
// holder's name, the card's kind, the bank and the card number). Only what
// the engine reads is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/permit_front.h"

namespace mirrit::travelrender {

struct SixRegionCard {
  cardrender::EngineImage image;         // the scan, 8-bit grey
  std::vector<PermitFrontField> fields;  // slot, printed text, what the slot holds
  std::uint64_t seed = 0;
};

SixRegionCard RenderSixRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift = 0);

// Saves the scan (format by extension) and a truth file beside it.
int SaveSixRegionCard(const SixRegionCard& card, const std::string& path);

}  // namespace mirrit::travelrender
