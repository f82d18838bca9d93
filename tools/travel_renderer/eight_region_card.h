// The eight-region card (kind 7) as the scanner delivers it: an upright
// card lying sideways on the glass, which the engine turns back. The card
// number in large print at the top after its label, the fields below it in
// large print right of a column of small labels: the holder's name, the
// address over two lines set close, the identity number, the birth date,
// the telephone number, and the issue date in smaller print at the foot.
// Laid out where the kind's finder looks: the number line in the top 250
// rows, five lines over 30 rows high under it and a lower one of 20 or more,
// the labels left of the finder's column window. Only what the engine
// reads is drawn.
#pragma once

#include <cstdint>

#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/scanned_card.h"

namespace mirrit::travelrender {

// A card with fields drawn from the seed; `size_shift` moves the print
// size and `embolden_64` its weight.
ScannedCard RenderEightRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift = 0,
                                  int embolden_64 = 0);

}  // namespace mirrit::travelrender
