#include "recognition/idcard/segmentation/line_box_cleanup.h"

#include <algorithm>
#include <cstring>

namespace mirrit::idcard {
namespace {

constexpr int32_t kTallestLine = 200;

bool Empty(const PixelWindow& b) { return b.left == 0 && b.right == 0 && b.top == 0 && b.bottom == 0; }
bool TakesPart(const PixelWindow& b) { return !Empty(b) && b.bottom - b.top + 1 <= kTallestLine; }

PixelWindow Union(const PixelWindow& a, const PixelWindow& b) {
  return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

// The bytes of byte column c in rows top..bottom, or-ed together.
uint8_t ColumnInk(const uint8_t* bitmap, int32_t stride, int32_t c, int32_t top, int32_t bottom) {
  uint8_t ink = 0;
  for (int32_t y = top; y <= bottom; ++y) ink |= bitmap[static_cast<int64_t>(y) * stride + c];
  return ink;
}

// First and last row with ink in byte columns first..last.
void InkRows(const uint8_t* bitmap, int32_t stride, int32_t first, int32_t last, const PixelWindow& box, int32_t* top,
             int32_t* bottom) {
  *top = -1;
  *bottom = -1;
  for (int32_t y = box.top; y <= box.bottom; ++y)
    for (int32_t c = first; c <= last; ++c)
      if (bitmap[static_cast<int64_t>(y) * stride + c] != 0) {
        if (*top < 0) *top = y;
        *bottom = y;
        break;
      }
}

// A box of a line's parts cut off by a blank row: the tops of hanzi whose
// top part stands apart (the 土 of 袁 and the 士 of 嘉 above their 口s, a
// name of two such hanzi left 15 and 13 rows beside the 32 rows of the
// rest), sharing a row with the line's box (a piece's first row can be
// another hanzi's last) or at most 3 rows from it, within its columns (a
// hanzi's top may reach 8 columns past the rest of it) and at most half
// as high. Left apart, the pieces are too low to be lines and are dropped,
// and the line is read without them.
constexpr int32_t kCutOffRowGap = 3, kCutOffColumnSlack = 8;

bool CutOffPartOf(const PixelWindow& part, const PixelWindow& line) {
  const int32_t gap = std::max(part.top - line.bottom, line.top - part.bottom);
  const int32_t part_rows = part.bottom - part.top + 1, line_rows = line.bottom - line.top + 1;
  return gap >= 0 && gap <= kCutOffRowGap && part.left >= line.left - kCutOffColumnSlack &&
         part.right <= line.right + kCutOffColumnSlack && 2 * part_rows <= line_rows;
}

}  // namespace

void MergeLineBoxes(std::vector<PixelWindow>& boxes) {
  const std::size_t n = boxes.size();
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b) {
      PixelWindow& A = boxes[a];
      PixelWindow& B = boxes[b];
      if (a == b || !TakesPart(A) || !TakesPart(B)) continue;
      const bool overlap = A.top < B.bottom && B.top < A.bottom;
      const bool aligned = std::abs(A.top - B.top) < 5 || std::abs(A.bottom - B.bottom) < 5;
      const int32_t gap = std::max(A.left, B.left) - std::min(A.right, B.right);
      if (overlap && aligned && gap <= 30) {
        A = Union(A, B);
        B = {};
      }
    }
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b) {
      PixelWindow& A = boxes[a];
      PixelWindow& B = boxes[b];
      if (a == b || !TakesPart(A) || !TakesPart(B) || !CutOffPartOf(B, A)) continue;
      A = Union(A, B);
      B = {};
    }
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b) {
      PixelWindow& A = boxes[a];
      PixelWindow& B = boxes[b];
      if (a == b || !TakesPart(A) || !TakesPart(B)) continue;
      if (std::min(A.bottom, B.bottom) - std::max(A.top, B.top) > 1 && A.left < B.left && B.right < A.right) {
        A.top = std::min(A.top, B.top);
        A.bottom = std::max(A.bottom, B.bottom);
        B = {};
      }
    }
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b) {
      const PixelWindow& A = boxes[a];
      PixelWindow& B = boxes[b];
      if (a == b || !TakesPart(A) || Empty(B)) continue;
      if (A.left < B.left && B.right < A.right && A.top < B.top && B.bottom < A.bottom) B = {};
    }
}

void ClearBottomMarks(uint8_t* bitmap, int32_t width, int32_t height) {
  if (bitmap == nullptr || height < 500 || width < 400) return;
  const int32_t n = BitmapStride(width);
  auto row = [&](int32_t y) { return bitmap + static_cast<int64_t>(y) * n; };
  // A bar of at least 160 ink pixels (20 full bytes) among the last 50 rows.
  int32_t i = height;
  for (int32_t y = height - 50; y < height && i == height; ++y) {
    int32_t run = 0;
    for (int32_t b = 0; b < n; ++b) {
      run = row(y)[b] == 0xFF ? run + 1 : 0;
      if (run >= 20) {
        i = y;
        break;
      }
    }
  }
  if (i < height - 5) {
    int32_t j = 0;
    for (int32_t y = i; y >= 0; --y) {
      bool blank = true;
      for (int32_t b = 10; b <= n - 16 && blank; ++b) blank = row(y)[b] == 0;
      if (blank) {
        j = y;
        break;
      }
    }
    const int32_t from = i - j >= 20 ? i : height - 20;
    for (int32_t y = from; y < height; ++y) std::memset(row(y), 0, static_cast<std::size_t>(n));
  }
  // The right ends of the last rows: 200 pixels of the last 100, 144 of
  // the 120 above.
  for (int32_t y = std::max(0, height - 100); y < height; ++y)
    std::memset(row(y) + std::max(0, n - 25), 0, static_cast<std::size_t>(std::min(n, 25)));
  for (int32_t y = std::max(0, height - 220); y < height - 100; ++y)
    std::memset(row(y) + std::max(0, n - 18), 0, static_cast<std::size_t>(std::min(n, 18)));
}

void TrimLineRightEnd(const uint8_t* bitmap, int32_t width, PixelWindow& box) {
  const int32_t stride = BitmapStride(width);
  if (bitmap == nullptr || stride > 500 || box.right < box.left || box.bottom < box.top) return;
  const int32_t first = std::max(0, box.left / 8), last = std::min(stride - 1, box.right / 8);
  if (last < first) return;
  // Length of the empty run ending at each empty byte column.
  std::vector<int32_t> empty_run(static_cast<std::size_t>(last + 1), 0);
  for (int32_t c = first; c <= last; ++c)
    if (ColumnInk(bitmap, stride, c, box.top, box.bottom) == 0) empty_run[c] = (c > first ? empty_run[c - 1] : 0) + 1;
  int32_t c = last;
  while (c > first) {
    if (empty_run[c] > 0) {
      c -= empty_run[c];
      continue;
    }
    const int32_t e = c;
    int32_t i = e;
    while (i >= first && empty_run[i] == 0) --i;
    if (i <= first || e - i >= 3) return;
    const int32_t gap = empty_run[i];
    if (gap <= 5) {
      c = e - 1;
      continue;
    }
    int32_t top, bottom;
    InkRows(bitmap, stride, i + 1, e, box, &top, &bottom);
    if (bottom - top <= 6) {
      box.right = (i - gap + 1) * 8;
      c = i - gap;
      continue;
    }
    if (gap >= 20 && e - i <= 2) box.right = (i - gap + 1) * 8;
    return;
  }
}

void TrimLineRightSpeck(const uint8_t* bitmap, int32_t width, PixelWindow& box) {
  const int32_t stride = BitmapStride(width);
  if (bitmap == nullptr || box.right < box.left || box.bottom < box.top) return;
  const int32_t first = std::max(0, box.left / 8), right = std::min(stride - 1, box.right / 8);
  if (right < first || ColumnInk(bitmap, stride, right, box.top, box.bottom) == 0) return;
  int32_t i = right;
  while (i >= first && ColumnInk(bitmap, stride, i, box.top, box.bottom) != 0) --i;
  if (i < first || right - i > 2) return;
  int32_t gap = 0;
  for (int32_t k = i; k >= first && ColumnInk(bitmap, stride, k, box.top, box.bottom) == 0; --k) ++gap;
  if (gap <= 2 || i - gap < first) return;
  int32_t top, bottom;
  InkRows(bitmap, stride, i + 1, right, box, &top, &bottom);
  if (bottom - top > 6) return;
  box.right = (i - gap) * 8 + 8;
}

}  // namespace mirrit::idcard
