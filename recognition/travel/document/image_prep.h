// In-memory image operations the travel front ends use before region
// location. Images are engine images (recognition/image/image_buffer.h):
// rows padded to 4 bytes for 8- and 24-bit pixels; label images (16-bit)
// have a stride of exactly `width` elements. Buffers handed out here are
// released with mirrit::FreeBuffer.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// New 8-bit image whose pixel is the truncated mean (b0 + b1 + b2) / 3 of
// the 24-bit pixel; padding bytes are 255. 0, or 1 when out of memory (or
// the size is not acceptable), *grey then null.
int GreyFromColour(const uint8_t* colour, int width, int height, uint8_t** grey);

// 180-degree turns in place: new (row i, column j) takes old (height-1-i,
// width-1-j); padding becomes 0.
void HalfTurnImage(uint8_t* pixels, int width, int height);        // 8-bit
void HalfTurnLabelImage(int16_t* pixels, int width, int height);   // 16-bit
void HalfTurnColourImage(uint8_t* pixels, int width, int height);  // 24-bit

// A quarter turn against the clock of an 8-bit image into a new image
// `height` pixels wide and `width` rows high: new row width-1-i, column j
// takes old row j, column i; padding 0. 0, or 1 when out of memory.
int QuarterTurnLeft(const uint8_t* pixels, int width, int height, uint8_t** out);

// One in-place 3 x 3 smoothing pass over the inner pixels of an 8-bit image,
// top to bottom and left to right: (4 centre + 2 (left + right + above +
// below) + the four diagonals) >> 4, reading already smoothed left and upper
// neighbours. Border rows and columns are left as they are.
void SmoothImage(uint8_t* pixels, int width, int height);

// The same pass over rows first_row..last_row only (kept to the inner
// rows). Rows below first_row must already have had it for the result to
// equal SmoothImage's: so an image can be smoothed as far as it is needed.
void SmoothImageRows(uint8_t* pixels, int width, int height, int first_row, int last_row);

}  // namespace mirrit::travel
