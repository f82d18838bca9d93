// The cleaning shared by the region readers and the region finders: ink
// pixels with at most two ink neighbours are specks or the ends of spurs,
// except a pixel whose two neighbours do not touch each other, which lies
// inside a stroke one pixel wide (a horizontal or a thin vertical of small
// print) and is kept.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// Whether the ink pixel at (x, y) of the label image (nonzero = ink) is
// cleared by the cleaning; neighbours outside the image count as blank.
bool IsSpeckPixel(const int16_t* image, int width, int height, int x, int y);

}  // namespace mirrit::travel
