// The text lines of a Chinese/mixed field region, read as field strips.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Finds the text lines of a region label image (picture row order) and
// reads each into `lines`; `mode` selects the reading options. The record is
// reset first: line count 0, slot 0 the region box.
void RecogRegionFieldLines(int16_t* image, int width, int height, RegionTextLines* lines, int mode);

// The line loop on an image in reading row order: the lines found are added
// after the record's current line count, placed by the left and bottom of
// the slot at that count. Nothing is read for a region outside 8-5000 x
// 10-999; at most kRegionMaxLines lines are ever stored.
void RecogFieldLines(int16_t* image, int width, int height, RegionTextLines* lines, int mode);

// Copies an image with its rows in reverse order.
void FlipRowsCopy(const int16_t* source, int16_t* destination, int width, int height);

// Writes the kind letter and the five codes of one character entry from the
// cell's candidates (classes and scores best first).
void FillCharEntry(TextLineChar* entry, const int16_t* classes, const int16_t* scores);

// The code of a class number from the code index; 0 for a class outside it
// (negative classes and the special classes above 9003).
int ClassCodeOf(int cls);

}  // namespace mirrit::travel
