// Placing the holder's photo above the code lines: the lines are found on
// an edge map, the photo box is set at fixed offsets from them for the
// image's height and its edges are then pulled to the photo's own edges.
#include <algorithm>
#include <new>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/code_lines/code_line_steps.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/ocr/region_binarisation.h"

namespace mirrit::travel {
namespace {

// Finds the holder's photo on a page from the position of its code lines. A grey plane, either the
// caller's or luma made from colour, is thresholded into an edge map, and the code lines sought
// there give the anchor for a box that is then refined edge by edge on the same map. When the
// lines lie in the far half of the rows, the image and the map are both turned by half, so the box
// refers to the turned image. Without lines, a fixed box for the image's height is returned.
inline constexpr int kNarrowestEdgeMap = 200;
inline constexpr int kBlankSum = 10;  // a column or row sum of at most this is blank
// One stricter than kBlankSum: a sum of 10 is blank but not faint.
inline constexpr int kFaintSum = 9;

// A grey plane of width x height with the engine image's stride.
struct GreyPlane {
  // Borrowed from the caller's grey image or the luma vector, which must outlive the plane.
  const uint8_t* pixels;
  int width;
  int height;
  std::size_t stride;
  int At(int x, int y) const { return pixels[stride * static_cast<std::size_t>(y) + x]; }
};

// Restricted Otsu over the window's levels 1-254, stopping at 80 % of them.
int DarkThreshold80(const GreyPlane& g, PixelWindow window) {
  int histogram[256] = {};
  for (int y = window.first_row; y <= window.last_row; ++y)
    for (int x = window.left; x <= window.right; ++x) ++histogram[g.At(x, y)];
  // Pure black and pure white are left out of the split, so clipped areas do not pull the
  // threshold.
  histogram[0] = histogram[255] = 0;
  return RestrictedOtsuThreshold(histogram, 0, 255, 0.8);
}

// Marks dark pixels on an edge: at most the threshold and clearly darker
// than their four neighbours together.
void EdgeMap(const GreyPlane& g, int threshold, CodeLabels* edges) {
  // The map is cleared first because a second attempt with another threshold reuses it; the
  // outermost rows and columns stay 0.
  std::fill(edges->pixels.begin(), edges->pixels.end(), 0);
  for (int y = 1; y + 1 < g.height; ++y)
    for (int x = 1; x + 1 < g.width; ++x) {
      const int v = g.At(x, y);
      if (v > threshold) continue;
      const int around = g.At(x - 1, y) + g.At(x + 1, y) + g.At(x, y - 1) + g.At(x, y + 1);
      // The neighbours must average at least half a level above the pixel: for v = 50 their sum
      // must reach 202, so flat dark areas leave no mark.
      if (around >= 4 * v + 2) edges->pixels[static_cast<std::size_t>(y) * g.width + x] = 1;
    }
}

struct FoundLines {
  CodeLineRows rows;
  int left = 0;
  int right = 0;
};

bool EdgeMapCodeLines(const GreyPlane& g, int threshold, CodeLabels* edges, FoundLines* found) {
  if (g.width < kNarrowestEdgeMap) return false;
  EdgeMap(g, threshold, edges);
  if (!FindCodeLineRun(edges->pixels.data(), g.width, g.height, &found->rows)) return false;
  // The last row of the last line sits at index 5 for three lines and at index 3 otherwise.
  const int last = found->rows.count == 3 ? found->rows.rows[5] : found->rows.rows[3];
  return CodeLineLimits(edges->pixels.data(), g.width, g.height, found->rows.rows[0], last, &found->left,
                        &found->right);
}

// All four bounds are inclusive, so a width is right - left + 1.
struct PhotoBox {
  int left, right, first_row, last_row;
};

int ColumnSum(const CodeLabels& e, int x, const PhotoBox& b) {
  // A column outside the map sums to 0 and so counts as blank.
  if (x < 0 || x >= e.width) return 0;
  int n = 0;
  for (int y = std::max(b.first_row, 0); y <= std::min(b.last_row, e.height - 1); ++y) n += e.At(x, y) != 0;
  return n;
}

int RowSum(const CodeLabels& e, int y, const PhotoBox& b) {
  if (y < 0 || y >= e.height) return 0;
  int n = 0;
  for (int x = std::max(b.left, 0); x <= std::min(b.right, e.width - 1); ++x) n += e.At(x, y) != 0;
  return n;
}

// Blank columns at the left edge are skipped if they are at most an eighth of the width; with
// more, the edge stays. For a box 146 wide, up to 18 are skipped. If the edge column is already
// inked, the nearest blank column is sought up to 19 inward, then up to 11 outward.
void RefinePhotoLeft(const CodeLabels& e, PhotoBox& b) {
  const int width = b.right - b.left + 1;
  int x = b.left;
  while (x <= b.right && ColumnSum(e, x, b) <= kBlankSum) ++x;
  const int passed = x - b.left;
  if (passed > width / 8) return;
  if (passed >= 1) {
    b.left = x;
    return;
  }
  for (int k = 1; k <= 19 && b.left + k < e.width; ++k)
    if (ColumnSum(e, b.left + k, b) <= kBlankSum) {
      b.left += k;
      return;
    }
  for (int k = 1; k <= 11 && b.left - k >= 0; ++k)
    if (ColumnSum(e, b.left - k, b) <= kBlankSum) {
      b.left -= k;
      return;
    }
}

// The first blank column from the middle rightwards decides: it becomes the edge only beyond seven
// eighths of the width (offset 128 or more of 146), otherwise the edge stays. Only when none is
// blank does the search go up to 10 columns outward. The width is measured from the left edge as
// already refined.
void RefinePhotoRight(const CodeLabels& e, PhotoBox& b) {
  const int width = b.right - b.left + 1;
  for (int x = b.left + width / 2; x <= b.right; ++x)
    if (ColumnSum(e, x, b) <= kBlankSum) {
      if (x - b.left > 7 * width / 8) b.right = x;
      return;
    }
  for (int k = 1; k <= 10 && b.right + k < e.width; ++k)
    if (ColumnSum(e, b.right + k, b) <= kFaintSum) {
      b.right += k;
      return;
    }
}

void RefinePhotoFirstRow(const CodeLabels& e, PhotoBox& b) {
  const int height = b.last_row - b.first_row + 1;
  if (height >= 80 && RowSum(e, b.first_row, b) <= kBlankSum) {
    int y = b.first_row;
    while (y <= b.first_row + height / 5 && RowSum(e, y, b) <= kBlankSum) ++y;
    const int passed = y - b.first_row;
    // A run of more than 20 blank rows is too long to be a margin, so the row stays where it was
    // placed.
    if (passed > 20) return;
    b.first_row = y;
    return;
  }
  for (int k = 1; k <= 10 && b.first_row + k < e.height; ++k)
    if (RowSum(e, b.first_row + k, b) <= kFaintSum) {
      b.first_row += k;
      return;
    }
  for (int k = 1; k <= 11 && b.first_row - k >= 0; ++k)
    if (RowSum(e, b.first_row - k, b) <= kBlankSum) {
      b.first_row -= k;
      return;
    }
}

// Only shrinks the box. The first faint row in the last sixth decides, and it is taken only from
// nine tenths of the height on: with 186 rows the scan starts at offset 155, and offsets 167 to
// 184 move the edge.
void RefinePhotoLastRow(const CodeLabels& e, PhotoBox& b) {
  const int height = b.last_row - b.first_row + 1;
  for (int k = 5 * height / 6; k < height; ++k)
    if (RowSum(e, b.first_row + k, b) <= kFaintSum) {
      if (k >= 9 * height / 10 && k < height - 1) b.last_row = b.first_row + k;
      return;
    }
}

// Offsets of the photo from the code lines and the fixed box without
// them, by image height.
struct PhotoPlacement {
  // Exclusive bound: a height of 320 takes the second entry. The last entry's bound is there to
  // catch the remaining heights.
  int below_height;
  // shift and width are both measured from the left end of the lines, gap from their last row, and
  // height from the box's first row.
  int shift, width, height, gap;
  PhotoBox fixed;
};
constexpr PhotoPlacement kPlacements[] = {
    {320, -10, 135, 185, 25, {25, 170, 85, 272}},
    {460, -12, 200, 265, 38, {42, 255, 140, 405}},
    {640, -15, 265, 360, 58, {60, 335, 180, 530}},
    {1 << 30, -25, 390, 515, 85, {110, 480, 265, 735}},
};

const PhotoPlacement& PlacementFor(int height) {
  for (const PhotoPlacement& p : kPlacements)
    if (height < p.below_height) return p;
  return kPlacements[3];
}

// With height 300, lines starting at column 40 and ending at row 60, the box starts as columns 30
// to 175 and rows 85 to 270. The photo stands above the lines yet has higher row numbers, since
// rows count upward from the picture's bottom.
PhotoBox PlacePhotoBox(const CodeLabels& e, int left, int right, int lines_last_row) {
  const PhotoPlacement& p = PlacementFor(e.height);
  (void)right;
  PhotoBox b;
  b.right = left + p.width;
  b.left = left + p.shift;
  b.first_row = lines_last_row + p.gap;
  b.last_row = b.first_row + p.height;
  b.last_row = std::min(b.last_row, e.height - 2);
  b.first_row = std::max(b.first_row, 1);
  b.left = std::max(b.left, 1);
  b.right = std::min(b.right, e.width - 2);
  // Clamping can leave an empty box, which is returned unrefined.
  if (b.left > b.right || b.first_row > b.last_row) return b;
  RefinePhotoLeft(e, b);
  RefinePhotoRight(e, b);
  RefinePhotoFirstRow(e, b);
  b.last_row = std::min(b.last_row, e.height - 16);
  if (b.first_row <= b.last_row) RefinePhotoLastRow(e, b);
  return b;
}

// The photo locator on a grey plane; `turn` turns the image it came from.
template <typename Turn>
int LocatePhoto(const GreyPlane& plane, int32_t box[4], Turn turn) {
  const int w = plane.width, h = plane.height;
  CodeLabels edges;
  try {
    edges.pixels.assign(static_cast<std::size_t>(w) * h, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  edges.width = w;
  edges.height = h;
  FoundLines found;
  // The whole plane sets the first threshold; if no lines are found, the middle of the image sets
  // a second one, free of the influence of its borders.
  bool lines = EdgeMapCodeLines(plane, DarkThreshold80(plane, {0, w - 1, 0, h - 1}) + 10, &edges, &found);
  if (!lines)
    lines = EdgeMapCodeLines(plane, DarkThreshold80(plane, {w / 3, 2 * w / 3, h / 4, 3 * h / 4}) + 10, &edges, &found);
  if (!lines) {
    const PhotoBox f = PlacementFor(h).fixed;
    box[0] = f.left;
    box[1] = f.right;
    box[2] = f.first_row;
    box[3] = f.last_row;
    return 1;
  }
  found.left = std::max(found.left, 15);
  found.rows.rows[0] = std::max(found.rows.rows[0], 15);
  int first = found.rows.rows[0];
  int last = found.rows.count == 3 ? found.rows.rows[5] : found.rows.rows[3];
  // Lines in the upper half of the row numbers mean an upside-down page. The caller's image is
  // turned along with the map, even if no photo box follows.
  if (first > h / 2) {
    turn();
    HalfTurnLabelImage(edges.pixels.data(), w, h);
    const int l = w - 1 - found.right, r = w - 1 - found.left;
    found.left = l;
    found.right = r;
    // First and last swap roles when mirrored: with h = 300, rows 250 to 280 become 19 to 49.
    const int f = h - 1 - last, t = h - 1 - first;
    first = f;
    last = t;
  }
  // Three-line documents get an all-zero box with result 0, so callers must check the box as well
  // as the result.
  if (found.rows.count == 3) {
    box[0] = box[1] = box[2] = box[3] = 0;
    return 0;
  }
  const PhotoBox b = PlacePhotoBox(edges, found.left, found.right, last);
  box[0] = b.left;
  box[1] = b.right;
  box[2] = b.first_row;
  box[3] = b.last_row;
  return 0;
}

}  // namespace

// Returns 0 when lines were found, 1 for the fixed box and -1 on bad input or lack of memory, when
// box is not written. The grey image may be turned in place.
int LocateGreyPhotoBox(uint8_t* grey, int width, int height, int32_t box[4]) {
  if (grey == nullptr || ImageBytes(width, height, 8) == 0) return -1;
  const GreyPlane plane{grey, width, height, static_cast<std::size_t>(ImageStride(width, 8))};
  return LocatePhoto(plane, box, [&] { HalfTurnImage(grey, width, height); });
}

int LocateColourPhotoBox(uint8_t* colour, int width, int height, int32_t box[4]) {
  if (colour == nullptr || ImageBytes(width, height, 24) == 0) return -1;
  // The luma of every pixel, as one plane with the grey stride.
  const std::size_t stride = ImageStride(width, 8), colour_stride = ImageStride(width, 24);
  std::vector<uint8_t> luma;
  try {
    luma.assign(stride * static_cast<std::size_t>(height), 255);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  auto fill_luma = [&] {
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = colour + colour_stride * static_cast<std::size_t>(y);
      uint8_t* out = luma.data() + stride * static_cast<std::size_t>(y);
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = in + 3 * static_cast<std::size_t>(x);
        // The weights add up to 100, so white stays 255 and the sum fits a byte; the first byte of
        // a pixel is weighted as blue.
        out[x] = static_cast<uint8_t>((11 * p[0] + 59 * p[1] + 30 * p[2]) / 100);
      }
    }
  };
  fill_luma();
  const GreyPlane plane{luma.data(), width, height, stride};
  // Only the colour image is turned. The luma plane may go stale, because after the turn only the
  // edge map is read.
  return LocatePhoto(plane, box, [&] { HalfTurnColourImage(colour, width, height); });
}

}  // namespace mirrit::travel
