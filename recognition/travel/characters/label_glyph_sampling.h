// A box of a 16-bit label image sampled onto the 64 x 64 glyph the
// classifiers read: 62 sampled rows by 62 sampled columns, written to
// rows and columns 1-62 of the glyph, 1 where the sampled pixel holds a
// label in lo..hi (lo + 1 <= value <= hi + 1, as label_scans.h), else 0.
//
// Glyphs are sampled for every cell a rule looks at, mostly from boxes
// narrower and lower than 62 pixels: neighbouring samples then read the
// same pixel. Each source row is read once for the columns the samples
// span, and a sampled row repeating the one before is copied.
#pragma once

#include <cstdint>

namespace mirrit::travel {

inline constexpr int kSampledGlyphSide = 64;
inline constexpr int kGlyphSamples = 62;

// `rows` and `cols` hold the 62 source rows and columns. The glyph comes
// in white (all 0) and its border stays white: a row below 0 is not
// written, and a column whose
// `inside` entry is 0 stays white (`inside` may be null: every column is
// inside). Every row at or above 0 and every column inside must lie in the
// image (`stride` elements a row).
void SampleLabelGlyph(const int16_t* image, int stride, const int* rows, const int* cols, const uint8_t* inside,
                      int lo, int hi, uint8_t* glyph);

}  // namespace mirrit::travel
