#include "recognition/travel/document/code_line_stem_bars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace mirrit::travel {
namespace {

// Ink of at least this weight is the stem's.
inline constexpr float kStemInk = 0.5f;
// A stem lower than this many rows is too small to judge.
inline constexpr int kLeastStemHeight = 10;
// The bands at the stem's ends: this share of its height.
inline constexpr double kEndBand = 0.2;
// The faintest strokes weighed: the darkest side of the stem must reach
// this mean ink (paper 0, the print's darkest 1).
inline constexpr float kLeastBarInk = 0.12f;
// Beside the stem a stroke is there at this share of the darkest side's
// ink or more, and missing at this share or less.
inline constexpr float kBarThere = 0.5f;
inline constexpr float kBarMissing = 0.35f;
// A stem left of this share of the cell's width is an L's or an E's; an
// I's and a T's lie between it and its mirror.
inline constexpr double kLeftStem = 0.42;

// The stem: the columns whose ink sums to half the heaviest column's or
// more around it, and the rows its ink covers.
struct Stem {
  int left = 0, right = -1, top = 0, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

Stem StemOf(const InkCell& cell) {
  std::vector<float> columns(static_cast<std::size_t>(cell.width), 0.0f);
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) columns[static_cast<std::size_t>(x)] += cell.At(x, y);
  const auto heaviest = static_cast<int>(std::max_element(columns.begin(), columns.end()) - columns.begin());
  const float half = columns[static_cast<std::size_t>(heaviest)] / 2;
  Stem stem;
  stem.left = stem.right = heaviest;
  while (stem.left > 0 && columns[static_cast<std::size_t>(stem.left - 1)] >= half) --stem.left;
  while (stem.right + 1 < cell.width && columns[static_cast<std::size_t>(stem.right + 1)] >= half) ++stem.right;
  for (int y = 0; y < cell.height; ++y) {
    float sum = 0;
    for (int x = stem.left; x <= stem.right; ++x) sum += cell.At(x, y);
    if (sum / static_cast<float>(stem.Width()) < kStemInk) continue;
    if (stem.bottom < 0) stem.top = y;
    stem.bottom = y;
  }
  return stem;
}

// The darkest row's mean ink in columns x0..x1 among rows y0..y1, clipped
// to the cell (a bar is a row of ink, however few rows it keeps); 0 when
// nothing of it lies in the cell.
float BarInk(const InkCell& cell, int x0, int x1, int y0, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, cell.width - 1);
  y1 = std::min(y1, cell.height - 1);
  float darkest = 0;
  for (int y = y0; y <= y1 && x0 <= x1; ++y) {
    float sum = 0;
    for (int x = x0; x <= x1; ++x) sum += cell.At(x, y);
    darkest = std::max(darkest, sum / static_cast<float>(x1 - x0 + 1));
  }
  return darkest;
}

}  // namespace

char LetterOfStemByBars(const InkCell& cell) {
  if (cell.ink == nullptr || cell.width <= 0 || cell.height <= 0 ||
      cell.ink->size() < static_cast<std::size_t>(cell.width) * cell.height)
    return 0;
  const Stem stem = StemOf(cell);
  if (stem.bottom < 0 || stem.Height() < kLeastStemHeight || stem.Width() * 2 > cell.width) return 0;
  // The sides: beyond the stem's blurred edge, as far again as the stem is
  // wide, where an I's serifs, a T's bar, an L's foot and an E's bars all
  // reach.
  const int gap = std::max(1, stem.Width() / 4);
  const int reach = std::max(3, stem.Width());
  const int band = std::max(2, static_cast<int>(std::lround(kEndBand * stem.Height())));
  const int top0 = stem.top - band / 2, top1 = stem.top + band - 1;
  const int bottom0 = stem.bottom - band + 1, bottom1 = stem.bottom + band / 2;
  const int middle = (stem.top + stem.bottom) / 2;
  const int left0 = stem.left - gap - reach, left1 = stem.left - gap;
  const int right0 = stem.right + gap, right1 = stem.right + gap + reach;
  enum Side { kLeftTop, kRightTop, kLeftBottom, kRightBottom, kRightMiddle };
  const std::array<float, 5> ink = {BarInk(cell, left0, left1, top0, top1), BarInk(cell, right0, right1, top0, top1),
                                    BarInk(cell, left0, left1, bottom0, bottom1),
                                    BarInk(cell, right0, right1, bottom0, bottom1),
                                    BarInk(cell, right0, right1, middle - band / 2, middle + band / 2)};
  const float darkest = *std::max_element(ink.begin(), ink.begin() + 4);
  if (darkest < kLeastBarInk) return 0;
  auto there = [&](Side s) { return ink[s] >= kBarThere * darkest; };
  auto missing = [&](Side s) { return ink[s] <= kBarMissing * darkest; };
  const double centre = (stem.left + stem.right + 1) / 2.0 / cell.width;
  const bool centred = centre > kLeftStem && centre < 1 - kLeftStem;
  if (there(kLeftTop) && there(kRightTop) && there(kLeftBottom) && there(kRightBottom)) return centred ? 'I' : 0;
  if (there(kLeftTop) && there(kRightTop) && missing(kLeftBottom) && missing(kRightBottom)) return centred ? 'T' : 0;
  if (centre <= kLeftStem && missing(kLeftTop) && missing(kLeftBottom) && there(kRightBottom)) {
    if (missing(kRightTop) && missing(kRightMiddle)) return 'L';
    if (there(kRightTop) && there(kRightMiddle)) return 'E';
  }
  return 0;
}

}  // namespace mirrit::travel
