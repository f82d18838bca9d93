/*
 * Darkens a canvas with parallel sine lines. Period, amplitude, phase and spacing are drawn once
 * per call, in that order, and shared by all lines; values are subtracted without clamping.
 */
#include "tools/travel_renderer/wavy_lines.h"

#include <algorithm>
#include <cmath>

#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {

void DrawWavyLines(cardrender::Canvas& c, float depth, const WavyLineRanges& ranges, std::mt19937_64& rng) {
  constexpr double kPi = 3.14159265358979323846;
  const double period = Uniform(rng, ranges.period_low, ranges.period_high);
  const double amplitude = Uniform(rng, ranges.amplitude_low, ranges.amplitude_high);
  const double phase = Uniform(rng, 0, 2 * kPi);
  const int spacing = Between(rng, ranges.spacing_low, ranges.spacing_high);
  for (int x = 0; x < c.width(); ++x) {
    const double wave = amplitude * std::sin(2 * kPi * x / period + phase);
    // Starting 20 rows outside either edge lets waves of up to that amplitude still fill the
    // borders. Spacing must be positive or the loop never ends.
    for (int y0 = -20; y0 < c.height() + 20; y0 += spacing) {
      const double y = y0 + wave;
      for (int dy = -1; dy <= 1; ++dy) {
        const int row = static_cast<int>(std::floor(y)) + dy;
        if (row < 0 || row >= c.height()) continue;
        // For y = 10.3, rows 9, 10 and 11 get weights 0, 0.73 and 0.36.
        const double weight = std::max(0.0, 1.0 - std::abs(row - y) / 1.1);
        c.At(x, row) -= static_cast<float>(depth * weight);
      }
    }
  }
}

}  // namespace mirrit::travelrender
