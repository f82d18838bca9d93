/*
 * Carries out the pixel work on a float grey canvas: filling, limiting, blurring, turning, finding
 * ink and packing the result into byte images. Pictures stay top row first until ToEngineImage
 * flips them, and ToColour then works on those packed bytes alone. The turning functions return
 * new canvases, while FillBox, Clamp and Blur change the one they are given. At() does no bounds
 * check, so the loops that use it limit their coordinates first.
 */
#include "tools/card_renderer/canvas.h"

#include <cmath>

namespace mirrit::cardrender {

// An empty box starts at 1 << 30 and ends at -(1 << 30), so after clipping the loops still run
// zero times.
void Canvas::FillBox(const PixelBox& box, float value) {
  for (int y = std::max(0, box.top); y <= std::min(height_ - 1, box.bottom); ++y)
    for (int x = std::max(0, box.left); x <= std::min(width_ - 1, box.right); ++x) At(x, y) = value;
}

void Canvas::Clamp(float lo, float hi) {
  for (float& p : pixels_) p = std::clamp(p, lo, hi);
}

// Scans the window row by row and flood-fills from each unseen dark pixel with an explicit stack,
// so a large blot cannot exhaust the call stack. Boxes come out in the order their first pixel is
// met, in canvas coordinates although seen is indexed from the window's corner.
std::vector<PixelBox> InkComponents(const Canvas& canvas, const PixelBox& window, float threshold) {
  const int x0 = std::max(0, window.left), x1 = std::min(canvas.width() - 1, window.right);
  const int y0 = std::max(0, window.top), y1 = std::min(canvas.height() - 1, window.bottom);
  std::vector<PixelBox> out;
  if (x1 < x0 || y1 < y0) return out;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> stack;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int i = y * w + x;
      if (seen[i] || canvas.At(x0 + x, y0 + y) >= threshold) continue;
      PixelBox box;
      seen[i] = 1;
      stack.push_back(i);
      while (!stack.empty()) {
        const int j = stack.back();
        stack.pop_back();
        const int jx = j % w, jy = j / w;
        box.Add(x0 + jx, y0 + jy);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = jx + dx, ny = jy + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const int k = ny * w + nx;
            if (!seen[k] && canvas.At(x0 + nx, y0 + ny) < threshold) {
              // Marked when pushed, not when popped, so no pixel enters the stack twice.
              seen[k] = 1;
              stack.push_back(k);
            }
          }
      }
      out.push_back(box);
    }
  }
  return out;
}

EngineImage ToEngineImage(const Canvas& canvas) {
  EngineImage img;
  img.width = canvas.width();
  img.height = canvas.height();
  img.depth = 8;
  // Rounds up to a multiple of four: a width of 5 gives 8 / 4 * 4 = 8.
  const int stride = (img.width + 3) / 4 * 4;
  img.pixels.assign(static_cast<std::size_t>(stride) * img.height, 0);
  for (int row = 0; row < img.height; ++row) {
    const int y = img.height - 1 - row;
    for (int x = 0; x < img.width; ++x) {
      // A float outside the byte range has no defined conversion, so the value is limited before
      // the cast.
      const float v = std::clamp(std::round(canvas.At(x, y)), 0.0f, 255.0f);
      img.pixels[static_cast<std::size_t>(row) * stride + x] = static_cast<std::uint8_t>(v);
    }
  }
  return img;
}

EngineImage ToColour(const EngineImage& grey) {
  EngineImage img;
  img.width = grey.width;
  img.height = grey.height;
  img.depth = 24;
  const int in_stride = (grey.width + 3) / 4 * 4;
  const int stride = (3 * grey.width + 3) / 4 * 4;
  img.pixels.assign(static_cast<std::size_t>(stride) * grey.height, 0);
  for (int row = 0; row < grey.height; ++row) {
    for (int x = 0; x < grey.width; ++x) {
      const int v = grey.pixels[static_cast<std::size_t>(row) * in_stride + x];
      std::uint8_t* p = &img.pixels[static_cast<std::size_t>(row) * stride + 3 * x];
      p[0] = static_cast<std::uint8_t>(v);
      // White is exempt so the surroundings stay untinted; 254 becomes 245 in green and min(250,
      // 260) = 250 in red.
      if (v == 255) {
        p[1] = p[2] = 255;
      } else {
        // Warm paper: a little less green and more red, ink stays dark.
        p[1] = static_cast<std::uint8_t>(v * 246 / 255);
        p[2] = static_cast<std::uint8_t>(std::min(250, v + v / 40));
      }
    }
  }
  return img;
}

void Blur(Canvas& canvas) {
  // The sums read this copy, since blurred neighbours would otherwise feed into later pixels.
  const Canvas src = canvas;
  static const int k[3] = {1, 2, 1};
  for (int y = 1; y + 1 < canvas.height(); ++y)
    for (int x = 1; x + 1 < canvas.width(); ++x) {
      float sum = 0.0f;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) sum += src.At(x + dx, y + dy) * static_cast<float>(k[dx + 1] * k[dy + 1]);
      canvas.At(x, y) = sum / 16.0f;
    }
}

Canvas HalfTurned(const Canvas& in) {
  Canvas out(in.width(), in.height(), 255.0f);
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) out.At(in.width() - 1 - x, in.height() - 1 - y) = in.At(x, y);
  return out;
}

Canvas PlacedTurned(const Canvas& in, int width, int height, int offset_x, int offset_y, double radians) {
  Canvas out(width, height, 255.0f);
  const double c = std::cos(radians), s = std::sin(radians);
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double qx = x - cx, qy = y - cy;
      // Works backwards from each output pixel to its source point, so the turned picture has no
      // holes; points outside the input keep the white fill.
      const double u = cx + c * qx - s * qy - offset_x;
      const double v = cy + s * qx + c * qy - offset_y;
      if (u < 0.0 || v < 0.0 || u > in.width() - 1 || v > in.height() - 1) continue;
      const int u0 = static_cast<int>(u), v0 = static_cast<int>(v);
      // On the last column or row the neighbour falls back to the pixel itself, where its weight
      // is zero anyway.
      const int u1 = std::min(u0 + 1, in.width() - 1), v1 = std::min(v0 + 1, in.height() - 1);
      const float fu = static_cast<float>(u - u0), fv = static_cast<float>(v - v0);
      const float top = in.At(u0, v0) * (1 - fu) + in.At(u1, v0) * fu;
      const float bottom = in.At(u0, v1) * (1 - fu) + in.At(u1, v1) * fu;
      out.At(x, y) = top * (1 - fv) + bottom * fv;
    }
  }
  return out;
}

}  // namespace mirrit::cardrender
