// Steps of the window search (FindCodeLineWindows) shared by its files:
// the ink map, the measure of a line's glyphs, and the two ways rows of
// code-line glyphs are found on it.
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::travel {

// What the ink map takes for ink against the mean of the 31 x 31 box
// around each pixel: pixels 46 levels darker or more, or pixels at most
// four fifths of it (print under dim light, darker in proportion but by
// fewer levels).
enum class InkContrast { kStep, kShare };

// The ink map (1 = ink, one byte per pixel, stride = width); false when
// out of memory.
bool InkMap(const uint8_t* grey, int width, int height, std::vector<uint8_t>* ink,
            InkContrast contrast = InkContrast::kStep);

// Columns of a line and the glyphs (ink column runs wider than 3) in them.
struct Segment {
  int left, right, glyphs;
};

// A line of glyphs found on the ink map: its rows (stored, inclusive), its
// widest segment and the height of its glyphs (less than its rows when it
// lies askew).
struct LineRun {
  int first, last;
  Segment segment;
  int glyph_rows;
};

// The widest run of ink columns between `left` and `right` (gaps up to 45
// columns joined) of rows first..last, with the glyphs in it.
Segment WidestSegment(const std::vector<uint8_t>& ink, int width, int left, int right, int first, int last);

// A segment as wide and with as many glyphs at a code line's pitch as a
// code line.
bool LooksLikeCodeLine(const Segment& segment);

// Lines as runs of text rows across the whole width, in row order.
std::vector<LineRun> RowRunLines(const std::vector<uint8_t>& ink, int width, int height);

// Lines as chains of glyph-sized ink blobs, each next to the one before at
// about its height, wherever they lie: print beside the lines at the same
// rows (the other side of a card scanned beside it, a hand, a desk) is no
// part of them. In row order; empty when out of memory or when the map
// breaks into more runs than are kept.
std::vector<LineRun> GlyphChainLines(const std::vector<uint8_t>& ink, int width, int height);

}  // namespace mirrit::travel
