// Splitting a located code band into its line boxes, and pulling a line's
// right edge back from the image margin.
#include <algorithm>
#include <vector>

#include "recognition/travel/document/code_lines/code_line_steps.h"
#include "recognition/travel/ocr/ink_edges.h"

namespace mirrit::travel {
namespace {

// Both splitters rebinarise the band into the caller's labels, group its text rows into runs, drop
// runs too low for the band's height and measure the ink columns of the rest. Two lines can fall
// back on halving the band, three cannot. Trimming is a separate pass over finished boxes: it only
// reads the labels, so they must still hold the ink of those boxes' rows.
struct RowRun {
  int first;
  int last;
};

// Rebinarises the band (widened by 40 columns on the right when it stops
// short of the margin) and answers its line-row runs, first row first.
std::vector<RowRun> BandLineRuns(const uint8_t* grey, int width, int height, PixelWindow& band, SmoothedGrey* smooth,
                                 Ink ink, CodeLabels* labels, bool* ok) {
  *ok = true;
  // The band is the caller's own copy, taken by reference, so the boxes built later use the
  // widened edge too.
  if (band.right < width - 100) band.right += 40;
  if (!BinariseWindowRows(grey, width, height, band, smooth, labels, ink)) {
    *ok = false;
    return {};
  }
  // Taken only after binarising, since the view holds a bare pointer into the label pixels.
  const LabelView view = ViewOf(*labels);
  const int b = band.left, d = band.right, w = width;
  auto line_row = [&](int y) {
    int n = 0;
    for (int x = std::max(b + 50, 0); x <= std::min(d - 100, w - 1); ++x) n += view.At(x, y) != 0;
    if (n < 10) return false;
    int from_left = 0, from_right = 0;
    for (int x = std::max(b + 20, 0); x < w && view.At(x, y) == 0; ++x) ++from_left;
    for (int x = std::min(d - 20, w - 1); x >= 0 && view.At(x, y) == 0; --x) ++from_right;
    const int larger = std::max(from_left, from_right), smaller = std::min(from_left, from_right);
    // Refuses a row whose ink is one patch far from both ends. With w = 1000, band 0..999 and ink
    // in 520..600, the blanks are 500 and 379: 500 > 450, 379 >= 100 and 879 >= 750, so it is no
    // line row.
    return !(larger > 9 * w / 20 && smaller >= w / 10 && larger + smaller >= 3 * w / 4);
  };
  std::vector<RowRun> runs;
  int start = -1;
  // Goes one row past the band so that a run still open at its last row is closed.
  for (int y = band.first_row; y <= band.last_row + 1; ++y) {
    const bool line = y <= band.last_row && y < height && line_row(y);
    if (line && start < 0) start = y;
    if (!line && start >= 0) {
      runs.push_back({start, y - 1});
      start = -1;
    }
  }
  return runs;
}

CodeLineBox LineBoxOf(const LabelView& labels, const PixelWindow& band, const RowRun& run) {
  const int left = FirstInkColumn(labels.pixels, labels.width, band.left, run.first, band.right, run.last + 2);
  const int right = LastInkColumn(labels.pixels, labels.width, band.left, run.first, band.right, run.last + 2);
  return {left, right, run.first, run.last};
}

}  // namespace

bool SplitTwoCodeLines(const uint8_t* grey, int width, int height, PixelWindow band, SmoothedGrey* smooth, Ink ink,
                       CodeLabels* labels, CodeLineBox* boxes) {
  bool ok = false;
  const std::vector<RowRun> runs = BandLineRuns(grey, width, height, band, smooth, ink, labels, &ok);
  if (!ok) return false;
  const int band_height = band.last_row - band.first_row + 1;
  const RowRun* first = nullptr;
  const RowRun* last = nullptr;
  // Lower runs, such as specks, are passed over; the outermost two that remain become the lines.
  for (const RowRun& r : runs)
    if (r.last - r.first + 1 >= band_height / 4) {
      if (first == nullptr) first = &r;
      last = &r;
    }
  const int middle = (band.first_row + band.last_row) / 2;
  // For rows 100..179 a run needs 20 rows and the middle is 139. If the first such run starts at
  // 150, the upper line was missed, and the boxes become 100..139 and 140..179.
  if (first == nullptr || first->first > middle) {
    boxes[0] = {band.left, band.right, band.first_row, middle};
    boxes[1] = {band.left, band.right, middle + 1, band.last_row};
    return true;
  }
  const LabelView view = ViewOf(*labels);
  boxes[0] = LineBoxOf(view, band, *first);
  boxes[1] = LineBoxOf(view, band, *last);
  return true;
}

// Takes the first three runs of at least a sixth of the band. On false, boxes may already hold one
// or two lines.
bool SplitThreeCodeLines(const uint8_t* grey, int width, int height, PixelWindow band, SmoothedGrey* smooth, Ink ink,
                         CodeLabels* labels, CodeLineBox* boxes) {
  bool ok = false;
  const std::vector<RowRun> runs = BandLineRuns(grey, width, height, band, smooth, ink, labels, &ok);
  if (!ok) return false;
  const int band_height = band.last_row - band.first_row + 1;
  const LabelView view = ViewOf(*labels);
  int found = 0;
  for (const RowRun& r : runs) {
    if (r.last - r.first + 1 < band_height / 6) continue;
    boxes[found++] = LineBoxOf(view, band, r);
    if (found == 3) return true;
  }
  return false;
}

void TrimLineRights(const CodeLabels& labels, CodeLineBox* boxes, int count) {
  const LabelView view = ViewOf(labels);
  const int w = labels.width;
  const int long_gap = w >= 760 ? 30 : 20;
  for (int i = 0; i < count; ++i) {
    CodeLineBox& box = boxes[i];
    if (box.right < w - 20) continue;
    // TrimLineRightMargin, over the 200 columns left of the right edge
    // (fewer near the image's left edge).
    const int top = std::max(box.top, 0), bottom = std::min(box.bottom, labels.height - 1);
    const int right = std::min(box.right, w - 1);
    const int from = std::max(right - 199, 0);
    auto blank = [&](int x) {
      int n = 0;
      for (int y = top; y <= bottom; ++y) n += view.At(x, y) != 0;
      // A single ink pixel still counts as blank, so lone noise does not break a gap.
      return n < 2;
    };
    for (int x = right; x >= from;) {
      if (!blank(x)) {
        --x;
        continue;
      }
      const int run_end = x;  // the run's column nearest the edge
      while (x >= from && blank(x)) --x;
      const int run_start = x + 1;
      if (run_end - run_start + 1 < long_gap) continue;
      // Only the long gap nearest the edge is judged, and it must begin within 29 columns of it.
      // With w = 1000, right = 995 and columns 940..984 blank, 995 - 984 = 11, so the edge moves
      // to 940, just past the ink.
      if (right - run_end <= 29) box.right = run_start;
      break;
    }
  }
}

}  // namespace mirrit::travel
