// Saving a box of a prepared page (the holder's photo) as an image file.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// Width and height of the colour box image.
inline constexpr int kColourBoxWidth = 80;
inline constexpr int kColourBoxHeight = 100;

// Saves the box (inclusive columns left..right, stored rows top..bottom) of
// an engine image of `depth` 8 or 24 bits to `path`, in the format its
// extension names. Nothing happens for a null or empty path. The box is
// accepted when left >= 0, top >= 0, right <= width, bottom <= height,
// left < right and top < bottom; a column or row on the image's far edge
// (right = width, bottom = height) is left white. An 8-bit box is saved as
// cut; a 24-bit box is scaled to 80 x 100 (a box of 10 pixels or less either
// way gives a white image). A box not accepted, another depth, a failed
// allocation or a failed save leave an empty file at the path.
void SaveBoxImage(const uint8_t* pixels, int width, int height, int left, int top, int right, int bottom,
                  const char* path, int depth);

// Scales a 24-bit image to the destination size by nearest rows and
// columns (source row round((sh - 1) / (dh - 1) x i), columns alike); the
// destination is first set to 255. Nothing happens when any side is 10 or
// less.
void ScaleColourImage(const uint8_t* source, int source_width, int source_height, uint8_t* destination,
                      int destination_width, int destination_height);

// `value` rounded to the nearest integer, halves away from zero.
int RoundToNearest(double value);

}  // namespace mirrit::travel
