// What real pictures of code-line documents show that clean renderings do
// not: grey print on textured light grey paper, the softness of a scan
// enlarged from a low resolution, a frame's edge or a signature a line or
// two above the code lines, and OCR-B as other printers print it (glyphs
// narrower or wider than the font's at the same pitch, strokes thinner or
// heavier). The scan styles of the real-print sets (scan_style.h) draw
// these as random parameters.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"

namespace mirrit::travelrender {

// A blotchy texture over the whole canvas: a coarse random grid of up to
// `depth` grey levels, interpolated, and a fine grain of a third of it.
void DrawPaperTexture(cardrender::Canvas& c, float depth, std::mt19937_64& rng);

// The edge of a frame (a photo's or a printed box's) whose lower side runs
// `gap` rows above `top`, across part of the width, with a corner going up.
void DrawFrameAbove(cardrender::Canvas& c, int top, int gap, float ink, std::mt19937_64& rng);

// A pen's signature whose lowest stroke comes within `gap` rows of `top`.
void DrawSignatureAbove(cardrender::Canvas& c, int top, int gap, float ink, std::mt19937_64& rng);

// A stamp's double ring in `ink` (lighter than the print) centred at
// (cx, cy) with radii rx and ry, its outer ring crossing the glyphs around
// it, as a specimen's stamp crosses a code line.
void DrawStampRing(cardrender::Canvas& c, double cx, double cy, double rx, double ry, float ink);

// Code lines drawn at the pitch of `style` with their glyphs `squeeze`
// times as wide as the font's (0.8 to 1.2), each line starting at `left`
// on its baseline; the line boxes are appended to `boxes`. `thin_bars`
// (0 to 4 pixels) thins every stroke's height by that much, as printers
// whose horizontal strokes come out thinner than their stems print OCR-B:
// an E's bars, an L's foot and the tops of curves go faint while the stems
// keep their weight (0: the font's strokes).
void DrawSqueezedCodeLines(cardrender::Canvas& c, cardrender::TextDrawer& drawer, const std::vector<std::string>& lines,
                           int left, int first_baseline, int line_spacing, const cardrender::TextStyle& style,
                           double squeeze, std::vector<cardrender::PixelBox>* boxes, double thin_bars = 0);

// The canvas as a scan at `fraction` of its resolution (0.2 to 1) shows it
// enlarged back to its size: area-averaged down, interpolated up. `spread`
// (0 to 2) blurs the low-resolution scan by that standard deviation in its
// own pixels first, as a soft lens or a print's ink spreading does: every
// stroke swells into its neighbours (0: no blur).
cardrender::Canvas Softened(const cardrender::Canvas& c, double fraction, double spread = 0);

}  // namespace mirrit::travelrender
