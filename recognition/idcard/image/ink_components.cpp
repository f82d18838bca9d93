#include "recognition/idcard/image/ink_components.h"

#include <algorithm>
#include <bit>
#include <new>
#include <queue>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirrit::idcard {
namespace {

struct Run {
  int32_t start;
  int32_t end;
  int32_t slot;
};

class RunCollector {
 public:
  RunCollector(int32_t width, int32_t height)
      : slot_limit_(std::min<int64_t>(static_cast<int64_t>((width + 1) / 2) * ((height + 1) / 2), kMaxComponentSlots)) {
  }

  // Adds the runs of one row; false when the collection must fail.
  bool AddRow(int32_t y, std::vector<Run>& current) {
    // Both rows' runs are ordered and apart, so the runs above that touch a
    // run (8-connected) are consecutive, and those left of one run are left
    // of every later one.
    std::size_t first_above = 0;
    for (Run& run : current) {
      int32_t owner = -1;
      while (first_above < previous_.size() && previous_[first_above].end < run.start - 1) ++first_above;
      for (std::size_t k = first_above; k < previous_.size() && previous_[k].start <= run.end + 1; ++k) {
        const Run& above = previous_[k];
        if (owner < 0) {
          owner = above.slot;
        } else if (above.slot != owner) {
          Absorb(owner, above.slot, current);
        }
      }
      if (owner < 0) {
        owner = TakeSlot();
        if (owner < 0) return false;
        slots_[owner] = {run.start, run.end, y, y, 0};
      }
      InkComponent& c = slots_[owner];
      c.left = std::min(c.left, run.start);
      c.right = std::max(c.right, run.end);
      c.bottom = y;
      c.ink += run.end - run.start + 1;
      run.slot = owner;
    }
    previous_.swap(current);
    return true;
  }

  std::vector<InkComponent> Live() const {
    std::vector<InkComponent> out;
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (live_[i]) out.push_back(slots_[i]);
    return out;
  }

 private:
  int32_t TakeSlot() {
    if (!freed_.empty()) {
      const int32_t s = freed_.top();
      freed_.pop();
      live_[s] = true;
      return s;
    }
    if (static_cast<int64_t>(slots_.size()) >= slot_limit_) return -1;
    slots_.push_back({});
    live_.push_back(true);
    return static_cast<int32_t>(slots_.size()) - 1;
  }

  void Absorb(int32_t owner, int32_t absorbed, std::vector<Run>& current) {
    InkComponent& o = slots_[owner];
    const InkComponent& a = slots_[absorbed];
    o.left = std::min(o.left, a.left);
    o.right = std::max(o.right, a.right);
    o.top = std::min(o.top, a.top);
    o.bottom = std::max(o.bottom, a.bottom);
    o.ink += a.ink;
    live_[absorbed] = false;
    freed_.push(absorbed);
    for (Run& r : previous_)
      if (r.slot == absorbed) r.slot = owner;
    for (Run& r : current)
      if (r.slot == absorbed) r.slot = owner;
  }

  int64_t slot_limit_;
  std::vector<InkComponent> slots_;
  std::vector<bool> live_;
  std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>> freed_;
  std::vector<Run> previous_;
};

// The runs of one row: `next_ink(x)` answers the first ink column at or
// after x, `next_paper(x)` the first column that is not ink (width when
// none). False when the row holds too many runs.
template <typename NextInk, typename NextPaper>
bool RowRuns(int32_t width, NextInk next_ink, NextPaper next_paper, std::vector<Run>& runs) {
  for (int32_t x = next_ink(0); x < width; x = next_ink(x)) {
    const int32_t end = next_paper(x);
    if (static_cast<int32_t>(runs.size()) >= kMaxRunsPerRow) return false;
    runs.push_back({x, end - 1, -1});
    x = end;
  }
  return true;
}

// `row_runs(y, runs)` fills the runs of row y.
template <typename FillRowRuns>
std::optional<std::vector<InkComponent>> Collect(int32_t width, int32_t height, FillRowRuns row_runs) {
  if (width <= 0 || height <= 0) return std::vector<InkComponent>{};
  try {
    RunCollector collector(width, height);
    std::vector<Run> runs;
    runs.reserve(kMaxRunsPerRow);
    for (int32_t y = 0; y < height; ++y) {
      runs.clear();
      if (!row_runs(y, runs)) return std::nullopt;
      if (!collector.AddRow(y, runs)) return std::nullopt;
    }
    return collector.Live();
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// The first column at or after x whose pixel is (`dark`) or is not below
// the threshold, or width. Sixteen pixels are compared at a time: a value
// is below t when it equals its minimum with t - 1.
int32_t FirstOfShade(const uint8_t* row, int32_t x, int32_t width, int threshold, bool dark) {
  if (threshold <= 0 || threshold > 255) {
    const bool all_dark = threshold > 255;
    return all_dark == dark ? std::min(x, width) : width;
  }
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold - 1));
  for (; x + 16 <= width; x += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    auto below = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
    if (!dark) below = ~below & 0xFFFFu;
    if (below != 0) return x + std::countr_zero(below);
  }
#endif
  while (x < width && (row[x] < threshold) != dark) ++x;
  return x;
}

bool BitAt(const uint8_t* row, int32_t x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }

}  // namespace

std::optional<std::vector<InkComponent>> CollectInkComponents(const uint8_t* image, int32_t width, int32_t height,
                                                              int threshold) {
  if (image == nullptr) return std::nullopt;
  const int32_t stride = GreyStride(width);
  return Collect(width, height, [&](int32_t y, std::vector<Run>& runs) {
    const uint8_t* row = image + static_cast<int64_t>(y) * stride;
    return RowRuns(
        width, [&](int32_t x) { return FirstOfShade(row, x, width, threshold, true); },
        [&](int32_t x) { return FirstOfShade(row, x, width, threshold, false); }, runs);
  });
}

std::optional<std::vector<InkComponent>> CollectBitmapComponents(const uint8_t* bitmap, int32_t width, int32_t height) {
  if (bitmap == nullptr) return std::nullopt;
  const int32_t stride = BitmapStride(width);
  return Collect(width, height, [&](int32_t y, std::vector<Run>& runs) {
    const uint8_t* row = bitmap + static_cast<int64_t>(y) * stride;
    return RowRuns(
        width,
        [&](int32_t x) {
          // Whole blank bytes are passed over at once.
          while (x < width && !BitAt(row, x)) x = (x & 7) == 0 && row[x >> 3] == 0 ? x + 8 : x + 1;
          return std::min(x, width);
        },
        [&](int32_t x) {
          while (x < width && BitAt(row, x)) ++x;
          return x;
        },
        runs);
  });
}

}  // namespace mirrit::idcard
