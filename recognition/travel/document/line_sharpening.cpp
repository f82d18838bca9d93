/*
 * Sharpens a line image by adding back a multiple of what a Gaussian blur takes away. The kernel
 * is built and normalised first, the blur is made in two float passes through separate buffers,
 * and only then are the pixels overwritten. The source therefore stays intact while the blur still
 * reads it.
 */
#include "recognition/travel/document/line_sharpening.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace mirrit::travel {
namespace {

// The kernel reaches three spreads either side, and no farther than this.
inline constexpr int kMostRadius = 32;

}  // namespace

bool SharpenLine(uint8_t* grey, int width, int height, double sigma, double amount) {
  // Written as !(sigma > 0) so that a NaN is turned away along with zero and negative values.
  if (grey == nullptr || width <= 0 || height <= 0 || !(sigma > 0)) return false;
  // A sigma of 1.5 gives a radius of 5 and a kernel of 11 weights; from a sigma of about 10.7 the
  // radius stays at 32 and the kernel's tails are cut.
  const int radius = std::clamp(static_cast<int>(std::ceil(3 * sigma)), 1, kMostRadius);
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t size = w * static_cast<std::size_t>(height);
  std::vector<float> kernel, across, blur;
  try {
    kernel.assign(static_cast<std::size_t>(2 * radius + 1), 0.0f);
    across.assign(size, 0.0f);
    blur.assign(size, 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  float total = 0;
  for (int i = -radius; i <= radius; ++i) {
    const float weight = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    kernel[static_cast<std::size_t>(i + radius)] = weight;
    total += weight;
  }
  // The weights must sum to 1, cut tails or not: the blur of an even area then equals the area,
  // and sharpening leaves it unchanged.
  for (float& weight : kernel) weight /= total;
  // Separable: along the rows, then down the columns; the border pixels
  // stand for those beyond the image.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int i = -radius; i <= radius; ++i)
        sum += kernel[static_cast<std::size_t>(i + radius)] *
               grey[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(std::clamp(x + i, 0, width - 1))];
      // Kept as float so that rounding happens once, at the final pixel, and not between the
      // passes.
      across[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = sum;
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int i = -radius; i <= radius; ++i)
        sum += kernel[static_cast<std::size_t>(i + radius)] *
               across[static_cast<std::size_t>(std::clamp(y + i, 0, height - 1)) * w + static_cast<std::size_t>(x)];
      blur[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = sum;
    }
  const float gain = static_cast<float>(amount);
  for (std::size_t i = 0; i < size; ++i) {
    // With an amount of 1.5, a pixel of 100 in a blur of 140 drops to 40, and one of 200 in a blur
    // of 180 rises to 230. An amount of 0 changes nothing.
    const float value = static_cast<float>(grey[i]) + gain * (static_cast<float>(grey[i]) - blur[i]);
    // Clamped while still a long, since a value below 0 or above 255 would wrap in the cast to a
    // byte.
    grey[i] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
  }
  return true;
}

}  // namespace mirrit::travel
