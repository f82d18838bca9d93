/*
 * Looks for a large dark component in two fixed windows of a grey page, one near its lower right
 * corner and one near its upper left. DetectCornerBlock places both windows, and WindowBlocks cuts
 * each out, binarises it and measures its ink components. The second window is processed only when
 * the first decides nothing, and it has looser size limits plus a test for a frame around smaller
 * marks. The page itself is only read.
 */
#include "recognition/idcard/segmentation/corner_block.h"

#include <algorithm>
#include <new>
#include <vector>

#include "recognition/idcard/image/image_types.h"
#include "recognition/idcard/image/ink_components.h"
#include "recognition/idcard/image/otsu_threshold.h"

namespace mirrit::idcard {
namespace {

int32_t W(const InkComponent& c) { return c.right - c.left + 1; }
int32_t H(const InkComponent& c) { return c.bottom - c.top + 1; }

struct Blocks {
  bool ok = false;
  std::vector<InkComponent> all;
  InkComponent widest{};  // of the components at least 50 rows tall
  InkComponent tallest{};
};

// Copies the window out, thresholds it at its Otsu threshold - 15 and
// finds the widest and the tallest of its components 50 rows tall or more.
Blocks WindowBlocks(const uint8_t* image, int32_t width, int32_t height, const PixelWindow& win,
                    const PixelWindow& otsu_box) {
  Blocks b;
  const int32_t w = win.right - win.left + 1, h = win.bottom - win.top + 1;
  const int32_t stride = GreyStride(width), out_stride = GreyStride(w);
  std::vector<uint8_t> copy;
  try {
    // The buffer starts out as 255, so any columns the stride adds past w keep that value when the
    // rows are copied in.
    copy.assign(static_cast<std::size_t>(out_stride) * h, 255);
  } catch (const std::bad_alloc&) {
    return b;
  }
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(image + static_cast<int64_t>(win.top + y) * stride + win.left, w,
                copy.begin() + static_cast<int64_t>(y) * out_stride);
  // The threshold is taken from the page in page coordinates, while the copy is addressed from 0,
  // so otsu_box must not be shifted to the window.
  const int threshold = OtsuThreshold(image, width, height, otsu_box) - 15;
  auto comps = CollectInkComponents(copy.data(), w, h, threshold);
  if (!comps) return b;
  b.ok = true;
  b.all = std::move(*comps);
  for (const InkComponent& c : b.all) {
    if (H(c) < 50) continue;
    if (W(c) > W(b.widest)) b.widest = c;
    if (H(c) > H(b.tallest)) b.tallest = c;
  }
  return b;
}

}  // namespace

int DetectCornerBlock(const uint8_t* image, int32_t width, int32_t height) {
  if (image == nullptr) return 0;
  const bool wide = width > 1180, tall = height > 785;
  // A 1200 x 800 page puts this window at columns 821..1140 and rows 421..740.
  const int32_t a_right = wide ? width - 60 : width - 50, a_bottom = tall ? height - 60 : height - 50;
  const PixelWindow a = {a_right - 319, a_right, a_bottom - 319, a_bottom};
  const int32_t b_left = wide ? 80 : 50, b_top = height >= 786 ? 100 : 50;
  const PixelWindow b = {b_left, b_left + 319, b_top, b_top + 299};
  // Both windows must lie inside the image.
  if (a.left < 0 || a.top < 0 || b.right >= width || b.bottom >= height) return 0;

  const Blocks first = WindowBlocks(image, width, height, a, a);
  if (!first.ok) return 0;
  if ((H(first.widest) > 200 && W(first.widest) > 120) || (W(first.tallest) > 100 && H(first.tallest) > 200)) return 1;

  const Blocks second = WindowBlocks(image, width, height, b, b);
  if (!second.ok) return 0;
  const InkComponent& w2 = second.widest;
  const InkComponent& t2 = second.tallest;
  if (H(w2) > 200 && W(w2) > 120) return 1;
  if ((W(t2) > 100 && H(t2) > 180) || (W(t2) > 200 && H(t2) > 150)) return 1;
  if (H(w2) > 80 && W(w2) > 180) {
    int inside = 0;
    for (const InkComponent& c : second.all) {
      if (W(c) < 20 || H(c) < 20) continue;
      // The frame is itself in the list and is recognised by its bounds; without this skip it
      // would count as lying inside itself.
      if (c.left == w2.left && c.right == w2.right && c.top == w2.top && c.bottom == w2.bottom) continue;
      if (c.left >= w2.left && c.right <= w2.right && c.top >= w2.top && c.bottom <= w2.bottom) ++inside;
    }
    if (inside > 1) return 1;
  }
  return 0;
}

}  // namespace mirrit::idcard
