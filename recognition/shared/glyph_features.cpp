#include "recognition/shared/glyph_features.h"

#include <algorithm>

#include "recognition/shared/contour_direction_table.h"

namespace mirrit::idcard {
namespace {

constexpr int kCellsPerPlane = 64;
constexpr int kOrthogonalCells = 32;
constexpr int kSecondContourPlane = 4;

// One scan line: start pixel, step, number of pixels examined, cell.
struct ScanLine {
  int row, col;
  int row_step, col_step;
  int length;
  int cell;
};

// The twelve scans of line position a (1..62), n = 63 - a.
struct ScanRule {
  int (*row)(int a);
  int (*col)(int a);
  int row_step, col_step;
  int (*length)(int a);
  int cell_base;
  int zone_shift;  // cell = base + (a >> zone_shift)
};

int Zero(int) { return 0; }
int Last(int) { return kGlyphSide - 1; }
int Self(int a) { return a; }
int Full(int) { return 32; }
int HalfA(int a) { return a / 2; }
int HalfN(int a) { return (63 - a) / 2; }

constexpr ScanRule kScanRules[] = {
    {.row = Self, .col = Zero, .row_step = 0, .col_step = 1, .length = Full, .cell_base = 0, .zone_shift = 3},
    {.row = Self, .col = Last, .row_step = 0, .col_step = -1, .length = Full, .cell_base = 8, .zone_shift = 3},
    {.row = Zero, .col = Self, .row_step = 1, .col_step = 0, .length = Full, .cell_base = 16, .zone_shift = 3},
    {.row = Last, .col = Self, .row_step = -1, .col_step = 0, .length = Full, .cell_base = 24, .zone_shift = 3},
    {.row = Self, .col = Last, .row_step = 1, .col_step = -1, .length = HalfN, .cell_base = 32, .zone_shift = 4},
    {.row = Zero, .col = Self, .row_step = 1, .col_step = -1, .length = HalfA, .cell_base = 36, .zone_shift = 4},
    {.row = Self, .col = Zero, .row_step = -1, .col_step = 1, .length = HalfA, .cell_base = 40, .zone_shift = 4},
    {.row = Last, .col = Self, .row_step = -1, .col_step = 1, .length = HalfN, .cell_base = 44, .zone_shift = 4},
    {.row = Self, .col = Zero, .row_step = 1, .col_step = 1, .length = HalfN, .cell_base = 48, .zone_shift = 4},
    {.row = Zero, .col = Self, .row_step = 1, .col_step = 1, .length = HalfN, .cell_base = 52, .zone_shift = 4},
    {.row = Self, .col = Last, .row_step = -1, .col_step = -1, .length = HalfA, .cell_base = 56, .zone_shift = 4},
    {.row = Last, .col = Self, .row_step = -1, .col_step = -1, .length = HalfA, .cell_base = 60, .zone_shift = 4},
};

int NeighbourhoodCode(const Glyph& g, int row, int col) {
  return GlyphAt(g, row - 1, col - 1) << 7 | GlyphAt(g, row - 1, col) << 6 | GlyphAt(g, row - 1, col + 1) << 5 |
         GlyphAt(g, row, col - 1) << 4 | GlyphAt(g, row, col + 1) << 3 | GlyphAt(g, row + 1, col - 1) << 2 |
         GlyphAt(g, row + 1, col) << 1 | GlyphAt(g, row + 1, col + 1);
}

void AddToPlanes(const Glyph& g, int row, int col, int cell, int first_plane,
                 std::span<std::uint8_t, kContourFeatureCount> features) {
  const int code = NeighbourhoodCode(g, row, col);
  for (int d = 0; d < 4; ++d) features[(first_plane + d) * kCellsPerPlane + cell] += ContourDirectionTable[d][code];
}

void RunScan(const Glyph& g, const ScanLine& s, std::span<std::uint8_t, kContourFeatureCount> features) {
  bool found_first = false;
  bool previous_ink = false;
  for (int k = 0, row = s.row, col = s.col; k < s.length; ++k, row += s.row_step, col += s.col_step) {
    const bool ink = GlyphAt(g, row, col) != 0;
    if (!found_first) {
      if (ink) {
        AddToPlanes(g, row, col, s.cell, 0, features);
        found_first = true;
      }
    } else if (ink && !previous_ink) {
      AddToPlanes(g, row, col, s.cell, kSecondContourPlane, features);
      return;
    }
    previous_ink = ink;
  }
}

}  // namespace

void ExtractContourFeatures(const Glyph& glyph, std::span<std::uint8_t, kContourFeatureCount> features) {
  std::fill(features.begin(), features.end(), 0);
  for (int a = 1; a <= kGlyphSampled; ++a)
    for (const ScanRule& r : kScanRules)
      RunScan(glyph,
              ScanLine{r.row(a), r.col(a), r.row_step, r.col_step, r.length(a), r.cell_base + (a >> r.zone_shift)},
              features);
  for (int plane = 0; plane < 8; ++plane)
    for (int cell = 0; cell < kOrthogonalCells; ++cell) features[plane * kCellsPerPlane + cell] *= 2;
}

void ExtractDensityFeatures(const Glyph& glyph, std::span<std::uint8_t, kDensityFeatureCount> features) {
  std::fill(features.begin(), features.end(), 0);
  for (int row = 0; row < kGlyphSide; ++row)
    for (int col = 0; col < kGlyphSide; ++col) features[16 * (row / 4) + col / 4] += GlyphAt(glyph, row, col);
  for (std::uint8_t& f : features) f *= 2;
}

void ExtractGlyphFeatures(const Glyph& glyph, FeatureBlock& features) {
  ExtractContourFeatures(glyph, std::span<std::uint8_t, kContourFeatureCount>(features.data(), kContourFeatureCount));
  ExtractDensityFeatures(glyph, std::span<std::uint8_t, kDensityFeatureCount>(features.data() + kContourFeatureCount,
                                                                              kDensityFeatureCount));
}

}  // namespace mirrit::idcard
