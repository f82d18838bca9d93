#include "recognition/idcard/image/field_binariser.h"

#include <algorithm>
#include <new>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {
namespace {

// Adds the first n values of `rows` rows, `stride` bytes apart, to `hist`:
// four counts in turn, so that a run of one grey does not wait on its own
// count, summed at the end.
void CountRows(const uint8_t* first, int64_t stride, int32_t n, int32_t rows, int64_t hist[256]) {
  int64_t parts[4][256] = {};
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = first + y * stride;
    int32_t x = 0;
    for (; x + 4 <= n; x += 4) {
      ++parts[0][row[x]];
      ++parts[1][row[x + 1]];
      ++parts[2][row[x + 2]];
      ++parts[3][row[x + 3]];
    }
    for (; x < n; ++x) ++parts[0][row[x]];
  }
  for (int v = 0; v < 256; ++v) hist[v] += parts[0][v] + parts[1][v] + parts[2][v] + parts[3][v];
}

constexpr int kBandWidth = 64;
constexpr int kBandReach = 60;

// The window copied out of the image, outside pixels white.
struct Window {
  int32_t w = 0;
  int32_t h = 0;
  std::vector<uint8_t> px;  // row-major, row 0 = window top (lowest buffer row)
  uint8_t At(int32_t x, int32_t y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

int ColumnsThreshold(const Window& win, int32_t x0, int32_t x1) {
  int64_t hist[256] = {};
  x0 = std::max(0, x0);
  x1 = std::min(win.w - 1, x1);
  if (x0 <= x1) CountRows(win.px.data() + x0, win.w, x1 - x0 + 1, win.h, hist);
  return LowerOtsuThreshold(hist);
}

// Pale thin strokes. A serif face's hairline horizontals, blurred by the
// scan and the straightening, stay far paler than its stems (on
// independently drawn newer fronts of heavy serif print: 145-180 beside
// stems of 40-60, paper 210-235, the window's threshold 135-170), and the
// local mean, pulled down by the stems, drops them: 口 falls apart into
// its two verticals, 自 into a "C" and a "1". A pixel no paler than the
// threshold + kPaleStrokeReach that is kPaleStrokeDepth darker than both
// pixels two (or three) rows above and below lies on a horizontal hairline;
// runs of at least kPaleStrokeRun such pixels the binarisation left white
// become ink, with the darker row beside them when it is no paler than the
// threshold + kPaleStrokeBesideReach (a one-row line would be cleared as
// lone pixels, and it reads as a stroke only with some weight). Measured on
// documents 1-1000 of that set, 916 cards read whole with depth 30, reaches
// 30 and 35 and runs of 3 against 900 without; a depth of 40 or runs of 2
// keep fewer whole. Hairlines are looked for also far from any stem (the
// middle of a long horizontal), and in the medium gaps: a character whose
// hairlines reach far from its only stem (玉 left of its stem, 185-195
// beside a threshold of 174) leaves columns that hold nothing darker than
// the band thresholds, and they count as a gap (on the varied
// independently drawn newer fronts of seeds 20001-21000, 967 read whole
// without, 977 with).
constexpr int kPaleStrokeDepth = 30;
// Thin serif bars blurred over four rows or more (三 of a light serif face
// on a back, its bars 170 beside paper of 206 and stems of 100) stand less
// than that below the rows two or three beside them: on the one tuning
// back of 5000 whose authority they left unread (三河 read 封可) a depth
// of 25 still lost them and 20 kept them. A line read again where its
// first reading named nothing a list holds keeps them down to this depth.
constexpr int kFaintStrokeDepth = 20;
constexpr int kPaleStrokeReach = 30;
constexpr int kPaleStrokeBesideReach = 35;
constexpr int32_t kPaleStrokeRun = 3;

// Whether (x, y) lies on a pale horizontal hairline.
bool OnPaleHairline(const Window& win, int32_t x, int32_t y, int t0, int min_depth) {
  const int v = win.At(x, y);
  if (v >= t0 + kPaleStrokeReach || y < 2 || y + 2 >= win.h) return false;
  int depth = std::min(win.At(x, y - 2), win.At(x, y + 2)) - v;
  if (y >= 3 && y + 3 < win.h) depth = std::max(depth, std::min(win.At(x, y - 3), win.At(x, y + 3)) - v);
  return depth >= min_depth;
}

// Runs of kPaleStrokeRun or more hairline pixels of a row that `result`
// holds as paper become ink, with the darker row beside them.
void KeepPaleHairlines(const Window& win, int t0, const std::vector<uint8_t>& hairline, std::vector<uint8_t>& result) {
  const int32_t w = win.w;
  const std::vector<uint8_t> kept = result;
  const auto lost = [&](int32_t x, int32_t y) {
    const std::size_t at = static_cast<std::size_t>(y) * w + x;
    return hairline[at] != 0 && kept[at] == 0;
  };
  for (int32_t y = 2; y + 2 < win.h; ++y)
    for (int32_t x = 0; x < w;) {
      if (!lost(x, y)) {
        ++x;
        continue;
      }
      int32_t end = x;
      while (end < w && lost(end, y)) ++end;
      if (end - x >= kPaleStrokeRun)
        for (int32_t k = x; k < end; ++k) {
          result[static_cast<std::size_t>(y) * w + k] = 1;
          const int32_t beside = win.At(k, y - 1) < win.At(k, y + 1) ? y - 1 : y + 1;
          if (win.At(k, beside) < t0 + kPaleStrokeBesideReach) result[static_cast<std::size_t>(beside) * w + k] = 1;
        }
      x = end;
    }
}

struct ColumnRun {
  int32_t start;
  int32_t end;  // inclusive
  bool gap;
};

// Steps 3 and 4: gaps of blank columns (narrow ones and short ones at the
// left edge do not count) and the text runs between them.
std::vector<ColumnRun> ColumnRuns(const std::vector<uint8_t>& ink, int32_t w, int32_t h) {
  std::vector<bool> blank(static_cast<std::size_t>(w), true);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (ink[static_cast<std::size_t>(y) * w + x]) blank[x] = false;
  std::vector<bool> gap(static_cast<std::size_t>(w), false);
  for (int32_t x = 0; x < w;) {
    if (!blank[x]) {
      ++x;
      continue;
    }
    const int32_t start = x;
    while (x < w && blank[x]) ++x;
    const int32_t length = x - start;
    const bool counts = length >= 13 && !(length <= 20 && start < 6);
    if (counts)
      for (int32_t k = start; k < x; ++k) gap[k] = true;
  }
  std::vector<ColumnRun> runs;
  for (int32_t x = 0; x < w;) {
    const int32_t start = x;
    const bool g = gap[x];
    while (x < w && gap[x] == g) ++x;
    runs.push_back({start, x - 1, g});
  }
  return runs;
}

void Binarise(const uint8_t* image, int32_t width, int32_t height, std::vector<uint8_t>* out, int32_t left, int32_t top,
              int32_t right, int32_t bottom, FieldStrokes strokes) {
  const bool leading_only = strokes == FieldStrokes::kKeepLeadingHairlines;
  const bool keep_hairlines =
      strokes == FieldStrokes::kKeepPaleHairlines || strokes == FieldStrokes::kKeepFaintHairlines || leading_only;
  const int hairline_depth = strokes == FieldStrokes::kKeepFaintHairlines ? kFaintStrokeDepth : kPaleStrokeDepth;
  out->clear();
  if (right < left || bottom < top) return;
  const int32_t w = right - left + 1, h = bottom - top + 1;
  try {
    out->assign(static_cast<std::size_t>(w) * h, 0);
  } catch (const std::bad_alloc&) {
    out->clear();
    return;
  }
  if (w > kMaxFieldWindowWidth || image == nullptr) return;
  Window win;
  std::vector<uint8_t> ink, result, hairline, column_darkest, pair_darkest;
  std::vector<int> column_sum, pair_sum;
  std::vector<int64_t> column_total;
  std::vector<uint8_t> pair_min;
  try {
    win.w = w;
    win.h = h;
    win.px.assign(static_cast<std::size_t>(w) * h, 255);
    ink.assign(win.px.size(), 0);
    result.assign(win.px.size(), 0);
    if (keep_hairlines) hairline.assign(win.px.size(), 0);
    column_darkest.assign(static_cast<std::size_t>(w), 255);
    column_sum.assign(static_cast<std::size_t>(w), 0);
    column_total.assign(static_cast<std::size_t>(w) + 1, 0);
    pair_min.assign(static_cast<std::size_t>(w), 255);
    pair_darkest.assign(static_cast<std::size_t>(w) * ((h + 1) / 2), 255);
    pair_sum.assign(pair_darkest.size(), 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  const int32_t stride = GreyStride(width);
  // The columns inside the image, copied row by row.
  const int32_t inside_x0 = std::max(0, -left), inside_x1 = std::min(w - 1, width - 1 - left);
  for (int32_t y = 0; y < h; ++y) {
    const int32_t sy = top + y;
    if (sy < 0 || sy >= height || inside_x0 > inside_x1) continue;
    std::copy_n(image + static_cast<int64_t>(sy) * stride + left + inside_x0, inside_x1 - inside_x0 + 1,
                win.px.begin() + static_cast<int64_t>(y) * w + inside_x0);
  }
  // Step 1: the global threshold.
  const int t0 = ColumnsThreshold(win, 0, w - 1);
  // Step 2: band thresholds.
  for (int32_t band = 0; band < w; band += kBandWidth) {
    const int32_t band_end = std::min(w - 1, band + kBandWidth - 1);
    const int tb = ColumnsThreshold(win, band - kBandReach, band_end + kBandReach);
    const int limit = std::min(tb, t0 + 15);
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* row = win.px.data() + static_cast<std::size_t>(y) * w;
      uint8_t* marks = ink.data() + static_cast<std::size_t>(y) * w;
      for (int32_t x = band; x <= band_end; ++x) marks[x] = row[x] <= limit ? 1 : 0;
    }
  }
  // Steps 3-5: second pass by text runs and medium gaps.
  for (const ColumnRun& run : ColumnRuns(ink, w, h)) {
    const int32_t length = run.end - run.start + 1;
    if (run.gap) {
      const bool medium = length >= 15 && length <= 55 && run.end < w - 1 - 10;
      // Leading hairlines are looked for in a wider gap too, but only
      // within half a height of the text after it: further off lie the
      // pale label's strokes. A newer front's nation stands after such a
      // gap, and a serif 土 lost the halves of its two horizontals left of
      // its stem there (read 止, the nation then fell to 汉).
      const bool leading = keep_hairlines && !medium && run.end + 1 < w;
      if (!medium && !leading) continue;
      const int32_t first = leading ? std::max(run.start, run.end + 1 - h / 2) : run.start;
      const int tc = ColumnsThreshold(win, run.start - 5, run.end + 5);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = first; x <= run.end; ++x) {
          const int v = win.At(x, y);
          if (medium && v <= tc - 5 && v <= t0 + 20)
            result[static_cast<std::size_t>(y) * w + x] = 1;
          else if (keep_hairlines && OnPaleHairline(win, x, y, t0, hairline_depth))
            hairline[static_cast<std::size_t>(y) * w + x] = 1;
        }
      continue;
    }
    // The first and last rows with ink in the run's columns.
    const auto row_inked = [&](int32_t y) {
      const auto row = ink.begin() + static_cast<int64_t>(y) * w;
      return std::find(row + run.start, row + run.end + 1, uint8_t{1}) != row + run.end + 1;
    };
    int32_t first_row = 0, last_row = h - 1;
    while (first_row < h && !row_inked(first_row)) ++first_row;
    while (last_row > first_row && !row_inked(last_row)) --last_row;
    if (first_row == h) last_row = -1;
    const int32_t span = last_row - first_row;
    const bool narrow_middle = length >= 26 && length <= 46 && run.start > w / 3 && run.end <= 4 * w / 5;
    if (!(span > 12 || (narrow_middle && span > 5))) continue;
    // Each 2 x 2 cell is judged by the 10 x 10 window around it. The
    // window's rows are whole row pairs (2p, 2p + 1) from an even first row,
    // so the columns of each pair are summed (and their darkest taken)
    // once, then the window's columns from its pairs, then ten of those per
    // cell.
    const int32_t cx0 = std::max(0, run.start - 4), cx1 = std::min(w - 1, run.end + 5);
    for (int32_t pair = 0; 2 * pair < h; ++pair) {
      const uint8_t* upper = win.px.data() + static_cast<std::size_t>(2 * pair) * w;
      const uint8_t* lower = 2 * pair + 1 < h ? upper + w : upper;
      uint8_t* darkest = pair_darkest.data() + static_cast<std::size_t>(pair) * w;
      int* sums = pair_sum.data() + static_cast<std::size_t>(pair) * w;
      for (int32_t x = cx0; x <= cx1; ++x) {
        darkest[x] = std::min(upper[x], lower[x]);
        sums[x] = lower == upper ? upper[x] : upper[x] + lower[x];
      }
    }
    for (int32_t r = 0; r < h; r += 2) {
      const int32_t y0 = std::max(0, r - 4), y1 = std::min(h - 1, r + 5);
      std::fill(column_darkest.begin() + cx0, column_darkest.begin() + cx1 + 1, uint8_t{255});
      std::fill(column_sum.begin() + cx0, column_sum.begin() + cx1 + 1, 0);
      for (int32_t pair = y0 / 2; pair <= y1 / 2; ++pair) {
        const uint8_t* darkest = pair_darkest.data() + static_cast<std::size_t>(pair) * w;
        const int* sums = pair_sum.data() + static_cast<std::size_t>(pair) * w;
        for (int32_t x = cx0; x <= cx1; ++x) {
          column_darkest[x] = std::min(column_darkest[x], darkest[x]);
          column_sum[x] += sums[x];
        }
      }
      // Sums of the window's columns from their running total, and the
      // darkest of a whole window (ten columns) from the darker of each
      // column pair at the window's parity.
      column_total[cx0] = 0;
      for (int32_t x = cx0; x <= cx1; ++x) {
        column_total[x + 1] = column_total[x] + column_sum[x];
        pair_min[x] = x < cx1 ? std::min(column_darkest[x], column_darkest[x + 1]) : column_darkest[x];
      }
      for (int32_t c = run.start; c <= run.end; c += 2) {
        const int32_t x0 = std::max(0, c - 4), x1 = std::min(w - 1, c + 5);
        int darkest = 255;
        if (x1 - x0 == 9) {
          darkest = std::min({pair_min[x0], pair_min[x0 + 2], pair_min[x0 + 4], pair_min[x0 + 6], pair_min[x0 + 8]});
        } else {
          for (int32_t x = x0; x <= x1; ++x) darkest = std::min(darkest, static_cast<int>(column_darkest[x]));
        }
        const int64_t sum = column_total[x1 + 1] - column_total[x0];
        const bool dark_near = darkest < t0 + 5;
        const bool hairlines_here = keep_hairlines && !leading_only;
        if (!dark_near && !hairlines_here) continue;
        const int mean = static_cast<int>(sum / ((x1 - x0 + 1) * (y1 - y0 + 1)));
        for (int32_t y = r; y <= std::min(h - 1, r + 1); ++y)
          for (int32_t x = c; x <= std::min(run.end, c + 1); ++x) {
            const int v = win.At(x, y);
            if (dark_near && v <= mean && v < t0 + 15)
              result[static_cast<std::size_t>(y) * w + x] = 1;
            else if (hairlines_here && OnPaleHairline(win, x, y, t0, hairline_depth))
              hairline[static_cast<std::size_t>(y) * w + x] = 1;
          }
      }
    }
  }
  // Step 6: isolated ink (neighbours weighing 5 or less: 2 each for the
  // four sides, 1 each for the diagonals) becomes white.
  const std::vector<uint8_t> before = result;
  for (int32_t y = 1; y + 1 < h; ++y)
    for (int32_t x = 1; x + 1 < w; ++x) {
      auto at = [&](int32_t xx, int32_t yy) { return static_cast<int>(before[static_cast<std::size_t>(yy) * w + xx]); };
      if (!at(x, y)) continue;
      const int weight = 2 * (at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1)) + at(x - 1, y - 1) +
                         at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1);
      if (weight <= 5) result[static_cast<std::size_t>(y) * w + x] = 0;
    }
  if (keep_hairlines) KeepPaleHairlines(win, t0, hairline, result);
  // Step 7: rows in reverse order.
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(result.begin() + static_cast<int64_t>(y) * w, w, out->begin() + static_cast<int64_t>(h - 1 - y) * w);
}

}  // namespace

void WindowHistogram(const uint8_t* image, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                     int32_t bottom, int64_t hist[256]) {
  std::fill(hist, hist + 256, 0);
  if (right < left || bottom < top) return;
  // The part of the window inside the image is counted row by row; every
  // other pixel of the window counts as white.
  const int64_t whole = (static_cast<int64_t>(right) - left + 1) * (static_cast<int64_t>(bottom) - top + 1);
  const int32_t x0 = std::max(left, 0), x1 = std::min(right, width - 1);
  const int32_t y0 = std::max(top, 0), y1 = std::min(bottom, height - 1);
  int64_t inside = 0;
  if (image != nullptr && x0 <= x1 && y0 <= y1) {
    const int32_t stride = GreyStride(width);
    CountRows(image + static_cast<int64_t>(y0) * stride + x0, stride, x1 - x0 + 1, y1 - y0 + 1, hist);
    inside = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
  }
  hist[255] += whole - inside;
}

namespace {

// The lower Otsu search with squares and quotients in `Wide`, which must
// hold the square of the histogram's whole sum.
template <typename Wide>
int LowerOtsuSearch(const int64_t hist[256], int64_t total, int64_t sum) {
  const int64_t limit = 7 * total / 10;
  int64_t n = 0, s = 0, best = -1;
  int threshold = 0;
  for (int j = 0; j < 256; ++j) {
    n += hist[j];
    s += static_cast<int64_t>(j) * hist[j];
    if (n == 0) continue;
    if (n > limit) break;
    const auto upper = static_cast<Wide>(sum - s);
    const auto lower = static_cast<Wide>(s);
    const auto score =
        static_cast<int64_t>(upper * upper / static_cast<Wide>(total - n) + lower * lower / static_cast<Wide>(n));
    if (score > best) {
      best = score;
      threshold = j;
    }
  }
  return threshold;
}

}  // namespace

int LowerOtsuThreshold(const int64_t hist[256]) {
  int64_t total = 0, sum = 0;
  for (int i = 0; i < 256; ++i) {
    total += hist[i];
    sum += static_cast<int64_t>(i) * hist[i];
  }
  // 128-bit squares only when the sum's square needs them (a large
  // window's histogram): below 2^31 the 64-bit quotients are the same, and
  // their sum stays below 2^63.
  if (sum >= 0 && sum < (int64_t{1} << 31)) return LowerOtsuSearch<uint64_t>(hist, total, sum);
  return LowerOtsuSearch<unsigned __int128>(hist, total, sum);
}

void BinariseFieldWindow(const uint8_t* image, int32_t width, int32_t height, std::vector<uint8_t>* out, int32_t left,
                         int32_t top, int32_t right, int32_t bottom, FieldStrokes strokes) {
  Binarise(image, width, height, out, left, top, right, bottom, strokes);
}

void BinariseFieldWindow16(const uint8_t* image, int32_t width, int32_t height, std::vector<int16_t>* out, int32_t left,
                           int32_t top, int32_t right, int32_t bottom, FieldStrokes strokes) {
  std::vector<uint8_t> bytes;
  Binarise(image, width, height, &bytes, left, top, right, bottom, strokes);
  out->assign(bytes.begin(), bytes.end());
}

void CopyIntoBordered16(int16_t* buffer, int32_t buffer_width, int32_t buffer_height, const int16_t* source) {
  if (buffer == nullptr || buffer_width <= 0 || buffer_height <= 0) return;
  std::fill(buffer, buffer + static_cast<int64_t>(buffer_width) * buffer_height, int16_t{0});
  const int32_t w = buffer_width - 2, h = buffer_height - 2;
  if (w <= 0 || h <= 0 || source == nullptr) return;
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(source + static_cast<int64_t>(y) * w, w, buffer + static_cast<int64_t>(y + 1) * buffer_width + 1);
}

int HasTwoTallBands(const uint8_t* image, int32_t width, int32_t height, int32_t left, int32_t top, int32_t bottom) {
  if (bottom - top + 1 > 201 || bottom < top) return 0;
  const int32_t right = std::min(width - 1, left + 120);
  int64_t hist[256];
  WindowHistogram(image, width, height, left, top, right, bottom, hist);
  const int t = LowerOtsuThreshold(hist);
  const int32_t stride = GreyStride(width);
  int long_runs = 0, run = 0;
  for (int32_t y = top; y <= bottom + 1; ++y) {
    bool inked = false;
    if (y <= bottom && y >= 0 && y < height && image != nullptr)
      for (int32_t x = std::max(0, left); x <= right; ++x)
        if (image[static_cast<int64_t>(y) * stride + x] < t) {
          inked = true;
          break;
        }
    if (inked) {
      ++run;
    } else {
      if (run > 34) ++long_runs;
      run = 0;
    }
  }
  return long_runs > 1 ? 1 : 0;
}

}  // namespace mirrit::idcard
