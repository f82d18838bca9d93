#include "recognition/idcard/image/smoothing_filters.h"

#include <new>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {
namespace {

template <typename Kernel>
void Filter3x3(uint8_t* image, int32_t width, int32_t height, Kernel kernel) {
  if (image == nullptr || width < 3 || height < 3) return;
  const int32_t stride = GreyStride(width);
  std::vector<uint8_t> copy;
  try {
    copy.assign(image, image + static_cast<int64_t>(stride) * height);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int32_t y = 1; y + 1 < height; ++y) {
    const uint8_t* above = copy.data() + static_cast<int64_t>(y + 1) * stride;
    const uint8_t* here = copy.data() + static_cast<int64_t>(y) * stride;
    const uint8_t* below = copy.data() + static_cast<int64_t>(y - 1) * stride;
    uint8_t* out = image + static_cast<int64_t>(y) * stride;
    for (int32_t x = 1; x + 1 < width; ++x) out[x] = kernel(above + x, here + x, below + x);
  }
}

}  // namespace

void MeanFilter3x3(uint8_t* image, int32_t width, int32_t height) {
  Filter3x3(image, width, height, [](const uint8_t* a, const uint8_t* h, const uint8_t* b) {
    const int sum = a[-1] + a[0] + a[1] + h[-1] + h[0] + h[1] + b[-1] + b[0] + b[1];
    return static_cast<uint8_t>((sum + 5) / 9);
  });
}

void SmoothFilter3x3(uint8_t* image, int32_t width, int32_t height) {
  Filter3x3(image, width, height, [](const uint8_t* a, const uint8_t* h, const uint8_t* b) {
    const int sum = a[-1] + 2 * a[0] + a[1] + 2 * h[-1] + 4 * h[0] + 2 * h[1] + b[-1] + 2 * b[0] + b[1];
    return static_cast<uint8_t>(sum >> 4);
  });
}

}  // namespace mirrit::idcard
