// Region location on a passport data page: the photo, the printed field
// lines beside it and the two code lines at its foot, as boxes of the
// deskewed grey page (left, right, first row, last row; rows as stored,
// row 0 the picture's lowest).
//
// The answer always holds 12 boxes: 0 the photo, 1 to 9 the printed
// fields (all zero when the page's lines do not give the Chinese layout),
// 10 and 11 the code lines.
#pragma once

#include <cstdint>

namespace mirrit::travel {

inline constexpr int kPassportRegionCount = 12;

struct PassportRegionBoxes {
  int32_t box[kPassportRegionCount][4] = {};
  int count = 0;
  // The printed fields' area right of the photo and above the code lines
  // (left, right, first row, last row); zero when the pass finds none.
  int32_t text_area[4] = {};
};

// Locator answers.
inline constexpr int kPageRegionsFound = 0;
inline constexpr int kPageCodeLinesMissing = 10;  // as on a page lying upside down
inline constexpr int kPageNoLayout = -100;        // out of memory, or no layout

// Locates the regions of a deskewed 8-bit engine image. `retry` 0 runs the
// first layout pass (field lines read from the line boxes, code lines
// required), 1 the retry pass (photo and code lines only; the code-line
// boxes may stay empty).
int LocatePassportRegions(const uint8_t* grey, int width, int height, PassportRegionBoxes* out, int retry);

}  // namespace mirrit::travel
