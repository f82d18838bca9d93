/*
 * Reads boxes of a label image as Latin lines and answers their characters in image coordinates.
 * RecogLineBoxes clips the boxes to the image, widens them over ink at their sides, splits wide
 * ones at a broad blank gap and hands each one as a strip to RecogRegionLine. The box list is
 * changed in place and may grow, so a result belongs to the box at the same index after the call,
 * and the returned count replaces the caller's.
 */
#include "recognition/travel/ocr/line_boxes.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "recognition/shared/run_lengths.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/latin_line_reader.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
using shared::FillRunLengths;

namespace {

inline constexpr int kMostExtension = 6;
inline constexpr int kMostSplitBoxes = 61;
// A split list of this length or longer is discarded, so splitting does not lengthen a list beyond
// 59 boxes.
inline constexpr int kSplitListBelow = 60;

bool ColumnHasInk(const int16_t* labels, int width, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (labels[static_cast<std::size_t>(y) * width + x] != 0) return true;
  return false;
}

// The widest blank run of columns of the box: offset from its left and
// length (first of equal ones); length 0 when there is none.
void WidestBlankRun(const int16_t* labels, int width, const LineBox& box, int* offset, int* length) {
  const int n = box.right - box.left + 1;
  std::vector<int16_t> blank(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) blank[i] = ColumnHasInk(labels, width, box.left + i, box.top, box.bottom) ? 0 : 1;
  // Each run's first column now holds its length. The strict comparison below keeps the first of
  // equally long runs.
  FillRunLengths(blank.data(), n);
  *offset = 0;
  *length = 0;
  for (int i = 0; i < n; ++i)
    if (blank[i] > *length) {
      *length = blank[i];
      *offset = i;
    }
}

// `x` is the gap's offset from the box's left and therefore also the width of the left piece.
bool SplitsAt(const LineBox& box, int x, int length) {
  const int wide = box.right - box.left + 1;
  const int high = box.bottom - box.top + 1;
  // The gap needs 30 columns, or 33 in a box narrower than 800, and the left piece must be at
  // least 30 wide.
  if (length < 30 || (length < 33 && wide < 800) || x < 30) return false;
  // More than 30 columns must remain on the right. In a box from 0 to 299, a gap of 70 at 200
  // leaves exactly 30 and is refused.
  if (box.right - (box.left + x + length - 1) <= 30) return false;
  // A left piece narrower than 60 must also be at least twice as wide as the box is high: at
  // height 25, 55 passes and 45 does not.
  if (x < 60 && x < 2 * high) return false;
  return true;
}

// Strip row 0 is the box's bottom row, so top and bottom change places. With box.bottom 130, strip
// rows 5 to 25 become image rows 105 to 125.
void StoreLine(const LineResult& line, int n, const LineBox& box, LineBoxResult* entry) {
  const int stored = std::min(n, kLineBoxCharRoom);
  for (int i = 0; i < stored; ++i) {
    const CharBox& c = line.box[i];
    entry->box[i] = {static_cast<int16_t>(box.left + c.left), static_cast<int16_t>(box.bottom - c.bottom),
                     static_cast<int16_t>(box.left + c.right), static_cast<int16_t>(box.bottom - c.top)};
    entry->text[i] = line.text[i];
  }
  // A single character is not accepted as a line and is stored as no result.
  entry->count = static_cast<int16_t>(stored == 1 ? 0 : stored);
}

}  // namespace

// Each side moves outward while its own edge column holds ink, by at most 6 columns. It stops on
// the first blank column, which then belongs to the box.
void ExtendLineBoxes(const int16_t* labels, int width, int height, LineBox* boxes, int count) {
  for (int i = 0; i < count; ++i) {
    LineBox& b = boxes[i];
    const int top = std::max(b.top, 0), bottom = std::min(b.bottom, height - 1);
    for (int k = 0; k < kMostExtension && b.left > 0 && ColumnHasInk(labels, width, b.left, top, bottom); ++k) --b.left;
    for (int k = 0; k < kMostExtension && b.right < width - 1 && ColumnHasInk(labels, width, b.right, top, bottom); ++k)
      ++b.right;
  }
}

int SplitWideLineBoxes(const int16_t* labels, int width, LineBox* boxes, int count) {
  LineBox split[kMostSplitBoxes];
  int n = 0;
  for (int i = 0; i < count && n < kMostSplitBoxes; ++i) {
    const LineBox& b = boxes[i];
    const int wide = b.right - b.left + 1, high = b.bottom - b.top + 1;
    int x = 0, length = 0;
    // Boxes outside these sizes keep length 0 and are copied unsplit.
    if (wide >= 240 && wide <= 5000 && high >= 19) WidestBlankRun(labels, width, b, &x, &length);
    if (length == 0 || !SplitsAt(b, x, length)) {
      split[n++] = b;
      continue;
    }
    // The left piece keeps the first blank column. With left 100, x 200 and length 40, the pieces
    // are 100 to 300 and 340 to the old right edge.
    split[n++] = {b.left, b.left + x, b.top, b.bottom};
    // If the list is full the right piece is missing, but a list that long is discarded below.
    if (n < kMostSplitBoxes) split[n++] = {b.left + x + length, b.right, b.top, b.bottom};
  }
  if (n == count || n >= kSplitListBelow) return count;
  std::copy(split, split + n, boxes);
  return n;
}

int RecogLineBoxes(const int16_t* labels, int width, int height, LineBox* boxes, int count, LineBoxResult* results,
                   int line_mode, int caller_value, int option) {
  count = std::clamp(count, 0, kLineBoxRoom64);
  for (int i = 0; i < count; ++i) {
    LineBox& b = boxes[i];
    b.left = std::max(b.left, 0);
    b.top = std::max(b.top, 0);
    b.right = std::min(b.right, width - 1);
    b.bottom = std::min(b.bottom, height - 1);
  }
  // Clipping must come first, because the extension reads the edge columns directly from the
  // image.
  ExtendLineBoxes(labels, width, height, boxes, count);
  count = SplitWideLineBoxes(labels, width, boxes, count);
  // The second pass can split the pieces of the first one again, so one box can become up to four.
  count = SplitWideLineBoxes(labels, width, boxes, count);
  const auto line = std::unique_ptr<LineResult>(new (std::nothrow) LineResult);
  // The reader smooths its strip in place, so it gets a copy and the label image stays unchanged.
  std::vector<int16_t> strip;
  for (int i = 0; i < count; ++i) {
    const LineBox& b = boxes[i];
    LineBoxResult& entry = results[i];
    entry.left = static_cast<int16_t>(b.left);
    entry.right = static_cast<int16_t>(b.right);
    entry.top = static_cast<int16_t>(b.top);
    entry.bottom = static_cast<int16_t>(b.bottom);
    // Set before any test, so a box that is skipped or rejected comes back with its bounds and no
    // characters.
    entry.count = 0;
    const int wide = b.right - b.left + 1, high = b.bottom - b.top + 1;
    if (!line || wide < 8 || wide > 5000 || high < 10 || high > 249) continue;
    // The box's rows in reverse order, as the line reader takes them.
    strip.assign(static_cast<std::size_t>(wide) * high, 0);
    for (int y = 0; y < high; ++y) {
      const int16_t* from = labels + static_cast<std::size_t>(b.bottom - y) * width + b.left;
      std::copy(from, from + wide, strip.begin() + static_cast<std::ptrdiff_t>(y) * wide);
    }
    *line = LineResult{};
    const int n = RecogRegionLine(strip.data(), wide, high, line.get(), line_mode, caller_value, option);
    if (n <= 0 || IsNotTextLine(line->text, n)) continue;
    StoreLine(*line, n, b, &entry);
  }
  return count;
}

}  // namespace mirrit::travel
