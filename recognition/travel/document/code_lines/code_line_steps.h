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

// Binarises the whole grey image into `labels` (1 = ink) with the
// restricted Otsu threshold of the window's histogram, taken from the image
// smoothed once with the 3 x 3 kernel; then clears ink pixels with at most
// 3 inked neighbours. false when out of memory.
bool BinariseByWindow(const uint8_t* grey, int width, int height, PixelWindow window, CodeLabels* labels);

// Expected code-line height by image width.
int ExpectedLineHeight(int width);

// Splits the band (columns left..right, rows first..last) into two or three
// line boxes; false when three lines were expected and not found, or out
// of memory. May binarise `labels` again.
bool SplitTwoCodeLines(const uint8_t* grey, int width, int height, PixelWindow band, CodeLabels* labels,
                       CodeLineBox* boxes);
bool SplitThreeCodeLines(const uint8_t* grey, int width, int height, PixelWindow band, CodeLabels* labels,
                         CodeLineBox* boxes);

// Pulls the right edge of a line box that reaches the image's right margin
// back to the end of the ink.
void TrimLineRights(const CodeLabels& labels, CodeLineBox* boxes, int count);

// The code lines on a label image: the rows of FindCodeLineRun and the
// limits of CodeLineLimits, accepted when the limits span two thirds of the
// width. `band` receives the columns and the rows from the first line's
// first row to the last line's last row.
bool FindCodeLinesInLabels(const CodeLabels& labels, CodeLineRows* rows, PixelWindow* band);

}  // namespace mirrit::travel
