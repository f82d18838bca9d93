#pragma once

#include <random>

#include "tools/card_renderer/canvas.h"

namespace mirrit::travelrender {

// The ranges a document's fine wavy background lines are drawn from.
struct WavyLineRanges {
  double period_low, period_high;        // columns per wave
  double amplitude_low, amplitude_high;  // rows
  int spacing_low, spacing_high;         // rows between lines
};

// Fine wavy lines across the whole canvas, `depth` grey levels deep at
// their middle; period, amplitude, phase and spacing drawn from `rng`.
void DrawWavyLines(cardrender::Canvas& c, float depth, const WavyLineRanges& ranges, std::mt19937_64& rng);

}  // namespace mirrit::travelrender
