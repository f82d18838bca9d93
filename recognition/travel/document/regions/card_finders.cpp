// The finders of the four card kinds without an export (kinds 6 to 9): an
// anchor block or band located from the profiles, the fields at fixed
// offsets from it, each tightened to its ink.
#include <algorithm>

#include "recognition/travel/document/kinds/kind_hooks.h"
#include "recognition/travel/document/regions/region_fit.h"
#include "recognition/travel/document/regions/seven_region_offset.h"
#include "recognition/travel/ocr/ink_edges.h"

namespace mirrit::travel {
namespace {

constexpr int kNotFound = -1;
// Rows above and below a card band the refit may reach.
constexpr int kRefitRows = 4;
// A row of a kind-7 band holds more ink pixels than this.
constexpr int kBandRowInk = 1;

PixelWindow Whole(int w, int h) { return {0, w - 1, 0, h - 1}; }

bool Valid(const FinderBox& b) { return b.left >= 0 && b.right >= b.left && b.first >= 0 && b.last >= b.first; }

// Left and right parts of a band split `at` columns from its left: the
// left part ends at its last ink, the right part starts at its first.
void SplitBand(const LabelView& v, FinderBox band, int at, FinderBox* left, FinderBox* right) {
  FinderBox l{band.left, std::min(band.left + at, v.width - 1), band.first, band.last};
  FinderBox r{std::min(band.left + at, v.width - 1), band.right, band.first, band.last};
  *left = FitBoxToInk(v, l, 1, 1, 1);
  *right = FitBoxToInk(v, r, 1, 1, 1);
  if (Valid(*left)) left->right = LastInkColumn(v.pixels, v.width, left->left, left->first, left->right, left->last + 2);
  if (Valid(*right))
    right->left = FirstInkColumn(v.pixels, v.width, right->left, right->first, right->right, right->last + 2);
}

// Runs of rows (ink above `threshold` over the columns) of the window, from
// its highest row down.
struct RowRun {
  int first, last;
};
std::vector<RowRun> RowRuns(const LabelView& v, FinderBox w, int threshold) {
  std::vector<RowRun> runs;
  w.left = std::max(w.left, 0);
  w.right = std::min(w.right, v.width - 1);
  w.first = std::max(w.first, 0);
  w.last = std::min(w.last, v.height - 1);
  if (w.left > w.right) return runs;
  int end = -1;
  for (int y = w.last; y >= w.first - 1; --y) {
    int ink = 0;
    if (y >= w.first)
      for (int x = w.left; x <= w.right; ++x) ink += v.At(x, y) != 0;
    if (ink > threshold) {
      if (end < 0) end = y;
    } else if (end >= 0) {
      runs.push_back({y + 1, end});
      end = -1;
    }
  }
  return runs;
}

// Box 0 of a kind-7 card: past a wide leading blank run of columns.
void LeadingBlankShift(const LabelView& v, FinderBox* box) {
  const int width = box->right - box->left + 1;
  if (!Valid(*box) || width < 350 || width > 1500) return;
  int best_start = -1, best_length = 0, start = -1;
  for (int x = box->left; x <= box->right + 1; ++x) {
    int ink = 0;
    if (x <= box->right)
      for (int y = box->first; y <= box->last; ++y) ink += v.At(x, y) != 0;
    if (x <= box->right && ink < 5) {
      if (start < 0) start = x;
    } else if (start >= 0) {
      if (x - start > best_length) best_length = x - start, best_start = start;
      start = -1;
    }
  }
  if (best_start < 0 || best_start - box->left >= width / 5 || best_length < 60) return;
  const int end = best_start + best_length - 1;
  if (box->right - end <= 249) return;
  box->left = end - 10;
}

// FitBoxToInk with the row threshold of ten, grown back over the rows of
// its strokes, and its columns fitted again over all those rows (the right
// part of 芳 lies in rows the first fit left out).
FinderBox FitGrown(const LabelView& v, FinderBox window, int column_threshold, int minimum_run) {
  FinderBox box = FitBoxToInk(v, window, 10, column_threshold, minimum_run);
  if (!Valid(box)) return box;
  GrowRowsOverInk(v, window.first, window.last, &box);
  const FinderBox columns =
      FitBoxToInk(v, {window.left, window.right, box.first, box.last}, 0, column_threshold, minimum_run);
  return Valid(columns) ? columns : box;
}

}  // namespace

int FindTenRegions(const uint8_t* grey, int w, int h, int32_t (*boxes)[4]) {
  if (grey == nullptr || w <= 0 || h <= 0) return kNotFound;
  CodeLabels labels;
  if (!BinariseAndClean(grey, w, h, {10, w - 100, h - 120, h - 20}, &labels)) return kNotFound;
  std::vector<FinderBox> bands = FindRowBands(ViewOf(labels), {50, w - 50, h - 120, h - 10}, 2, 20, 100, 30);
  if (bands.empty()) return kNotFound;
  for (FinderBox& b : bands) b = FitBoxToInk(ViewOf(labels), b, 1, 1, 1);
  const FinderBox top = *std::max_element(bands.begin(), bands.end(),
                                          [](const FinderBox& a, const FinderBox& b) { return a.last < b.last; });
  const int rows = top.last - top.first + 1;
  if (top.right - top.left + 1 <= 600 || rows < 25 || rows > 40 || top.first < 520) return kNotFound;

  if (!BinariseAndClean(grey, w, h, {10, w - 20, 20, h - 20}, &labels)) return kNotFound;
  const LabelView v = ViewOf(labels);
  const int left0 = std::max(top.left - 80, 30);
  auto below = [&](int left, int from, int to) {
    return FitBoxToInk(v, {left, top.right, top.first - from, top.first - to}, 1, 1, 1);
  };
  PutBox(boxes, 0, below(left0, 65, 15));
  PutBox(boxes, 1, below(left0, 115, 65));
  const int left2 = left0 + 220;
  PutBox(boxes, 2, below(left2, 180, 120));
  FinderBox l, r;
  SplitBand(v, {left2, top.right, top.first - 295, top.first - 245}, 280, &l, &r);
  PutBox(boxes, 3, l);
  PutBox(boxes, 4, r);
  PutBox(boxes, 5, below(left2, 340, 295));
  PutBox(boxes, 6, below(left2, 435, 380));
  FinderBox l2, r2;
  SplitBand(v, {left2, top.right, top.first - 510, top.first - 435}, 300, &l2, &r2);
  PutBox(boxes, 7, l2);
  PutBox(boxes, 8, r2);
  const int photo_left = Valid(r) ? r.right + 1 : top.right + 1;
  PutBox(boxes, 9, InkExtent(v, {photo_left, w - ColumnMarginFromEnd(v) - 20, top.first - 510, top.first - 120}));
  return 10;
}

int FindEightRegions(const uint8_t* grey, int w, int h, int32_t (*boxes)[4]) {
  if (grey == nullptr || w <= 0 || h <= 0) return kNotFound;
  CodeLabels labels;
  if (!BinariseByWindow(grey, w, h, Whole(w, h), &labels)) return kNotFound;
  const LabelView v = ViewOf(labels);
  FinderBox title = FitBoxToInk(v, {100, w - 100, h - (w > 2000 ? 300 : 250), h - 1}, 10, 1, 1);
  if (!Valid(title)) return kNotFound;
  const int centre = (title.left + title.right) / 2, half = (title.right - title.left) / 2 + 20;
  title = FitBoxToInk(v, {centre - half, centre + half, title.first - 5, title.last + 5}, 10, 1, 1);
  if (!Valid(title)) return kNotFound;

  // Up to five bands over 30 rows under the title, and the lowest band of
  // at least 20 rows. A row belongs to a band wherever it holds ink (more
  // than one pixel): a line of large print whose characters share a nearly
  // blank row (木 over 灬 beside a character with one thin stroke there)
  // stays one band, and so do two lines set so close that their ink meets.
  const FinderBox window{std::max(title.left - 100, 0), w - 100, 0, title.first - 1};
  const std::vector<RowRun> runs = RowRuns(v, window, kBandRowInk);
  std::vector<FinderBox> found;
  for (const RowRun& r : runs)
    if (r.last - r.first + 1 > 30 && found.size() < 5) found.push_back({window.left, window.right, r.first, r.last});
  for (auto r = runs.rbegin(); r != runs.rend(); ++r)
    if (r->last - r->first + 1 >= 20) {
      if (found.empty() || r->last < found.back().first) found.push_back({window.left, window.right, r->first, r->last});
      break;
    }
  if (found.size() != 6) return kNotFound;

  // The second binarisation takes its threshold from the fields under the
  // title, for the refit below.
  CodeLabels fields;
  if (!BinariseByWindow(grey, w, h, {window.left, window.right, 0, title.first - 1}, &fields)) return kNotFound;
  const LabelView second = ViewOf(fields);

  // Each band fitted with thresholds of one pixel on the second
  // binarisation, which keeps the rows of its highest and lowest strokes
  // and the columns of thin last characters; the core fit (ten pixels a
  // row, five a column) cuts those and finds nothing in a short name whose
  // rows seldom hold more than ten pixels, and serves only when the first
  // finds no ink.
  std::vector<FinderBox> out = {title};
  for (std::size_t k = 0; k < found.size(); ++k) {
    const FinderBox band{found[k].left, found[k].right, found[k].first - kRefitRows, found[k].last + kRefitRows};
    FinderBox b = FitBoxToInk(second, band, 1, 1, 5);
    if (!Valid(b)) b = FitBoxToInk(v, found[k], 10, 5, 5);
    if (!Valid(b)) return kNotFound;
    if (k == 1) {
      // Two rows of one field: two bands over 30 rows, or one over 64 halved.
      std::vector<RowRun> parts;
      for (const RowRun& r : RowRuns(v, b, kBandRowInk))
        if (r.last - r.first + 1 > 30) parts.push_back(r);
      if (parts.size() >= 2) {
        out.push_back({b.left, b.right, parts[0].first, parts[0].last});
        out.push_back({b.left, b.right, parts[1].first, parts[1].last});
      } else if (b.last - b.first + 1 > 64) {
        const int middle = (b.first + b.last) / 2;
        out.push_back({b.left, b.right, middle + 1, b.last});
        out.push_back({b.left, b.right, b.first, middle});
      } else {
        out.push_back(b);
      }
      continue;
    }
    out.push_back(b);
  }
  if (out.size() != 8) return kNotFound;
  LeadingBlankShift(v, &out[0]);
  for (std::size_t k = 0; k < out.size(); ++k) {
    FinderBox b = out[k];
    b = {std::max(b.left - 3, 5), std::min(b.right + 10, w - 5), std::max(b.first - 1, 1), std::min(b.last + 2, h - 5)};
    PutBox(boxes, static_cast<int>(k), b);
  }
  return 8;
}

int FindSixRegions(const uint8_t* grey, int w, int h, int32_t (*boxes)[4]) {
  if (grey == nullptr || w <= 0 || h <= 0) return kNotFound;
  CodeLabels labels;
  if (!BinariseAndClean(grey, w, h, {200, w - 201, 200, h - 201}, &labels)) return kNotFound;
  const LabelView v = ViewOf(labels);
  const FinderBox anchor = FitBoxToInk(v, {0, w - 1, 0, h - 1}, 10, 5, 5);
  if (!Valid(anchor) || anchor.last < 400) return kNotFound;
  const FinderBox ref =
      FitBoxToInk(v, {anchor.left + 200, anchor.right - 150, anchor.last - 350, anchor.last - 150}, 10, 5, 5);
  if (!Valid(ref) || ref.left < 400 || ref.right > w - 400) return kNotFound;
  const int L = ref.left, R = ref.right, F = ref.first;
  PutBox(boxes, 0, FitBoxToInk(v, {L - 350, L + 150, F - 150, F - 50}, 2, 1, 1));
  PutBox(boxes, 1, FitGrown(v, {R + 110, R + 500, F - 150, F - 50}, 1, 1));
  PutBox(boxes, 2, FitGrown(v, {L - 150, R - 200, F - 350, F - 180}, 1, 1));
  PutBox(boxes, 3, FitGrown(v, {L + 20, L + 450, F - 650, F - 500}, 1, 1));
  PutBox(boxes, 4, FitGrown(v, {R - 145, R + 560, F - 650, F - 500}, 1, 1));
  PutBox(boxes, 5, FitGrown(v, {L - 340, L + 550, F - 800, F - 650}, 1, 1));
  return 6;
}

int FindSevenRegions(const uint8_t* grey, int w, int h, int32_t (*boxes)[4]) {
  if (grey == nullptr || w <= 0 || h <= 0) return kNotFound;
  CodeLabels labels;
  if (!BinariseAndClean(grey, w, h, Whole(w, h), &labels)) return kNotFound;
  const LabelView v = ViewOf(labels);
  int start = 0;
  if (w >= 1000) {
    start = 20;
    for (int x = 20; x < w; ++x) {
      int ink = 0;
      for (int y = 50; y <= h - 51; ++y) ink += v.At(x, y) != 0;
      if (ink <= 9) {
        start = x;
        break;
      }
    }
    if (start > 200) start = 20;
  }
  const FinderBox anchor = FitBoxToInk(v, {start, std::max(start + 950, w / 2), 20, h - 20}, 10, 5, 5);
  if (!Valid(anchor)) return kNotFound;
  std::vector<FinderBox> bands =
      FindRowBands(v, {anchor.left + 75, anchor.right - 75, anchor.first + 60, anchor.last - 60}, 4, 20, 100, 30);
  const int n = static_cast<int>(bands.size());
  if (n <= 6) return kNotFound;
  const int first = n >= 12 ? n - 9 : 2;
  std::vector<FinderBox> out;
  for (int k = first; k < n && out.size() < 8; ++k) {
    if (k == first + 1) continue;  // the band after the first is not a field
    out.push_back(FitGrown(v, {bands[k].left, bands[k].right, bands[k].first - kRefitRows, bands[k].last + kRefitRows},
                           1, 1));
  }
  const int count = static_cast<int>(out.size());
  if (count < 7) return kNotFound;
  for (int k = 0; k < count; ++k) PutBox(boxes, k, out[k]);
  const int ink_width = Valid(out[0]) ? out[0].right - out[0].left + 1 : 0;
  SetSevenRegionLeftOffset(ink_width < 180 || ink_width > 350 ? 180 : std::min(ink_width, 250));
  return count;
}

}  // namespace mirrit::travel
