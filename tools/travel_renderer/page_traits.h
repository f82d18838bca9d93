// What pictures of whole pages show around their code lines that a scan of
// the code-line window does not: the lines printed on a lighter band of
// paper than the page above them, the other side of a card scanned beside
// it, a document held askew over a dark desk, and a picture taken in dim
// light. One of them is drawn per document over a real-print style
// (scan_style.h), as a random parameter: the held-out part draws a lighter
// band of 250-255, a gap of 45-80 columns to the other side, a skew of 2.2
// to 3 degrees and light of 40-50 %; the tuning part 238-250, 8-45
// columns, 1.2-2.2 degrees and 50-65 %.
#pragma once

#include <cstdint>
#include <random>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/travel_renderer.h"

namespace mirrit::travelrender {

enum class PageTrait {
  kNone,
  kLightCodeBand,  // the code lines on a lighter band than the page above them
  kOtherSide,      // the card's other side scanned beside it
  kHeldAskew,      // held askew over a dark, textured desk
  kDimLight,       // the whole picture in dim light
};

const char* PageTraitName(PageTrait trait);

// A trait and its amount (band level, gap in columns, degrees, share of
// the light) for document `seed` of the kind: TD3 data pages draw any of
// the four, TD1 cards all but the band, other kinds none.
struct PageTraitDraw {
  PageTrait trait = PageTrait::kNone;
  double amount = 0;
};
PageTraitDraw RandomPageTrait(DocKind kind, bool held_out, std::uint64_t seed);

// Paper of `level` from `gap` rows above `cap_top` to the page's foot.
void DrawLightCodeBand(cardrender::Canvas& c, int cap_top, int gap, float level);

// The picture with another side of the document (print in rows at the
// code lines' rows, a photo) scanned `gap` columns to its left, on
// scanner white; the document's columns move by the returned shift.
cardrender::Canvas WithOtherSideBeside(const cardrender::Canvas& c, cardrender::TextDrawer& drawer, DocKind kind,
                                       float paper, float ink, int gap, std::mt19937_64& rng, int* shift);

// The picture turned by `degrees` and laid on a larger dark, textured desk;
// the document's place moves by the returned shift.
cardrender::Canvas HeldOverDesk(const cardrender::Canvas& c, double degrees, std::mt19937_64& rng, int* shift_x,
                                int* shift_y);

// Every level scaled by `share` of the light.
void Dim(cardrender::Canvas& c, double share);

// The picture as a camera at an angle takes it, the picture's plane turned
// about an upright axis: its height shrinks from the left edge to the right
// to `share` less, about its middle row, and its columns crowd in step (a
// column's width is its height's share), so that a line's pitch shrinks
// along it. What falls outside the source is `paper`. The column a source
// column lands on is KeystonedColumn's. A negative share shrinks it from
// the right edge to the left instead.
cardrender::Canvas Keystoned(const cardrender::Canvas& c, double share, float paper);
int KeystonedColumn(int x, int width, double share);

// A keystone for document `seed`: the held-out part draws 6-10 %, the
// tuning part 2-6 %.
double RandomKeystone(bool held_out, std::uint64_t seed);

// Light a glare off the document adds: `levels` at the picture's left
// edge, fading out (linearly) at `reach` of its width, paper and print
// lifted alike (up to white).
void Glare(cardrender::Canvas& c, double levels, double reach);

// A camera's picture of document `seed` taken close at an angle: a
// keystone either way (negative: the left end of the lines smaller than
// their right, the picture mirrored about its middle column while turned)
// and a glare over the lines' first part. The held-out part draws keystones
// of 14-20 % and glares of 45-65 levels over 25-45 % of the width, the
// tuning part 8-14 % and 25-45 levels.
struct PhotoTraits {
  double keystone = 0;
  double glare = 0;
  double glare_reach = 0;
};
PhotoTraits RandomPhotoTraits(bool held_out, std::uint64_t seed);

}  // namespace mirrit::travelrender
