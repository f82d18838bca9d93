/*
 * Draws the parameters of a dim, blurred and foreshortened picture from a seed, and holds the
 * picture steps for the squeeze and the blur. Foreshortened resamples the rows, while
 * ForeshortenedRow tells where a source row lands, so both must limit the share in the same way.
 */
#include "tools/travel_renderer/low_light.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "tools/imaging/gaussian_blur.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {

using cardrender::Canvas;

namespace {

// Keeps the share above zero, since Foreshortened divides by it.
inline constexpr double kLeastHeightShare = 0.2;

}  // namespace

LowLightTraits RandomLowLightTraits(bool held_out, std::uint64_t seed) {
  std::mt19937_64 rng(seed * 0xD6E8FEB86659FD93ull + 0x51ull);
  LowLightTraits traits;
  traits.light = held_out ? Uniform(rng, 0.38, 0.48) : Uniform(rng, 0.48, 0.60);
  traits.blur = held_out ? Uniform(rng, 2.4, 3.0) : Uniform(rng, 1.6, 2.4);
  traits.height_share = held_out ? Uniform(rng, 0.62, 0.70) : Uniform(rng, 0.70, 0.80);
  return traits;
}

int ForeshortenedRow(int y, double share) {
  return static_cast<int>(std::lround(y * std::clamp(share, kLeastHeightShare, 1.0)));
}

Canvas Foreshortened(const Canvas& c, double share) {
  share = std::clamp(share, kLeastHeightShare, 1.0);
  // At least one row is kept: 2 rows at a share of 0.2 give 0.4, which would round to none.
  const int h = std::max(1, static_cast<int>(std::lround(c.height() * share)));
  Canvas out(c.width(), h, 0.0f);
  // Each row the mean of the source rows it covers (rows [y, y + 1) / share).
  for (int y = 0; y < h; ++y) {
    // At a share of 0.8, row 1 covers source rows 1.25 to 2.5: three quarters of row 1 and half of
    // row 2, over 1.25. Rounding the height up can carry the last row past the source, so its end
    // is cut there.
    const double from = y / share, to = std::min((y + 1) / share, static_cast<double>(c.height()));
    for (int x = 0; x < c.width(); ++x) {
      double sum = 0;
      for (int v = static_cast<int>(from); v < to && v < c.height(); ++v) {
        const double covered = std::min(to, v + 1.0) - std::max(from, static_cast<double>(v));
        if (covered > 0) sum += covered * c.At(x, v);
      }
      // Dividing by the span left after the cut, not by 1 / share, keeps the last row from turning
      // darker.
      out.At(x, y) = static_cast<float>(sum / (to - from));
    }
  }
  return out;
}

void CameraBlur(Canvas& c, double sigma) {
  // Written as a negation so that a NaN also leaves the picture alone.
  if (!(sigma > 0)) return;
  tools::GaussianBlur(
      c.width(), c.height(), sigma, tools::BlurEdge::kRepeated, [&c](int x, int y) { return c.At(x, y); },
      [&c](int x, int y, float v) { c.At(x, y) = v; });
}

}  // namespace mirrit::travelrender
