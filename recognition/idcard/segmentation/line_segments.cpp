/*
 * Turns the ink of one text-line label image into numbered components and then into segments, and
 * supplies the boxes, ink profiles and bordered copies measured on them. The stages share the
 * label image and the box table, and the box at index k always belongs to label k + 1. Labelling
 * comes first, the optional filters then drop components and close the numbering up again, and
 * grouping comes last because it needs components ordered by left column. Labelling and the
 * filters pass on the number of components plus one, while grouping takes the plain number.
 */
#include "recognition/idcard/segmentation/line_segments.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "recognition/idcard/segmentation/seeded_labelling.h"

namespace mirrit::idcard {
namespace {

// Running box of one region. The start values are reversed extremes, so the first pixel seen sets
// every bound.
struct Region {
  int32_t first_x = INT32_MAX;  // leftmost column, then its top row
  int32_t first_y = INT32_MAX;
  int32_t left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
  int64_t pixels = 0;
};

}  // namespace

// Works on a copy and writes `labels` only at the end, so an early return of 0 leaves the image as
// it was. An image without usable ink answers 1, which keeps it apart from that 0.
int LabelLineComponents(int16_t* labels, int32_t width, int32_t height, LineComponentBoxes& boxes) {
  if (labels == nullptr || width <= 0 || height <= 0) return 0;
  const std::size_t size = static_cast<std::size_t>(width) * height;
  std::vector<int16_t> work, runs;
  std::vector<Region> regions;
  try {
    work.assign(labels, labels + size);
    // Any non-zero input counts as ink, so an image that already carries numbers can be labelled
    // afresh.
    for (int16_t& v : work) v = v != 0 ? 1 : 0;
    runs.resize(size);
    RowRunLengthsRight(work.data(), width, height, runs.data());
    const int highest = LabelRunsSeeded(work.data(), width, height, runs.data());
    // Sized by the highest region number, so a pixel's value indexes its region directly.
    regions.resize(static_cast<std::size_t>(highest) + 1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Each region's box, size and first pixel in column-then-row order.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int16_t v = work[static_cast<std::size_t>(y) * width + x];
      // Region numbers start at 2; 0 and 1 stand for paper and ink without a region.
      if (v <= 1) continue;
      Region& r = regions[v];
      if (x < r.first_x || (x == r.first_x && y < r.first_y)) {
        r.first_x = x;
        r.first_y = y;
      }
      r.left = std::min(r.left, x);
      r.right = std::max(r.right, x);
      r.top = std::min(r.top, y);
      r.bottom = std::max(r.bottom, y);
      ++r.pixels;
    }
  std::vector<int> order;
  for (std::size_t v = 2; v < regions.size(); ++v)
    if (regions[v].pixels > 0) order.push_back(static_cast<int>(v));
  // Two regions cannot share a first pixel, so this order has no ties and the numbering is
  // repeatable.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const Region& ra = regions[a];
    const Region& rb = regions[b];
    return ra.first_x != rb.first_x ? ra.first_x < rb.first_x : ra.first_y < rb.first_y;
  });
  // Provisional numbers in that order; small regions are cleared, at most
  // kMaxLineComponents keep a number and every other pixel is cleared.
  std::vector<int16_t> number(regions.size(), 0);
  int provisional = 0, kept = 0;
  for (int v : order) {
    // Regions that are cleared below still use up a provisional number, so many specks can end the
    // loop early. As the order runs from left to right, it is the rightmost regions that then go
    // without a number.
    if (provisional >= kMaxProvisionalRegions || kept >= kMaxLineComponents) break;
    ++provisional;
    const Region& r = regions[v];
    // Both sides must be within 3 for a region to go: a 3 x 3 blot is cleared, a stroke of 4 x 1
    // stays.
    if (r.pixels == 1 || (r.right - r.left + 1 <= 3 && r.bottom - r.top + 1 <= 3)) continue;
    boxes.left[kept] = static_cast<int16_t>(r.left);
    boxes.right[kept] = static_cast<int16_t>(r.right);
    boxes.top[kept] = static_cast<int16_t>(r.top);
    boxes.bottom[kept] = static_cast<int16_t>(r.bottom);
    // The box was stored at index `kept` before this increment, which is what ties box k to label
    // k + 1.
    number[v] = static_cast<int16_t>(++kept);
  }
  // Regions passed over above still have number 0, so their pixels turn to paper here.
  for (std::size_t i = 0; i < size; ++i) {
    const int16_t v = work[i];
    labels[i] = v > 1 ? number[v] : 0;
  }
  return kept + 1;
}

int FilterTopComponents(int16_t* labels, int32_t width, int32_t height, int count, int kind,
                        LineComponentBoxes& boxes) {
  // When labelling fills the whole table its answer is one above the limit, so such a line passes
  // through unfiltered.
  if (count > kMaxLineComponents) return count;
  const int components = count - 1;
  std::vector<int16_t> renumber(static_cast<std::size_t>(std::max(components, 0)) + 1, 0);
  int kept = 0;
  for (int k = 0; k < components; ++k) {
    const int32_t left = boxes.left[k], right = boxes.right[k], top = boxes.top[k], bottom = boxes.bottom[k];
    // `rows` counts both ends but `span` is one less than the columns: a span of 15 is 16 columns
    // wide.
    const int32_t rows = bottom - top + 1, span = right - left;
    bool drop = false;
    if (top <= 1) {
      if (kind == 1) {
        drop = rows <= 2 && span <= 15;
      } else if (kind == 2) {
        drop = rows <= 4 && span >= 15;
      } else if (kind == 0 && rows <= 4 && span <= 6) {
        // The whole row under the component is searched, not just its own columns, so ink of a
        // distant component also keeps it. The labels are not rewritten until the end, so
        // components already dropped still count as ink. A component ending on the last row has
        // blank below it by definition.
        bool below_blank = true;
        if (bottom + 1 < height)
          for (int32_t x = 0; x < width && below_blank; ++x)
            below_blank = labels[static_cast<std::size_t>(bottom + 1) * width + x] == 0;
        drop = below_blank;
      }
    }
    if (drop) continue;
    // Compacts the table in place. `kept` never runs ahead of k, so no box is overwritten before
    // it has been read.
    boxes.left[kept] = static_cast<int16_t>(left);
    boxes.right[kept] = static_cast<int16_t>(right);
    boxes.top[kept] = static_cast<int16_t>(top);
    boxes.bottom[kept] = static_cast<int16_t>(bottom);
    renumber[k + 1] = static_cast<int16_t>(++kept);
  }
  // Labels of dropped components map to 0, and values beyond the table are cleared as well.
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    const int16_t v = labels[i];
    labels[i] = v > 0 && v <= components ? renumber[v] : 0;
  }
  return kept + 1;
}

namespace {

// Component k of the table, its size and place.
struct ComponentBox {
  // Bounds are inclusive, hence the + 1 in both sizes.
  int32_t left, right, top, bottom;
  int32_t Rows() const { return bottom - top + 1; }
  int32_t Columns() const { return right - left + 1; }
};

ComponentBox BoxOf(const LineComponentBoxes& boxes, int k) {
  const auto i = static_cast<std::size_t>(k);
  return {boxes.left[i], boxes.right[i], boxes.top[i], boxes.bottom[i]};
}

// Whether component k is a date's dot among the components 0 .. n - 1 of
// a line whose characters stand from row `top` to row `foot`: small, at
// the foot, nothing above or below it, and the two components nearest on
// either side of a digit's size (a piece of a Chinese character has
// pieces of other sizes beside it).
bool IsDateDot(const LineComponentBoxes& boxes, int n, int k, int32_t top, int32_t foot) {
  const int32_t h = foot - top + 1;
  const ComponentBox dot = BoxOf(boxes, k);
  // With characters 40 rows high, a dot has at most 8 rows and 8 columns, ends no more than 5 rows
  // above the foot and starts at least 20 rows below the top.
  if (dot.Rows() > h / 5 || dot.Columns() > h / 5 || dot.bottom < foot - h / 8 || dot.top < top + h / 2) return false;
  std::array<int, 2> left{-1, -1}, right{-1, -1};  // nearest, second nearest
  for (int j = 0; j < n; ++j) {
    if (j == k) continue;
    const ComponentBox c = BoxOf(boxes, j);
    // One shared column is enough to refuse, whatever the other component's size. Past this test
    // each component lies wholly to the left or wholly to the right.
    if (c.right >= dot.left && c.left <= dot.right) return false;
    if (c.right < dot.left) {
      // Nearness is measured to the edge facing the dot: the right edge on this side, the left
      // edge on the other. A new nearest pushes the former one into second place.
      if (left[0] < 0 || c.right > BoxOf(boxes, left[0]).right) {
        left[1] = left[0];
        left[0] = j;
      } else if (left[1] < 0 || c.right > BoxOf(boxes, left[1]).right) {
        left[1] = j;
      }
    } else {
      if (right[0] < 0 || c.left < BoxOf(boxes, right[0]).left) {
        right[1] = right[0];
        right[0] = j;
      } else if (right[1] < 0 || c.left < BoxOf(boxes, right[1]).left) {
        right[1] = j;
      }
    }
  }
  // At height 40 a digit is at least 24 rows high and at most 30 columns wide. A missing neighbour
  // (-1) fails, so a dot needs two digit-sized components on both sides, as both dots of
  // 2001.11.24 have.
  const auto digit_sized = [&](int j) {
    if (j < 0) return false;
    const ComponentBox c = BoxOf(boxes, j);
    return 5 * c.Rows() >= 3 * h && 4 * c.Columns() <= 3 * h;
  };
  return digit_sized(left[0]) && digit_sized(left[1]) && digit_sized(right[0]) && digit_sized(right[1]);
}

}  // namespace

int DropDateDots(int16_t* labels, int32_t width, int32_t height, int count, LineComponentBoxes& boxes) {
  if (count > kMaxLineComponents || count < 4) return count;
  const int components = count - 1;
  // The rows of the line's characters: those of its components a third of
  // the band high or more.
  int32_t top = height, foot = -1;
  for (int k = 0; k < components; ++k) {
    const ComponentBox c = BoxOf(boxes, k);
    if (3 * c.Rows() < height) continue;
    top = std::min(top, c.top);
    foot = std::max(foot, c.bottom);
  }
  // Also catches a line without a tall component, where `foot` is still -1 and `top` still the
  // image height.
  if (foot - top < 10) return count;
  std::vector<bool> drop(static_cast<std::size_t>(components), false);
  bool any = false;
  for (int k = 0; k < components; ++k) {
    // Every component is judged against the full table before any is removed, so dropping one dot
    // does not change the neighbours another is judged by.
    drop[static_cast<std::size_t>(k)] = IsDateDot(boxes, components, k, top, foot);
    any = any || drop[static_cast<std::size_t>(k)];
  }
  if (!any) return count;
  std::vector<int16_t> renumber(static_cast<std::size_t>(components) + 1, 0);
  int kept = 0;
  for (int k = 0; k < components; ++k) {
    if (drop[static_cast<std::size_t>(k)]) continue;
    const ComponentBox c = BoxOf(boxes, k);
    boxes.left[static_cast<std::size_t>(kept)] = static_cast<int16_t>(c.left);
    boxes.right[static_cast<std::size_t>(kept)] = static_cast<int16_t>(c.right);
    boxes.top[static_cast<std::size_t>(kept)] = static_cast<int16_t>(c.top);
    boxes.bottom[static_cast<std::size_t>(kept)] = static_cast<int16_t>(c.bottom);
    renumber[static_cast<std::size_t>(k) + 1] = static_cast<int16_t>(++kept);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    const int16_t v = labels[i];
    labels[i] = v > 0 && v <= components ? renumber[static_cast<std::size_t>(v)] : 0;
  }
  return kept + 1;
}

void RelabelRange(int16_t* labels, int32_t width, int32_t height, int low, int high, int16_t value) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
    if (labels[i] >= low && labels[i] <= high) labels[i] = value;
}

// Sweeps the components from left to right, growing a segment until one does not belong. A segment
// is therefore an unbroken run of components, and `count` must be their plain number, without the
// + 1 of the earlier answers.
int GroupComponentsIntoSegments(int16_t* labels, int32_t width, int32_t height, int count,
                                const LineComponentBoxes& boxes, SegmentTable& segments) {
  count = std::min(count, kMaxLineComponents);
  // Components k..j-1 (labels k + 1..j) become segment s (label s + 1). The
  // groups' label ranges lie beyond every label given before them, so the
  // relabellings are gathered and made in one pass at the end.
  std::array<int16_t, kMaxLineComponents + 1> segment_label;
  bool relabel = false;
  int s = 0;
  int k = 0;
  while (k < count && s < kMaxLineSegments) {
    const int32_t left0 = boxes.left[k];
    int32_t right = boxes.right[k], top = boxes.top[k], bottom = boxes.bottom[k];
    int j = k + 1;
    for (; j < count; ++j) {
      const int32_t L = boxes.left[j], R = boxes.right[j], T = boxes.top[j], B = boxes.bottom[j];
      bool merge;
      // With the segment ending at column 20, a component starting at 21 is still considered; one
      // starting at 22 opens the next segment.
      if (L > right + 1) break;
      // Tests run from the surest sign to the weakest: lying within the segment's columns, then
      // standing clear above or below it with at least two shared columns, then a wider overlap
      // together with a difference in height or position. For the height test, a segment ending at
      // column 20 needs a component starting at 16 or before.
      if (R <= right || L == left0) {
        merge = true;
      } else if (B <= top && right >= L + 1) {
        merge = true;
      } else if (T >= bottom && right >= L + 1) {
        merge = true;
      } else if (right > L + 3 && std::abs((bottom - top) - (B - T)) > 4) {
        merge = true;
      } else if (right > L + 6 && (std::abs(T - top) > 5 || std::abs(B - bottom) > 5)) {
        // What remains overlaps by two columns at most, or is 11 rows high or more, and is taken
        // for a neighbouring character that only touches.
        merge = true;
      } else if (right <= L + 1 || B - T >= 10) {
        merge = false;
      } else {
        // A short component joins only when its rows lie strictly inside the segment's or strictly
        // enclose them.
        merge = (bottom > B && top < T) || (bottom < B && top > T);
      }
      if (!merge) break;
      // The left bound needs no update, since later components never start further left.
      right = std::max(right, R);
      top = std::min(top, T);
      bottom = std::max(bottom, B);
    }
    segments.left[s] = static_cast<int16_t>(left0);
    segments.right[s] = static_cast<int16_t>(right);
    segments.top[s] = static_cast<int16_t>(top);
    segments.bottom[s] = static_cast<int16_t>(bottom);
    for (int label = k + 1; label <= j; ++label) segment_label[label] = static_cast<int16_t>(s + 1);
    // A lone component whose number already equals its segment's needs no rewriting; if that holds
    // for all groups, the pass over the image is skipped.
    relabel = relabel || !(j == k + 1 && k == s);
    ++s;
    k = j;
  }
  if (relabel) {
    // `segment_label` is filled only for labels 1 to k, so the upper bound keeps unset entries
    // from being read when the segment limit ends the sweep early.
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
      if (labels[i] >= 1 && labels[i] <= k) labels[i] = segment_label[labels[i]];
  }
  return s;
}

SegmentBox TightSegmentBox(const int16_t* labels, int32_t width, int32_t height, int32_t left, int32_t top,
                           int32_t right, int32_t bottom, int first, int last) {
  // Starting from crossed bounds makes a window without matching pixels come out with right < left
  // and bottom < top.
  int32_t l = width, r = 0, t = height, b = 0;
  for (int32_t y = std::max(0, top); y <= std::min(height - 1, bottom); ++y)
    for (int32_t x = std::max(0, left); x <= std::min(width - 1, right); ++x) {
      const int v = labels[static_cast<std::size_t>(y) * width + x];
      // Segment indices count from 0 and labels from 1: segments 2 to 3 are the pixels labelled 3
      // to 4.
      if (v < first + 1 || v > last + 1) continue;
      l = std::min(l, x);
      r = std::max(r, x);
      t = std::min(t, y);
      b = std::max(b, y);
    }
  return {static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

SegmentBox UnionSegmentBox(const SegmentTable& segments, int first, int last) {
  // An empty range returns these crossed extremes unchanged, so widths must not be computed from
  // it unchecked.
  SegmentBox box{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
  for (int s = std::max(0, first); s <= std::min(last, kSegmentTableSize - 1); ++s) {
    box.left = std::min(box.left, segments.left[s]);
    box.top = std::min(box.top, segments.top[s]);
    box.right = std::max(box.right, segments.right[s]);
    box.bottom = std::max(box.bottom, segments.bottom[s]);
  }
  return box;
}

void FillLineProfiles(const int16_t* labels, int32_t row_length, int32_t first_column, int32_t top_row,
                      int32_t end_column, int32_t bottom_row, LineProfiles& profiles) {
  profiles.top_gap.fill(0);
  profiles.bottom_gap.fill(0);
  if (labels == nullptr || row_length > kMaxProfileColumns) return;
  // Only columns are clipped; the caller must keep the rows within the image.
  const int32_t from = std::max(0, first_column), to = std::min({end_column, row_length, kLineProfileSize});
  for (int32_t c = from; c < to; ++c) {
    int32_t first = -1, last = -1;
    for (int32_t y = top_row; y <= bottom_row; ++y)
      if (labels[static_cast<std::size_t>(y) * row_length + c] > 0) {
        if (first < 0) first = y;
        last = y;
      }
    // The two profiles measure differently: the top one holds a row number, the bottom one a
    // distance. Over rows 2 to 21 with ink from 5 to 18 they give 5 and 3, and an empty column
    // gives 22 and 20.
    profiles.top_gap[c] = static_cast<int16_t>(first < 0 ? bottom_row + 1 : first);
    profiles.bottom_gap[c] = static_cast<int16_t>(first < 0 ? bottom_row - top_row + 1 : bottom_row - last);
  }
}

void CopyWindowBordered(const uint8_t* image, int16_t* buffer, int32_t width, int32_t left, int32_t top, int32_t right,
                        int32_t bottom) {
  const int32_t w = right - left + 3, h = bottom - top + 3;
  // A reversed window returns here with the buffer untouched. The window is not clipped, so it
  // must lie inside the image, and the buffer must hold w x h values.
  if (w <= 2 || h <= 2) return;
  std::fill(buffer, buffer + static_cast<std::size_t>(w) * h, int16_t{0});
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x)
      buffer[static_cast<std::size_t>(y - top + 1) * w + (x - left + 1)] =
          image[static_cast<std::size_t>(y) * width + x];
}

}  // namespace mirrit::idcard
