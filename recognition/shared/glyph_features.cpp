#include "recognition/shared/glyph_features.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "recognition/shared/contour_direction_table.h"

namespace mirrit::idcard {
namespace {

constexpr int kCellsPerPlane = 64;
constexpr int kOrthogonalCells = 32;
constexpr int kSecondContourPlane = 4;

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

// One scan line, flattened for the glyph's byte layout: the offset of its
// first pixel, the offset between pixels, the pixels examined and its cell.
struct ScanLine {
  int start;
  int step;
  int length;
  int cell;
};

constexpr int kScanLineCount = kGlyphSampled * static_cast<int>(std::size(kScanRules));

// Every scan line in the order position a, then rule; built once.
const std::array<ScanLine, kScanLineCount>& ScanLines() {
  static const std::array<ScanLine, kScanLineCount> lines = [] {
    std::array<ScanLine, kScanLineCount> out{};
    std::size_t i = 0;
    for (int a = 1; a <= kGlyphSampled; ++a)
      for (const ScanRule& r : kScanRules)
        out[i++] = ScanLine{.start = r.row(a) * kGlyphSide + r.col(a),
                            .step = r.row_step * kGlyphSide + r.col_step,
                            .length = r.length(a),
                            .cell = r.cell_base + (a >> r.zone_shift)};
    return out;
  }();
  return lines;
}

// The 8-neighbourhood code of the pixel at `p` (see the direction table).
int NeighbourhoodCode(const std::uint8_t* p) {
  constexpr int w = kGlyphSide;
  return p[-w - 1] << 7 | p[-w] << 6 | p[-w + 1] << 5 | p[-1] << 4 | p[1] << 3 | p[w - 1] << 2 | p[w] << 1 | p[w + 1];
}

void AddToPlanes(const std::uint8_t* p, int cell, int first_plane,
                 std::span<std::uint8_t, kContourFeatureCount> features) {
  const int code = NeighbourhoodCode(p);
  for (int d = 0; d < 4; ++d) features[(first_plane + d) * kCellsPerPlane + cell] += ContourDirectionTable[d][code];
}

// The first ink pixel of the line counts for the first contour planes; the
// first ink pixel after a white one behind it for the second.
void RunScan(const Glyph& g, const ScanLine& s, std::span<std::uint8_t, kContourFeatureCount> features) {
  const std::uint8_t* p = g.data() + s.start;
  int k = 0;
  while (k < s.length && p[k * s.step] == 0) ++k;
  if (k == s.length) return;
  AddToPlanes(p + k * s.step, s.cell, 0, features);
  while (k < s.length && p[k * s.step] != 0) ++k;
  while (k < s.length && p[k * s.step] == 0) ++k;
  if (k < s.length) AddToPlanes(p + k * s.step, s.cell, kSecondContourPlane, features);
}

}  // namespace

void ExtractContourFeatures(const Glyph& glyph, std::span<std::uint8_t, kContourFeatureCount> features) {
  std::fill(features.begin(), features.end(), 0);
  for (const ScanLine& line : ScanLines()) RunScan(glyph, line, features);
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
