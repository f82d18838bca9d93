// Binarisation of a region of the 8-bit engine image into a 0/1 label
// image: an Otsu threshold over the region's histogram, lowered for thin
// print, plus the pixels near the threshold that are darker than their
// surroundings.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// The engine image and a box of it (inclusive, storage rows).
struct GreyRegion {
  const uint8_t* pixels;
  int width;  // the row stride is width rounded up to a multiple of 4
  int height;
  int left, top, right, bottom;
};

// First bin with the largest between-class value over bins first..last,
// counting from the darkest until 70 % of the pixels are below; 0 when
// none.
int HistogramOtsuThreshold(const int* histogram, int first, int last);

// The same with another share of the pixels (0.7 above): the walk stops
// once more than share x all pixels of bins first..last lie below.
int RestrictedOtsuThreshold(const int* histogram, int first, int last, double share);

// Share of the dark pixels (below `threshold`) that lie on a stroke's edge;
// 2 when fewer than 32 pixels are dark.
double EdgeRatio(const GreyRegion& region, int threshold);

// (mean of the bins from `threshold` up - mean of the bins below) / 12;
// a threshold below 0 counts as 0.
int HistogramSpread(const int* histogram, int threshold);

// Writes the region into `labels` ((right - left + 1) x (bottom - top + 1),
// zeroed by the caller): field regions with their rows in reverse order,
// text regions in storage order.
void BinariseFieldRegion(const GreyRegion& region, int16_t* labels);
void BinariseTextRegion(const GreyRegion& region, int16_t* labels);

}  // namespace mirrit::travel
