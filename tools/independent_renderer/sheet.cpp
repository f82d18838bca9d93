/*
 * Holds a page as one flat float array and puts marks on it. Boxes, ellipses and glyphs all reach
 * the pixels through Blend, which multiplies, so overlapping marks darken further and white ink
 * leaves no trace; Set alone replaces a colour outright. Pixel access checks bounds, so marks may
 * run over the edges.
 */
#include "tools/independent_renderer/sheet.h"

#include <algorithm>
#include <cmath>

namespace mirrit::indep {

Sheet::Sheet(int width, int height, Rgb fill)
    : width_(width), height_(height), data_(static_cast<std::size_t>(width) * height * 3) {
  for (std::size_t i = 0; i < data_.size(); i += 3) {
    data_[i] = fill.r;
    data_[i + 1] = fill.g;
    data_[i + 2] = fill.b;
  }
}

Rgb Sheet::At(int x, int y) const {
  // Outside the sheet reads as white, Rgb's default, whatever fill the sheet was given.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
  return {data_[i], data_[i + 1], data_[i + 2]};
}

void Sheet::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
  data_[i] = c.r;
  data_[i + 1] = c.g;
  data_[i + 2] = c.b;
}

void Sheet::Blend(int x, int y, Rgb c, double cover) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || cover <= 0) return;
  // Cover above 1 counts as full. With cover 0.5, a channel at 200 under ink 51 becomes 100 + 20 =
  // 120.
  const float a = static_cast<float>(std::min(1.0, cover));
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
  // Ink darkens what lies under it (multiplied), as printed colours do.
  data_[i] = data_[i] * (1 - a) + a * data_[i] * c.r / 255.0f;
  data_[i + 1] = data_[i + 1] * (1 - a) + a * data_[i + 1] * c.g / 255.0f;
  data_[i + 2] = data_[i + 2] * (1 - a) + a * data_[i + 2] * c.b / 255.0f;
}

void Sheet::FillBox(int left, int top, int right, int bottom, Rgb c, double cover) {
  // Right and bottom are inclusive: 10 to 12 fills three columns. Clamping first keeps the loops
  // short for boxes far outside.
  for (int y = std::max(0, top); y <= std::min(height_ - 1, bottom); ++y)
    for (int x = std::max(0, left); x <= std::min(width_ - 1, right); ++x) Blend(x, y, c, cover);
}

void Sheet::FillEllipse(double cx, double cy, double rx, double ry, Rgb c, double cover) {
  const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Blend(x, y, c, cover);
    }
}

void Sheet::Stamp(const fonts::GreyBitmap& glyph, int pen_x, int baseline, Rgb ink, double opacity) {
  // Glyph rows run downwards from `top` above the baseline: baseline 100 and top 30 start at row
  // 70.
  const int x0 = pen_x + glyph.left, y0 = baseline - glyph.top;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) {
      const std::uint8_t v = glyph.pixels[static_cast<std::size_t>(y) * glyph.width + x];
      if (v != 0) Blend(x0 + x, y0 + y, ink, opacity * v / 255.0);
    }
}

}  // namespace mirrit::indep
