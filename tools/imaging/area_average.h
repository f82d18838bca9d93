// Area-averaged downsampling for the tools' soft-scan drawings, over any
// picture type: a picture scanned at a fraction of its resolution, before
// the drawing enlarges it again.
#pragma once

#include <algorithm>

namespace mirrit::tools {

// The low-resolution grid a `width` x `height` picture falls onto at
// `fraction` of its resolution, and the source pixels per grid pixel.
struct AreaGrid {
  int width = 1;
  int height = 1;
  double step_x = 1;
  double step_y = 1;
};

inline AreaGrid AreaGridAt(int width, int height, double fraction) {
  AreaGrid g;
  g.width = std::max(1, static_cast<int>(width * fraction));
  g.height = std::max(1, static_cast<int>(height * fraction));
  g.step_x = static_cast<double>(width) / g.width;
  g.step_y = static_cast<double>(height) / g.height;
  return g;
}

// Each grid pixel the mean of the source pixels it covers (`get(x, y)`
// inside the `width` x `height` source), written by `put(x, y, value)`;
// `blank` where it covers none.
template <class Get, class Put>
void AreaAverage(int width, int height, const AreaGrid& g, float blank, Get get, Put put) {
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const int x0 = static_cast<int>(x * g.step_x), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * g.step_x));
      const int y0 = static_cast<int>(y * g.step_y), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * g.step_y));
      double sum = 0;
      int n = 0;
      for (int yy = y0; yy < y1 && yy < height; ++yy)
        for (int xx = x0; xx < x1 && xx < width; ++xx, ++n) sum += get(xx, yy);
      put(x, y, n > 0 ? static_cast<float>(sum / n) : blank);
    }
}

}  // namespace mirrit::tools
