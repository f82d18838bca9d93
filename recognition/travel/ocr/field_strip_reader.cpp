/*
 * Reads one strip of a region's label image into a list of decided field cells. RecogFieldStrip
 * checks the packed box, copies the strip into its own buffer, cleans it, cuts it into cells and
 * has them decided, re-ranked and corrected. The work happens in local buffers passed from step to
 * step, so the region stays unchanged and the output is written at the very end. PrepareFieldStrip
 * can stop the reading early when too little ink is left.
 */
#include "recognition/travel/ocr/field_strip_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/ocr/blank_window.h"
#include "recognition/travel/ocr/field_candidate_ranking.h"
#include "recognition/travel/ocr/field_substitutions.h"
#include "recognition/travel/ocr/strip_segmentation.h"

namespace mirrit::travel {
namespace {

constexpr int kMinStripHeight = 10;
constexpr int kMaxStripHeight = 249;
constexpr int kMinStripArea = 20;
constexpr int kMinStripInk = 9;
constexpr int kWideStrip = 399;
constexpr int kMaxSegmentedCells = 780;
constexpr int kLoneEntryGap = 100;

bool Ink(const int16_t* row, int x) { return row[x] != 0; }

// Whether the ink neighbours form exactly one full side of the 3 x 3 block.
bool FullSide(bool nw, bool n, bool ne, bool w, bool e, bool sw, bool s, bool se) {
  return (nw && n && ne) || (sw && s && se) || (nw && w && sw) || (ne && e && se);
}

}  // namespace

// Width is in the low 16 bits and height above it: 0x00200140 is 320 wide and 32 high.
bool IsReadableStripSize(int size) {
  const int width = size & 0xFFFF;
  const int height = (size >> 16) & 0xFFFF;
  return size >= 0 && width >= 1 && height >= kMinStripHeight && height <= kMaxStripHeight;
}

// Works in place by keeping the old contents of the row above and the current row in buffers,
// while the row below is read from the strip itself. The outermost rows and columns are not
// changed.
void SmoothFieldStrip(int16_t* strip, int width, int height) {
  if (width < 3 || height < 3) return;
  std::unique_ptr<int16_t[]> rows(new (std::nothrow) int16_t[3 * static_cast<std::size_t>(width)]);
  if (!rows) return;
  int16_t* above = rows.get();
  int16_t* here = above + width;
  std::fill(above, above + width, 0);
  std::copy_n(strip + width, width, here);
  for (int y = 1; y <= height - 2; ++y) {
    const int16_t* below = strip + (y + 1) * width;  // not yet rewritten
    int16_t* out = strip + y * width;
    for (int x = 1; x <= width - 2; ++x) {
      // Pixels x..x+5 amid paper are left as they are.
      if (x + kBlankWindowPassed < width &&
          BlankWindow(above + x - 1, here + x - 1, below + x - 1)) {
        // The loop's own step adds the remaining column.
        x += kBlankWindowPassed - 1;
        continue;
      }
      const bool nw = Ink(above, x - 1), n = Ink(above, x), ne = Ink(above, x + 1);
      const bool w = Ink(here, x - 1), e = Ink(here, x + 1);
      const bool sw = Ink(below, x - 1), s = Ink(below, x), se = Ink(below, x + 1);
      const int count = nw + n + ne + w + e + sw + s + se;
      // Three neighbours along one side mean a one-pixel bump on a straight edge, which is
      // removed. Seven or eight mean a hole or notch, which is filled.
      if (count == 3 && FullSide(nw, n, ne, w, e, sw, s, se))
        out[x] = 0;
      else if (count > 6)
        out[x] = 1;
    }
    // The old current row becomes the row above, and the next row is saved before the coming turn
    // rewrites it.
    std::swap(above, here);
    if (y + 1 <= height - 2) std::copy_n(strip + (y + 1) * width, width, here);
  }
}

// The ink is counted after the first smoothing, so specks that it removes don't help a strip to
// pass. On -1 the strip may already be altered.
int PrepareFieldStrip(int16_t* strip, int width, int height) {
  if (width <= 0 || height <= 0 || width * height <= kMinStripArea) return -1;
  SmoothFieldStrip(strip, width, height);
  int total = 0;
  int changes = 0;
  bool first = false;
  bool last = false;
  bool previous = false;
  for (int x = 0; x < width; ++x) {
    int sum = 0;
    for (int y = 0; y < height; ++y) sum += strip[y * width + x] != 0;
    total += sum;
    const bool mark = sum > 0;
    if (x == 0) first = mark;
    if (x > 0 && mark != previous) ++changes;
    previous = mark;
    last = mark;
  }
  if (total <= kMinStripInk) return -1;
  // Counts the edges of the runs of inked columns, with a run touching the strip's border given an
  // edge there. Ink in columns 3 to 5 and 9 to 12 of 20 gives 4, two per run. Fewer than four runs
  // in a strip wider than 399 lead to a second smoothing.
  const int t = first + last + changes;
  if (t < 2 || (t < 8 && width > kWideStrip)) SmoothFieldStrip(strip, width, height);
  return 0;
}

int RecogFieldStrip(const int16_t* region, int region_width, int columns, int rows, int size, FieldCell* out,
                    int mode) {
  if (region == nullptr || out == nullptr || !IsReadableStripSize(size)) return 0;
  const int left = columns & 0xFFFF;
  const int right = (columns >> 16) & 0xFFFF;
  const int top = rows & 0xFFFF;
  const int bottom = (rows >> 16) & 0xFFFF;
  const int width = size & 0xFFFF;
  const int height = (size >> 16) & 0xFFFF;
  // The region's height isn't passed in, so the caller has to make sure that the bottom row lies
  // inside the region.
  if (right - left + 1 != width || bottom - top + 1 != height || right >= region_width) return 0;

  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  std::unique_ptr<int16_t[]> strip(new (std::nothrow) int16_t[pixels]);
  std::unique_ptr<CharCell[]> cells(new (std::nothrow) CharCell[kMaxSegmentedCells + kFieldSentinelCells]);
  std::unique_ptr<FieldCell[]> decided(new (std::nothrow) FieldCell[kFieldCellRoom]);
  if (!strip || !cells || !decided) return 0;
  // A copy is needed because the cleaning rewrites pixels in place.
  for (int y = 0; y < height; ++y)
    std::copy_n(region + static_cast<std::size_t>(top + y) * region_width + left, width, strip.get() + y * width);
  if (PrepareFieldStrip(strip.get(), width, height) < 0) return 0;

  // The next two steps rework this cell list in place, and each hands its new count on.
  int count = SegmentStripCells(strip.get(), width, height, cells.get(), kMaxSegmentedCells);
  count = DropNoiseCells(strip.get(), width, height, cells.get(), count);
  count = MergeCellPieces(strip.get(), width, height, cells.get(), count);

  int entries = 0;
  FieldLineStats stats{};
  DecideFieldCells(strip.get(), width, height, cells.get(), count, decided.get(), &entries, &stats, mode);
  entries = std::clamp(entries, 0, kFieldCellRoom);
  // Ranking has to come first: the substitutions read place 0 as the best class, place 1 as the
  // runner-up, and the gap between their scores.
  RankFieldCandidates(decided.get(), entries);
  SubstituteFieldClasses(decided.get(), entries, stats, height);
  // A last entry far right of the one before it is a stray mark; both
  // columns are compared in the strip's own coordinates.
  if (entries > 5 && decided[entries - 1].left - decided[entries - 2].right >= kLoneEntryGap) --entries;
  ShiftFieldCells(decided.get(), entries, left);
  std::copy_n(decided.get(), entries, out);
  return entries;
}

}  // namespace mirrit::travel
