#include "recognition/travel/document/code_line_pitch_cells.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "recognition/travel/document/code_line_letter_shapes.h"
#include "recognition/travel/document/line_light.h"
#include "recognition/travel/document/line_sharpening.h"
#include "recognition/travel/ocr/latin_cell_reader.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "recognition/travel/ocr/region_binarisation.h"

namespace mirrit::travel {
namespace {

inline constexpr int kLeastCellWidth = 4;
// Lines as a camera takes them: the last cell up to a quarter wider or
// narrower than the first (a line photographed at an angle), glyphs up to
// ten cells beyond the located lines (the print under a glare, lighter
// than the rest, left out when they were located), and each cell
// read at the thresholds at which the four cells either side of it read
// best (the light and the focus change along the line).
inline constexpr double kMostPhotographedBend = 0.12;
inline constexpr int kPhotographedMarginCells = 10;
inline constexpr int kNearCells = 4;
// A photo's print is sharpened before it is binarised (the glyphs out of
// focus): unsharp masking spread over this share of the line's height, the
// difference from the blur added once.
inline constexpr double kSharpenSpread = 0.12;
inline constexpr double kSharpenAmount = 1.0;
// A column with this many ink pixels holds a stroke.
inline constexpr int kInkColumnPixels = 2;
inline constexpr int kUnreadCellDistance = 3000;
// A cell read this far from its nearest class holds no glyph the classes
// know at that threshold, however much farther: a mark drawn across it (a
// ring, a pen's line) keeps it so at every threshold, and one such cell
// does not decide at which thresholds the whole line reads.
inline constexpr int kFarCellDistance = 500;
// A component of fewer pixels than this share of the cell's ink is a
// speck, or a neighbour's stroke cut off by the border.
inline constexpr double kSpeckShare = 0.06;
// A component held within this share of the cell's width at one border,
// touching it, is a neighbour's stroke reaching over.
inline constexpr double kBorderShare = 0.22;
// ... when it spans less than this share of the line's height.
inline constexpr double kReachingHeightShare = 0.6;

std::size_t GreyStrideOf(int width) { return (static_cast<std::size_t>(width) + 3) / 4 * 4; }

// One line's grey values: columns `left` .. `left` + width - 1 of the
// image, rows in picture order (row 0 the box's top row as the line
// reads), with the thresholds its cells are read at, the line's own (the
// Otsu threshold of its box) first and then darker ones towards the
// darkest print: soft print, taken at its own threshold, thickens every
// stroke until the glyphs lose their shapes.
inline constexpr int kThresholds = 6;
inline constexpr double kThresholdSteps[kThresholds] = {1.0, 0.8, 0.6, 0.45, 0.3, 0.2};

struct LineInk {
  int left = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> grey;
  int thresholds[kThresholds] = {};
  int paper = 255;           // the mean grey of the box's paper (above its own threshold)
  int darkest = 0;           // the print's darkest level
  std::vector<int> columns;  // ink pixels per column at the line's own threshold
  bool At(int x, int y, int threshold) const { return grey[static_cast<std::size_t>(y) * width + x] <= threshold; }
};

bool TakeLine(const uint8_t* grey, int width, int height, const CodeLineBox& box, int left, int right, bool even,
              LineInk* line) {
  const int top = std::max(box.top, 0), bottom = std::min(box.bottom, height - 1);
  if (bottom - top < 4 || right - left < 8) return false;
  const std::size_t stride = GreyStrideOf(width);
  line->left = left;
  line->width = right - left + 1;
  line->height = bottom - top + 1;
  try {
    line->grey.assign(static_cast<std::size_t>(line->width) * line->height, 0);
    line->columns.assign(static_cast<std::size_t>(line->width), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int r = 0; r < line->height; ++r) {
    const uint8_t* row = grey + stride * static_cast<std::size_t>(bottom - r);
    std::copy(row + left, row + right + 1, line->grey.begin() + static_cast<std::ptrdiff_t>(r) * line->width);
  }
  if (even && !EvenLineLight(line->grey.data(), line->width, line->height)) return false;
  if (even && !SharpenLine(line->grey.data(), line->width, line->height, kSharpenSpread * line->height, kSharpenAmount))
    return false;
  int histogram[256] = {};
  long pixels = 0;
  const int box_from = std::max(box.left, left) - left, box_to = std::min(box.right, right) - left;
  for (int r = 0; r < line->height; ++r)
    for (int x = box_from; x <= box_to; ++x, ++pixels)
      ++histogram[line->grey[static_cast<std::size_t>(r) * line->width + x]];
  const int threshold = HistogramOtsuThreshold(histogram, 0, 255);
  // The print's darkest level: the level of the darkest 2 % of the box.
  int darkest = 0;
  for (long seen = 0; darkest < threshold; ++darkest) {
    seen += histogram[darkest];
    if (seen * 50 >= pixels) break;
  }
  long paper_sum = 0, paper_pixels = 0;
  for (int g = threshold + 1; g < 256; ++g) {
    paper_sum += static_cast<long>(g) * histogram[g];
    paper_pixels += histogram[g];
  }
  line->paper = paper_pixels > 0 ? static_cast<int>(paper_sum / paper_pixels) : 255;
  line->darkest = darkest;
  for (int t = 0; t < kThresholds; ++t)
    line->thresholds[t] = darkest + static_cast<int>(std::lround(kThresholdSteps[t] * (threshold - darkest)));
  for (int r = 0; r < line->height; ++r)
    for (int x = 0; x < line->width; ++x)
      line->columns[static_cast<std::size_t>(x)] +=
          line->grey[static_cast<std::size_t>(r) * line->width + x] <= threshold;
  return true;
}

// A line's ink beyond its box: from column `edge` of `columns` (ink pixels
// per column) outwards (`step` -1 to the left, 1 to the right), the last
// column of the glyphs that follow one another with gaps of less than
// kGlyphGapCells of a cell, up to kPhotographedMarginCells cells on; a
// glyph at least a quarter of a cell wide.
inline constexpr double kGlyphGapCells = 0.6;
int GlyphsReach(const std::vector<int>& columns, int edge, int step, double cell) {
  const int n = static_cast<int>(columns.size());
  const int most_gap = std::max(1, static_cast<int>(kGlyphGapCells * cell));
  const int wide = std::max(1, static_cast<int>(cell / 4));
  int reach = edge, run = 0, gap = 0;
  for (int x = edge + step; x >= 0 && x < n && std::abs(x - edge) <= kPhotographedMarginCells * cell; x += step) {
    if (columns[static_cast<std::size_t>(x)] < kInkColumnPixels) {
      run = 0;
      if (++gap >= most_gap) break;
      continue;
    }
    gap = 0;
    if (++run >= wide) reach = x;
  }
  return reach;
}

// The grid: cell k spans columns origin + k * pitch + k * k * bend up to
// the next.
struct Grid {
  double origin = 0;
  double pitch = 0;
  double bend = 0;
  int Border(int k) const { return static_cast<int>(std::lround(origin + k * pitch + k * k * bend)); }
};

// The pitch and left edge putting the least ink on the cells' borders and
// outside the cells, over every line's columns summed; with a bend, the
// last cell up to `most_bend` times twice the first's width wider or
// narrower than the first (steps of a hundredth).
Grid FitGrid(const std::vector<int>& columns, int first_ink, int last_ink, int chars, double most_bend) {
  const int n = static_cast<int>(columns.size());
  std::vector<long> before(static_cast<std::size_t>(n) + 1, 0);  // ink of columns < x
  for (int x = 0; x < n; ++x)
    before[static_cast<std::size_t>(x) + 1] =
        before[static_cast<std::size_t>(x)] + columns[static_cast<std::size_t>(x)];
  auto at = [&](int x) { return x < 0 || x >= n ? 0 : columns[static_cast<std::size_t>(x)]; };
  auto ink_before = [&](int x) { return before[static_cast<std::size_t>(std::clamp(x, 0, n))]; };
  const double estimate = (last_ink - first_ink + 1) / (chars - 0.25);
  Grid best{first_ink - estimate / 8, estimate};
  long best_cost = -1;
  const int bends = static_cast<int>(std::lround(most_bend * 100));
  for (int b = -bends; b <= bends; ++b) {
    // The share of the first cell's width the last is wider by, halved;
    // the cells' mean width stays near the estimate.
    const double share = b / 100.0;
    const double first_pitch = estimate / (1 + share);
    const double bend = share * first_pitch / chars;
    for (double pitch = 0.95 * first_pitch; pitch <= 1.05 * first_pitch; pitch += 0.05) {
      for (double origin = first_ink - 0.6 * pitch; origin <= first_ink + 0.4 * pitch; origin += 0.5) {
        const Grid grid{origin, pitch, bend};
        const int start = grid.Border(0), end = grid.Border(chars);
        long cost = ink_before(start) + (ink_before(n) - ink_before(end));
        for (int k = 0; k <= chars; ++k) cost += at(grid.Border(k));
        if (best_cost < 0 || cost < best_cost) {
          best_cost = cost;
          best = grid;
        }
      }
    }
  }
  return best;
}

// The ink of a cell as its own small image (1 = ink), with the specks
// and the strokes reaching over from a neighbour left out.
struct CellInk {
  int width = 0;
  int height = 0;
  std::vector<int16_t> pixels;
  int top = -1;
  int bottom = -1;
};

CellInk CellOf(const LineInk& line, int from, int to, int threshold) {
  CellInk cell;
  from = std::max(from, 0);
  to = std::min(to, line.width - 1);
  if (to < from) return cell;
  cell.width = to - from + 1;
  cell.height = line.height;
  const std::size_t size = static_cast<std::size_t>(cell.width) * cell.height;
  cell.pixels.assign(size, 0);
  std::vector<int> component(size, -1);
  struct Extent {
    int pixels = 0, left = 0, right = 0, top = 0, bottom = 0;
  };
  std::vector<Extent> extents;
  std::vector<int> stack;
  int total = 0;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * cell.width + x;
      if (!line.At(from + x, y, threshold) || component[i] >= 0) continue;
      const int id = static_cast<int>(extents.size());
      Extent e{0, x, x, y, y};
      stack.assign(1, static_cast<int>(i));
      component[i] = id;
      while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        const int px = p % cell.width, py = p / cell.width;
        ++e.pixels;
        e.left = std::min(e.left, px);
        e.right = std::max(e.right, px);
        e.top = std::min(e.top, py);
        e.bottom = std::max(e.bottom, py);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int qx = px + dx, qy = py + dy;
            if (qx < 0 || qy < 0 || qx >= cell.width || qy >= cell.height) continue;
            const std::size_t q = static_cast<std::size_t>(qy) * cell.width + qx;
            if (component[q] >= 0 || !line.At(from + qx, qy, threshold)) continue;
            component[q] = id;
            stack.push_back(static_cast<int>(q));
          }
      }
      total += e.pixels;
      extents.push_back(e);
    }
  int largest = -1;
  for (std::size_t c = 0; c < extents.size(); ++c)
    if (largest < 0 || extents[c].pixels > extents[static_cast<std::size_t>(largest)].pixels)
      largest = static_cast<int>(c);
  const int edge = std::max(1, static_cast<int>(kBorderShare * cell.width));
  std::vector<bool> kept(extents.size(), false);
  for (std::size_t c = 0; c < extents.size(); ++c) {
    const Extent& e = extents[c];
    const bool speck = e.pixels < kSpeckShare * total;
    // A stroke of the glyph itself (an M's leg) runs most of its height.
    const bool short_stroke = e.bottom - e.top + 1 < kReachingHeightShare * cell.height;
    const bool reaching =
        short_stroke && ((e.left == 0 && e.right < edge) || (e.right == cell.width - 1 && e.left >= cell.width - edge));
    kept[c] = static_cast<int>(c) == largest || !(speck || reaching);
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (component[i] < 0 || !kept[static_cast<std::size_t>(component[i])]) continue;
    cell.pixels[i] = 1;
    const int y = static_cast<int>(i / static_cast<std::size_t>(cell.width));
    if (cell.top < 0) cell.top = y;
    cell.bottom = y;
  }
  return cell;
}

// A cell's characters ranked by their distances summed over the
// thresholds at which the line's glyphs lie within kNearThresholdShare of
// the nearest sum, but for those at which the cell's own glyph lies far
// from every class while at another it does not (a mark lighter than the
// print drawn across the glyph, ink at the lighter thresholds only); at a
// threshold whose ten nearest do not hold a character, it counts the
// tenth's distance and as much again. `sums` are the line's sums, or, of a
// photographed line, those of the cells around the cell; and of such a
// line, the thresholds at which the cell's nearest class is no code-line
// character are left out when at another it is one.
inline constexpr double kNearThresholdShare = 1.25;

bool CodeLineCharacter(int code) { return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == '<'; }

CellReading RankOverThresholds(const std::vector<CandidateList>& reads, const std::vector<bool>& inked,
                               const long* sums, long best_sum, int chars, int k, bool photographed, bool* any_ink) {
  struct Total {
    char code;
    long distance;
  };
  std::vector<Total> totals;
  std::vector<int> used;
  int32_t nearest = -1;
  *any_ink = false;
  for (int t = 0; t < kThresholds; ++t) {
    const std::size_t at = static_cast<std::size_t>(t) * chars + k;
    if (sums[t] > kNearThresholdShare * best_sum || !inked[at]) continue;
    *any_ink = true;
    used.push_back(t);
    const int32_t best = reads[at].score[0];
    nearest = nearest < 0 ? best : std::min(nearest, best);
  }
  if (nearest >= 0 && nearest <= kFarCellDistance)
    std::erase_if(used,
                  [&](int t) { return reads[static_cast<std::size_t>(t) * chars + k].score[0] > kFarCellDistance; });
  // A glyph whose nearest class is no code-line character (a dot) is a
  // blob or a stroke's piece at that threshold, when at another it is one.
  auto junk = [&](int t) {
    return !CodeLineCharacter(LatinClassCode(reads[static_cast<std::size_t>(t) * chars + k].cls[0]));
  };
  if (photographed && !std::all_of(used.begin(), used.end(), junk)) std::erase_if(used, junk);
  for (const int t : used) {
    const std::size_t at = static_cast<std::size_t>(t) * chars + k;
    for (int i = 0; i < kCandidateCount; ++i) {
      const int code = LatinClassCode(reads[at].cls[i]);
      if (code <= 0 || code >= 0x80) continue;
      if (std::none_of(totals.begin(), totals.end(), [&](const Total& x) { return x.code == code; }))
        totals.push_back({static_cast<char>(code), 0});
    }
  }
  for (Total& total : totals)
    for (const int t : used) {
      const CandidateList& c = reads[static_cast<std::size_t>(t) * chars + k];
      long distance = 2L * c.score[kCandidateCount - 1];
      for (int i = 0; i < kCandidateCount; ++i)
        if (LatinClassCode(c.cls[i]) == total.code) {
          distance = c.score[i];
          break;
        }
      total.distance += distance;
    }
  std::stable_sort(totals.begin(), totals.end(),
                   [](const Total& a, const Total& b) { return a.distance < b.distance; });
  CellReading reading;
  reading.nearest = nearest;
  for (const Total& total : totals) {
    if (reading.count == kCandidateCount) break;
    reading.code[reading.count] = total.code;
    reading.distance[reading.count] = static_cast<int32_t>(total.distance / static_cast<long>(used.size()));
    ++reading.count;
  }
  return reading;
}

// The cell's grey as ink weights, 0 at the paper's level, 1 at the
// print's darkest.
std::vector<float> InkWeights(const LineInk& line, int from, int to, int* width) {
  from = std::max(from, 0);
  to = std::min(to, line.width - 1);
  *width = std::max(to - from + 1, 0);
  std::vector<float> ink(static_cast<std::size_t>(*width) * line.height, 0.0f);
  const float range = static_cast<float>(std::max(line.paper - line.darkest, 1));
  for (int y = 0; y < line.height; ++y)
    for (int x = 0; x < *width; ++x) {
      const float level =
          static_cast<float>(line.paper - line.grey[static_cast<std::size_t>(y) * line.width + from + x]);
      ink[static_cast<std::size_t>(y) * *width + x] = std::clamp(level / range, 0.0f, 1.0f);
    }
  return ink;
}

// A cell read this far from its nearest class is poorly read: soft print
// may have swollen its glyph into another letter's outline.
inline constexpr int kPoorlyReadCell = 300;

// A poorly read cell whose nearest is a letter soft print makes of
// another (or the other way), its grey glyph showing the other's telling
// stroke, reads as the other first, at the nearest's distance. A cell
// read as an I is weighed however near it lies: the bare stem a T, an L
// or an E leaves when a printer's thin bars went faint lies near the I's
// class, and only the faint strokes beside it tell them.
void PreferLetterByShape(const LineInk& line, int from, int to, CellReading* reading) {
  if (reading->count == 0 || (reading->distance[0] < kPoorlyReadCell && reading->code[0] != 'I')) return;
  int width = 0;
  const std::vector<float> weights = InkWeights(line, from, to, &width);
  const char other = OtherLetterByShape(InkCell{&weights, width, line.height}, reading->code[0]);
  if (other == 0) return;
  const int at = static_cast<int>(std::find(reading->code, reading->code + reading->count, other) - reading->code);
  const int last = std::min(at, kCandidateCount - 1);
  for (int i = last; i > 0; --i) {
    reading->code[i] = reading->code[i - 1];
    reading->distance[i] = reading->distance[i - 1];
  }
  reading->code[0] = other;
  reading->by_shape = true;
  if (at == reading->count && reading->count < kCandidateCount) ++reading->count;
}

// A filler is the one code-line character shorter than the others: a
// photo's blur and foreshortening smudge its chevron into a blob or a dash
// the classes take for anything, and its height tells it. A cell whose ink
// at its line's own threshold spans less than this share of the lines'
// glyph height is a filler.
inline constexpr double kFillerHeightShare = 0.75;
// The lines' glyph height: the height this share of the cells' ink at
// their lines' own thresholds reaches (letters and digits outnumber the
// fillers of any code).
inline constexpr double kGlyphHeightRank = 0.8;

int GlyphHeight(const std::vector<LineInk>& inks, const Grid& grid, int chars, const uint64_t* cells_read) {
  std::vector<int> heights;
  for (std::size_t i = 0; i < inks.size(); ++i)
    for (int k = 0; k < chars; ++k) {
      if ((cells_read[i] >> k & 1U) == 0) continue;
      const CellInk cell = CellOf(inks[i], grid.Border(k), grid.Border(k + 1) - 1, inks[i].thresholds[0]);
      if (cell.top >= 0) heights.push_back(cell.bottom - cell.top + 1);
    }
  if (heights.empty()) return 0;
  const std::size_t at = std::min(heights.size() - 1, static_cast<std::size_t>(kGlyphHeightRank * heights.size()));
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(at), heights.end());
  return heights[at];
}

// The cell reads as a filler first, at its nearest's distance.
void PreferFiller(CellReading* reading) {
  if (reading->count > 0 && reading->code[0] == '<') return;
  const int at = static_cast<int>(std::find(reading->code, reading->code + reading->count, '<') - reading->code);
  const int last = std::min(at, kCandidateCount - 1);
  const int32_t nearest = reading->count > 0 ? reading->distance[0] : 0;
  for (int i = last; i > 0; --i) {
    reading->code[i] = reading->code[i - 1];
    reading->distance[i] = reading->distance[i - 1];
  }
  reading->code[0] = '<';
  reading->distance[0] = nearest;
  if (at == reading->count && reading->count < kCandidateCount) ++reading->count;
}

}  // namespace

bool ReadLinesByPitch(const uint8_t* grey, int width, int height, const CodeLineBox* boxes, int count, int chars,
                      PitchWay way, PitchLine* lines) {
  const uint64_t all[kMostPitchLines] = {~0ULL, ~0ULL, ~0ULL};
  return ReadLinesByPitch(grey, width, height, boxes, count, chars, way, lines, all);
}

bool ReadLinesByPitch(const uint8_t* grey, int width, int height, const CodeLineBox* boxes, int count, int chars,
                      PitchWay way, PitchLine* lines, const uint64_t* cells_read) {
  if (grey == nullptr || count < 1 || count > kMostPitchLines || chars < 1 || chars > kMostPitchCells) return false;
  int first_ink = width, last_ink = -1;
  for (int i = 0; i < count; ++i) {
    if (boxes[i].right <= boxes[i].left) return false;
    first_ink = std::min(first_ink, boxes[i].left);
    last_ink = std::max(last_ink, boxes[i].right);
  }
  if ((last_ink - first_ink + 1) < kLeastCellWidth * chars) return false;
  const bool photographed = way == PitchWay::kPhotographed;
  const double cell = static_cast<double>(last_ink - first_ink + 1) / chars;
  const int margin = static_cast<int>(cell) * (photographed ? kPhotographedMarginCells : 1);
  const int left = std::max(first_ink - margin, 0), right = std::min(last_ink + margin, width - 1);
  std::vector<LineInk> inks(static_cast<std::size_t>(count));
  std::vector<int> columns;
  try {
    columns.assign(static_cast<std::size_t>(right - left + 1), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    LineInk& ink = inks[static_cast<std::size_t>(i)];
    if (!TakeLine(grey, width, height, boxes[i], left, right, photographed, &ink)) return false;
    for (std::size_t x = 0; x < columns.size(); ++x) columns[x] += ink.columns[x];
  }
  if (photographed) {
    for (int i = 0; i < count; ++i) {
      const LineInk& ink = inks[static_cast<std::size_t>(i)];
      first_ink = std::min(first_ink, left + GlyphsReach(ink.columns, boxes[i].left - left, -1, cell));
      last_ink = std::max(last_ink, left + GlyphsReach(ink.columns, boxes[i].right - left, 1, cell));
    }
  }
  const double most_bend = photographed ? kMostPhotographedBend : 0.0;
  const Grid grid = FitGrid(columns, first_ink - left, last_ink - left, chars, most_bend);
  const int glyph_height = photographed ? GlyphHeight(inks, grid, chars, cells_read) : 0;
  for (int i = 0; i < count; ++i) {
    const LineInk& ink = inks[static_cast<std::size_t>(i)];
    PitchLine& line = lines[i];
    line = PitchLine{};
    line.cells = chars;
    const uint64_t read_here = cells_read[i];
    if (read_here == 0) continue;
    // Each cell read at every threshold.
    std::vector<CandidateList> reads(static_cast<std::size_t>(kThresholds) * chars);
    std::vector<bool> inked(reads.size(), false);
    long sums[kThresholds] = {};
    std::vector<long> cell_sums(reads.size(), 0);  // a cell's share of its line's sum at a threshold
    for (int t = 0; t < kThresholds; ++t) {
      for (int k = 0; k < chars; ++k) {
        if ((read_here >> k & 1U) == 0) continue;
        const std::size_t at = static_cast<std::size_t>(t) * chars + k;
        CandidateList& candidates = reads[at];
        candidates = CandidateList{};
        CellInk cell = CellOf(ink, grid.Border(k), grid.Border(k + 1) - 1, ink.thresholds[t]);
        inked[at] = cell.top >= 0;
        const LabelImage image{cell.pixels.data(), cell.width, cell.height};
        if (inked[at]) RecogLatinCell(image, 0, 0, cell.top, cell.width - 1, cell.bottom, &candidates, 0);
        const bool read = inked[at] && !(candidates.cls[0] == 0 && candidates.score[0] == kLatinRejectScore);
        // Every position of a code line is printed: a cell left without a
        // glyph at a threshold counts as far from every class.
        cell_sums[at] = read ? std::min<int>(candidates.score[0], kFarCellDistance) : kUnreadCellDistance;
        sums[t] += cell_sums[at];
      }
    }
    const long best_sum = *std::min_element(sums, sums + kThresholds);
    for (int k = 0; k < chars; ++k) {
      if ((read_here >> k & 1U) == 0) continue;
      if (photographed) {
        // A photo's light and focus change along the line: the thresholds
        // are those at which the cells around this one read best.
        long near[kThresholds] = {};
        for (int t = 0; t < kThresholds; ++t)
          for (int j = std::max(0, k - kNearCells); j <= std::min(chars - 1, k + kNearCells); ++j)
            near[t] += cell_sums[static_cast<std::size_t>(t) * chars + j];
        const long best_near = *std::min_element(near, near + kThresholds);
        line.readings[k] = RankOverThresholds(reads, inked, near, best_near, chars, k, true, &line.inked[k]);
      } else {
        line.readings[k] = RankOverThresholds(reads, inked, sums, best_sum, chars, k, false, &line.inked[k]);
      }
      if (line.inked[k]) PreferLetterByShape(ink, grid.Border(k), grid.Border(k + 1) - 1, &line.readings[k]);
      if (photographed && line.inked[k] && glyph_height > 0) {
        const CellInk own = CellOf(ink, grid.Border(k), grid.Border(k + 1) - 1, ink.thresholds[0]);
        if (own.top >= 0 && own.bottom - own.top + 1 < kFillerHeightShare * glyph_height)
          PreferFiller(&line.readings[k]);
      }
    }
  }
  return true;
}

}  // namespace mirrit::travel
