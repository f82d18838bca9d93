#include "recognition/idcard/document/newcard/line_boxes.h"

#include <algorithm>
#include <vector>

#include "recognition/idcard/document/newcard/mask_helpers.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/shared/numeric_helpers.h"
#include "recognition/shared/run_lengths.h"

namespace mirrit::idcard {
using shared::ArgMaxShort;
using shared::FillRunLengths;

namespace {

// A run of rows or columns: first index and length.
struct Run {
  int32_t start = 0;
  int32_t length = 0;
  int32_t end() const { return start + length; }  // one past the last
};

int WindowLowerOtsu(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& w) {
  int64_t hist[256];
  WindowHistogram(pixels, width, height, w.left, w.top, w.right, w.bottom, hist);
  return LowerOtsuThreshold(hist);
}

void MaskOf(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& w, int threshold, bool despeck,
            DarkMask* mask) {
  MarkDarkPixels(pixels, width, height, w.left, w.top, w.right, w.bottom, threshold, mask);
  if (despeck) RemoveSpecks(mask);
}

// Runs of nonzero flags, in order.
std::vector<Run> RunsOf(std::vector<int16_t> flags) {
  FillRunLengths(flags.data(), static_cast<int32_t>(flags.size()));
  std::vector<Run> runs;
  for (int32_t i = 0; i < static_cast<int32_t>(flags.size());) {
    const int32_t length = flags[static_cast<std::size_t>(i)];
    if (length > 0) {
      runs.push_back({i, length});
      i += length;
    } else {
      ++i;
    }
  }
  return runs;
}

// Rows of the mask whose sum over columns 30 .. width - 30 exceeds 2.
std::vector<int16_t> MarkedRows(const DarkMask& mask) {
  std::vector<int16_t> sums(static_cast<std::size_t>(mask.height));
  RowSums(mask, 30, mask.width - 30, mask.height, sums.data());
  for (int16_t& s : sums) s = s > 2 ? 1 : 0;
  return sums;
}

// Columns first..last of the mask with fewer than 3 ink pixels over rows
// top..bottom (1 = white), indexed from `first`.
std::vector<int16_t> WhiteColumns(const DarkMask& mask, int32_t first, int32_t last, int32_t top, int32_t bottom) {
  if (last < first) return {};
  std::vector<int32_t> sums(static_cast<std::size_t>(last - first + 1), 0);
  ColumnSums(mask, first, top, last, bottom, sums.data());
  std::vector<int16_t> white(sums.size());
  for (std::size_t i = 0; i < sums.size(); ++i) white[i] = sums[i] < 3 ? 1 : 0;
  return white;
}

Run LeadingRun(const std::vector<Run>& runs) { return !runs.empty() && runs.front().start == 0 ? runs.front() : Run{}; }
Run TrailingRun(const std::vector<Run>& runs, int32_t size) {
  return !runs.empty() && runs.back().end() == size ? runs.back() : Run{};
}
// The longest run lying in the first `limit` entries (the first on ties).
Run LongestRunWithin(std::vector<int16_t> flags, int32_t limit) {
  flags.resize(static_cast<std::size_t>(std::clamp<int32_t>(limit, 0, static_cast<int32_t>(flags.size()))));
  if (flags.empty()) return {};
  FillRunLengths(flags.data(), static_cast<int32_t>(flags.size()));
  const int at = ArgMaxShort(flags.data(), static_cast<int>(flags.size()));
  return {at, flags[static_cast<std::size_t>(at)]};
}
Run LongestRun(const std::vector<Run>& runs) {
  Run best;
  for (const Run& r : runs)
    if (r.length > best.length) best = r;
  return best;
}

// Common left and right edges of the text lines over rows top..bottom of
// the mask (mask columns, inclusive).
struct Edges {
  int32_t left = 0;
  int32_t right = 0;
};
Edges CommonEdges(const DarkMask& mask, int32_t top, int32_t bottom, int32_t left_margin = 5, int32_t first = 0) {
  const std::vector<int16_t> white = WhiteColumns(mask, first, mask.width - 1, top, bottom);
  const std::vector<Run> runs = RunsOf(white);
  Edges e{first, mask.width - 1};
  const Run lead = LeadingRun(runs);
  e.left = first + (lead.length > 150 ? 0 : lead.length);
  const Run half = LongestRunWithin(white, (mask.width - first) / 2);
  // A gap in the left half before the values moves the left edge past it;
  // the blank after values ending within that half (a short county bureau
  // and a long-term validity: 阜宁县公安局, 2008.05.13-长期) runs on to the
  // window's end and moves nothing.
  const Run blank_after = TrailingRun(runs, static_cast<int32_t>(white.size()));
  const bool after_values = blank_after.length > 0 && half.start >= blank_after.start;
  if (half.length >= 30 && !after_values) e.left = first + half.end() - left_margin;
  const Run trail = TrailingRun(runs, mask.width);
  if (trail.length >= 5 && trail.length <= 100) e.right = std::min(mask.width - 1, mask.width - trail.length + 3);
  return e;
}

// The per-line refinement of a line over rows top..bottom between the
// common edges: a white lead of more than 50 columns moves the left (unless `keep_left_near_end` and the lead ends
// within 10 columns of the right edge); a long white tail moves the right.
Edges RefineLine(const DarkMask& mask, Edges e, int32_t top, int32_t bottom, bool keep_left_near_end) {
  const std::vector<int16_t> white = WhiteColumns(mask, e.left, e.right, top, bottom);
  const int32_t span = static_cast<int32_t>(white.size());
  const std::vector<Run> runs = RunsOf(white);
  Edges out = e;
  // Only a blank that opens the line counts: a gap after a short field
  // value (the sex before the nation label) keeps the value.
  const Run lead = LeadingRun(runs);
  if (lead.length > 50 && (!keep_left_near_end || lead.end() < span - 10)) out.left = e.left + lead.end();
  const Run longest = LongestRun(runs);
  const bool to_edge = longest.end() == span;
  if ((longest.start > 99 && to_edge) || (longest.start > 199 && longest.end() >= span - 30 && longest.length >= 120))
    out.right = e.left + longest.start + 5;
  out.right = std::min(out.right, e.right);
  if (out.left > out.right) out.left = e.left;
  return out;
}

PixelWindow ToImage(const PixelWindow& window, const Edges& e, const Run& rows) {
  return {window.left + e.left, window.left + e.right, window.top + rows.start, window.top + rows.end() - 1};
}

// White rows that may lie inside one printed line: characters such as
// 曹, 京 or 浩 leave a row or two without ink at the same height, which
// would cut the line in two. Lines stand at least 8 rows apart.
constexpr int32_t kMaxGapInsideLine = 2;
// A run too short to be a line (14 rows or fewer) is the top or foot of
// characters on a line nearby: in a name such as 吴岩 every character has
// a part of its own above a blank of three or four rows, and cutting that
// part off leaves 天 for 吴; the 口 of a 号 alone on an address's last line
// stands 3 rows above the rest of it and is up to 12 rows high in heavy
// print (text lines are 30-45 rows high). It joins a line up to 5 rows
// away.
constexpr int32_t kMaxGapBesidePart = 5;
constexpr int32_t kLongestLinePart = 14;

// Runs of marked rows, those at most kMaxGapInsideLine rows apart (or
// kMaxGapBesidePart beside a run too short to be a line) joined, that are
// taller than 10 rows.
std::vector<Run> TallRowRuns(const DarkMask& mask) {
  std::vector<Run> joined;
  for (const Run& r : RunsOf(MarkedRows(mask))) {
    const int32_t gap = joined.empty() ? 0 : r.start - joined.back().end();
    const bool part = !joined.empty() && (r.length <= kLongestLinePart || joined.back().length <= kLongestLinePart);
    if (!joined.empty() && (gap <= kMaxGapInsideLine || (part && gap <= kMaxGapBesidePart)))
      joined.back().length = r.end() - joined.back().start;
    else
      joined.push_back(r);
  }
  std::vector<Run> tall;
  for (const Run& r : joined)
    if (r.length > 10) tall.push_back(r);
  return tall;
}

// Heavy print on lines set close leaves no white row between them: the two
// (or three) lines come as one run as tall as that many lines. A run at
// least 1.7 times the median run is cut at the row of least ink within a
// third of a line of each expected boundary (the expected row on ties).
// The lines of a card are of one height: over 200 fronts of the varied
// tuning styles every single line measured 0.8-1.25 times the median, two
// merged lines 2.0-2.3 times.
constexpr int32_t kMergedRunTenths = 17;

std::vector<Run> SplitMergedRuns(const DarkMask& mask, const std::vector<Run>& runs) {
  std::vector<int32_t> lengths;
  for (const Run& r : runs) lengths.push_back(r.length);
  std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
  const int32_t line = lengths[lengths.size() / 2];
  std::vector<int16_t> sums(static_cast<std::size_t>(mask.height));
  RowSums(mask, 30, mask.width - 30, mask.height, sums.data());
  std::vector<Run> out;
  for (const Run& r : runs) {
    if (10 * r.length < kMergedRunTenths * line) {
      out.push_back(r);
      continue;
    }
    const int32_t parts = std::clamp<int32_t>((r.length + line / 2) / line, 2, 3);
    int32_t start = r.start;
    for (int32_t p = 1; p < parts; ++p) {
      const int32_t expected = r.start + p * r.length / parts;
      int32_t cut = expected;
      for (int32_t row = expected - line / 3; row <= expected + line / 3; ++row)
        if (row > start && row < r.end() - 1 && sums[static_cast<std::size_t>(row)] < sums[static_cast<std::size_t>(cut)])
          cut = row;
      out.push_back({start, cut - start});
      start = cut + 1;
    }
    out.push_back({start, r.end() - start});
  }
  return out;
}

bool WindowUsable(const PixelWindow& w) { return w.right >= w.left && w.bottom >= w.top; }

// The front's lines' common edges where the values usually begin
// `values_from` columns into the window; lines whose first character
// reaches left of there (ink in that column on every line's rows) start
// 5 columns before the white gap that precedes it within the window.
Edges ValueEdges(const DarkMask& mask, int32_t top, int32_t bottom, int32_t values_from) {
  const Edges usual = CommonEdges(mask, top, bottom, 5, values_from);
  if (values_from <= 0 || usual.left != values_from) return usual;
  const std::vector<int16_t> white = WhiteColumns(mask, 0, values_from, top, bottom);
  if (white.back() != 0) return usual;
  for (int32_t c = values_from - 1; c >= 0; --c)
    if (white[static_cast<std::size_t>(c)] != 0) return {std::max(0, c + 1 - 5), usual.right};
  return usual;
}

}  // namespace

PixelWindow NumberLineBox(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& window) {
  if (!WindowUsable(window)) return window;
  DarkMask mask;
  MaskOf(pixels, width, height, window, WindowLowerOtsu(pixels, width, height, window), false, &mask);
  std::vector<int16_t> rows = MarkedRows(mask);
  FillRunLengths(rows.data(), static_cast<int32_t>(rows.size()));
  const int top = ArgMaxShort(rows.data(), static_cast<int>(rows.size()));
  const int bottom = top + std::max<int>(rows[static_cast<std::size_t>(top)], 1) - 1;
  const std::vector<int16_t> white = WhiteColumns(mask, 0, mask.width - 1, top, bottom);
  const std::vector<Run> runs = RunsOf(white);
  const Run lead = LeadingRun(runs);
  int32_t left = lead.length > 150 ? 0 : lead.length;
  const Run half = LongestRunWithin(white, mask.width / 2);
  if (half.length >= 50) left = std::max(0, half.end() - 10);
  const Run trail = TrailingRun(runs, mask.width);
  int32_t right = mask.width - 1;
  if (trail.length >= 5 && trail.length <= 100) right = std::min(mask.width - 1, mask.width - trail.length + 3);
  return {window.left + left, window.left + right, window.top + top, window.top + bottom};
}

int TextLineBoxes(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& window, PixelWindow* boxes,
                  int32_t values_from) {
  if (!WindowUsable(window)) return -1;
  const int threshold = WindowLowerOtsu(pixels, width, height, window);
  DarkMask mask;
  MaskOf(pixels, width, height, window, threshold * 9 / 10, true, &mask);
  std::vector<Run> runs = TallRowRuns(mask);
  if (runs.size() <= 3) return -1;
  runs = SplitMergedRuns(mask, runs);
  // Runs are met from the card's foot; the lines are listed from its top.
  std::reverse(runs.begin(), runs.end());
  if (runs.size() > kMaxNewCardBoxes - 1) runs.resize(kMaxNewCardBoxes - 1);
  const int count = static_cast<int>(runs.size());
  MaskOf(pixels, width, height, window, threshold, true, &mask);
  // Rows from the fifth line (the last on a card of four lines) to the first.
  const Run& fifth = runs[static_cast<std::size_t>(std::min(count, 5) - 1)];
  const Edges common = ValueEdges(mask, fifth.start, runs.front().end() - 1, values_from);
  for (int i = 0; i < count; ++i) {
    const Run& r = runs[static_cast<std::size_t>(i)];
    boxes[i] = ToImage(window, RefineLine(mask, common, r.start, r.end() - 1, i == 4), r);
  }
  return count;
}

int BackLineBoxes(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& window, PixelWindow* boxes) {
  if (!WindowUsable(window)) return -1;
  const int threshold = WindowLowerOtsu(pixels, width, height, window);
  DarkMask mask;
  MaskOf(pixels, width, height, window, threshold * 9 / 10, true, &mask);
  const std::vector<Run> runs = TallRowRuns(mask);
  if (runs.size() < 2) return -1;
  MaskOf(pixels, width, height, window, threshold, true, &mask);
  const Run& lower = runs[0];  // the second box
  const Run& upper = runs[1];  // the first box
  // The back's lines start at their first ink column, as when the window
  // began just before them: a white margin in front of a character whose
  // strokes are broken lets its pieces be read as digits.
  const Edges common = CommonEdges(mask, lower.start, upper.end() - 1, 0);
  boxes[0] = ToImage(window, RefineLine(mask, common, upper.start, upper.end() - 1, false), upper);
  boxes[1] = ToImage(window, RefineLine(mask, common, lower.start, lower.end() - 1, false), lower);
  return static_cast<int>(runs.size());
}

}  // namespace mirrit::idcard
