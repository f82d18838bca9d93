/*
 * Adds to a canvas what real printing and scanning leave: uneven paper, a frame, a pen stroke, a
 * stamp and code lines with altered glyph shapes, and softens a whole picture as a low resolution
 * would. Two helpers are shared: Dab lays one smooth-edged dot, and signature and stamp are
 * strings of such dots; Sample reads between pixels for the texture, the thinning, the squeezing
 * and the enlarging. The drawing functions change the canvas in place, while Softened returns a
 * new one of the same size. Random shapes come from the caller's generator, so the order of calls
 * affects what each one gets.
 */
#include "tools/travel_renderer/real_print.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/imaging/area_average.h"
#include "tools/imaging/gaussian_blur.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::PixelBox;

constexpr double kPi = 3.14159265358979323846;

// The value of the canvas at a real position, interpolated between the
// four pixels around it (clamped to the canvas).
float Sample(const Canvas& c, double x, double y) {
  x = std::clamp(x, 0.0, c.width() - 1.0);
  y = std::clamp(y, 0.0, c.height() - 1.0);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  // In the last column or row the neighbour is the pixel itself, which keeps the reads inside. At
  // x = 2.25 column 2 weighs 0.75 and column 3 weighs 0.25.
  const int x1 = std::min(x0 + 1, c.width() - 1), y1 = std::min(y0 + 1, c.height() - 1);
  const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
  const float top = c.At(x0, y0) * (1 - fx) + c.At(x1, y0) * fx;
  const float bottom = c.At(x0, y1) * (1 - fx) + c.At(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// A round pen's dab of `radius` pixels at a real position.
void Dab(Canvas& c, double x, double y, double radius, float ink) {
  const int r = static_cast<int>(std::ceil(radius)) + 1;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
      const double d = std::hypot(px - x, py - y);
      // The edge fades over one pixel: with a radius of 1.6, ink is full up to 1.1 pixels from the
      // centre, half at 1.6 and gone at 2.1. Taking the darker of old and new level below means a
      // light pen leaves darker print as it is.
      const double alpha = std::clamp(radius + 0.5 - d, 0.0, 1.0);
      if (alpha > 0 && c.Inside(px, py))
        c.At(px, py) = std::min(c.At(px, py), static_cast<float>(c.At(px, py) * (1 - alpha) + ink * alpha));
    }
}

}  // namespace

void DrawPaperTexture(Canvas& c, float depth, std::mt19937_64& rng) {
  constexpr int kCell = 24;
  // The two extra nodes give the last pixel a right-hand neighbour: 1050 columns make 43 + 2 = 45
  // nodes, and column 1049 lies at 43.7, between nodes 43 and 44.
  const int gw = c.width() / kCell + 2, gh = c.height() / kCell + 2;
  Canvas grid(gw, gh, 0.0f);
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) grid.At(x, y) = static_cast<float>(Uniform(rng, -depth / 2, depth / 2));
  // The depth must be above zero, since a normal distribution needs a positive deviation. Levels
  // may leave 0 to 255 here; the caller clamps them at the end.
  std::normal_distribution<float> grain(0.0f, depth / 3);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      c.At(x, y) += Sample(grid, static_cast<double>(x) / kCell, static_cast<double>(y) / kCell) + grain(rng);
}

void DrawFrameAbove(Canvas& c, int top, int gap, float ink, std::mt19937_64& rng) {
  const int thickness = Between(rng, 2, 4);
  const int bottom = top - gap;
  const int left = Between(rng, 0, c.width() / 3);
  const int right = std::min(c.width() - 1, left + Between(rng, c.width() / 4, c.width() / 2));
  for (int y = bottom - thickness + 1; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (c.Inside(x, y)) c.At(x, y) = std::min(c.At(x, y), ink);
  // The frame's side going up from one end.
  const int side = Chance(rng, 50) ? left : right - thickness + 1;
  // The side runs from the picture's top row down to the lower edge and shares its corner. If
  // `gap` puts that edge above the picture, nothing is drawn.
  for (int y = 0; y <= bottom; ++y)
    for (int x = side; x < side + thickness; ++x)
      if (c.Inside(x, y)) c.At(x, y) = std::min(c.At(x, y), ink);
}

void DrawSignatureAbove(Canvas& c, int top, int gap, float ink, std::mt19937_64& rng) {
  const double radius = Uniform(rng, 0.9, 1.8);
  const double height = Uniform(rng, 30, 60);
  // The pen's centre line stays one radius higher, so that the stroke's lower edge, not its
  // middle, comes down to `gap` rows above `top`.
  const double base = top - gap - radius;
  const double x0 = Uniform(rng, 0.1, 0.5) * c.width(), length = Uniform(rng, 0.25, 0.45) * c.width();
  const double loops = Uniform(rng, 5, 11), phase = Uniform(rng, 0, 2 * kPi);
  // A stroke of loops whose lowest points touch the base, rising and
  // falling along the line.
  for (double t = 0; t <= 1.0; t += 0.5 / length) {
    const double x = x0 + t * length + 14 * std::sin(2 * kPi * loops * t + phase);
    // The cosine term runs from 0 to 2 and the last factor from 0.2 to 1, so y never goes below
    // the base and rises at most `height` above it.
    const double y = base - height * 0.5 * (1 + std::cos(2 * kPi * loops * t)) * (0.6 + 0.4 * std::sin(3 * t + phase));
    Dab(c, x, y, radius, ink);
  }
}

void DrawStampRing(Canvas& c, double cx, double cy, double rx, double ry, float ink) {
  for (const double scale : {1.0, 0.82}) {
    const double a = rx * scale, b = ry * scale;
    // Four steps per pixel of a + b keep neighbouring dabs less than 1.6 pixels apart, closer than
    // the pen is wide, so the ring has no gaps.
    const double steps = 4 * (a + b);
    for (double k = 0; k < steps; ++k) {
      const double t = 2 * kPi * k / steps;
      Dab(c, cx + a * std::cos(t), cy + b * std::sin(t), 1.6, ink);
    }
  }
}

namespace {

// The line's ink (dark on white) with every stroke's height thinned by
// `amount` pixels: each pixel as light as the lightest within half of it
// above or below (looked at in steps of at most a quarter pixel).
Canvas ThinnedAcross(const Canvas& line, double amount) {
  // With an amount of 2 the reach is 1 pixel, looked at in 4 steps of a quarter: a bar 6 rows high
  // loses a row at top and bottom and keeps 4. A stem has ink above and below it, so it loses only
  // at its ends.
  const double reach = amount / 2;
  const int steps = static_cast<int>(std::ceil(reach * 4));
  Canvas out(line.width(), line.height(), 255.0f);
  for (int y = 0; y < line.height(); ++y)
    for (int x = 0; x < line.width(); ++x) {
      float lightest = line.At(x, y);
      for (int s = 1; s <= steps; ++s) {
        const double dy = reach * s / steps;
        lightest = std::max({lightest, Sample(line, x, y - dy), Sample(line, x, y + dy)});
      }
      out.At(x, y) = lightest;
    }
  return out;
}

}  // namespace

void DrawSqueezedCodeLines(Canvas& c, cardrender::TextDrawer& drawer, const std::vector<std::string>& lines, int left,
                           int first_baseline, int line_spacing, const cardrender::TextStyle& style, double squeeze,
                           std::vector<PixelBox>* boxes, double thin_bars) {
  squeeze = std::clamp(squeeze, 0.8, 1.2);
  thin_bars = std::clamp(thin_bars, 0.0, 4.0);
  // Each line is drawn at the pitch the squeeze widens back to the style's,
  // in white-backed ink coverage, then laid over the canvas narrowed.
  cardrender::TextStyle wide = style;
  // At a squeeze of 1.2 a pitch of 30 is drawn as 25, and the stretching brings it back to 30 with
  // glyphs 1.2 times as wide.
  wide.ascii_pitch = static_cast<int>(std::lround(style.ascii_pitch / squeeze));
  wide.ink = 0.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int baseline = first_baseline + static_cast<int>(i) * line_spacing;
    // The band holds two type sizes above the baseline and one below it. Near the top it is cut at
    // row 0, and the baseline inside it is counted from there.
    const int band_top = std::max(0, baseline - 2 * style.ascii_size);
    const int band_height = 3 * style.ascii_size;
    // The extra column keeps the last lookup inside: 1050 columns at 0.8 need 1313, and column
    // 1049 reads at 1311.25.
    const int width = static_cast<int>(c.width() / squeeze) + 1;
    Canvas line(width, band_height, 255.0f);
    const cardrender::DrawnText drawn =
        drawer.Draw(line, lines[i], static_cast<int>(left / squeeze), baseline - band_top, wide);
    // Thinning works on the separate ink canvas, so the paper and backdrop of the page are not
    // touched by it.
    if (thin_bars > 0) line = ThinnedAcross(line, thin_bars);
    PixelBox box;
    for (int y = 0; y < band_height; ++y)
      for (int x = 0; x < c.width(); ++x) {
        const int cy = band_top + y;
        if (!c.Inside(x, cy)) continue;
        // Black on white turns the level into coverage: 0 is full ink, 255 none. The real ink
        // level comes in only with the blend below, which lets the backdrop show through at glyph
        // edges.
        const float cover = 1.0f - Sample(line, x / squeeze, y) / 255.0f;
        if (cover <= 0.0f) continue;
        c.At(x, cy) = c.At(x, cy) * (1 - cover) + style.ink * cover;
        // Only pixels at least half covered count for the box, so the soft rims of glyphs don't
        // widen it. The drawer's own box would be in the unsqueezed columns.
        if (cover >= 0.5f) box.Add(x, cy);
      }
    (void)drawn;
    // One box per line, even for a line without ink, so that boxes and lines keep the same index.
    boxes->push_back(box);
  }
}

namespace {

// A Gaussian blur of standard deviation `sigma` pixels, the picture's edge
// repeated beyond it.
void GaussianBlur(Canvas& c, double sigma) {
  tools::GaussianBlur(
      c.width(), c.height(), sigma, tools::BlurEdge::kRepeated, [&c](int x, int y) { return c.At(x, y); },
      [&c](int x, int y, float v) { c.At(x, y) = v; });
}

}  // namespace

Canvas Softened(const Canvas& c, double fraction, double spread) {
  fraction = std::clamp(fraction, 0.2, 1.0);
  const tools::AreaGrid g = tools::AreaGridAt(c.width(), c.height(), fraction);
  Canvas small(g.width, g.height, 0.0f);
  tools::AreaAverage(
      c.width(), c.height(), g, 255.0f, [&c](int x, int y) { return c.At(x, y); },
      [&small](int x, int y, float v) { small.At(x, y) = v; });
  // The deviation counts in small pixels: 0.8 at a fraction of 0.4 spreads about 2 pixels of the
  // full-size picture.
  if (spread > 0) GaussianBlur(small, std::min(spread, 2.0));
  Canvas out(c.width(), c.height(), 0.0f);
  // The half pixels line up pixel centres. With a step of 2.5, column 2 has its centre at 2.5,
  // just between small columns 0 and 1, and reads at 0.5. Without them the picture would shift
  // against the boxes recorded for it.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      out.At(x, y) = Sample(small, (x + 0.5) / g.step_x - 0.5, (y + 0.5) / g.step_y - 0.5);
  return out;
}

}  // namespace mirrit::travelrender
