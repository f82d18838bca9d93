// Straightening of a grey page before its regions are located: the dark
// components of the page (characters, rules) are collected, the skew angle
// is the one under which most of their centres line up in rows, and the
// page is turned by it into a new, larger image.
//
// Images are 8-bit engine images (rows padded to 4 bytes). Rows and columns
// of components are inclusive pixel coordinates as stored.
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::travel {

struct InkComponent {
  int32_t left;
  int32_t right;
  int32_t top;  // first stored row
  int32_t bottom;
  int32_t count;  // ink pixels
};

// Most ink runs one row may hold, and most components of a page.
inline constexpr int kMaxRowRuns = 2500;
inline constexpr int kMaxComponents = 60000;

// Straightens `grey` into a new image (*out, released with FreeBuffer, of
// *out_width x *out_height). The new image is turned by the skew angle
// found, or is a plain copy when none is found or the turn cannot be made.
// `restrict_turn` 1 leaves pages skewed by less than -0.05 radians as they
// are. The input may be inverted in place when it is mostly dark. 0, or -10
// when the components cannot be collected (out of memory, a row of more
// than 2,500 runs, a full component table) or the copy cannot be made.
int DeskewImage(uint8_t* grey, int width, int height, uint8_t** out, int* out_width, int* out_height,
                int restrict_turn);

// Threshold between paper and ink by a between-class score over the darkest
// 40 % of the pixels; a page more than 1.8 times darker than light is
// inverted in place and its threshold mirrored.
int InkThresholdOrInvert(uint8_t* grey, int width, int height);

// Components of the pixels below `threshold` (eight-connected), in order of
// their numbers; false when out of memory, a row holds more than 2,500
// runs or the component table is full.
bool CollectDeskewComponents(const uint8_t* grey, int width, int height, int threshold,
                             std::vector<InkComponent>* components);

// Keeps components wider and higher than 3 pixels that are not large and
// sparse (both sides over 200 with under a quarter of the box inked).
void FilterDeskewComponents(std::vector<InkComponent>* components);

// The angle (radians, from `first` to `last` in `step`s) at which the
// component centres fall into the fullest two bins of `bin_size` rows. 0 on
// success with *angle the middle of the winning step and *score its two
// bins; 1 when no angle reaches a score above 14 (also with no component);
// 2 when out of memory.
int SearchSkewAngle(const InkComponent* components, int count, double first, double last, double step, int bin_size,
                    double* angle, int* score);

// The image turned by `angle` radians (bilinear, uncovered pixels white)
// into a new image of the turned bounding box, or a copy of the same size
// when the angle is below 0.2 degrees or `restrict_turn` is 1 and the angle
// below -0.05. Null when out of memory.
uint8_t* RotateImage(const uint8_t* grey, int width, int height, double angle, int* out_width, int* out_height,
                     int restrict_turn);

}  // namespace mirrit::travel
