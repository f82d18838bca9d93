// A colour drawing surface at scanner resolution (300 dpi), rows from the
// top, channels as floating red, green, blue (0-255), with the few marks a
// document needs: filled boxes, ellipses, glyph coverage laid down as ink.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fonts/font_face.h"

namespace mirrit::indep {

inline constexpr double kPixelsPerMm = 300.0 / 25.4;
inline int Mm(double mm) { return static_cast<int>(mm * kPixelsPerMm + 0.5); }

struct Rgb {
  float r = 255;
  float g = 255;
  float b = 255;
};

class Sheet {
 public:
  Sheet(int width, int height, Rgb fill);
  int width() const { return width_; }
  int height() const { return height_; }

  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb c);
  // Lays `c` over the pixel with the given cover (0-1).
  void Blend(int x, int y, Rgb c, double cover);
  void FillBox(int left, int top, int right, int bottom, Rgb c, double cover = 1.0);
  void FillEllipse(double cx, double cy, double rx, double ry, Rgb c, double cover = 1.0);
  // The glyph's coverage as ink of colour `ink`, its pen at (pen_x,
  // baseline) and its coverage scaled by `opacity`.
  void Stamp(const fonts::GreyBitmap& glyph, int pen_x, int baseline, Rgb ink, double opacity);

  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }

 private:
  int width_;
  int height_;
  std::vector<float> data_;  // 3 floats a pixel, rows from the top
};

}  // namespace mirrit::indep
