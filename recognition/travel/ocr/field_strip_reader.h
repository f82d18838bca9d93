// Reading one text strip of a Chinese or mixed field: the strip is cut out
// of the region's label image, cleaned, segmented into cells, decided cell
// by cell, re-ranked and corrected.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// 1 for a packed size (width + (height << 16)) the reader accepts: height
// 10 to 249, any width from 1.
bool IsReadableStripSize(int size);

// 3 x 3 noise cleaning in place: a pixel whose only three ink neighbours
// form one full side turns white, a pixel with more than six ink neighbours
// turns ink (1). Neighbours are read as they were before the pass; the row
// above row 1 counts as white. Nothing changes when the row buffers cannot
// be allocated.
void SmoothFieldStrip(int16_t* strip, int width, int height);

// Cleans a strip for reading: 0, or -1 for a strip of at most 20 pixels or
// at most 9 ink pixels.
int PrepareFieldStrip(int16_t* strip, int width, int height);

// Reads the strip at columns left + (right << 16), rows top + (bottom << 16)
// and size width + (height << 16) of a region label image `region_width`
// wide into `out` (room for kFieldCellRoom entries). Answers the number of
// entries written; 0 leaves `out` untouched (a size outside the accepted
// range, a box that does not match its size, a failed allocation, or a
// strip too small or empty to read). The entries' left columns are region
// columns; right, top and bottom stay strip-relative.
int RecogFieldStrip(const int16_t* region, int region_width, int columns, int rows, int size, FieldCell* out, int mode);

}  // namespace mirrit::travel
