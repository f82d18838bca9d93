// Code lines as chains of glyphs: the ink map's blobs of a glyph's size,
// each joined to the nearest one to its right at about its height, and the
// chains as wide and as full of glyphs as a code line. Unlike rows across
// the whole width, a chain holds no print beside it at the same rows.
#include <algorithm>
#include <new>
#include <numeric>

#include "recognition/travel/document/code_lines/code_line_window_steps.h"

namespace mirrit::travel {
namespace {

// Glyphs of a code line's pitch (17 to 45 columns) stand 10 to 64 rows
// high; a blob of several glyphs run together (soft print, a run of
// fillers) stays within six times its height.
inline constexpr int kLeastGlyphRows = 10, kMostGlyphRows = 64;
inline constexpr int kMostGlyphWidthPerRow = 6;
// A chain may rise or fall by a twelfth of its width (5 degrees) besides
// its glyphs' height.
inline constexpr int kMostRisePerColumn = 12;
// A map that breaks into more runs is a pattern or noise throughout: it is
// not searched (2^21 runs take 32 MB).
inline constexpr std::size_t kMostRuns = std::size_t{1} << 21;

struct InkRun {
  int row, left, right;
};

struct Blob {
  int left, right, first, last;
  int Rows() const { return last - first + 1; }
  int Columns() const { return right - left + 1; }
};

// Union-find over indices.
class Sets {
 public:
  bool Resize(std::size_t n) {
    try {
      parent_.resize(n);
    } catch (const std::bad_alloc&) {
      return false;
    }
    std::iota(parent_.begin(), parent_.end(), 0u);
    return true;
  }
  uint32_t Root(uint32_t i) {
    while (parent_[i] != i) {
      parent_[i] = parent_[parent_[i]];
      i = parent_[i];
    }
    return i;
  }
  void Join(uint32_t a, uint32_t b) {
    a = Root(a);
    b = Root(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<uint32_t> parent_;
};

// The ink runs of every row, in row order and left to right; false when
// out of memory or past kMostRuns.
bool RowRuns(const std::vector<uint8_t>& ink, int w, int h, std::vector<InkRun>* runs) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = ink.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && row[x] != 0) ++x;
      if (runs->size() >= kMostRuns) return false;
      try {
        runs->push_back({y, start, x - 1});
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
  }
  return true;
}

// The 8-connected blobs of the runs.
bool Blobs(const std::vector<InkRun>& runs, std::vector<Blob>* blobs) {
  Sets sets;
  if (!sets.Resize(runs.size())) return false;
  // The runs of the row above are [scan, current) past those left of the
  // run at hand; both rows go left to right.
  std::size_t scan = 0, current = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i == 0 || runs[i].row != runs[i - 1].row) {
      scan = i > 0 && runs[i - 1].row == runs[i].row - 1 ? current : i;
      current = i;
    }
    while (scan < current && runs[scan].right < runs[i].left - 1) ++scan;
    // Runs of the row above touching this one, diagonals included.
    for (std::size_t k = scan; k < current && runs[k].left <= runs[i].right + 1; ++k)
      sets.Join(static_cast<uint32_t>(i), static_cast<uint32_t>(k));
  }
  std::vector<int> blob_of;
  try {
    blob_of.assign(runs.size(), -1);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const uint32_t root = sets.Root(static_cast<uint32_t>(i));
      const InkRun& r = runs[i];
      if (blob_of[root] < 0) {
        blob_of[root] = static_cast<int>(blobs->size());
        blobs->push_back({r.left, r.right, r.row, r.row});
        continue;
      }
      Blob& b = (*blobs)[static_cast<std::size_t>(blob_of[root])];
      b.left = std::min(b.left, r.left);
      b.right = std::max(b.right, r.right);
      b.first = std::min(b.first, r.row);
      b.last = std::max(b.last, r.row);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool GlyphSized(const Blob& b) {
  return b.Rows() >= kLeastGlyphRows && b.Rows() <= kMostGlyphRows && b.Columns() <= kMostGlyphWidthPerRow * b.Rows();
}

// The next glyph of a line: to the right within a glyph's height, its rows
// overlapping by half the lower one's, neither more than twice as high.
bool NextInLine(const Blob& a, const Blob& b) {
  const int lower = std::min(a.Rows(), b.Rows()), higher = std::max(a.Rows(), b.Rows());
  if (higher > 2 * lower) return false;
  if (b.left <= a.left || b.left - a.right - 1 > higher) return false;
  const int overlap = std::min(a.last, b.last) - std::max(a.first, b.first) + 1;
  return 2 * overlap >= lower;
}

}  // namespace

std::vector<LineRun> GlyphChainLines(const std::vector<uint8_t>& ink, int width, int height) {
  std::vector<LineRun> lines;
  std::vector<InkRun> runs;
  std::vector<Blob> blobs;
  if (!RowRuns(ink, width, height, &runs) || !Blobs(runs, &blobs)) return lines;
  std::vector<Blob> glyphs;
  Sets chains;
  try {
    for (const Blob& b : blobs)
      if (GlyphSized(b)) glyphs.push_back(b);
  } catch (const std::bad_alloc&) {
    return lines;
  }
  if (!chains.Resize(glyphs.size())) return lines;
  std::sort(glyphs.begin(), glyphs.end(), [](const Blob& a, const Blob& b) { return a.left < b.left; });
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Blob& a = glyphs[i];
    for (std::size_t k = i + 1; k < glyphs.size() && glyphs[k].left <= a.right + 1 + kMostGlyphRows; ++k)
      if (NextInLine(a, glyphs[k])) {
        // The nearest next glyph: the blobs are in column order.
        chains.Join(static_cast<uint32_t>(i), static_cast<uint32_t>(k));
        break;
      }
  }
  std::vector<Blob> spans;
  std::vector<int> span_of;
  std::vector<int> span_glyphs, span_glyph_rows;  // the glyphs of each span and their rows summed
  try {
    span_of.assign(glyphs.size(), -1);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const uint32_t root = chains.Root(static_cast<uint32_t>(i));
      const Blob& g = glyphs[i];
      if (span_of[root] < 0) {
        span_of[root] = static_cast<int>(spans.size());
        spans.push_back(g);
        span_glyphs.push_back(1);
        span_glyph_rows.push_back(g.Rows());
        continue;
      }
      const auto k = static_cast<std::size_t>(span_of[root]);
      ++span_glyphs[k];
      span_glyph_rows[k] += g.Rows();
      Blob& s = spans[k];
      s.left = std::min(s.left, g.left);
      s.right = std::max(s.right, g.right);
      s.first = std::min(s.first, g.first);
      s.last = std::max(s.last, g.last);
    }
    for (std::size_t k = 0; k < spans.size(); ++k) {
      const Blob& s = spans[k];
      const int glyph_rows = span_glyph_rows[k] / span_glyphs[k];
      if (s.Rows() > glyph_rows + s.Columns() / kMostRisePerColumn) continue;
      const Segment segment = WidestSegment(ink, width, s.left, s.right, s.first, s.last);
      if (LooksLikeCodeLine(segment)) lines.push_back({s.first, s.last, segment, glyph_rows});
    }
  } catch (const std::bad_alloc&) {
    lines.clear();
    return lines;
  }
  std::sort(lines.begin(), lines.end(), [](const LineRun& a, const LineRun& b) { return a.first < b.first; });
  return lines;
}

}  // namespace mirrit::travel
