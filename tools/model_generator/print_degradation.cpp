#include "tools/model_generator/print_degradation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/imaging/area_average.h"
#include "tools/imaging/gaussian_blur.h"

namespace mirrit::modelgen {
namespace {

// A float plane of coverage, 0 paper to 255 ink.
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> v;
  Plane(int w, int h) : width(w), height(h), v(static_cast<std::size_t>(w) * h, 0.0f) {}
  float& At(int x, int y) { return v[static_cast<std::size_t>(y) * width + x]; }
  float Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return v[static_cast<std::size_t>(y) * width + x];
  }
  // Bilinear sample at a point given in pixel centres.
  float Sample(double x, double y) const {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const auto fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
    const float top = Get(x0, y0) * (1 - fx) + Get(x0 + 1, y0) * fx;
    const float bottom = Get(x0, y0 + 1) * (1 - fx) + Get(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
  }
};

// The bitmap on a margin, its width scaled by `squeeze` about its centre.
Plane Widened(const fonts::GreyBitmap& b, double squeeze, int margin) {
  const int width = std::max(1, static_cast<int>(std::lround(b.width * squeeze)));
  Plane src(b.width, b.height);
  for (std::size_t i = 0; i < b.pixels.size(); ++i) src.v[i] = b.pixels[i];
  Plane out(width + 2 * margin, b.height + 2 * margin);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < width; ++x) out.At(x + margin, y + margin) = src.Sample((x + 0.5) / squeeze - 0.5, y);
  return out;
}

// Area-averaged down to `fraction` of the resolution, interpolated back up.
Plane Softened(const Plane& p, double fraction) {
  const tools::AreaGrid g = tools::AreaGridAt(p.width, p.height, fraction);
  Plane small(g.width, g.height);
  tools::AreaAverage(
      p.width, p.height, g, 0.0f, [&p](int x, int y) { return p.Get(x, y); },
      [&small](int x, int y, float v) { small.At(x, y) = v; });
  Plane out(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) out.At(x, y) = small.Sample((x + 0.5) / g.step_x - 0.5, (y + 0.5) / g.step_y - 0.5);
  return out;
}

// A Gaussian blur of standard deviation `sigma` pixels, blank beyond the
// plane's edge.
Plane Blurred(const Plane& p, double sigma) {
  Plane out(p.width, p.height);
  tools::GaussianBlur(
      p.width, p.height, sigma, tools::BlurEdge::kBlank, [&p](int x, int y) { return p.Get(x, y); },
      [&out](int x, int y, float v) { out.At(x, y) = v; });
  return out;
}

}  // namespace

fonts::GreyBitmap DegradePrint(const fonts::GreyBitmap& bitmap, const PrintDegradation& d, int em) {
  if (d.Neutral() || bitmap.width <= 0 || bitmap.height <= 0) return bitmap;
  const double squeeze = std::clamp(d.squeeze, 0.7, 1.3);
  const double sigma = std::clamp(d.blur, 0.0, 0.2) * std::max(em, 1);
  const double fraction = d.soften > 0 ? std::clamp(d.soften, 0.2, 1.0) : 1.0;
  // Room for the blur and for one enlarged pixel of the soft scan.
  const int margin = static_cast<int>(std::ceil(3 * sigma + 1 / fraction)) + 1;
  Plane p = Widened(bitmap, squeeze, margin);
  if (fraction < 1.0) p = Softened(p, fraction);
  if (sigma > 0) p = Blurred(p, sigma);
  fonts::GreyBitmap out = bitmap;
  out.width = p.width;
  out.height = p.height;
  out.pixels.resize(p.v.size());
  for (std::size_t i = 0; i < p.v.size(); ++i)
    out.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(p.v[i]), 0L, 255L));
  return out;
}

}  // namespace mirrit::modelgen
