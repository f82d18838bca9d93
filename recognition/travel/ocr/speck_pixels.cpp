/*
 * Scans the 3x3 square around one pixel, reading the image only, and decides from the neighbours'
 * count and offsets.
 */
#include "recognition/travel/ocr/speck_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace mirrit::travel {

bool IsSpeckPixel(const int16_t* image, int width, int height, int x, int y) {
  int n = 0;
  // Offsets (-1, 0) and (1, 0) differ by 2, a stroke; (0, -1) and (1, -1) by 1, a nub.
  int dx_of[3] = {}, dy_of[3] = {};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int xx = x + dx, yy = y + dy;
      if ((dx == 0 && dy == 0) || xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
      if (image[static_cast<std::size_t>(yy) * width + xx] == 0) continue;
      if (n < 3) dx_of[n] = dx, dy_of[n] = dy;
      // A third neighbour settles it, so at most two offsets are compared below.
      if (++n > 2) return false;
    }
  if (n < 2) return true;
  // Two neighbours that touch each other: a corner nub, not a stroke.
  return std::max(std::abs(dx_of[0] - dx_of[1]), std::abs(dy_of[0] - dy_of[1])) <= 1;
}

}  // namespace mirrit::travel
