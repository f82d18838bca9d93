// Crops a code-line image to the card: the rows and columns around the
// middle that still hold ink.
#include <cstring>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/code_lines/code_line_location.h"

namespace mirrit::travel {
namespace {

inline constexpr int kSmallestSide = 100;
inline constexpr int kBlankBelow = 10;
inline constexpr int kColumnMargin = 50;
// Paper within this many levels of white cannot be told from the glass
// beyond it: the image is then left whole.
inline constexpr int kLeastPaperContrast = 16;

// The paper's level: three quarters of the middle third of the image are
// darker or as dark; ink, print and patterns there (even dark bars over
// half of it) stay below it.
int PaperLevel(const uint8_t* grey, std::size_t stride, int w, int h) {
  int histogram[256] = {};
  int n = 0;
  for (int y = h / 3; y < 2 * h / 3; ++y)
    for (int x = w / 3; x < 2 * w / 3; ++x) {
      ++histogram[grey[stride * static_cast<std::size_t>(y) + x]];
      ++n;
    }
  int seen = 0;
  for (int level = 0; level < 256; ++level) {
    seen += histogram[level];
    if (4 * seen >= 3 * n) return level;
  }
  return 255;
}

}  // namespace

void TrimCodeBand(uint8_t* grey, int* width, int* height, int* left, int* first_row, int* right, int* last_row) {
  const int w = *width, h = *height;
  *left = 0;
  *first_row = 0;
  *right = w - 1;
  *last_row = h - 1;
  if (w < kSmallestSide || h < kSmallestSide) return;
  const std::size_t stride = ImageStride(w, 8);
  // A pixel is paper or ink when darker than halfway from the paper to
  // white; the glass beyond the paper is lighter.
  const int paper = PaperLevel(grey, stride, w, h);
  if (255 - paper < kLeastPaperContrast) return;
  const int ink_below = paper + (255 - paper) / 2;
  auto ink = [&](int x, int y) { return grey[stride * static_cast<std::size_t>(y) + x] < ink_below; };
  // A row or column is only told blank or not: its pixels are counted up to
  // the blank limit, so that the search passes over the document's rows and
  // columns (paper counts as ink here) without counting all of them.
  auto row_ink = [&](int y) {
    int n = 0;
    for (int x = kColumnMargin; x <= w - kColumnMargin - 1 && n < kBlankBelow; ++x) n += ink(x, y);
    return n;
  };
  int top = 0;
  for (int y = h / 3; y >= 0; --y)
    if (row_ink(y) < kBlankBelow) {
      top = y;
      break;
    }
  int bottom = h - 1;
  for (int y = 2 * h / 3; y < h; ++y)
    if (row_ink(y) < kBlankBelow) {
      bottom = y;
      break;
    }
  auto column_ink = [&](int x) {
    int n = 0;
    for (int y = top; y <= bottom && n < kBlankBelow; ++y) n += ink(x, y);
    return n;
  };
  int l = 0;
  for (int x = w / 3; x >= 0; --x)
    if (column_ink(x) < kBlankBelow) {
      l = x;
      break;
    }
  int r = w - 1;
  for (int x = 2 * w / 3; x < w; ++x)
    if (column_ink(x) < kBlankBelow) {
      r = x;
      break;
    }
  *left = l;
  *first_row = top;
  *right = r;
  *last_row = bottom;
  const int new_width = r - l + 1, new_height = bottom - top + 1;
  if (new_width == w && new_height == h) return;
  const std::size_t new_stride = ImageStride(new_width, 8);
  // Rows move towards the start of the buffer, so copying in order is safe.
  for (int y = 0; y < new_height; ++y) {
    uint8_t* to = grey + new_stride * static_cast<std::size_t>(y);
    std::memmove(to, grey + stride * static_cast<std::size_t>(y + top) + l, static_cast<std::size_t>(new_width));
    std::memset(to + new_width, 255, new_stride - new_width);
  }
  *width = new_width;
  *height = new_height;
}

}  // namespace mirrit::travel
