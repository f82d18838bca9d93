// The 64 x 64 glyph of one cell and the Latin glyph vector taken from it.
//
// A glyph is 4096 bytes, 64 rows of 64, 0 white or 1 ink; row 0, row 63,
// column 0 and column 63 stay white and the sampled ink fills rows and
// columns 1-62. The feature block holds the 512 contour features and then
// the 256 density features (each at most 16); the glyph vector is their
// projection through the trained LatinProjection, the space of every Latin
// and hanzi prototype of the travel model.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

inline constexpr int kGlyphSide = 64;
inline constexpr int kGlyphBytes = kGlyphSide * kGlyphSide;
inline constexpr int kLatinFeatures = 768;
inline constexpr int kLatinVectorSize = 64;

// Resamples the pixels holding a label in lo..hi inside the box (inclusive)
// into `glyph` (nearest neighbour, rows and columns 1-62) and writes the box
// width and height. 0 when the box is empty (width or height below 1),
// else 1. Pixels outside the image read as white.
int NormaliseGlyph64(const LabelImage& image, uint8_t* glyph, int lo, int hi, int left, int top, int right, int bottom,
                     int* out_width, int* out_height);

// Thickens a glyph drawn with thin strokes in place (ink / edge pixels below
// 2.5): every ink pixel of rows and columns 2-61, top row first, inks its
// up-left, up, up-right and left neighbours.
void ThickenLatinGlyph(uint8_t* glyph);

// The 768 features of a glyph as it stands (no thickening).
void LatinFeatureBlock(const uint8_t* glyph, uint8_t* features);

// Projection of a feature block through `weights` (64 rows of 768):
// byte k = (sum of feature x weight >> 6) + 128, limited to 0..255.
void ProjectLatinFeatures(const uint8_t* features, const int8_t (*weights)[kLatinFeatures], uint8_t* vector);

// Thickening, features and the projection through the loaded
// LatinProjection. `glyph` may be thickened.
void ExtractGlyphFeatures(uint8_t* glyph, uint8_t* vector);

}  // namespace mirrit::travel
