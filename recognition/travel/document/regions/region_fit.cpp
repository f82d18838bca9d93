/*
 * Turns a grey page into a 0/1 ink image and measures boxes on it. BinariseAndClean comes first,
 * since the measuring functions read the labels it fills. FitBoxToInk and FindRowBands count the
 * ink of each row, mark the rows above a threshold and let RunsOf join marked neighbours into
 * runs, from which the boxes are cut; GrowRowsOverInk can then extend a fitted box. Box edges are
 * inclusive, and nothing is kept between calls.
 */
#include "recognition/travel/document/regions/region_fit.h"

#include <algorithm>

#include "recognition/travel/ocr/ink_edges.h"
#include "recognition/travel/ocr/speck_pixels.h"

namespace mirrit::travel {
namespace {

constexpr int kMaxBands = 13;
constexpr int kWholeBands = 6;
constexpr int kSplitBandRows = 65;
constexpr int kRightSearchLeft = 100;
constexpr int kRightSearchRight = 15;
constexpr int kBlankColumnInk = 5;
constexpr int kBlankRunToTrim = 20;
constexpr int kBlankRunKept = 10;

// The window clipped to the image; false when nothing is left.
bool Clip(const LabelView& labels, FinderBox* w) {
  w->left = std::max(w->left, 0);
  w->first = std::max(w->first, 0);
  w->right = std::min(w->right, labels.width - 1);
  w->last = std::min(w->last, labels.height - 1);
  return w->left <= w->right && w->first <= w->last;
}

int RowInk(const LabelView& labels, int y, int left, int right) {
  int n = 0;
  for (int x = left; x <= right; ++x) n += labels.At(x, y) != 0;
  return n;
}

int ColumnInk(const LabelView& labels, int x, int first, int last) {
  int n = 0;
  for (int y = first; y <= last; ++y) n += labels.At(x, y) != 0;
  return n;
}

struct Run {
  int first, length;
};

// Runs come in rising order and never touch: marks 0 1 1 0 1 give {1, 2} and {4, 1}.
std::vector<Run> RunsOf(const std::vector<bool>& marks) {
  std::vector<Run> runs;
  const int n = static_cast<int>(marks.size());
  for (int i = 0; i < n;) {
    if (!marks[i]) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && marks[j]) ++j;
    runs.push_back({i, j - i});
    i = j;
  }
  return runs;
}

}  // namespace

bool BinariseAndClean(const uint8_t* grey, int width, int height, PixelWindow window, CodeLabels* labels) {
  if (!BinariseByWindow(grey, width, height, window, labels)) return false;
  // Specks are judged on a copy, so clearing one pixel does not change the verdict on its
  // neighbours.
  const std::vector<int16_t> before = labels->pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (before[at] != 0 && IsSpeckPixel(before.data(), width, height, x, y)) labels->pixels[at] = 0;
    }
  return true;
}

void GrowRowsOverInk(const LabelView& v, int first_limit, int last_limit, FinderBox* box) {
  // A box from a fit that found nothing has a -1 edge or last below first, and stays as it is.
  if (box->left < 0 || box->right < box->left || box->first < 0 || box->last < box->first) return;
  first_limit = std::max(first_limit, 0);
  last_limit = std::min(last_limit, v.height - 1);
  // Rows past the limits count as blank, which ends the growth; so does the first row without ink,
  // even if more ink follows.
  auto inked = [&](int y) {
    if (y < first_limit || y > last_limit) return false;
    for (int x = box->left; x <= box->right; ++x)
      if (v.At(x, y) != 0) return true;
    return false;
  };
  while (inked(box->first - 1)) --box->first;
  while (inked(box->last + 1)) ++box->last;
}

FinderBox FitBoxToInk(const LabelView& labels, FinderBox w, int row_threshold, int column_threshold,
                      int minimum_run) {
  FinderBox out{-1, -1, 0, -1};
  if (!Clip(labels, &w)) return out;
  std::vector<bool> rows(w.last - w.first + 1);
  for (int y = w.first; y <= w.last; ++y) rows[y - w.first] = RowInk(labels, y, w.left, w.right) > row_threshold;
  // Only a strictly longer run replaces the best, so of equal runs the one with the lowest rows is
  // kept.
  Run best{0, 0};
  for (const Run& r : RunsOf(rows))
    if (r.length > best.length) best = r;
  if (best.length == 0) return out;
  out.first = w.first + best.first;
  out.last = out.first + best.length - 1;
  std::vector<bool> columns(w.right - w.left + 1);
  for (int x = w.left; x <= w.right; ++x)
    columns[x - w.left] = ColumnInk(labels, x, out.first, out.last) >= column_threshold;
  // Gaps between long runs stay inside the box: with minimum_run 1, runs at columns 5, 10 to 14
  // and 30 to 33 give 10 to 33.
  for (const Run& r : RunsOf(columns)) {
    if (r.length <= minimum_run) continue;
    if (out.left < 0) out.left = w.left + r.first;
    out.right = w.left + r.first + r.length - 1;
  }
  return out;
}

std::vector<FinderBox> FindRowBands(const LabelView& labels, FinderBox w, int row_threshold, int minimum_run,
                                    int left_inset, int right_inset) {
  std::vector<FinderBox> bands;
  if (!Clip(labels, &w)) return bands;
  // Ink is counted between the insets only, yet the bands span the whole window. Insets that cross
  // mark no row.
  const int inner_left = std::max(w.left + left_inset, 0);
  const int inner_right = std::min(w.right - right_inset, labels.width - 1);
  std::vector<bool> rows(w.last - w.first + 1);
  for (int y = w.first; y <= w.last; ++y)
    rows[y - w.first] = inner_left <= inner_right && RowInk(labels, y, inner_left, inner_right) > row_threshold;
  std::vector<Run> runs = RunsOf(rows);
  for (auto r = runs.rbegin(); r != runs.rend() && static_cast<int>(bands.size()) < kMaxBands; ++r) {
    if (r->length <= minimum_run) continue;
    const int last = w.first + r->first + r->length - 1;
    const int first = std::max(w.first + r->first - 1, 0);  // the row below the run
    // A run of rows 101 to 170 is 70 long: as a seventh band it becomes 136 to 170 and 100 to 135.
    if (static_cast<int>(bands.size()) < kWholeBands || r->length < kSplitBandRows) {
      bands.push_back({w.left, w.right, first, last});
    } else {
      const int middle = (first + last) / 2;
      bands.push_back({w.left, w.right, middle + 1, last});
      // With a single place left, only the upper half is kept.
      if (static_cast<int>(bands.size()) < kMaxBands) bands.push_back({w.left, w.right, first, middle});
    }
  }
  if (bands.empty()) return bands;
  // The common right edge: the first blank column leftwards from right + 15.
  const int first_row = std::max(bands.back().first, 0);
  // bands.front() is the highest band and bands.back() the lowest, so a blank column must be free
  // of ink between the bands too.
  const int last_row = std::min(bands.front().last, labels.height - 1);
  // For a right edge of 500 the search runs from 515 down to 401; without a blank column the bands
  // keep 500.
  for (int x = std::min(w.right + kRightSearchRight, labels.width - 1); x >= std::max(w.right - kRightSearchLeft + 1, 0);
       --x)
    if (ColumnInk(labels, x, first_row, last_row) == 0) {
      for (FinderBox& b : bands) b.right = x;
      break;
    }
  return bands;
}

int RowMarginFromEnd(const LabelView& labels) {
  const int h = labels.height, w = labels.width;
  for (int k = 0; k < h / 8; ++k) {
    const int y = h - h / 8 - 1 - k;
    if (y < 0) break;
    if (10 * RowInk(labels, y, 0, w - 1) > 4 * w) return h / 8 - k;
  }
  return 0;
}

int ColumnMarginFromEnd(const LabelView& labels) {
  const int h = labels.height, w = labels.width;
  for (int k = 0; k < w / 8; ++k) {
    // The scan starts an eighth of the width in and moves outwards: at w = 800, a column 759 inked
    // over more than three quarters of its height gives 40.
    const int x = w - w / 8 - 1 + k;
    if (x < 0 || x >= w) break;
    if (4 * ColumnInk(labels, x, 0, h - 1) > 3 * h) return w / 8 - k;
  }
  return 0;
}

void TrimRightBlank(const LabelView& labels, FinderBox* box) {
  FinderBox w = *box;
  if (!Clip(labels, &w)) return;
  int blank = 0;
  for (int x = w.right; x >= w.left && ColumnInk(labels, x, w.first, w.last) <= kBlankColumnInk; --x) ++blank;
  // 35 blank columns move the edge back by 25 and leave 10; 20 or fewer leave it alone.
  if (blank > kBlankRunToTrim) box->right -= blank - kBlankRunKept;
}

FinderBox InkExtent(const LabelView& labels, FinderBox w) {
  if (!Clip(labels, &w)) return {-1, -1, -1, -1};
  FinderBox out;
  out.left = FirstInkColumn(labels.pixels, labels.width, w.left, w.first, w.right, w.last + 2);
  out.right = LastInkColumn(labels.pixels, labels.width, w.left, w.first, w.right, w.last + 2);
  out.first = FirstInkRow(labels.pixels, labels.width, w.left, w.first, w.right, w.last);
  out.last = LastInkRow(labels.pixels, labels.width, w.left, w.first, w.right, w.last);
  return out;
}

void PutBox(int32_t (*boxes)[4], int index, const FinderBox& box) {
  boxes[index][0] = box.left;
  boxes[index][1] = box.right;
  boxes[index][2] = box.first;
  boxes[index][3] = box.last;
}

}  // namespace mirrit::travel
