#include "recognition/travel/ocr/latin_glyph.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "recognition/shared/glyph_features.h"
#include "recognition/shared/numeric_helpers.h"
#include "recognition/travel/model/ocr_tables.h"

namespace mirrit::travel {
using shared::ExtractContourFeatures;
using shared::ExtractGlyphFeatures;
using shared::Glyph;
using shared::kContourFeatureCount;
using shared::RoundToInt;

namespace {

constexpr int kSampled = 62;
constexpr double kThinStrokeRatio = 2.5;
constexpr int kContourFeatures = 512;

// Sample positions 0..61 of an axis starting at `origin` with step s, in
// single precision as (k + 1) x s + (origin - s).
void SamplePositions(int origin, int size, int* positions) {
  const float step = static_cast<float>(size - 1) * (1.0f / 61.0f);
  const float base = static_cast<float>(origin) - step;
  for (int k = 0; k < kSampled; ++k) positions[k] = RoundToInt(static_cast<float>(k + 1) * step + base);
}

bool HoldsLabel(const LabelImage& image, int x, int y, int lo, int hi) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
  const int v = image.pixels[y * image.width + x];
  return v >= lo + 1 && v <= hi + 1;
}

bool Ink(const uint8_t* g, int row, int col) { return g[row * kGlyphSide + col] != 0; }

}  // namespace

int NormaliseGlyph64(const LabelImage& image, uint8_t* glyph, int lo, int hi, int left, int top, int right, int bottom,
                     int* out_width, int* out_height) {
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  *out_width = width;
  *out_height = height;
  if (width < 1 || height < 1) return 0;
  std::memset(glyph, 0, kGlyphBytes);
  int cols[kSampled];
  int rows[kSampled];
  SamplePositions(left, width, cols);
  SamplePositions(top, height, rows);
  for (int r = 0; r < kSampled; ++r)
    for (int c = 0; c < kSampled; ++c)
      if (HoldsLabel(image, cols[c], rows[r], lo, hi)) glyph[(r + 1) * kGlyphSide + c + 1] = 1;
  return 1;
}

void ThickenLatinGlyph(uint8_t* glyph) {
  int ink = 0;
  int edge = 0;
  for (int i = 0; i < kGlyphBytes; ++i) ink += glyph[i];
  for (int row = 1; row <= kSampled; ++row)
    for (int col = 1; col <= kSampled; ++col)
      if (Ink(glyph, row, col) &&
          Ink(glyph, row - 1, col) + Ink(glyph, row + 1, col) + Ink(glyph, row, col - 1) + Ink(glyph, row, col + 1) < 4)
        ++edge;
  if (edge == 0 || static_cast<double>(ink) / edge >= kThinStrokeRatio) return;
  // Pixels set here lie behind the scan: only the original ink spreads.
  for (int row = 2; row <= kSampled - 1; ++row)
    for (int col = 2; col <= kSampled - 1; ++col)
      if (Ink(glyph, row, col)) {
        uint8_t* above = glyph + (row - 1) * kGlyphSide + col;
        above[-1] = above[0] = above[1] = 1;
        glyph[row * kGlyphSide + col - 1] = 1;
      }
}

void LatinFeatureBlock(const uint8_t* glyph, uint8_t* features) {
  mirrit::shared::Glyph g;
  std::memcpy(g.data(), glyph, kGlyphBytes);
  mirrit::shared::ExtractContourFeatures(
      g, std::span<uint8_t, mirrit::shared::kContourFeatureCount>(features, mirrit::shared::kContourFeatureCount));
  uint8_t* density = features + kContourFeatures;
  std::memset(density, 0, 256);
  for (int row = 0; row < kGlyphSide; ++row)
    for (int col = 0; col < kGlyphSide; ++col) density[16 * (row / 4) + col / 4] += glyph[row * kGlyphSide + col];
}

void ProjectLatinFeatures(const uint8_t* features, const int8_t (*weights)[kLatinFeatures], uint8_t* vector) {
  for (int k = 0; k < kLatinVectorSize; ++k) {
    int32_t s = 0;
    for (int m = 0; m < kLatinFeatures; ++m) s += features[m] * weights[k][m];
    vector[k] = static_cast<uint8_t>(std::clamp((s >> 6) + 128, 0, 255));
  }
}

void ExtractGlyphFeatures(uint8_t* glyph, uint8_t* vector) {
  ThickenLatinGlyph(glyph);
  uint8_t features[kLatinFeatures];
  LatinFeatureBlock(glyph, features);
  ProjectLatinFeatures(features, Tables().trained.latin_projection, vector);
}

}  // namespace mirrit::travel
