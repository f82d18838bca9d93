#include "recognition/travel/ocr/strip_segmentation.h"

#include <algorithm>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/shared/run_lengths.h"

namespace mirrit::travel {
using shared::RightRunLengths;

namespace {

constexpr int kComponentTable = 4096;
constexpr int kLabelLimit = kMaxComponentLabels + 1;  // the label that is never given

// The first x from `x` on (at most `width`) whose pixel is above zero, or
// (`nonzero`) not zero: background passed eight pixels at a time.
template <bool nonzero>
int NextInk(const int16_t* row, int x, int width) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 8 <= width; x += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i blank = nonzero ? _mm_cmpeq_epi16(v, zero) : _mm_cmpgt_epi16(_mm_set1_epi16(1), v);
    const auto ink = static_cast<unsigned>(~_mm_movemask_epi8(blank)) & 0xFFFFu;
    if (ink != 0) return x + __builtin_ctz(ink) / 2;
  }
#endif
  for (; x < width; ++x)
    if (nonzero ? row[x] != 0 : row[x] > 0) return x;
  return width;
}

struct Box {
  int left, right, top, bottom;
};

void Grow(Box& b, int left, int right, int top, int bottom) {
  b.left = std::min(b.left, left);
  b.right = std::max(b.right, right);
  b.top = std::min(b.top, top);
  b.bottom = std::max(b.bottom, bottom);
}

// The first pixel of a component met column by column.
struct FirstPixel {
  int x, y, root;
};

struct Components {
  Box box[kComponentTable];
  int16_t root[kComponentTable];  // the label each label was merged into
  int16_t cell[kComponentTable];  // cell number of a root, 0 when none
  FirstPixel first[kComponentTable];
  int labels = 0;
};

// Run labelling: answers false when the label table ran out (the rest of
// the image is then blank).
void LabelRuns(int16_t* image, int width, int height, Components& c) {
  for (int y = 0; y < height; ++y) {
    int16_t* row = image + y * width;
    const int16_t* above = y > 0 ? row - width : nullptr;
    for (int x = NextInk<false>(row, 0, width); x < width; x = NextInk<false>(row, x, width)) {
      const int run = row[x];
      int label = 0;
      if (above != nullptr) {
        label = std::max<int>(x > 0 ? above[x - 1] : 0, above[x]);
        if (label == 0 && x + 1 < width) label = above[x + 1];
      }
      if (label == 0) {
        if (c.labels + 1 == kLabelLimit) {
          std::fill(row, image + width * height, 0);
          return;
        }
        label = ++c.labels;
        c.box[label] = Box{width, 0, height, 0};
      }
      const int end = std::min(x + run, width);
      std::fill(row + x, row + end, static_cast<int16_t>(label));
      Grow(c.box[label], x, end - 1, y, y);
      x = end;
    }
  }
}

void MergeTouching(const int16_t* image, int width, int height, Components& c) {
  for (int y = 1; y < height; ++y) {
    const int16_t* row = image + y * width;
    const int16_t* above = row - width;
    for (int x = NextInk<true>(row, 0, width); x < width; x = NextInk<true>(row, x + 1, width)) {
      const int own = c.root[row[x]];
      int other = std::max<int>(x > 0 ? above[x - 1] : 0, above[x]);
      if (x + 1 < width && (other == 0 || c.root[other] == own)) other = above[x + 1];
      if (other == 0) continue;
      const int target = c.root[other];
      if (target == own) continue;
      for (int l = 1; l <= c.labels; ++l)
        if (c.root[l] == own) c.root[l] = static_cast<int16_t>(target);
      const Box& b = c.box[own];
      Grow(c.box[target], b.left, b.right, b.top, b.bottom);
    }
  }
}

// Every component's first pixel met column by column, each column from
// the top, in that order: the top pixel of the component in its box's
// first column, looked for from its box's top. The number of components;
// -1 when a component holds no pixel there (a table run out leaves boxes
// wider than the pixels kept), and the image must then be scanned whole.
int FirstPixels(const int16_t* image, int width, Components& c) {
  int roots = 0;
  for (int l = 1; l <= c.labels; ++l) {
    if (c.root[l] != l) continue;
    const Box& b = c.box[l];
    int y = b.top;
    while (y <= b.bottom && (image[y * width + b.left] == 0 || c.root[image[y * width + b.left]] != l)) ++y;
    if (y > b.bottom) return -1;
    c.first[roots++] = FirstPixel{b.left, y, l};
  }
  std::sort(c.first, c.first + roots,
            [](const FirstPixel& a, const FirstPixel& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return roots;
}

void FinishCell(CharCell& cell) {
  cell.width = static_cast<int16_t>(cell.right - cell.left + 1);
  cell.height = static_cast<int16_t>(cell.bottom - cell.top + 1);
  cell.keep = 1;
}

// Renumbers every pixel through `map` (old value -> new value, 0 erases;
// `map` holds 0 for 0 first and 0 for every value past its last after
// that), pixels below 0 kept: a lookup for every pixel instead of a guess
// whether it is ink.
void Renumber(int16_t* image, int pixels, const int16_t* map, int map_size) {
  for (int i = 0; i < pixels; ++i) {
    const int v = image[i];
    image[i] = v < 0 ? static_cast<int16_t>(v) : map[std::min(v, map_size + 1)];
  }
}

}  // namespace

int SegmentStripCells(int16_t* image, int width, int height, CharCell* cells, int max_cells) {
  if (width <= 0 || height <= 0 || max_cells <= 0) return 0;
  std::unique_ptr<Components> c(new (std::nothrow) Components);
  if (!c) return 0;
  RightRunLengths(image, width, height);
  LabelRuns(image, width, height, *c);
  for (int l = 0; l <= c->labels; ++l) {
    c->root[l] = static_cast<int16_t>(l);
    c->cell[l] = 0;
  }
  MergeTouching(image, width, height, *c);

  // Cells are numbered in the order their components are met column by
  // column, each column from the top.
  int count = 0;
  const auto number = [&](int root) {
    c->cell[root] = static_cast<int16_t>(++count);
    const Box& b = c->box[root];
    CharCell& cell = cells[count - 1];
    cell = CharCell{};
    cell.left = static_cast<int16_t>(b.left);
    cell.right = static_cast<int16_t>(b.right);
    cell.top = static_cast<int16_t>(b.top);
    cell.bottom = static_cast<int16_t>(b.bottom);
    FinishCell(cell);
  };
  const int roots = FirstPixels(image, width, *c);
  if (roots >= 0) {
    for (int k = 0; k < roots && count < max_cells; ++k) number(c->first[k].root);
  } else {
    for (int x = 0; x < width && count < max_cells; ++x)
      for (int y = 0; y < height && count < max_cells; ++y) {
        const int v = image[y * width + x];
        if (v != 0 && c->cell[c->root[v]] == 0) number(c->root[v]);
      }
  }
  // Every pixel holds a label 0-labels, and label 0 is its own root with
  // no cell: a lookup for every pixel instead of a guess whether it is ink,
  // but eight pixels of background at once keep their zeros.
  const int pixels = width * height;
  int i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= pixels; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_setzero_si128())) == 0xFFFF) continue;
    for (int k = i; k < i + 8; ++k) image[k] = c->cell[c->root[image[k]]];
  }
#endif
  for (; i < pixels; ++i) image[i] = c->cell[c->root[image[i]]];
  return count;
}

int DropNoiseCells(int16_t* image, int width, int height, CharCell* cells, int count) {
  bool dropped = false;
  for (int i = 0; i < count; ++i) {
    const CharCell& k = cells[i];
    const bool noise =
        (k.width > 74 && k.height <= 8) || (k.width <= 7 && k.height <= 1) || (k.width <= 1 && k.height <= 4);
    cells[i].keep = noise ? 0 : 1;
    dropped = dropped || noise;
  }
  if (!dropped) return count;
  // Old cell number -> new one, 0 -> 0 first and 0 after the last.
  std::unique_ptr<int16_t[]> map(new (std::nothrow) int16_t[static_cast<std::size_t>(count) + 2]);
  if (!map) return 0;
  map[0] = 0;
  map[count + 1] = 0;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (cells[i].keep == 0) {
      map[i + 1] = 0;
      continue;
    }
    cells[kept] = cells[i];
    map[i + 1] = static_cast<int16_t>(++kept);
  }
  Renumber(image, width * height, map.get(), count);
  return kept;
}

namespace {

enum class Merge { kNo, kExtendRows, kExtendRight, kAbove, kBelow };

// Whether the next cell n belongs to the character of the current cell c.
Merge MergeRule(const CharCell& c, const CharCell& n) {
  const int L = c.left, R = c.right, T = c.top, B = c.bottom;
  const int l = n.left, r = n.right, t = n.top, b = n.bottom;
  if (l > R + 1) return Merge::kNo;
  if (R >= r) return Merge::kExtendRows;
  if (L == l) return Merge::kExtendRight;
  if (b <= T && R > l + 1) return Merge::kAbove;
  if (t >= B && R > l + 1) return Merge::kBelow;
  if (R > l + 3 && std::abs((t - T) + (B - b)) > 4) return Merge::kExtendRight;
  if (R > l + 6 && (std::abs(t - T) > 5 || std::abs(b - B) > 5)) return Merge::kExtendRight;
  if (R <= l + 1 || b - t >= 10) return Merge::kNo;
  if ((B > b && T < t) || (B < b && T > t)) return Merge::kExtendRight;
  return Merge::kNo;
}

void Absorb(CharCell& c, const CharCell& n, Merge how) {
  switch (how) {
    case Merge::kExtendRight: c.right = n.right; [[fallthrough]];
    case Merge::kExtendRows:
      c.top = std::min(c.top, n.top);
      c.bottom = std::max(c.bottom, n.bottom);
      break;
    case Merge::kAbove:
      c.top = n.top;
      c.right = std::max(c.right, n.right);
      break;
    case Merge::kBelow:
      c.bottom = n.bottom;
      c.right = std::max(c.right, n.right);
      break;
    case Merge::kNo: break;
  }
}

}  // namespace

int MergeCellPieces(int16_t* image, int width, int height, CharCell* cells, int count) {
  if (count <= 0) return 0;
  // Old cell number -> new one, 0 -> 0 first and 0 after the last.
  std::unique_ptr<int16_t[]> map(new (std::nothrow) int16_t[static_cast<std::size_t>(count) + 2]);
  if (!map) return 0;
  std::fill(map.get(), map.get() + count + 2, 0);  // cells never reached lose their ink
  int out = 0;
  int i = 0;
  while (i < count && out < kMaxMergedCells) {
    CharCell current = cells[i];
    map[i + 1] = static_cast<int16_t>(out + 1);
    int j = i + 1;
    for (; j < count; ++j) {
      const Merge how = MergeRule(current, cells[j]);
      if (how == Merge::kNo) break;
      Absorb(current, cells[j], how);
      map[j + 1] = static_cast<int16_t>(out + 1);
    }
    FinishCell(current);
    cells[out++] = current;
    i = j;
  }
  Renumber(image, width * height, map.get(), count);
  return out;
}

namespace {

constexpr int kMaxUnderlineWidth = 1000;
constexpr double kUnderlineShare = 0.45;

// Looks for a line of 1-5 (or 6) rows at the bottom of the box and erases
// it from every column; answers its thickness or 0.
int EraseInBox(int16_t* image, int width, int height, int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  const int columns = right - left + 1;
  const int rows = bottom - top + 1;
  if (columns > kMaxUnderlineWidth || rows <= 5 || columns <= 0) return 0;
  const int depth = std::max(rows / 3, 6);
  auto ink = [&](int x, int k) {
    const int y = bottom - k;
    return y >= 0 && image[y * width + x] != 0;
  };

  int hist[8] = {};
  struct Run {
    int first, last;
  };
  std::unique_ptr<Run[]> runs(new (std::nothrow) Run[columns]);
  if (!runs) return 0;
  for (int x = left; x <= right; ++x) {
    Run& run = runs[x - left];
    run = {-1, -1};
    for (int k = 0; k < depth; ++k) {
      if (run.first < 0) {
        if (ink(x, k)) run.first = k;
      } else if (!ink(x, k)) {
        run.last = k;
        break;
      }
    }
    const int len = run.last - run.first;
    if (run.first >= 0 && run.last >= 0 && len >= 1 && len <= 5) ++hist[len];
  }
  int t = 1;
  int sum = 0;
  for (int v = 1; v <= 5; ++v) {
    sum += hist[v];
    if (hist[v] > hist[t]) t = v;
  }
  if (static_cast<double>(sum + 1) / (columns + 1) <= kUnderlineShare) return 0;
  int thickness = 0;
  if (hist[t] / 3 < hist[t + 1] && hist[t + 2] < hist[t] / 10 && t < 5) {
    thickness = t + 1;
  } else if (columns / 3 < hist[t] + hist[t - 1] || columns / 3 < hist[t] + hist[t + 1]) {
    thickness = t;
  }
  if (thickness == 0) return 0;
  for (int x = left; x <= right; ++x) {
    const Run& run = runs[x - left];
    if (run.first < 0) continue;
    const int len = run.last - run.first;
    const int end = (run.last < 0 || len > thickness + 1) ? run.first + thickness : run.last;
    for (int k = run.first; k < end; ++k) {
      const int y = bottom - k;
      if (y >= 0) image[y * width + x] = 0;
    }
  }
  return thickness;
}

bool IsCandidate(const CharCell* cells, int k, int strip_width) {
  const CharCell& c = cells[k];
  if ((c.width <= 5 * c.height && c.width <= strip_width / 2) || c.width <= 100 || strip_width <= 200 || c.bottom <= 24)
    return false;
  if (k > 0 && cells[k - 1].width <= 6 && c.width <= 280) return false;
  return true;
}

}  // namespace

int EraseUnderlines(int16_t* image, int width, int height, const CharCell* cells, int count) {
  int remembered = 0;
  for (int k = 0; k < count; ++k) {
    const CharCell& c = cells[k];
    if (IsCandidate(cells, k, width)) {
      const int t = EraseInBox(image, width, height, c.left, c.top, c.right, c.bottom);
      if (t != 0) remembered = t;
      continue;
    }
    int t = -1;
    if (count == 3 && c.width > 4 * c.height && 100 * c.width > 85 * width && c.width > 100)
      t = EraseInBox(image, width, height, cells[0].left, c.top, cells[2].right, c.bottom);
    else if (count == 1 && c.width > 6 * c.height && c.width > 120)
      t = EraseInBox(image, width, height, c.left, c.top, c.right, c.bottom);
    if (t >= 0) return t != 0 ? t : remembered;
  }
  return remembered;
}

void BinariseLabels(int16_t* image, int width, int height) {
  for (int i = 0; i < width * height; ++i)
    if (image[i] != 0) image[i] = 1;
}

}  // namespace mirrit::travel
