// Binarisation, margins, the text rows above the code lines, and the photo
// column of a passport page.
#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/travel/document/dark_pixels.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/ocr/region_binarisation.h"

namespace mirrit::travel {
namespace {

constexpr double kOtsuShare = 0.7;

int Stride(int width) { return (width + 3) / 4 * 4; }

// Labels that are not 0 among n in a row.
int CountSet(const int16_t* labels, int n) {
  int zeros = 0, x = 0;
#if defined(__SSE2__)
  // Eight labels at a time into 16-bit lane counts, emptied before they
  // can overflow.
  const __m128i zero = _mm_setzero_si128();
  constexpr int kBlock = 8 * 4096;
  while (x + 8 <= n) {
    __m128i count = zero;
    const int end = std::min(n - 8, x + kBlock - 8);
    for (; x <= end; x += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + x));
      count = _mm_sub_epi16(count, _mm_cmpeq_epi16(v, zero));
    }
    const __m128i wide = _mm_madd_epi16(count, _mm_set1_epi16(1));
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), wide);
    zeros += lanes[0] + lanes[1] + lanes[2] + lanes[3];
  }
#endif
  for (; x < n; ++x) zeros += labels[x] == 0;
  return n - zeros;
}

// The run holding `at`, or an empty run.
FlagRun RunAt(const std::vector<FlagRun>& runs, int at) {
  for (const FlagRun& r : runs)
    if (at >= r.start && at <= r.End()) return r;
  return {};
}

// Longest run starting in first..last (first of equal ones).
FlagRun LongestStartingIn(const std::vector<FlagRun>& runs, int first, int last) {
  FlagRun best;
  for (const FlagRun& r : runs)
    if (r.start >= first && r.start <= last && r.length > best.length) best = r;
  return best;
}

// Longest run inside first..last, each run cut to that span.
FlagRun LongestWithin(const std::vector<uint8_t>& flags, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(flags.size()) - 1);
  if (last < first) return {};
  std::vector<uint8_t> part(flags.begin() + first, flags.begin() + last + 1);
  FlagRun best;
  for (const FlagRun& r : RunsOf(part))
    if (r.length > best.length) best = {r.start + first, r.length};
  return best;
}

// Rows of the label image whose ink count within columns left..right lie
// in the profile; single stray rows cleared as the first pass does.
std::vector<int> RowProfile(const PageLayout& page, const LabelPlane& labels, int left, int right) {
  std::vector<int> profile(page.height, 0);
  for (int y = 0; y < page.height; ++y) profile[y] = page.RowInk(labels, y, left, right);
  return profile;
}

void ClearRows(PageLayout& page, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, page.height - 1);
  for (int y = first; y <= last; ++y)
    std::fill(page.work.begin() + static_cast<std::ptrdiff_t>(y) * page.width,
              page.work.begin() + static_cast<std::ptrdiff_t>(y + 1) * page.width, 0);
}

// Clears the work labels outside the window (clipped as BinariseWindow
// clips it; all of them when it is empty), which then writes the inside.
void ClearOutsideWindow(PageLayout& page, int left, int first, int right, int last) {
  left = std::max(left, 0);
  first = std::max(first, 0);
  right = std::min(right, page.width - 1);
  last = std::min(last, page.height - 1);
  if (right < left || last < first) {
    std::fill(page.work.begin(), page.work.end(), 0);
    return;
  }
  ClearRows(page, 0, first - 1);
  ClearRows(page, last + 1, page.height - 1);
  for (int y = first; y <= last; ++y) {
    const auto row = page.work.begin() + static_cast<std::ptrdiff_t>(y) * page.width;
    std::fill(row, row + left, 0);
    std::fill(row + right + 1, row + page.width, 0);
  }
}

// The text rows a header cut leaves are a third of them at least.
constexpr int kHeaderCutThirds = 3;

// Step 6 of the text rows: the rows above the data area (the page's
// header) are cut off at the longest blank stretch right of the photo.
void CutHeaderRows(PageLayout& page, bool refine) {
  const int w = page.width;
  std::vector<uint8_t> blank(page.height, 0);
  for (int y = page.start_row; y <= page.end_row; ++y) blank[y] = page.RowInk(page.work, y, w / 3, w - 1) == 0;
  FlagRun cut = LongestWithin(blank, page.start_row, page.end_row);
  if (cut.length == 0) return;
  int o = cut.start;
  if (refine && o < page.height - 1 && page.end_row - cut.End() > 90) {
    const FlagRun upper = LongestWithin(blank, cut.End() + 1, page.end_row);
    if (upper.length > 0) o = upper.start;
  }
  // A header is a band above the fields: a blank found in their lower
  // third lies between two rows of fields (a page whose last row prints in
  // its first column only), and cutting there would leave one row.
  if (kHeaderCutThirds * (o - page.start_row) < page.end_row - page.start_row) return;
  ClearRows(page, o, page.height - 1);
  page.end_row = o;
}

}  // namespace

std::vector<FlagRun> RunsOf(const std::vector<uint8_t>& flags) {
  std::vector<FlagRun> runs;
  const int n = static_cast<int>(flags.size());
  for (int i = 0; i < n;) {
    if (!flags[i]) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && flags[j]) ++j;
    runs.push_back({i, j - i});
    i = j;
  }
  return runs;
}

int PageLayout::RowInk(const LabelPlane& labels, int y, int left, int right) const {
  if (y < 0 || y >= height) return 0;
  left = std::max(left, 0);
  right = std::min(right, width - 1);
  if (right < left) return 0;
  return CountSet(labels.data() + static_cast<std::size_t>(y) * width + left, right - left + 1);
}

int PageLayout::ColumnInk(const LabelPlane& labels, int x, int first, int last) const {
  if (x < 0 || x >= width) return 0;
  first = std::max(first, 0);
  last = std::min(last, height - 1);
  int n = 0;
  for (int y = first; y <= last; ++y) n += labels[static_cast<std::size_t>(y) * width + x] != 0;
  return n;
}

std::vector<int> PageLayout::ColumnInks(const LabelPlane& labels, int left, int right, int first,
                                        int last) const {
  std::vector<int> counts(static_cast<std::size_t>(std::max(right - left + 1, 0)), 0);
  const int from = std::max(left, 0), to = std::min(right, width - 1);
  first = std::max(first, 0);
  last = std::min(last, height - 1);
  if (to < from || last < first) return counts;
  int* out = counts.data() + (from - left);
  const int n = to - from + 1;
  int k0 = 0;
#if defined(__SSE2__)
  // Eight columns at a time into 16-bit counts, row by row (a count never
  // passes the rows counted, fewer than 32768 on any page the engine takes).
  std::vector<int16_t> wide;
  if (last - first + 1 < 32768 && n >= 8) {
    k0 = n / 8 * 8;
    wide.assign(static_cast<std::size_t>(k0), 0);
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    for (int y = first; y <= last; ++y) {
      const int16_t* row = labels.data() + static_cast<std::size_t>(y) * width + from;
      for (int k = 0; k < k0; k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
        __m128i* count = reinterpret_cast<__m128i*>(wide.data() + k);
        _mm_storeu_si128(count, _mm_add_epi16(_mm_loadu_si128(count), _mm_andnot_si128(_mm_cmpeq_epi16(v, zero), one)));
      }
    }
    for (int k = 0; k < k0; ++k) out[k] = wide[static_cast<std::size_t>(k)];
  }
#endif
  for (int y = first; y <= last; ++y) {
    const int16_t* row = labels.data() + static_cast<std::size_t>(y) * width + from;
    for (int k = k0; k < n; ++k) out[k] += row[k] != 0;
  }
  return counts;
}

namespace {

// The grey histogram of a window (clipped to the page): counted, or, when
// the page's is known and the pixels outside the window are fewer than
// those inside, the page's less those outside. The page's is kept when the
// window is the whole page.
void WindowHistogram(PageLayout& page, int left, int first, int right, int last, int* histogram) {
  const int w = page.width, h = page.height;
  const int stride = Stride(w);
  const auto row_at = [&](int y) { return page.grey + static_cast<std::size_t>(y) * stride; };
  const long inside = static_cast<long>(right - left + 1) * (last - first + 1);
  const long outside = static_cast<long>(w) * h - inside;
  GreyCounts counts;
  if (!page.page_counted || outside >= inside) {
    for (int y = first; y <= last; ++y) counts.AddRow(row_at(y) + left, right - left + 1);
    counts.Into(histogram);
    if (outside == 0) {
      std::copy(histogram, histogram + 256, page.page_histogram);
      page.page_counted = true;
    }
    return;
  }
  for (int y = 0; y < first; ++y) counts.AddRow(row_at(y), w);
  for (int y = last + 1; y < h; ++y) counts.AddRow(row_at(y), w);
  for (int y = first; y <= last; ++y) {
    counts.AddRow(row_at(y), left);
    counts.AddRow(row_at(y) + right + 1, w - right - 1);
  }
  int outer[256];
  counts.Into(outer);
  for (int v = 0; v < 256; ++v) histogram[v] = page.page_histogram[v] - outer[v];
}

}  // namespace

void BinariseWindow(PageLayout& page, LabelPlane& labels, int left, int first, int right, int last) {
  left = std::max(left, 0);
  first = std::max(first, 0);
  right = std::min(right, page.width - 1);
  last = std::min(last, page.height - 1);
  if (right < left || last < first) return;
  const int stride = Stride(page.width);
  const int n = right - left + 1;
  int histogram[256];
  WindowHistogram(page, left, first, right, last, histogram);
  const int threshold = RestrictedOtsuThreshold(histogram, 0, 255, kOtsuShare);
  for (int y = first; y <= last; ++y)
    MarkDarkPixels(page.grey + static_cast<std::size_t>(y) * stride + left, n, threshold,
                   labels.data() + static_cast<std::size_t>(y) * page.width + left);
}

void FindPageMargins(PageLayout& page) {
  const int w = page.width, h = page.height;
  int left = 0;
  for (int x = std::min(50, w - 1); x >= 0; --x)
    if (page.ColumnInk(page.work, x, 0, h - 1) > h / 4) {
      left = x + 1;
      break;
    }
  if (left <= 5) left = 40;
  int right = w - 1;
  for (int x = std::max(w - 50, 0); x < w; ++x)
    if (page.ColumnInk(page.work, x, 0, h - 1) > h / 4) {
      right = x - 1;
      break;
    }
  right = std::min(right, w - 20);
  int row = -1;
  for (int y = std::min(50, h - 1); y >= 0; --y)
    if (page.RowInk(page.work, y, 0, w - 1) > w / 5) {
      row = y;
      break;
    }
  if (left < w / 2 && right >= w / 2 && row + 1 <= h / 2) {
    ClearOutsideWindow(page, left + 5, row + 6, right - 10, h - 1);
    BinariseWindow(page, page.work, left + 5, row + 6, right - 10, h - 1);
  }
}

void RemoveLoneInkPixels(PageLayout& page) {
  for (int y = 1; y < page.height - 1; ++y)
    for (int x = 1; x < page.width - 1; ++x) {
      if (page.Work(x, y) == 0) continue;
      bool alone = true;
      for (int dy = -1; dy <= 1 && alone; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx != 0 || dy != 0) && page.Work(x + dx, y + dy) != 0) {
            alone = false;
            break;
          }
      if (alone) page.Work(x, y) = 0;
    }
}

bool FindTextRows(PageLayout& page, bool retry) {
  const int w = page.width, h = page.height;
  std::vector<int> profile = retry ? RowProfile(page, page.work, 100, w - 51) : RowProfile(page, page.work, 0, w - 1);
  for (int y = 1; y < h - 1; ++y) {
    const int above = profile[y + 1], below = profile[y - 1];
    if ((profile[y] == 1 || profile[y] == 2) && above <= 3 && below <= 3 && (above == 0 || below == 0)) {
      profile[y] = 0;
      ClearRows(page, y, y);
    }
  }
  std::vector<uint8_t> ink(h, 0);
  for (int y = 0; y < h; ++y) ink[y] = profile[y] > 0;
  const int shortest = retry ? 20 : 10;
  for (const FlagRun& r : RunsOf(ink))
    if (r.length <= shortest) std::fill(ink.begin() + r.start, ink.begin() + r.start + r.length, 0);
  std::vector<uint8_t> blank(h, 0);
  for (int y = 0; y < h; ++y) blank[y] = !ink[y];
  const std::vector<FlagRun> runs = RunsOf(blank);
  const int b0 = RunAt(runs, 0).length;
  const int bh = RunAt(runs, h - 1).length;
  if (b0 >= h / 2 || bh >= h / 2) return false;
  page.end_row = h - bh - 1;
  // The retry pass looks for the gap anywhere above the lower margin; the
  // blank margin above the page's last ink is no gap between rows.
  const FlagRun gap = retry ? LongestStartingIn(runs, b0, page.end_row) : LongestStartingIn(runs, b0, b0 + (h - b0) / 2 - 1);
  if (gap.length == 0 || gap.start > h - 10) return false;
  page.gap_size = gap.length;
  page.start_row = gap.End();

  if (b0 >= 120 && page.gap_size <= 40 && page.end_row - b0 >= 600 && page.start_row > h / 5) {
    page.start_row = b0;
    page.gap_size = b0;
  } else if (gap.start <= 45 && page.start_row <= 120 && page.end_row - page.start_row >= 700 &&
             page.gap_size <= 105) {
    const FlagRun next = LongestWithin(blank, page.start_row + 1, page.end_row);
    if (next.length >= 50 && next.End() <= page.end_row - 550 && next.start < h / 4 + 20) {
      page.start_row = next.End();
      page.gap_size = next.length;
    }
  }
  const bool tall = page.start_row < h / 3 && page.end_row - page.start_row >= 600;
  const bool retry_tall = retry && page.start_row < h / 3 + 10 && page.end_row - page.start_row >= 550 &&
                          page.start_row >= 250 && page.start_row <= 300;
  if (tall || retry_tall) CutHeaderRows(page, !retry);
  return true;
}

bool SplitPhotoColumn(PageLayout& page) {
  const int w = page.width;
  std::vector<int> profile = page.ColumnInks(page.work, 0, w - 1, page.start_row, page.end_row);
  for (int x = 1; x < w - 1; ++x)
    if ((profile[x] == 1 || profile[x] == 2) && profile[x - 1] == 0 && profile[x + 1] == 0) profile[x] = 0;
  std::vector<uint8_t> blank(w, 0);
  for (int x = 0; x < w; ++x) blank[x] = profile[x] == 0;
  const std::vector<FlagRun> runs = RunsOf(blank);
  const int d = RunAt(runs, 0).length;
  if (d >= w - 100 || d + 100 > w - 10) return false;
  const FlagRun gap = LongestWithin(blank, d + 100, std::min(d + 100 + w / 4, w - 1));
  if (gap.length == 0 || gap.start > w - 10) return false;
  // The whole blank run the gap lies in.
  const FlagRun whole = RunAt(runs, gap.start);
  int right = gap.start;
  int left = 0;
  for (int x = gap.start - 1; x > 0;) {
    if (!blank[x]) {
      --x;
      continue;
    }
    const FlagRun r = RunAt(runs, x);
    if (gap.start - r.End() <= 50) {
      x = r.start - 1;
      continue;
    }
    left = r.End();
    break;
  }
  if (right - left <= 280) {
    if (left > 49) left -= 40;
    if (gap.length >= 60) right += 30;
  }
  page.gap_length = gap.length;
  const int trailing = RunAt(runs, w - 1).length;
  const int area_left = std::max(whole.End(), gap.End());
  const int area_right = std::min(w - trailing, w - 1);
  page.text_area[0] = area_left;
  page.text_area[1] = area_right;
  page.text_area[2] = page.start_row;
  page.text_area[3] = page.end_row;
  page.box[0][0] = left;
  page.box[0][1] = right;
  page.box[0][2] = page.start_row;
  page.box[0][3] = page.end_row;
  return true;
}

void FitPhotoRows(PageLayout& page) {
  int32_t* photo = page.box[0];
  const int first = std::max(photo[2], 0), last = std::min(photo[3], page.height - 1);
  if (last < first) return;
  const int n = last - first + 1;
  std::vector<int> profile(n, 0);
  for (int k = 0; k < n; ++k) profile[k] = page.RowInk(page.work, first + k, photo[0], photo[1]);
  for (int k = 1; k < n - 1; ++k)
    if (profile[k] > 0 && profile[k - 1] == 0 && profile[k + 1] == 0) profile[k] = 0;
  std::vector<uint8_t> ink(n, 0);
  for (int k = 0; k < n; ++k) ink[k] = profile[k] > 0;
  const std::vector<FlagRun> runs = RunsOf(ink);
  FlagRun longest;
  for (const FlagRun& r : runs)
    if (r.length > longest.length) longest = r;
  if (longest.length == 0) return;
  const int i = longest.start;
  int m = longest.length;
  if (m < 300) {
    for (const FlagRun& r : runs) {
      if (r.start <= longest.End() || r.length <= 25) continue;
      if (r.End() - i + 1 <= 560) m = r.End() - i + 1;
      break;
    }
  }
  photo[2] = first + i;
  photo[3] = first + i + m;
  if (m <= 410 && i >= 80) photo[2] = photo[3] - 450;
}

}  // namespace mirrit::travel
