// A camera's picture taken in low light: dim, out of focus, and the
// picture's plane turned about a level axis so that its height is
// foreshortened. Drawn per document as random parameters over a style
// (no set draws it; tests and the renderer's --low-light do): the held-out
// part draws light of 38-48 %, a blur of 2.4-3.0 pixels and 62-70 % of the
// height; the tuning part 48-60 %, 1.6-2.4 pixels and 70-80 %.
#pragma once

#include <cstdint>

#include "tools/card_renderer/canvas.h"

namespace mirrit::travelrender {

struct LowLightTraits {
  double light = 0;         // the share of the light every level keeps
  double blur = 0;          // the standard deviation of the camera's blur, pixels
  double height_share = 1;  // the share of its height the picture keeps
};
LowLightTraits RandomLowLightTraits(bool held_out, std::uint64_t seed);

// The picture with its rows squeezed to `share` of its height (0.2-1),
// as a camera looking at it from below or above sees it. The row a source
// row lands on is ForeshortenedRow's.
cardrender::Canvas Foreshortened(const cardrender::Canvas& c, double share);
int ForeshortenedRow(int y, double share);

// A Gaussian blur of standard deviation `sigma` pixels, the picture's edge
// repeated beyond it: a camera out of focus.
void CameraBlur(cardrender::Canvas& c, double sigma);

}  // namespace mirrit::travelrender
