// Eight-connected components of a page's ink, collected row by row from
// its ink runs. Component numbers are handed out lowest free first, and a
// component merged into another gives its number back, so the order of the
// result (by number) is that of a table filled the same way.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <queue>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/deskew/page_deskew.h"

namespace mirrit::travel {
namespace {

struct Run {
  int start;
  int end;  // inclusive
  int label;
};

struct Slot {
  InkComponent box;
  bool used = false;
};

// Hands out the lowest free component number.
class LabelPool {
 public:
  explicit LabelPool(int capacity) : capacity_(capacity) {}
  int Take() {
    if (!freed_.empty()) {
      const int label = freed_.top();
      freed_.pop();
      return label;
    }
    return next_ < capacity_ ? next_++ : -1;
  }
  void Give(int label) { freed_.push(label); }

 private:
  const int capacity_;
  int next_ = 0;
  std::priority_queue<int, std::vector<int>, std::greater<int>> freed_;
};

// The ink runs of one row (pixels below the threshold); false when the row
// holds more than the room for runs. Most of a page is paper: sixteen
// pixels are told at a time, and a block all paper or all ink inside a run
// is passed over whole.
bool RowInkRuns(const uint8_t* row, int width, int threshold, std::vector<Run>* runs) {
  runs->clear();
  int start = -1;  // the run being followed, if any
  const auto close = [&](int end) {
    if (static_cast<int>(runs->size()) == kMaxRowRuns) return false;
    runs->push_back({start, end, -1});
    start = -1;
    return true;
  };
  int x = 0;
#if defined(__SSE2__)
  if (threshold >= 1 && threshold <= 255) {
    // v < threshold exactly where min(v, threshold - 1) is v.
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold - 1));
    for (; x + 16 <= width; x += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const auto ink = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
      if (ink == (start < 0 ? 0u : 0xFFFFu)) continue;
      for (int at = 0; at < 16;) {
        // The next ink pixel when outside a run, else the next paper pixel.
        const unsigned ahead = (start < 0 ? ink : ~ink & 0xFFFFu) >> at;
        if (ahead == 0) break;
        at += std::countr_zero(ahead);
        if (start < 0)
          start = x + at;
        else if (!close(x + at - 1))
          return false;
      }
    }
  }
#endif
  for (; x < width; ++x) {
    const bool ink = row[x] < threshold;
    if (ink && start < 0)
      start = x;
    else if (!ink && start >= 0 && !close(x - 1))
      return false;
  }
  return start < 0 || close(width - 1);
}

void Relabel(std::vector<Run>& runs, int from, int to) {
  for (Run& r : runs)
    if (r.label == from) r.label = to;
}

}  // namespace

bool CollectDeskewComponents(const uint8_t* grey, int width, int height, int threshold,
                             std::vector<InkComponent>* components) {
  components->clear();
  const std::size_t stride = ImageStride(width, 8);
  const long long room =
      std::min<long long>(static_cast<long long>((width + 1) / 2) * (height + 1) / 2, kMaxComponents);
  std::vector<Slot> table;
  try {
    table.resize(static_cast<std::size_t>(room));
  } catch (const std::bad_alloc&) {
    return false;
  }
  LabelPool pool(static_cast<int>(room));
  std::vector<Run> previous, current;
  for (int y = 0; y < height; ++y) {
    if (!RowInkRuns(grey + stride * static_cast<std::size_t>(y), width, threshold, &current)) return false;
    // LinkRowRuns: runs that overlap or touch diagonally belong together.
    std::size_t first_candidate = 0;
    for (Run& run : current) {
      while (first_candidate < previous.size() && previous[first_candidate].end < run.start - 1) ++first_candidate;
      for (std::size_t p = first_candidate; p < previous.size() && previous[p].start <= run.end + 1; ++p) {
        const int other = previous[p].label;
        if (run.label < 0) {
          run.label = other;
          continue;
        }
        if (other == run.label) continue;
        InkComponent& keep = table[run.label].box;
        const InkComponent& gone = table[other].box;
        keep.left = std::min(keep.left, gone.left);
        keep.right = std::max(keep.right, gone.right);
        keep.top = std::min(keep.top, gone.top);
        keep.bottom = std::max(keep.bottom, gone.bottom);
        keep.count += gone.count;
        table[other].used = false;
        pool.Give(other);
        Relabel(previous, other, run.label);
        Relabel(current, other, run.label);
      }
      const int length = run.end - run.start + 1;
      if (run.label < 0) {
        run.label = pool.Take();
        if (run.label < 0) return false;
        table[run.label] = {{run.start, run.end, y, y, length}, true};
        continue;
      }
      InkComponent& box = table[run.label].box;
      box.left = std::min(box.left, run.start);
      box.right = std::max(box.right, run.end);
      box.bottom = y;
      box.count += length;
    }
    std::swap(previous, current);
  }
  for (const Slot& slot : table)
    if (slot.used) components->push_back(slot.box);
  return true;
}

void FilterDeskewComponents(std::vector<InkComponent>* components) {
  std::erase_if(*components, [](const InkComponent& c) {
    const int w = c.right - c.left + 1;
    const int h = c.bottom - c.top + 1;
    if (w <= 3 || h <= 3) return true;
    return w > 200 && h > 200 && c.count < w * h / 4;
  });
}

}  // namespace mirrit::travel
