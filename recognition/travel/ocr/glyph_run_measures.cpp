/*
 * Measures ink along rows and columns. FirstRowGap profiles a labelled box from one edge and finds
 * where the first piece ends and ink resumes; FindTopSplit then judges those two rows. The two
 * column counters instead read a square glyph through Ink.
 */
#include "recognition/travel/ocr/glyph_run_measures.h"

#include <algorithm>

#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel {
namespace {

constexpr int kMinSplitHeight = 8;
constexpr int kMaxSplitHeight = 240;
constexpr int kRunTop = 16;
constexpr int kRunBottom = 48;
constexpr int kMultiRunCount = 4;
constexpr int kThreeRunChanges = 6;
constexpr int kThreeRunColumns = 15;

bool Ink(const uint8_t* g, int row, int col) { return g[row * kGlyphSide + col] != 0; }

}  // namespace

RowGap FirstRowGap(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom,
                   bool from_bottom) {
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  // The upper height limit also keeps every k inside the fixed profile array.
  if (w <= 2 || h < kMinSplitHeight || h > kMaxSplitHeight) return {};
  int profile[kMaxSplitHeight];
  for (int k = 0; k < h; ++k) {
    const int y = from_bottom ? bottom - k : top + k;
    int n = 0;
    if (y >= 0 && y < image.height)
      for (int x = std::max(left, 0); x <= std::min(right, image.width - 1); ++x) {
        const int v = image.pixels[y * image.width + x];
        // Label k is stored as pixel value k + 1, hence the shifted bounds.
        n += v >= lo + 1 && v <= hi + 1;
      }
    profile[k] = n;
  }
  int i = 0;
  for (int k = 1; k < h && i == 0; ++k)
    if (profile[k] == 0 && profile[k - 1] > 0) i = k;
  if (i == 0) return {};
  int j = 0;
  for (int k = i + 1; k < h && j == 0; ++k)
    if (profile[k] > 0 && profile[k - 1] == 0) j = k;
  // Here j is 0 when no ink follows the gap. With h = 21, a resume at row 10 is kept and one at 11
  // is dropped.
  if (j == 0 || j > h / 2) return {};
  return {.end = i, .resume = j};
}

int FindTopSplit(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom) {
  const RowGap gap = FirstRowGap(image, lo, hi, left, top, right, bottom, false);
  const int i = gap.end, j = gap.resume;
  if (j == 0) return 0;
  if ((i <= 2 && j >= 4) || (i == 3 && j > 4)) return j;
  if (i > 5) return 0;
  // Pieces ending at row 3 to 5 need a later resume: i = 4 with j = 7 gives 0, with j = 8 gives 8.
  return j >= 8 ? j : 0;
}

int CountMultiRunColumns(const uint8_t* glyph) {
  int columns = 0;
  for (int x = 1; x < kGlyphSide; ++x) {
    // Counting ink at both window edges makes each run add exactly two, so the threshold of 4
    // means two separate runs.
    int runs = Ink(glyph, kRunTop, x) + Ink(glyph, kRunBottom, x);
    for (int y = kRunTop; y < kRunBottom; ++y) runs += Ink(glyph, y, x) != Ink(glyph, y + 1, x);
    columns += runs >= kMultiRunCount;
  }
  return columns;
}

int HasManyThreeRunColumns(const uint8_t* glyph) {
  int columns = 0;
  for (int x = 0; x < kGlyphSide; ++x) {
    int changes = 0;
    // Edges earn no credit here: three runs of which one touches row 0 make only 5 changes, and
    // the column is not counted.
    for (int y = 0; y + 1 < kGlyphSide; ++y) changes += Ink(glyph, y, x) != Ink(glyph, y + 1, x);
    columns += changes == kThreeRunChanges;
  }
  return columns > kThreeRunColumns ? 1 : 0;
}

}  // namespace mirrit::travel
