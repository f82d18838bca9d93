/*
 * Draws from a seed which disturbance a page or card gets and how strong it is, and holds the
 * steps that apply such disturbances to a finished canvas. Some steps change the canvas in place;
 * those that enlarge it return a new one and report how far the document moved, so that recorded
 * positions can follow. The keystone is computed twice, backwards for pixels in Keystoned and
 * forwards for columns in KeystonedColumn, and the two must stay inverse to each other.
 */
#include "tools/travel_renderer/page_traits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/travel_renderer/real_print.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::PixelBox;
using cardrender::TextStyle;

constexpr double kPi = 3.14159265358979323846;

// A word of capitals, 2 to 9 letters.
std::string RandomWord(std::mt19937_64& rng) {
  std::string word;
  const int n = Between(rng, 2, 9);
  for (int k = 0; k < n; ++k) word += static_cast<char>('A' + RandomBelow(rng, 26));
  return word;
}

// The rows of the document's own paper: a card's between its edges, a
// page's whole height.
PixelBox PaperOf(DocKind kind, int width, int height) {
  // A card's rows are fixed, whatever the height of the canvas; only its right edge follows the
  // width.
  if (kind == DocKind::kTd1Card || kind == DocKind::kPermitCode) return {12, width - 13, 65, 703};
  return {0, width - 1, 0, height - 1};
}

}  // namespace

const char* PageTraitName(PageTrait trait) {
  switch (trait) {
    case PageTrait::kLightCodeBand: return "light_code_band";
    case PageTrait::kOtherSide: return "other_side";
    case PageTrait::kHeldAskew: return "held_askew";
    case PageTrait::kDimLight: return "dim_light";
    case PageTrait::kNone: break;
  }
  return "none";
}

PageTraitDraw RandomPageTrait(DocKind kind, bool held_out, std::uint64_t seed) {
  // The kind enters the seed so that documents of different kinds with one seed draw from
  // different streams.
  std::mt19937_64 rng(seed * 0xD1B54A32D192ED03ull + 0x9Aull + static_cast<int>(kind));
  PageTraitDraw draw;
  if (kind == DocKind::kTd3Page) {
    // The draw is cast straight to the enum, so reordering its values changes what each seed gets.
    // A data page draws 1 to 4, a TD1 card 2 to 4, and other kinds return without drawing.
    draw.trait = static_cast<PageTrait>(1 + RandomBelow(rng, 4));
  } else if (kind == DocKind::kTd1Card) {
    draw.trait = static_cast<PageTrait>(2 + RandomBelow(rng, 3));
  } else {
    return draw;
  }
  // The unit of the amount depends on the trait, from grey levels near 250 to a signed angle in
  // degrees or a share below 1, so it means nothing without the trait beside it.
  switch (draw.trait) {
    case PageTrait::kLightCodeBand: draw.amount = held_out ? Uniform(rng, 250, 255) : Uniform(rng, 238, 250); break;
    case PageTrait::kOtherSide: draw.amount = held_out ? Between(rng, 45, 80) : Between(rng, 8, 45); break;
    case PageTrait::kHeldAskew:
      draw.amount = (held_out ? Uniform(rng, 2.2, 3.0) : Uniform(rng, 1.2, 2.2)) * (Chance(rng, 50) ? 1 : -1);
      break;
    case PageTrait::kDimLight: draw.amount = held_out ? Uniform(rng, 0.40, 0.50) : Uniform(rng, 0.50, 0.65); break;
    case PageTrait::kNone: break;
  }
  return draw;
}

void DrawLightCodeBand(Canvas& c, int cap_top, int gap, float level) {
  // The fill runs across the whole width down to the last row and covers what is there, so the
  // code lines have to be printed after it.
  c.FillBox({0, c.width() - 1, std::max(0, cap_top - gap), c.height() - 1}, level);
}

Canvas WithOtherSideBeside(const Canvas& c, cardrender::TextDrawer& drawer, DocKind kind, float paper, float ink,
                           int gap, std::mt19937_64& rng, int* shift) {
  const int w = c.width(), h = c.height();
  Canvas out(2 * w + gap, h, 255.0f);
  const PixelBox side = PaperOf(kind, w, h);
  out.FillBox(side, paper);
  DrawPaperTexture(out, static_cast<float>(Uniform(rng, 4, 10)), rng);
  // The texture was laid over the whole canvas, so everything off the paper, the gap included, is
  // set back to white. The columns right of the gap can wait, as the document is copied over them
  // below.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w + gap; ++x)
      if (x < side.left || x > side.right || y < side.top || y > side.bottom) out.At(x, y) = 255.0f;
  // A photo at the left and rows of print, a field's label and value at a
  // time, down the rest of the side.
  const int photo_left = side.left + Between(rng, 30, 60), photo_top = side.top + Between(rng, 60, 120);
  out.FillBox({photo_left, photo_left + Between(rng, 240, 300), photo_top, std::min(side.bottom - 30, photo_top + 380)},
              static_cast<float>(Uniform(rng, 70, 140)));
  // The photo is at most 300 columns wide, so 330 leaves at least 30 between it and the text.
  const int text_left = photo_left + 330;
  for (int baseline = side.top + 60; baseline < side.bottom - 20; baseline += Between(rng, 36, 56)) {
    const int size = Between(rng, 22, 36);
    const TextStyle style{.pixel_size = size, .ascii_size = size, .ink = ink};
    std::string text = RandomWord(rng);
    for (int k = Between(rng, 1, 4); k > 0; --k) text += " " + RandomWord(rng);
    drawer.Draw(out, text, text_left + Between(rng, 0, 40), baseline, style);
  }
  // Copied last, so that a line of print running on into these columns is covered by the document.
  // A column x of the document is found at x + w + gap afterwards.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.At(w + gap + x, y) = c.At(x, y);
  *shift = w + gap;
  return out;
}

Canvas HeldOverDesk(const Canvas& c, double degrees, std::mt19937_64& rng, int* shift_x, int* shift_y) {
  const int w = c.width() * 3 / 2, h = c.height() * 8 / 5;
  // The offsets are limited so that the sheet, before its turn, lies wholly inside the larger
  // picture.
  const int ox = Between(rng, 0, w - c.width()), oy = Between(rng, 0, h - c.height());
  const double radians = degrees * kPi / 180.0;
  const Canvas placed = cardrender::PlacedTurned(c, w, h, ox, oy, radians);
  // Where the document lies: the same placement of a black sheet.
  const Canvas mask = cardrender::PlacedTurned(Canvas(c.width(), c.height(), 0.0f), w, h, ox, oy, radians);
  Canvas desk(w, h, static_cast<float>(Uniform(rng, 50, 95)));
  DrawPaperTexture(desk, static_cast<float>(Uniform(rng, 16, 30)), rng);
  Canvas out(w, h, 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float beyond = mask.At(x, y) / 255.0f;  // 1 off the document
      // Takes out the white that the placement mixed in at the edge and puts in the same share of
      // desk. With a document level of 200, a desk of 60 and half a pixel covered, placed is
      // 227.5; less 127.5 and plus 30 that gives 130, the mean of the two.
      out.At(x, y) = placed.At(x, y) - 255.0f * beyond + desk.At(x, y) * beyond;
    }
  *shift_x = ox;
  *shift_y = oy;
  return out;
}

namespace {

// The scale at source column u of a picture `width` wide, and where u
// lands: the integral of the scale from 0 to u.
double ScaleAt(double u, int width, double share) { return 1.0 - share * u / width; }
// With a width of 1000 and a share of 0.2, column 500 lands at 500 - 25 = 475 and the right edge
// at 900.
double LandedAt(double u, int width, double share) { return u - share * u * u / (2.0 * width); }

}  // namespace

int KeystonedColumn(int x, int width, double share) {
  // A negative share shrinks the left side instead, by mirroring the column, mapping it and
  // mirroring it back, just as Keystoned does with the picture. With a width of 1000 and -0.2,
  // column 499 becomes 500, lands at 475 and returns as 524.
  if (share < 0) return width - 1 - KeystonedColumn(width - 1 - x, width, -share);
  return static_cast<int>(std::lround(LandedAt(x, width, share)));
}

namespace {

Canvas Mirrored(const Canvas& c) {
  Canvas out(c.width(), c.height(), 0.0f);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) out.At(x, y) = c.At(c.width() - 1 - x, y);
  return out;
}

}  // namespace

Canvas Keystoned(const Canvas& c, double share, float paper) {
  if (share < 0) return Mirrored(Keystoned(Mirrored(c), -share, paper));
  const int w = c.width(), h = c.height();
  Canvas out(w, h, paper);
  const double middle = (h - 1) / 2.0;
  for (int x = 0; x < w; ++x) {
    // The source column landing on x: the root of LandedAt(u) = x.
    const double root = 1.0 - 2.0 * share * x / w;
    if (root < 0) continue;
    // Undoes LandedAt: with a width of 1000, a share of 0.2 and x = 475, root is 0.81 and u is 0.1
    // * 1000 / 0.2 = 500. Columns past the last source column keep the paper level.
    const double u = (1.0 - std::sqrt(root)) * w / share;
    if (u > w - 1) continue;
    const double scale = ScaleAt(u, w, share);
    const int u0 = static_cast<int>(u);
    const int u1 = std::min(u0 + 1, w - 1);
    const double fu = u - u0;
    for (int y = 0; y < h; ++y) {
      // Rows shrink towards the middle one by the same scale as the columns. At a scale of 0.9, a
      // row 90 from the middle reads the source 100 from it; rows that would read beyond the
      // source stay paper.
      const double v = middle + (y - middle) / scale;
      if (v < 0 || v > h - 1) continue;
      const int v0 = static_cast<int>(v);
      const int v1 = std::min(v0 + 1, h - 1);
      const double fv = v - v0;
      const double top = c.At(u0, v0) * (1 - fu) + c.At(u1, v0) * fu;
      const double bottom = c.At(u0, v1) * (1 - fu) + c.At(u1, v1) * fu;
      out.At(x, y) = static_cast<float>(top * (1 - fv) + bottom * fv);
    }
  }
  return out;
}

double RandomKeystone(bool held_out, std::uint64_t seed) {
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 0x6Bull);
  return held_out ? Uniform(rng, 0.06, 0.10) : Uniform(rng, 0.02, 0.06);
}

PhotoTraits RandomPhotoTraits(bool held_out, std::uint64_t seed) {
  std::mt19937_64 rng(seed * 0xA24BAED4963EE407ull + 0x3Full);
  PhotoTraits traits;
  traits.keystone = held_out ? Uniform(rng, 0.14, 0.20) : Uniform(rng, 0.08, 0.14);
  // The sign picks which side of the picture recedes.
  if (RandomBelow(rng, 2) == 0) traits.keystone = -traits.keystone;
  traits.glare = held_out ? Uniform(rng, 45, 65) : Uniform(rng, 25, 45);
  traits.glare_reach = Uniform(rng, 0.25, 0.45);
  return traits;
}

void Glare(Canvas& c, double levels, double reach) {
  // A reach of 0 ends the loop before its first column, so the division by fade_at is never made
  // with 0. With a width of 1000, a reach of 0.4 and 50 levels, column 0 gains 50, column 200
  // gains 25 and column 400 nothing.
  const double fade_at = reach * c.width();
  for (int x = 0; x < c.width() && x < fade_at; ++x) {
    const auto lift = static_cast<float>(levels * (1.0 - x / fade_at));
    for (int y = 0; y < c.height(); ++y) c.At(x, y) = std::min(255.0f, c.At(x, y) + lift);
  }
}

void Dim(Canvas& c, double share) {
  // Scaling every level narrows the contrast along with the brightness: at 0.5, paper of 240 and
  // ink of 40 become 120 and 20.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) c.At(x, y) *= static_cast<float>(share);
}

}  // namespace mirrit::travelrender
