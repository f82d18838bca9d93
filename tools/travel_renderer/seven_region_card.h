// The seven-region card (kind 9) as the scanner delivers it: an upright
// card in a printed frame lying sideways on the glass, which the engine
// turns back and straightens. Inside the frame a title, a Latin subtitle
// and nine lines of labels and values: the card number, the issuing office
// (which the kind does not read), the holder's name, the class code, the
// address over two lines (the second under the values, without a label),
// the period of validity "from" and "to" on two lines, and the file number.
// Laid out where the kind's finder looks: the frame's upright sides carry
// the anchor block across every line, the labels stand within the column
// offset the field assembly skips. Only what the engine reads is drawn.
#pragma once

#include <cstdint>

#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/scanned_card.h"

namespace mirrit::travelrender {

// A card with fields drawn from the seed; `size_shift` moves the print
// size and `embolden_64` its weight.
ScannedCard RenderSevenRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift = 0,
                                  int embolden_64 = 0);

}  // namespace mirrit::travelrender
