/*
 * Reads one text line from a strip of labelled pixels, where any non-zero value is ink. The strip
 * is smoothed in place, its tallest run of inked rows is copied out as the band, and the band is
 * cut into cells that the decision steps turn into characters. Both entry points share this path;
 * a region line also gets the line rules and the word correction. Work after the copy uses band
 * rows, so the character boxes are moved back to strip rows at the end.
 */
#include "recognition/travel/ocr/latin_line_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "recognition/shared/ink_count.h"
#include "recognition/shared/run_lengths.h"
#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/ocr/blank_window.h"
#include "recognition/travel/ocr/line_words.h"
#include "recognition/travel/ocr/strip_segmentation.h"

namespace mirrit::travel {
using shared::CountInkInWindow;
using shared::FillRunLengths;

namespace {

constexpr int kMaxSmoothWidth = 5000;
constexpr int kMaxSmoothHeight = 400;
constexpr int kAllRowsHeight = 500;
constexpr int kFirstCellLimit = 500;
constexpr double kDenseShare = 0.82;

// There is no bounds check: callers keep x and y inside the strip, which is why the smoothing
// loops leave out the border columns.
bool Ink(const int16_t* s, int width, int x, int y) { return s[y * width + x] != 0; }

// One pass of the smoothing rule over rows 1..height-2.
void SmoothInterior(int16_t* s, int width, int height) {
  // Works in place, so the neighbours above and to the left are already smoothed while those to
  // the right and below are not. Changing the scan order changes the result.
  for (int y = 1; y + 1 < height; ++y)
    for (int x = 1; x + 1 < width; ++x) {
      // Pixels x..x+5 amid paper stay paper (the window is read as smoothed
      // so far, as each pixel's neighbours are).
      if (x + kBlankWindowPassed < width) {
        const int16_t* at = s + (y - 1) * width + x - 1;
        if (BlankWindow(at, at + width, at + 2 * width)) {
          // The loop's own ++x adds the last step, hence the - 1.
          x += kBlankWindowPassed - 1;
          continue;
        }
      }
      const int tl = Ink(s, width, x - 1, y - 1), t = Ink(s, width, x, y - 1), tr = Ink(s, width, x + 1, y - 1);
      const int l = Ink(s, width, x - 1, y), r = Ink(s, width, x + 1, y);
      const int bl = Ink(s, width, x - 1, y + 1), b = Ink(s, width, x, y + 1), br = Ink(s, width, x + 1, y + 1);
      const int g = tl + t + tr + l + r + bl + b + br;
      const bool top = tl + t + tr == 3, bottom = bl + b + br == 3, left = tl + l + bl == 3, right = tr + r + br == 3;
      const bool side_empty = tl + t + tr == 0 || bl + b + br == 0 || tl + l + bl == 0 || tr + r + br == 0;
      int16_t& p = s[y * width + x];
      // An ink pixel whose only neighbours are the three of one side is a bump on a straight edge
      // and is removed.
      if (p != 0 && g == 3 && (top || bottom || left || right)) {
        // Seven or eight inked neighbours fill a hole. With g at 5 and one side empty, the other
        // five are all ink, for example left, right and the three below: a notch in an edge, which
        // is filled.
        p = 0;
      } else if (g > 6 || (g == 5 && side_empty)) {
        p = 1;
      }
    }
  // The last row has no row below, so only the bump case applies: ink under three inked pixels
  // with paper on both sides. Row 0 has no such pass and stays as it was.
  const int y = height - 1;
  for (int x = 1; x + 1 < width; ++x) {
    int16_t& p = s[y * width + x];
    if (p != 0 && Ink(s, width, x - 1, y - 1) && Ink(s, width, x, y - 1) && Ink(s, width, x + 1, y - 1) &&
        !Ink(s, width, x - 1, y) && !Ink(s, width, x + 1, y))
      p = 0;
  }
}

int Segment(int16_t* band, int width, int height, CharCell* cells, bool region) {
  int count = SegmentStripCells(band, width, height, cells, kFirstCellLimit);
  count = DropNoiseCells(band, width, height, cells, count);
  count = MergeCellPieces(band, width, height, cells, count);
  // Erasing an underline changes the pixels the cells were cut from, so the band is segmented and
  // merged afresh. The second round has no noise pass, and its cell limit depends on region.
  if (EraseUnderlines(band, width, height, cells, count) != 0) {
    BinariseLabels(band, width, height);
    count = SegmentStripCells(band, width, height, cells, region ? kFirstCellLimit : kMaxMergedCells);
    count = MergeCellPieces(band, width, height, cells, count);
  }
  return count;
}

// With region false the rules and the word correction are skipped and caller_value is stored as 0.
// Returns the number of characters, 0 when the line is rejected.
int ReadLine(int16_t* strip, int width, int height, LineResult* result, int line_mode, int caller_value, int option,
             bool region) {
  // This exit leaves result untouched; the later ones clear it first.
  if (width <= 0 || height <= 0) return 0;
  // Changes the caller's strip, and has to precede the band choice, which depends on which rows
  // still hold ink.
  SmoothLineStrip(strip, width, height);
  int top = 0, bottom = -1;
  if (!SelectTextBand(strip, width, height, &top, &bottom)) {
    std::memset(result, 0, sizeof *result);
    return 0;
  }
  const int band_height = bottom - top + 1;
  std::unique_ptr<int16_t[]> band(new (std::nothrow) int16_t[static_cast<std::size_t>(width) * band_height]);
  std::memset(result, 0, sizeof *result);
  if (!band) return 0;
  std::memcpy(band.get(), strip + static_cast<std::size_t>(top) * width,
              sizeof(int16_t) * static_cast<std::size_t>(width) * band_height);

  // The room beyond the 500 cells is for the sentinel cells of the later steps.
  std::vector<CharCell> cells(kFirstCellLimit + kLineSentinelCells);
  const int count = Segment(band.get(), width, band_height, cells.data(), region);
  // Counted in the copied band, whose row 0 is row top of the strip.
  result->band_top = 0;
  result->band_bottom = band_height - 1;
  // The window runs from the first cell's left edge to the last cell's right edge over the full
  // band height. With no cells the edges are 0 and the count alone rejects the line.
  if (IsImplausibleLine(band.get(), width, count, count > 0 ? cells[0].left : 0, 0,
                        count > 0 ? cells[count - 1].right : 0, band_height - 1))
    return 0;

  // Value-initialised: the cache's eviction looks at every entry's key, used
  // or not, so nothing the line reads may depend on what the heap held.
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[static_cast<std::size_t>(width) * 4]());
  std::unique_ptr<ClassCache> cache(new (std::nothrow) ClassCache());
  std::unique_ptr<GapMemoEntry[]> memo(new (std::nothrow) GapMemoEntry[kGapMemoEntries]());
  if (!block || !cache || !memo) return 0;
  result->count = 0;
  result->line_mode = line_mode;
  result->caller_value = region ? caller_value : 0;
  result->gap_memo = memo.get();
  LineWorkState work{};
  // One allocation serves several row buffers: top_row is the first width bytes and bottom_gap the
  // next width bytes.
  work.block = block.get();
  work.top_row = block.get();
  work.bottom_gap = block.get() + width;
  work.cache = cache.get();

  DecideLineCells(band.get(), width, band_height, cells.data(), count, result, &work, option);
  // Runs on the decided cells and before the mode's finishing step, while the word correction
  // needs the finished text and comes after it.
  if (region) ApplyLineRules(band.get(), width, band_height, cells.data(), result, &work, option);
  FinishLineByMode(band.get(), width, band_height, cells.data(), result, &work);
  if (region) CorrectLineWords(result);

  // Clamped first, because count is the index of the closing zero and the bound of the box loop.
  result->count = std::clamp(result->count, 0, kCodeLineMaxChars);
  result->text[result->count] = '\0';
  for (int i = 0; i < result->count; ++i) {
    // With top at 12, a box starting in band row 3 ends up at strip row 15.
    result->box[i].top = static_cast<int16_t>(result->box[i].top + top);
    result->box[i].bottom = static_cast<int16_t>(result->box[i].bottom + top);
  }
  result->gap_memo = nullptr;  // freed below
  return result->count;
}

}  // namespace

void SmoothLineStrip(int16_t* strip, int width, int height) {
  // One side of 10 or more is enough: 40 x 8 is smoothed, 9 x 9 is not. Strips 5000 wide or 400
  // high are left as they are.
  if (!(width >= 10 || height >= 10) || width >= kMaxSmoothWidth || height >= kMaxSmoothHeight) return;
  // The 3 x 3 neighbourhood needs at least three rows and columns.
  if (width < 3 || height < 3) return;
  SmoothInterior(strip, width, height);
}

bool SelectTextBand(const int16_t* strip, int width, int height, int* top, int* bottom) {
  // Above 500 rows the whole strip is taken, even one without ink.
  if (height > kAllRowsHeight) {
    *top = 0;
    *bottom = height - 1;
    return true;
  }
  std::vector<int16_t> rows(static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width && rows[y] == 0; ++x) rows[y] = strip[y * width + x] != 0 ? 1 : 0;
  // The loop below relies on the first row of each run now holding the run's length. Lengths fit
  // 16 bits, as height is at most 500 here.
  FillRunLengths(rows.data(), height);
  int best = 0, start = -1;
  for (int y = 0; y < height;) {
    if (rows[y] == 0) {
      ++y;
      continue;
    }
    // The strict comparison keeps the upper of two equal runs. Inked rows 2-4 and 7-15 give best 9
    // and start 7, so the band is 7 to 7 + 9 - 1 = 15.
    if (rows[y] > best) {
      best = rows[y];
      start = y;
    }
    // Jumps over the whole run; the length is not 0 here, so the loop moves on.
    y += rows[y];
  }
  if (start < 0) return false;
  *top = start;
  *bottom = start + best - 1;
  return true;
}

int IsImplausibleLine(const int16_t* band, int width, int cell_count, int left, int top, int right, int bottom) {
  if (cell_count <= 0) return 1;
  const int area = (right - left + 1) * (bottom - top + 1);
  // Also keeps the division below away from an area of 0.
  if (area < 10) return 1;
  const int ink = CountInkInWindow(band, width, left, top, right, bottom);
  if (ink < 10) return 1;
  // Rejects a nearly solid bar cut into few cells: 5,000 ink pixels in an area of 6,000 are 0.83,
  // too dense for 5 cells in a band wider than 200, while 6 cells pass. The width tested is the
  // band's, not the window's.
  return static_cast<double>(ink) / area > kDenseShare && cell_count < 6 && width > 200 ? 1 : 0;
}

int RecogStripLine(int16_t* strip, int width, int height, LineResult* result, int line_mode, int option) {
  return ReadLine(strip, width, height, result, line_mode, 0, option, false);
}

int RecogRegionLine(int16_t* strip, int width, int height, LineResult* result, int line_mode, int caller_value,
                    int option) {
  return ReadLine(strip, width, height, result, line_mode, caller_value, option, true);
}

}  // namespace mirrit::travel
