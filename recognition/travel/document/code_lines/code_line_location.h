// Location of the machine-readable code lines of a code-line region (kind
// 1) and of the holder's photo beside them.
//
// Images are engine images (rows padded to 4 bytes, row 0 the picture's
// lowest); label images hold one 16-bit value per pixel (1 = ink) with a
// stride of `width`. Line boxes are left, right, first row, last row
// (inclusive).
#pragma once

#include <cstdint>

#include "recognition/travel/document/code_region_lines.h"

namespace mirrit::travel {

// Crops a grey image in place to the paper around its middle: rows and
// columns with fewer than 10 pixels darker than halfway from the paper's
// level (the level three quarters of the middle third do not exceed) to
// white bound it. Paper nearly as white as the glass is not cut at all.
// The width and height become the band's; nothing happens below 100 pixels
// either way. The out values receive the band's box in the old image.
void TrimCodeBand(uint8_t* grey, int* width, int* height, int* left, int* first_row, int* right, int* last_row);

// Finds two or three code lines on a grey image and splits them into line
// boxes (boxes[0] the first line). 0 when located, kCodeLinesNotSplit when
// found but not split into lines, 1 when not found (or out of memory). The
// image may be left turned by a half turn.
// kCodeLinesNarrow when lines were found, from the middle of the image and
// from the whole of it, but spanning less than two thirds of its width (a
// document smaller than the glass, for FindCodeLineWindows): the image is
// then not turned.
inline constexpr int kCodeLinesNotSplit = 2;
inline constexpr int kCodeLinesNarrow = 3;
int LocateCodeLines(uint8_t* grey, int width, int height, CodeLineBox* boxes, int* line_count);

// The same on an image whose way up is already decided: never turned.
int LocateCodeLinesAsTurned(uint8_t* grey, int width, int height, CodeLineBox* boxes, int* line_count);

// The same looking at the whole image only: for the other way up of an
// image LocateCodeLines found nothing on, since it looked at the middle of
// the image turned that way before giving up.
int LocateCodeLinesWhollyAsTurned(uint8_t* grey, int width, int height, CodeLineBox* boxes, int* line_count);

// A vote on which way up the located line boxes lie: the sum over the
// lines of how much more rows the ink of a column spans than the column's
// before it, where neither spans a full glyph's height. Positive when the
// fillers' chevrons open to the right (the lines lie the way they read),
// negative when turned by a half; near 0 when undecided.
int CodeLineWayUpVote(const uint8_t* grey, int width, int height, const CodeLineBox* boxes, int count);

// A window of an image (inclusive columns and stored rows).
struct CodeLineWindow {
  int left = 0, right = 0, first_row = 0, last_row = 0;
};

// Looks for two or three code lines anywhere on the image, as on a document
// smaller than the glass or a page: rows of 21 or more glyphs at a code
// line's pitch, ink taken against the mean of the 31 x 31 box around each
// pixel (so that neither white nor dark paper nor a pattern behind the
// lines decides it). Lines are looked for as rows across the whole width
// first, then as chains of glyphs, which print at the same rows beside
// them (the other side of a card, a hand) does not join. Each window is
// the one a scanner's window would show: the lines' width and a
// fourteenth of it at each side, the lines low in the picture with twice
// their height of paper above. Up to `most` windows, in that order; their
// count.
inline constexpr int kMostCodeLineWindows = 3;
int FindCodeLineWindows(const uint8_t* grey, int width, int height, CodeLineWindow* windows, int most);

// A copy of a window of a grey image into a new buffer (release with
// FreeBuffer); false when the window does not fit or out of memory.
bool CropImage(const uint8_t* grey, int width, int height, const CodeLineWindow& window, uint8_t** out, int* out_width,
               int* out_height);

// Places the photo box (left, right, first row, last row) from the code
// lines found on an edge map: 0 when they were found, 1 when not (the box
// then holds the fixed box of the image's height), -1 out of memory. A
// three-line code gives an empty box and 0. The image may be turned by a
// half turn in place.
int LocateGreyPhotoBox(uint8_t* grey, int width, int height, int32_t box[4]);
int LocateColourPhotoBox(uint8_t* colour, int width, int height, int32_t box[4]);

// The code-line rows found on a label image: rows[0], rows[1] the first
// line's first and last row, rows[2], rows[3] the second line's, rows[4],
// rows[5] the third's when there are three.
struct CodeLineRows {
  int rows[6] = {};
  int count = 0;
  // Two lines of a card's glyph count (28-32) found without their third,
  // which no two-line code holds.
  bool card_pair = false;
};

// Ink runs wider than 3 columns of the band; 0 when a wide blank gap sits
// in the band's middle or more than 60 runs are found.
int CountLineGlyphs(const int16_t* labels, int width, int left, int first_row, int right, int last_row);

// The glyphs a card's code line counts on a label image: soft print joins
// a pair or two of neighbours (28 of 30), a clean line none, and the lines
// of one card count about as many. Taken at the darkest class alone, print
// whose horizontal strokes came out thin parts a glyph or two more.
struct CardGlyphCount {
  int least = 28;
  int most = 32;
  int most_difference = 2;
};
inline constexpr CardGlyphCount kCardGlyphs{};
inline constexpr CardGlyphCount kPartedCardGlyphs{28, 38, 4};

// Finds the first pair (or triple) of text-row runs of code-line height
// with more than 20 glyphs; true when found. When none is found, or only
// two lines of a card's glyphs, a taller run beside a line (the first line
// joined with print close above it) is cut to the line's height and the
// search made again; two lines of a card's found still without their third
// are answered with `card_pair` set.
bool FindCodeLineRun(const int16_t* labels, int width, int height, CodeLineRows* found,
                     const CardGlyphCount& card = kCardGlyphs);

// The left and right limits of the code lines between the first and the
// last row, from the blank columns beside them. false when out of memory.
bool CodeLineLimits(const int16_t* labels, int width, int height, int first_row, int last_row, int* left, int* right);

}  // namespace mirrit::travel
