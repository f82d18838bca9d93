/*
 * Paints the parts of a card that are not text straight onto a Sheet, in pixel coordinates the
 * caller gives. Later strokes cover earlier ones, so paper has to go down before the wavy lines,
 * the photo or the emblem. Nothing is kept between calls: a shape follows from its box or radius
 * and from the draws taken off the caller's RandomSource. Adding or reordering a draw therefore
 * changes what the same seed gives afterwards.
 */
#include "tools/independent_renderer/card_artwork.h"

#include <algorithm>
#include <cmath>

namespace mirrit::indep {

Rgb RandomPaper(RandomSource& random) {
  switch (random.Int(0, 5)) {
    case 0:
    case 1: return {252, 252, 250};
    case 2: {
      const float g = static_cast<float>(random.Real(205, 238));
      return {g, g, g};
    }
    case 3: return {232, 240, 250};   // pale blue
    case 4: return {250, 236, 238};   // pale pink
    default: return {248, 244, 226};  // cream
  }
}

Rgb RandomLid(RandomSource& random) {
  const float g = static_cast<float>(random.Real(225, 255));
  return {g, g, g};
}

void DrawPaper(Sheet& sheet, int left, int top, int width, int height, int corner, Rgb paper) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      // How far the pixel lies beyond the nearest corner centre, zero between the centres, so the
      // circle test bites only in the corner squares. With left 0, width 100 and corner 10, x = 3
      // gives dx 7; with dy 7 the sum 98 is within 100 and is painted, while 8 and 8 give 128 and
      // leave the lid showing.
      const int dx = std::max({left + corner - x, x - (left + width - 1 - corner), 0});
      const int dy = std::max({top + corner - y, y - (top + height - 1 - corner), 0});
      if (dx * dx + dy * dy > corner * corner) continue;
      sheet.Set(x, y, paper);
    }
  // A faint edge where the card's rim catches the light.
  const Rgb edge{150, 150, 150};
  for (int x = left + corner; x < left + width - corner; ++x) {
    sheet.Blend(x, top, edge, 0.35);
    sheet.Blend(x, top + height - 1, edge, 0.35);
  }
  for (int y = top + corner; y < top + height - corner; ++y) {
    sheet.Blend(left, y, edge, 0.35);
    sheet.Blend(left + width - 1, y, edge, 0.35);
  }
}

void DrawGuilloche(Sheet& sheet, int left, int top, int width, int height, Rgb ink, double strength,
                   RandomSource& random) {
  const double period = random.Real(60, 140), amplitude = random.Real(8, 30), spacing = random.Real(9, 16);
  const double phase = random.Real(0, 6.28);
  // Runs from one amplitude above the box to one below, so waves centred outside still swing into
  // it.
  for (double base = top - amplitude; base < top + height + amplitude; base += spacing)
    for (int x = left; x < left + width; ++x) {
      const double y = base + amplitude * std::sin(x / period * 6.2832 + phase + base * 0.05);
      const int yi = static_cast<int>(std::floor(y));
      // Splits the ink over two rows to smooth the line: y = 10.25 gives row 10 three quarters of
      // the strength and row 11 one quarter.
      const double f = y - yi;
      if (yi >= top && yi < top + height) sheet.Blend(x, yi, ink, strength * (1 - f));
      if (yi + 1 >= top && yi + 1 < top + height) sheet.Blend(x, yi + 1, ink, strength * f);
    }
}

void DrawPortrait(Sheet& sheet, int left, int top, int width, int height, bool dark, RandomSource& random) {
  const float bg = static_cast<float>(dark ? random.Real(60, 110) : random.Real(200, 240));
  const Rgb background = dark ? Rgb{bg, bg, bg} : Rgb{bg - 30, bg - 10, bg};
  sheet.FillBox(left, top, left + width - 1, top + height - 1, background);
  const double cx = left + width / 2.0 + random.Real(-0.05, 0.05) * width;
  const Rgb cloth = dark ? Rgb{25, 25, 25} : Rgb{40, 45, 60};
  const Rgb skin = dark ? Rgb{150, 150, 150} : Rgb{225, 190, 165};
  const Rgb hair = dark ? Rgb{20, 20, 20} : Rgb{35, 30, 28};
  // Shoulders, clipped to the photo.
  Sheet& s = sheet;
  // The ellipse's centre lies 1.05 heights down and its radius is 0.35, so its top meets this
  // first row.
  for (int y = top + height * 7 / 10; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const double dx = (x - cx) / (width * 0.55), dy = (y - (top + height * 1.05)) / (height * 0.35);
      if (dx * dx + dy * dy <= 1.0) s.Blend(x, y, cloth, 1.0);
    }
  const double head_y = top + height * 0.42, rx = width * 0.24, ry = height * 0.22;
  // Hair goes first; the face, set lower, then leaves a cap of it showing. The neck comes last and
  // runs over the cloth, closing the gap between head and shoulders.
  sheet.FillEllipse(cx, head_y - ry * 0.25, rx * 1.08, ry * 1.0, hair);
  sheet.FillEllipse(cx, head_y + ry * 0.1, rx, ry, skin);
  sheet.FillBox(static_cast<int>(cx - rx * 0.35), static_cast<int>(head_y + ry * 0.9), static_cast<int>(cx + rx * 0.35),
                top + height * 7 / 10 + 5, skin);
}

void DrawEmblem(Sheet& sheet, int cx, int cy, int radius) {
  const Rgb red{215, 45, 40};
  sheet.FillEllipse(cx, cy, radius, radius, red);
  sheet.FillEllipse(cx, cy, radius * 0.86, radius * 0.86, Rgb{250, 220, 120});
  sheet.FillEllipse(cx, cy, radius * 0.72, radius * 0.72, red);
  const auto star = [&](double sx, double sy, double r) {
    for (int y = static_cast<int>(sy - r); y <= static_cast<int>(sy + r); ++y)
      for (int x = static_cast<int>(sx - r); x <= static_cast<int>(sx + r); ++x) {
        const double a = std::atan2(y - sy, x - sx), d = std::hypot(x - sx, y - sy);
        // The reach peaks at r every 72 degrees and falls to 0.45 r halfway between. Adding a
        // quarter turn puts one point straight up, as y grows downwards.
        const double edge = r * (0.45 + 0.55 * std::pow(std::abs(std::cos(2.5 * (a + 1.5708))), 3));
        if (d <= edge) sheet.Set(x, y, Rgb{250, 220, 120});
      }
  };
  star(cx, cy - radius * 0.3, radius * 0.28);
  for (int k = 0; k < 4; ++k) {
    const double a = -2.4 + k * 0.5;
    star(cx + std::cos(a) * radius * 0.5 + radius * 0.25, cy + std::sin(a) * radius * 0.35 - radius * 0.1,
         radius * 0.09);
  }
  sheet.FillBox(cx - radius / 2, cy + radius / 3, cx + radius / 2, cy + radius / 2, Rgb{250, 220, 120});
}

}  // namespace mirrit::indep
