// The two code lines below a passport page's text rows, found on the
// labels as binarised.
#include <algorithm>

#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/ocr/ink_edges.h"

namespace mirrit::travel {
namespace {

// A row is as wide as a code line when its ink spans 3/5 of the widest
// row's at least.
constexpr int kCodeLineShareNumerator = 3, kCodeLineShareDenominator = 5;

struct Limits {
  int left, right;
};

// First row from row 5 upwards that is blank over 5/6 of the width; 0
// unless it lies in the lower half.
int FirstBlankRow(const PageLayout& page) {
  const int w = page.width;
  for (int y = std::min(5, page.height - 1); y < page.height; ++y) {
    const int16_t* row = page.pristine.data() + static_cast<std::size_t>(y) * w;
    int best = 0, run = 0;
    for (int x = 0; x < w; ++x) {
      run = row[x] == 0 ? run + 1 : 0;
      best = std::max(best, run);
    }
    if (best * 6 >= w * 5) return y < page.height / 2 ? y : 0;
  }
  return 0;
}

Limits CodeLineColumns(const PageLayout& page, int first_row) {
  const int w = page.width;
  std::vector<uint8_t> blank(w, 0);
  const std::vector<int> ink = page.ColumnInks(page.pristine, 0, w - 1, first_row, page.height - 1);
  for (int x = 0; x < w; ++x) blank[x] = ink[x] < 3;
  const std::vector<FlagRun> runs = RunsOf(blank);
  const int leading = !runs.empty() && runs.front().start == 0 ? runs.front().length : 0;
  FlagRun left_best, right_best;
  for (const FlagRun& r : runs) {
    if (r.start < w / 2 && r.length > left_best.length) left_best = r;
    if (r.start >= w / 2 && r.length > right_best.length) right_best = r;
  }
  Limits limits{std::max(leading, 50), w - 10};
  if (left_best.length >= 20 && left_best.End() < w / 8) limits.left = left_best.End();
  if (right_best.length > 25 && right_best.start > 3 * w / 4) limits.right = right_best.start;
  limits.left = std::max(limits.left - 5, 0);
  limits.right = std::min(limits.right + 5, w - 1);
  return limits;
}

// Runs of ink rows between the limits, from `from` downwards.
std::vector<FlagRun> RowRunsDown(const PageLayout& page, int left, int right, int from) {
  std::vector<uint8_t> ink(page.height, 0);
  for (int y = 0; y < page.height; ++y) ink[y] = page.RowInk(page.pristine, y, left, right) > 0;
  std::vector<FlagRun> runs;
  for (const FlagRun& r : RunsOf(ink))
    if (r.End() <= from) runs.push_back(r);
  std::reverse(runs.begin(), runs.end());
  return runs;
}

void PutCodeLine(PageLayout& page, int index, const Limits& limits, const FlagRun& run) {
  int32_t* box = page.box[kFirstCodeLineBox + index];
  box[0] = limits.left;
  box[1] = limits.right;
  box[2] = std::max(run.start - 1, 0);
  box[3] = run.End();
}

}  // namespace

int FindCodeLineRows(PageLayout& page) {
  const int w = page.width;
  const Limits limits = CodeLineColumns(page, FirstBlankRow(page));
  // A short right limit on a page whose lines start near its left edge is
  // widened to a full line of 44.
  Limits box = limits;
  if (limits.left < 150 && limits.right - limits.left <= 1300 && limits.left + 1300 < w - 50)
    box.right = std::min(limits.left + 1320, w - 1);
  // The code lines are the two lowest of the wide rows: printed rows above
  // them (a last row of fields, a line of text) are narrower.
  struct WideRow {
    FlagRun run;
    int extent;
  };
  std::vector<WideRow> rows;
  int widest = 0;
  for (const FlagRun& run : RowRunsDown(page, limits.left, limits.right, page.start_row)) {
    if (run.length <= 14) continue;
    if (run.length >= 100) break;
    const int end = run.End() + 2;
    const int first = FirstInkColumn(page.pristine.data(), w, limits.left, run.start, limits.right, end);
    const int last_right = std::max(std::min(w - 300, w - 1), limits.left);
    const int last = LastInkColumn(page.pristine.data(), w, limits.left, run.start, last_right, end);
    if (last - first < 100) continue;
    rows.push_back({run, last - first});
    widest = std::max(widest, last - first);
  }
  std::vector<FlagRun> wide;
  for (const WideRow& r : rows)
    if (r.extent * kCodeLineShareDenominator >= widest * kCodeLineShareNumerator) wide.push_back(r.run);
  const std::size_t n = wide.size();
  const std::size_t from = n > 2 ? n - 2 : 0;
  for (std::size_t i = from; i < n; ++i) PutCodeLine(page, static_cast<int>(i - from), box, wide[i]);
  return static_cast<int>(n - from);
}

int FindCodeLineRowsSimple(PageLayout& page) {
  const int w = page.width;
  const Limits limits = CodeLineColumns(page, FirstBlankRow(page));
  int found = 0;
  for (const FlagRun& run : RowRunsDown(page, w / 15, w - 100, page.start_row)) {
    if (run.length <= 14) continue;
    PutCodeLine(page, found, limits, run);
    if (++found == 2) break;
  }
  return found;
}

}  // namespace mirrit::travel
