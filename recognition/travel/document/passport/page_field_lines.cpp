// The printed lines of a passport page's text area, cut into one or two
// boxes each, counted from the area's lowest row upwards.
#include <algorithm>

#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/ocr/ink_edges.h"

namespace mirrit::travel {
namespace {

// Rows of the text area are marked inked or blank, runs of inked rows become lines, and each
// line's columns are searched for the wide blank that divides it into two boxes. FindFieldLines
// drives this and first wipes stray ink from page.work, which the later row and column counts
// read, so the wiping has to precede them. The running box count is both the next index to write
// and the choice of special rules (6, 10, 14 and above), so a line gained, lost or split
// differently shifts the treatment of those after it.
struct Area {
  int left, right, first, last;
};

// The line's column flags: 1 for blank columns.
std::vector<uint8_t> BlankColumns(const PageLayout& page, const Area& area, const FlagRun& rows) {
  const int n = area.right - area.left + 1;
  std::vector<int> profile = page.ColumnInks(page.work, area.left, area.right, rows.start, rows.End());
  // A lone inked column between two empty ones would cut a wide gap in two, so 0 3 0 becomes 0 0
  // 0. Two adjacent inked columns stay.
  for (int k = 1; k < n - 1; ++k)
    if (profile[k] > 0 && profile[k - 1] == 0 && profile[k + 1] == 0) profile[k] = 0;
  std::vector<uint8_t> blank(n, 0);
  for (int k = 0; k < n; ++k) blank[k] = profile[k] <= 1;
  return blank;
}

// Ink runs narrower than 10 columns between wide blank stretches count as
// blank.
void BridgeNarrowGaps(std::vector<uint8_t>& blank) {
  std::vector<uint8_t> ink(blank.size());
  for (std::size_t k = 0; k < blank.size(); ++k) ink[k] = !blank[k];
  const std::vector<FlagRun> inks = RunsOf(ink);
  const int n = static_cast<int>(blank.size());
  auto blank_before = [&](const FlagRun& r) {
    int k = r.start - 1, len = 0;
    while (k >= 0 && blank[k]) --k, ++len;
    return len;
  };
  auto blank_after = [&](const FlagRun& r) {
    int k = r.End() + 1, len = 0;
    while (k < n && blank[k]) ++k, ++len;
    return len;
  };
  // Runs are collected first and cleared after the loop, so clearing one cannot lengthen the
  // blanks measured for its neighbour. An outermost run needs 60 blank columns on its inner side
  // only; others need them on both sides.
  std::vector<FlagRun> cleared;
  for (std::size_t i = 0; i < inks.size(); ++i) {
    const FlagRun& r = inks[i];
    if (r.length >= 10) continue;
    const bool first = i == 0, last = i + 1 == inks.size();
    const int before = blank_before(r), after = blank_after(r);
    if ((first && after > 59) || (last && before > 59) || (before > 59 && after > 59)) cleared.push_back(r);
  }
  for (const FlagRun& r : cleared) std::fill(blank.begin() + r.start, blank.begin() + r.start + r.length, 1);
}

// Widest run among `runs` (first of equal ones).
FlagRun Widest(const std::vector<FlagRun>& runs) {
  FlagRun best;
  for (const FlagRun& r : runs)
    if (r.length > best.length) best = r;
  return best;
}

void PutLineBox(PageLayout& page, int index, int left, int right, int first, int last) {
  page.box[index][0] = left;
  page.box[index][1] = right;
  page.box[index][2] = first;
  page.box[index][3] = last;
}

// Adds one or two boxes for the line; the new count.
int SplitLineBoxes(PageLayout& page, const Area& area, const FlagRun& rows, int count) {
  const int w = page.width;
  // Rows are numbered upwards, so a high start is near the page's top; there a line is not divided
  // in two at a gap of over 80 columns.
  const bool near_top = count >= 14 && rows.start >= page.height - 1 - 160;
  std::vector<uint8_t> blank = BlankColumns(page, area, rows);
  BridgeNarrowGaps(blank);
  const int n = static_cast<int>(blank.size());
  const std::vector<FlagRun> runs = RunsOf(blank);
  const bool leading = !runs.empty() && runs.front().start == 0;
  const bool trailing = !runs.empty() && runs.back().End() == n - 1;
  std::vector<FlagRun> inner;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if ((i == 0 && leading) || (i + 1 == runs.size() && trailing)) continue;
    inner.push_back(runs[i]);
  }
  // A line without a blank between its inks gets no box and uses up no number.
  if (inner.empty()) return count;
  FlagRun gap = Widest(inner);
  const int lead_end = leading ? runs.front().End() : -1;
  int ink_end = trailing ? runs.back().start - 1 : n - 1;
  // For box 6, a widest gap far to the right with little after it gives way to the widest one
  // ending in the left half, counted from the first ink. With 1000 columns and ink from column
  // 100, that half ends at 550.
  if (count == 6 && gap.start > 499 && n - 1 - gap.End() <= 150) {
    const int half_end = lead_end + 1 + (n - 1 - lead_end) / 2;
    std::vector<FlagRun> first_half;
    for (const FlagRun& r : inner)
      if (r.End() <= half_end) first_half.push_back(r);
    if (!first_half.empty()) gap = Widest(first_half);
  }
  const int trailing_length = trailing ? runs.back().length : 0;
  // A sliver of ink at the right edge beyond a gap of 200 or more is left out: the line now ends
  // before that gap, and the next widest gap before it decides the split. With none left, the line
  // is one box.
  if (gap.length >= 200 && n - 1 - gap.End() <= 19 && trailing_length <= 10 && gap.start > w / 2) {
    std::vector<FlagRun> before;
    for (const FlagRun& r : inner)
      if (r.End() < gap.start) before.push_back(r);
    ink_end = gap.start - 1;
    gap = Widest(before);
    if (gap.length == 0) {
      PutLineBox(page, count, area.left, area.left + ink_end + 5, rows.start, rows.End());
      return count + 1;
    }
  }
  if (count > 15 && gap.length >= 600 && gap.start < w / 2) {
    const int right = area.left + gap.start + 5;
    const int r = std::min(right, page.width - 1);
    // Only the part left of the gap is kept, so the rows are measured again on it; the dropped
    // part may have made the line taller.
    const int first = FirstInkRow(page.work.data(), w, area.left, rows.start, r, rows.End());
    const int last = LastInkRow(page.work.data(), w, area.left, rows.start, r, rows.End());
    PutLineBox(page, count, area.left, right, first, last);
    return count + 1;
  }
  if (gap.length > 80 && !near_top && count != 0) {
    PutLineBox(page, count, area.left, area.left + gap.start + 5, rows.start, rows.End());
    // The first box may take the table's last entry, so the second is written only where there is
    // room.
    if (count + 1 < kLayoutBoxRoom)
      PutLineBox(page, count + 1, area.left + gap.End() - 5, area.left + ink_end + 5, rows.start, rows.End());
    return count + 2;
  }
  PutLineBox(page, count, area.left, area.left + ink_end + 5, rows.start, rows.End());
  return count + 1;
}

// Sum of the blank stretches touching the row's two ends.
int EndBlanks(const PageLayout& page, const Area& area, int y) {
  int x = area.left, sum = 0;
  const int16_t* row = page.work.data() + static_cast<std::size_t>(y) * page.width;
  while (x <= area.right && row[x] == 0) ++x, ++sum;
  // A wholly blank row returns the area's full width, more than any inked row can reach, so it
  // wins as the place to split.
  if (x > area.right) return sum;
  for (int r = area.right; r >= area.left && row[r] == 0; --r) ++sum;
  return sum;
}

// A run of 50 rows or more becomes two at its widest-open row.
std::vector<FlagRun> SplitTallLine(const PageLayout& page, const Area& area, const FlagRun& run) {
  const int n = std::min(run.length, 100);
  // The search keeps to the middle of the run: for 60 rows, 20 to 49. From 100 rows on it stays at
  // 33 to 82.
  int lo = n / 3, hi = n / 3 + n / 2 - 1;
  if (hi >= run.length) hi = run.length - 1;
  int best_row = lo, best = -1;
  for (int k = lo; k <= hi && k < n; ++k) {
    const int sum = EndBlanks(page, area, run.start + k);
    if (sum > best) {
      best = sum;
      best_row = k;
    }
  }
  std::vector<FlagRun> parts;
  // The split row belongs to neither part: 60 rows split at 30 give 30 rows and 29. Parts are not
  // split again.
  if (best_row > 0) parts.push_back({run.start, best_row});
  if (run.length - best_row - 1 > 0) parts.push_back({run.start + best_row + 1, run.length - best_row - 1});
  return parts;
}

}  // namespace

// Blanks at either end are not counted, so an empty row or one with a single mark gives 0.
int LongestInnerGap(const int16_t* row, int left, int right) {
  int x = left;
  while (x <= right && row[x] == 0) ++x;
  int end = right;
  while (end >= x && row[end] == 0) --end;
  int best = 0, run = 0;
  for (; x <= end; ++x) {
    run = row[x] == 0 ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

int FindFieldLines(PageLayout& page) {
  const int w = page.width, h = page.height;
  Area area{std::max(page.text_area[0], 0), std::min(page.text_area[1], w - 1), std::max(page.text_area[2], 0),
            std::min(page.text_area[3], h - 1)};
  if (area.right < area.left || area.last < area.first) return 0;
  const int32_t* code = page.box[kFirstCodeLineBox];
  if (code[1] <= area.right && code[1] >= area.right - 50 && area.last - code[3] > 500) {
    // The wiped block is 240 rows deep: with code[3] at 700, rows 301 to 540. With code[3] below
    // 160 the range is empty and nothing is wiped.
    const int first = std::max(code[3] - 160 - 239, 0), last = std::min(code[3] - 160, h - 1);
    for (int y = first; y <= last; ++y)
      for (int x = std::max(code[1] - 30, 0); x <= area.right; ++x) page.Work(x, y) = 0;
  }
  const int rows = area.last - area.first + 1;
  std::vector<uint8_t> ink(rows, 0);
  for (int k = 0; k < rows; ++k) {
    const int y = area.first + k;
    const int count = page.RowInk(page.work, y, area.left, area.right);
    if (k > 0 && k < rows - 1 && count >= 1 && count <= 5 &&
        LongestInnerGap(page.work.data() + static_cast<std::size_t>(y) * w, area.left, area.right) >= 120) {
      // A few marks spread far apart are specks, not print. They are wiped from the image as well
      // as left unflagged, so that they neither join two lines nor show in the column profiles.
      for (int x = area.left; x <= area.right; ++x) page.Work(x, y) = 0;
      continue;
    }
    ink[k] = count > 0;
  }
  std::vector<FlagRun> lines;
  for (FlagRun r : RunsOf(ink)) {
    if (r.length <= 10) continue;
    // Runs count from the area's first row; SplitTallLine and the boxes need page rows.
    r.start += area.first;
    if (r.length >= 50) {
      for (const FlagRun& part : SplitTallLine(page, area, r)) lines.push_back(part);
    } else {
      lines.push_back(r);
    }
  }
  int count = 1;  // box 0 is the photo
  for (const FlagRun& line : lines) {
    const int before = count;
    count = SplitLineBoxes(page, area, line, count);
    if (before == 10 && count == 11) {
      PutLineBox(page, 11, w / 2, 3 * w / 4, line.start, line.End());
      count = 12;
    }
    if (count > kLastLineBox) break;
  }
  return count > 1 ? count : 0;
}

}  // namespace mirrit::travel
