// In-memory operations on engine images (see image_buffer.h). Unless a
// function says otherwise the image is 8 bits per pixel, its buffer holds
// ImageBytes(width, height, 8) bytes and is only read, and a new buffer handed
// back belongs to the caller (release with FreeBuffer).
#pragma once

#include <cstdint>

#include "recognition/image/image_buffer.h"

namespace mirrit {

// Quarter turn: the new image is `height` pixels wide and `width` rows high;
// new row i, column j takes old row height - 1 - j, column i. Returns 0, or 1
// when out of memory (or the size is not acceptable); *out untouched then.
int RotateQuarterTurn(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out);

// Half turn into a new buffer of the same size: new row i, column j takes old
// row height - 1 - i, column width - 1 - j. Returns 0, or 1 as above.
int CopyHalfTurned(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out);

// A landscape copy: an image narrower than it is high is given a quarter turn
// (failure -17), any other image is copied as it is (failure -18). The out
// values receive the new buffer and its size. The input stays the caller's.
int MakeLandscape(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out, int32_t* out_width,
                  int32_t* out_height);

// MakeLandscape for an image of `depth` bits; -18 when depth is not 8.
int MakeLandscapeChecked(const uint8_t* pixels, int32_t width, int32_t height, int32_t depth, uint8_t** out,
                         int32_t* out_width, int32_t* out_height);

// Reduces a 24-bit image to 8 bits in place, keeping byte 0 of every pixel
// (blue in BMP order); rows take the 8-bit stride and their padding is zeroed.
// `pixels` holds ImageBytes(width, height, 24) bytes.
void KeepFirstChannel(uint8_t* pixels, int32_t width, int32_t height);

// Angles (radians) outside which RotateByAngle leaves the image as it is.
inline constexpr double kMinTurnAngle = 0.0034906585;  // 0.2 degree
inline constexpr double kMaxTurnAngle = 0.08;
// Both cards are turned back from tilts down to 3.4 degrees: a card laid
// by hand lies up to 3 degrees either way (the card renderer's varied
// scans), and the last 0.2 degree is the tilt search's error.
inline constexpr double kMinNegativeAngle = -0.06;  // modes other than 2
inline constexpr double kMinNegativeAngleMode2 = -0.06;

// Turns the image by `angle` radians (nearest neighbour, uncovered pixels
// white) into a new buffer whose size goes to the out values. Angles outside
// the turning band (|angle| below kMinTurnAngle, at or below the mode's
// negative limit, at or above kMaxTurnAngle) give an unturned copy. Returns
// null when out of memory or the size is not acceptable.
uint8_t* RotateByAngle(const uint8_t* pixels, int32_t width, int32_t height, double angle, int32_t* out_width,
                       int32_t* out_height, int32_t mode);

}  // namespace mirrit
