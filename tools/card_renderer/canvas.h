// A grey drawing surface in picture orientation (row 0 at the top, values
// 0 = black .. 255 = white, kept as floats while drawing), and the boxes the
// layouts measure on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mirrit::cardrender {

// Inclusive box in picture coordinates (y grows downwards). Empty until a
// point is added.
struct PixelBox {
  int left = 1 << 30;
  int right = -(1 << 30);
  int top = 1 << 30;
  int bottom = -(1 << 30);

  bool Empty() const { return right < left || bottom < top; }
  int Width() const { return Empty() ? 0 : right - left + 1; }
  int Height() const { return Empty() ? 0 : bottom - top + 1; }
  void Add(int x, int y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  void Unite(const PixelBox& b) {
    if (b.Empty()) return;
    Add(b.left, b.top);
    Add(b.right, b.bottom);
  }
  PixelBox Shifted(int dx, int dy) const {
    if (Empty()) return *this;
    return {left + dx, right + dx, top + dy, bottom + dy};
  }
};

class Canvas {
 public:
  Canvas(int width, int height, float fill) : width_(width), height_(height), pixels_(Size(width, height), fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  float At(int x, int y) const { return pixels_[Index(x, y)]; }
  float& At(int x, int y) { return pixels_[Index(x, y)]; }

  // Covers the pixel with `ink` by `alpha` (0..1); outside pixels are ignored.
  void Blend(int x, int y, float alpha, float ink) {
    if (!Inside(x, y)) return;
    float& p = At(x, y);
    p = p * (1.0f - alpha) + ink * alpha;
  }
  void FillBox(const PixelBox& box, float value);
  // Keeps every pixel within lo..hi.
  void Clamp(float lo, float hi);

 private:
  static std::size_t Size(int w, int h) { return w > 0 && h > 0 ? static_cast<std::size_t>(w) * h : 0; }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<float> pixels_;
};

// Smooths with the 3 x 3 binomial kernel; the outermost rows and columns
// stay as they are.
void Blur(Canvas& canvas);

// The picture turned by half a turn.
Canvas HalfTurned(const Canvas& in);

// A width x height window of scanner white (255) with `in` placed at
// (offset_x, offset_y) and turned by `radians` (positive: lines rise to the
// right) about the window centre, sampled bilinearly.
Canvas PlacedTurned(const Canvas& in, int width, int height, int offset_x, int offset_y, double radians);

// Boxes of the 8-connected components of pixels darker than `threshold`
// inside `window` (clipped to the canvas).
std::vector<PixelBox> InkComponents(const Canvas& canvas, const PixelBox& window, float threshold);

// 8-bit engine image: rows bottom first, stride a multiple of 4 bytes, one or
// three bytes a pixel (BMP order blue, green, red).
struct EngineImage {
  int width = 0;
  int height = 0;
  int depth = 8;
  std::vector<std::uint8_t> pixels;
};

// The canvas as an 8-bit engine image (values rounded).
EngineImage ToEngineImage(const Canvas& canvas);

// A 24-bit copy of an 8-bit engine image. Paper gets a faint warm tint, ink
// stays dark in every channel, pure white (outside the card) stays 255 in
// all three; the first byte of each pixel (blue) is the grey value, so the
// engine's reduction to one channel gives the grey image back.
EngineImage ToColour(const EngineImage& grey);

}  // namespace mirrit::cardrender
