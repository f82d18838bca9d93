// A separable Gaussian blur for the tools' drawings, over any picture type:
// `get(x, y)` reads a pixel inside the picture, `put(x, y, value)` writes
// the result, `width` x `height` pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace mirrit::tools {

// What the blur takes beyond the picture's edge.
enum class BlurEdge { kRepeated, kBlank };

// The normalised kernel of standard deviation `sigma`, three sigmas each side.
inline std::vector<float> GaussianKernel(double sigma) {
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
  float total = 0;
  for (int k = -radius; k <= radius; ++k) {
    kernel[static_cast<std::size_t>(k + radius)] = static_cast<float>(std::exp(-0.5 * k * k / (sigma * sigma)));
    total += kernel[static_cast<std::size_t>(k + radius)];
  }
  for (float& k : kernel) k /= total;
  return kernel;
}

// Blurs across, into a buffer of the picture's size, then down.
template <class Get, class Put>
void GaussianBlur(int width, int height, double sigma, BlurEdge edge, Get get, Put put) {
  if (width <= 0 || height <= 0) return;
  const std::vector<float> kernel = GaussianKernel(sigma);
  const int radius = static_cast<int>(kernel.size() / 2);
  std::vector<float> across(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto index = [width](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  };
  // The pixel at `i` of a row or column of `n`, or where the edge says.
  const auto beyond = [edge](int i, int n, auto read) {
    if (i >= 0 && i < n) return read(i);
    return edge == BlurEdge::kRepeated ? read(std::clamp(i, 0, n - 1)) : 0.0f;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k)
        sum += kernel[static_cast<std::size_t>(k + radius)] *
               beyond(x + k, width, [&](int xx) { return static_cast<float>(get(xx, y)); });
      across[index(x, y)] = sum;
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k)
        sum += kernel[static_cast<std::size_t>(k + radius)] *
               beyond(y + k, height, [&](int yy) { return across[index(x, yy)]; });
      put(x, y, sum);
    }
}

}  // namespace mirrit::tools
