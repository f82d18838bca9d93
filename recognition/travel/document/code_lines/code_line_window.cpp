// Finding the code lines of a document that lies somewhere on a larger
// glass: rows of code-line glyphs are looked for anywhere on the image,
// against the local background, and the window around them is cut out the
// way the scanner's window would show them.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/code_lines/code_line_location.h"
#include "recognition/travel/document/code_lines/code_line_window_steps.h"

namespace mirrit::travel {
namespace {

inline constexpr int kBoxRadius = 15;     // local background: a 31 x 31 mean
inline constexpr int kInkBelowMean = 45;  // ink is this much darker than it
// or, in dim light, at most this share of it
inline constexpr uint32_t kShareNumerator = 4, kShareDenominator = 5;
inline constexpr int kLeastRowInk = 10;
inline constexpr int kLeastLineRows = 12;
inline constexpr int kMostLineRows = 90;
inline constexpr int kJoinedGap = 45;  // columns: a wider gap ends a line
inline constexpr int kLeastGlyphs = 21;
inline constexpr int kLeastLineWidth = 500;
inline constexpr int kLeastPitch = 17, kMostPitch = 45;

// Lines of one code lie over one another: their column spans overlap by
// four fifths of the shorter one.
bool OverOneAnother(const Segment& a, const Segment& b) {
  const int overlap = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
  const int shorter = std::min(a.right - a.left, b.right - b.left) + 1;
  return 5 * overlap >= 4 * shorter;
}

// The first line after lines[from - 1] that lies below `above` (starting
// three quarters of a glyph's height below it or more, within three) and
// over `over`; 0 when none. Lines of one code lie askew alike, so their
// first rows are as far apart as the lines.
std::size_t NextLineBelow(const std::vector<LineRun>& lines, std::size_t from, const LineRun& above,
                          const Segment& over) {
  const int glyph = above.glyph_rows;
  for (std::size_t k = from; k < lines.size(); ++k) {
    const LineRun& b = lines[k];
    if (b.first - above.first > 3 * glyph) break;
    if (4 * (b.first - above.first) >= 3 * glyph && OverOneAnother(b.segment, over)) return k;
  }
  return 0;
}

// The window of the first two or three lines one above the other, about as
// wide, from lines[from] on; from is moved past its first line. false
// when there is none.
bool NextWindow(const std::vector<LineRun>& lines, std::size_t* from, int width, int height, CodeLineWindow* window) {
  for (std::size_t i = *from; i + 1 < lines.size(); ++i) {
    const LineRun& a = lines[i];
    const std::size_t second = NextLineBelow(lines, i + 1, a, a.segment);
    if (second == 0) continue;
    const std::size_t third = NextLineBelow(lines, second + 1, lines[second], a.segment);
    const std::size_t last = third != 0 ? third : second;
    int left = width, right = 0;
    for (const std::size_t k : {i, second, last}) {
      left = std::min(left, lines[k].segment.left);
      right = std::max(right, lines[k].segment.right);
    }
    const int span = right - left + 1;
    const int block = lines[last].last - a.first + 1;
    // As the scanner's window shows them: a margin of a fourteenth of the
    // lines' width at each side, the lines low in the picture (low stored
    // rows) with paper above them.
    window->left = std::max(0, left - span / 14);
    window->right = std::min(width - 1, right + span / 14);
    window->first_row = std::max(0, a.first - block / 2);
    window->last_row = std::min(height - 1, lines[last].last + 2 * block);
    *from = i + 1;
    return true;
  }
  *from = lines.size();
  return false;
}

// Windows around the same lines start within a margin of each other.
bool SameWindow(const CodeLineWindow& a, const CodeLineWindow& b) {
  const int margin = (a.right - a.left + 1) / 14;
  return std::abs(a.left - b.left) <= margin && std::abs(a.first_row - b.first_row) <= margin;
}

}  // namespace

bool InkMap(const uint8_t* grey, int w, int h, std::vector<uint8_t>* ink, InkContrast contrast) {
  const std::size_t stride = ImageStride(w, 8);
  std::vector<uint32_t> integral;
  try {
    integral.assign(static_cast<std::size_t>(w + 1) * (h + 1), 0);
    ink->assign(static_cast<std::size_t>(w) * h, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  auto at = [&](int x, int y) -> uint32_t& { return integral[static_cast<std::size_t>(y) * (w + 1) + x]; };
  for (int y = 0; y < h; ++y) {
    uint32_t row = 0;
    for (int x = 0; x < w; ++x) {
      row += grey[stride * y + x];
      at(x + 1, y + 1) = at(x + 1, y) + row;
    }
  }
  for (int y = 0; y < h; ++y) {
    const int y0 = std::max(0, y - kBoxRadius), y1 = std::min(h, y + kBoxRadius + 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::max(0, x - kBoxRadius), x1 = std::min(w, x + kBoxRadius + 1);
      const uint32_t sum = at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
      const auto area = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
      const uint32_t level = grey[stride * y + x];
      // grey + kInkBelowMean < floor(sum / area), or grey at most four
      // fifths of sum / area, without the division.
      (*ink)[static_cast<std::size_t>(y) * w + x] = contrast == InkContrast::kStep
                                                        ? (level + kInkBelowMean + 1u) * area <= sum
                                                        : kShareDenominator * level * area <= kShareNumerator * sum;
    }
  }
  return true;
}

Segment WidestSegment(const std::vector<uint8_t>& ink, int w, int left, int right, int first, int last) {
  left = std::max(left, 0);
  right = std::min(right, w - 1);
  std::vector<int> sums(static_cast<std::size_t>(w), 0);
  for (int y = first; y <= last; ++y)
    for (int x = left; x <= right; ++x) sums[x] += ink[static_cast<std::size_t>(y) * w + x];
  Segment best{0, -1, 0};
  int x = left;
  while (x <= right) {
    while (x <= right && sums[x] == 0) ++x;
    if (x > right) break;
    Segment s{x, x, 0};
    int gap = 0, run = 0;
    for (; x <= right; ++x) {
      if (sums[x] > 0) {
        if (run == 0 && gap > 0) gap = 0;
        ++run;
        s.right = x;
      } else {
        if (run > 3) ++s.glyphs;
        run = 0;
        if (++gap > kJoinedGap) break;
      }
    }
    if (run > 3) ++s.glyphs;
    if (s.right - s.left > best.right - best.left) best = s;
  }
  return best;
}

bool LooksLikeCodeLine(const Segment& s) {
  const int width = s.right - s.left + 1;
  if (width < kLeastLineWidth || s.glyphs < kLeastGlyphs) return false;
  const int pitch = width / s.glyphs;
  return pitch >= kLeastPitch && pitch <= kMostPitch;
}

std::vector<LineRun> RowRunLines(const std::vector<uint8_t>& ink, int width, int height) {
  std::vector<LineRun> lines;
  int start = -1;
  for (int y = 0; y <= height; ++y) {
    int n = 0;
    if (y < height)
      for (int x = 0; x < width; ++x) n += ink[static_cast<std::size_t>(y) * width + x];
    const bool text = y < height && n >= kLeastRowInk;
    if (text && start < 0) start = y;
    if (text || start < 0) continue;
    const int rows = y - start;
    if (rows >= kLeastLineRows && rows <= kMostLineRows) {
      const Segment s = WidestSegment(ink, width, 0, width - 1, start, y - 1);
      if (LooksLikeCodeLine(s)) lines.push_back({start, y - 1, s, rows});
    }
    start = -1;
  }
  return lines;
}

int FindCodeLineWindows(const uint8_t* grey, int width, int height, CodeLineWindow* windows, int most) {
  if (grey == nullptr || width < 200 || height < 60 || most < 1) return 0;
  int count = 0;
  // Ink a fixed step below its surroundings first; where that finds no
  // lines at all, ink by its share of them: under dim light the print is
  // as much darker in proportion, but by fewer levels.
  for (const InkContrast contrast : {InkContrast::kStep, InkContrast::kShare}) {
    if (count > 0) break;
    std::vector<uint8_t> ink;
    if (!InkMap(grey, width, height, &ink, contrast)) return count;
    // Rows across the width first, as they always were looked for; then
    // the chains of glyphs, which find the lines among print beside them.
    for (const bool chains : {false, true}) {
      const std::vector<LineRun> lines = chains ? GlyphChainLines(ink, width, height) : RowRunLines(ink, width, height);
      std::size_t from = 0;
      CodeLineWindow window;
      while (count < most && NextWindow(lines, &from, width, height, &window)) {
        bool known = false;
        for (int k = 0; k < count; ++k) known = known || SameWindow(windows[k], window);
        if (!known) windows[count++] = window;
      }
    }
  }
  return count;
}

bool CropImage(const uint8_t* grey, int width, int height, const CodeLineWindow& window, uint8_t** out, int* out_width,
               int* out_height) {
  const int w = window.right - window.left + 1, h = window.last_row - window.first_row + 1;
  if (w < 1 || h < 1 || window.left < 0 || window.first_row < 0 || window.right >= width || window.last_row >= height)
    return false;
  const std::size_t bytes = ImageBytes(w, h, 8);
  uint8_t* pixels = AllocateImage(bytes, 255);
  if (pixels == nullptr) return false;
  const std::size_t from_stride = ImageStride(width, 8), to_stride = ImageStride(w, 8);
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels + to_stride * y, grey + from_stride * (y + window.first_row) + window.left,
                static_cast<std::size_t>(w));
  *out = pixels;
  *out_width = w;
  *out_height = h;
  return true;
}

}  // namespace mirrit::travel
