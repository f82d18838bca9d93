// Steps of the code-line locator shared by its files: window binarisation,
// the expected line height and the line splitting.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/travel/document/code_lines/code_line_location.h"

namespace mirrit::travel {

// A label image owned by the locator (stride = width).
struct CodeLabels {
  std::vector<int16_t> pixels;
  int width = 0;
  int height = 0;
  int16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A label image read in place.
struct LabelView {
  const int16_t* pixels;
  int width;
  int height;
  int16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline LabelView ViewOf(const CodeLabels& image) { return {image.pixels.data(), image.width, image.height}; }

// A window of the grey image (inclusive columns and rows).
struct PixelWindow {
  int left, right, first_row, last_row;
};

// The grey image smoothed once with the 3 x 3 kernel (SmoothImage), as far
// as the windows asked of it so far: the windows of one image share it.
// Emptied whenever the image changes.
struct SmoothedGrey {
  std::vector<uint8_t> pixels;  // a copy of the image, rows 1..smoothed_to smoothed
  int smoothed_to = 0;
};

// What a window's threshold takes for ink: the darker class of its
// histogram, or the darkest class within that (the print over a photo or a
// dark patch the first class takes in whole), or the darkest within that
// again (the print inside a ring or beside a label drawn over the page in
// a grey between the print and the paper, which the darkest class still
// takes with the print).
enum class Ink { kDarkerClass, kDarkestClass, kDarkestOfThree };

// The restricted Otsu threshold of the window's histogram on the smoothed
// image (for the darkest class, that threshold again over the histogram
// below it). false when out of memory.
bool WindowThreshold(const uint8_t* grey, int width, int height, PixelWindow window, SmoothedGrey* smooth,
                     int* threshold, Ink ink = Ink::kDarkerClass);

// Binarises the whole grey image into `labels` (1 = ink) with the window's
// threshold; then clears ink pixels with at most 3 inked neighbours. false
// when out of memory.
bool BinariseByWindow(const uint8_t* grey, int width, int height, PixelWindow window, SmoothedGrey* smooth,
                      CodeLabels* labels, Ink ink = Ink::kDarkerClass);
bool BinariseByWindow(const uint8_t* grey, int width, int height, PixelWindow window, CodeLabels* labels);

// The same for the window's rows only; the other rows of `labels` are left
// empty.
bool BinariseWindowRows(const uint8_t* grey, int width, int height, PixelWindow window, SmoothedGrey* smooth,
                        CodeLabels* labels, Ink ink = Ink::kDarkerClass);

// Expected code-line height by image width.
int ExpectedLineHeight(int width);

// Splits the band (columns left..right, rows first..last) into two or three
// line boxes; false when three lines were expected and not found, or out
// of memory. Binarises the band's rows of `labels` again (the others are
// left empty).
bool SplitTwoCodeLines(const uint8_t* grey, int width, int height, PixelWindow band, SmoothedGrey* smooth, Ink ink,
                       CodeLabels* labels, CodeLineBox* boxes);
bool SplitThreeCodeLines(const uint8_t* grey, int width, int height, PixelWindow band, SmoothedGrey* smooth, Ink ink,
                         CodeLabels* labels, CodeLineBox* boxes);

// Pulls the right edge of a line box that reaches the image's right margin
// back to the end of the ink.
void TrimLineRights(const CodeLabels& labels, CodeLineBox* boxes, int count);

// The code lines on a label image: the rows of FindCodeLineRun and the
// limits of CodeLineLimits, accepted when the limits span two thirds of the
// width. `band` receives the columns and the rows from the first line's
// first row to the last line's last row; `narrow`, when given, whether
// lines were found and refused for spanning less.
bool FindCodeLinesInLabels(const CodeLabels& labels, CodeLineRows* rows, PixelWindow* band, bool* narrow = nullptr,
                           const CardGlyphCount& card = kCardGlyphs);

}  // namespace mirrit::travel
