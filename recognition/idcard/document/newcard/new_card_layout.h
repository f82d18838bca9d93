// Layout of the newer card's front: the card straightened on the
// components of text height, the 18-character number line found near the
// card's foot, the card window and the photo box following from it, and the
// text lines cut by row profiles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "recognition/idcard/document/newcard/line_boxes.h"
#include "recognition/idcard/document/newcard/line_grouping.h"
#include "recognition/idcard/image/image_types.h"
#include "recognition/image/image_buffer.h"

namespace mirrit::idcard {

// An engine image buffer released with FreeBuffer.
struct BufferRelease {
  void operator()(uint8_t* p) const { FreeBuffer(p); }
};
using ImagePixels = std::unique_ptr<uint8_t, BufferRelease>;

struct NewCardLayout {
  ImagePixels pixels;  // the straightened (and possibly half-turned) image
  int32_t width = 0;
  int32_t height = 0;
  // Box 0 the number line, boxes 1 .. count - 1 the text lines from the top.
  std::array<PixelWindow, kMaxNewCardBoxes> boxes{};
  int count = 0;
  PixelWindow photo;
};

// Where the layout takes the card from: the number line's group when found
// (its member count set to 18 for a 510-550 wide line), else the card
// window of other evidence.
struct CardWindow {
  PixelWindow window;
  bool eighteen = false;   // the number line counted 18 characters
  bool half_turn = false;  // the card lies upside down
  // The number line's last column in the image turned upright, -1 when no
  // line of the number's size gave the window.
  int32_t number_right = -1;
};

// Step 4 and 5 of the layout: the window from the groups of the
// straightened image of width x height, or the central window. When no
// group passes the number-line test, a group of the number line's size
// whose digits touch in places, then a narrower number line printed with
// touching digits (see touching_number_line.h), then one of 18 separate
// digits printed in a smaller type (small_type_number_line.h; member
// indexes into `components`), gives the window.
CardWindow CardWindowFromGroups(const std::vector<LineGroup>& groups, int32_t width, int32_t height,
                                const std::vector<InkComponent>& components = {});

// The window the number line's box is looked for in, in the image turned
// upright (width x height): around an 18-character line, else at the
// layout's offsets from the window's left, reaching past the number line's
// last column however wide the line is printed.
PixelWindow NumberWindow(const CardWindow& card, int32_t width, int32_t height);

// The window of the front's text lines, left of the photo: from the card's
// top down to just above the number line (the number line's window when
// the card was found by it, else the photo's top).
PixelWindow FrontTextWindow(const CardWindow& card, const PixelWindow& photo, int32_t height);

// The front's text lines in that window into boxes[0 ..] (TextLineBoxes),
// their left edge looked for from where the values usually begin (180
// columns left of the number line's window), further left only for a first
// character reaching past it.
// With a `threshold` (the image's pixels darker than it are ink) a line
// whose ink runs into the window's right edge is widened
// (WidenLinesCutAtTheRight).
int FrontTextLineBoxes(const uint8_t* pixels, int32_t width, int32_t height, const CardWindow& card,
                       const PixelWindow& photo, PixelWindow* boxes, int threshold = 0);

// A line whose last character is set nearer the photo than the text window
// allows (its box reaching the window's right edge `window_right`, ink in
// its last column) ends inside that character: 幸福街4 read 幸福街珥, 建设 at
// a line's end read 建11. Its box is widened to the first column without
// ink (pixels darker than `threshold`) at most kLastGlyphReach columns on;
// where there is none (the photo's edge) it stays.
inline constexpr int32_t kLastGlyphReach = 24;
void WidenLinesCutAtTheRight(const uint8_t* pixels, int32_t width, int32_t height, int threshold, int32_t window_right,
                             PixelWindow* boxes, int count);

// Lays out the front: the number of line boxes (box 0 and the text lines),
// 0 when the layout is not found. With a `save_back_path` the straightened
// image is saved there at 8 bits (before a half turn).
int LayoutNewCard(const uint8_t* pixels, int32_t width, int32_t height, NewCardLayout* layout,
                  const char* save_back_path);

}  // namespace mirrit::idcard
