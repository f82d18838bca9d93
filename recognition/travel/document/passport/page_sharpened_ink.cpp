// Labels and values of a data page printed small or pale and blurred past
// the gaps between their strokes read as other glyphs (姓/Surname read
// 氯瞄账, 青海/QINGHAI read 黼/QGW); their ink sharpened (each grey pushed
// away from its 3 x 3 neighbourhood's mean by as much again) parts the
// strokes enough to read.
#include <algorithm>
#include <cstddef>
#include <new>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

namespace mirrit::travel::labelled {

const uint8_t* SharpenedInk::Around(const Piece& p) {
  if (page_ == nullptr || width_ < 3 || height_ < 3) return nullptr;
  const int stride = (width_ + 3) / 4 * 4;
  if (copy_.empty()) {
    try {
      copy_.assign(page_, page_ + static_cast<std::size_t>(stride) * height_);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  const int left = std::max(1, p.left), right = std::min(width_ - 2, p.right);
  const int first = std::max(1, p.first), last = std::min(height_ - 2, p.last);
  for (int y = first; y <= last; ++y) {
    const uint8_t* above = page_ + static_cast<std::size_t>(y - 1) * stride;
    const uint8_t* row = above + stride;
    const uint8_t* below = row + stride;
    uint8_t* out = copy_.data() + static_cast<std::size_t>(y) * stride;
    for (int x = left; x <= right; ++x) {
      int sum = 0;
      for (int dx = -1; dx <= 1; ++dx) sum += above[x + dx] + row[x + dx] + below[x + dx];
      const int v = row[x];
      out[x] = static_cast<uint8_t>(std::clamp(v + (9 * v - sum) / 9, 0, 255));
    }
  }
  return copy_.data();
}

}  // namespace mirrit::travel::labelled
