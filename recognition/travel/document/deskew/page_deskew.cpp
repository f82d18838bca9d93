/*
 * Splits ink from paper, filters the connected components and searches their centres twice for the
 * angle given to RotateImage. Thresholding comes first because it may invert the caller's pixels,
 * and the later steps read them in that state. Finding no angle is no error: the page comes back
 * unturned.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/deskew/page_deskew.h"

namespace mirrit::travel {
namespace {

// Coarse search: -12 to +12 degrees in whole degrees, 5-row bins; fine
// search: 4 degrees either side of the coarse angle in 0.3-degree steps,
// 3-row bins. At most 500 components take part.
inline constexpr double kCoarseLimit = 0.20943951;
inline constexpr double kCoarseStep = 0.0174532925;
inline constexpr int kCoarseBin = 5;
inline constexpr double kFineSpan = 0.06981317;
inline constexpr double kFineStep = 0.00523598775;
inline constexpr int kFineBin = 3;
inline constexpr int kSearchedComponents = 500;

}  // namespace

int DeskewImage(uint8_t* grey, int width, int height, uint8_t** out, int* out_width, int* out_height,
                int restrict_turn) {
  *out = nullptr;
  if (grey == nullptr || ImageBytes(width, height, 8) == 0) return -10;
  const int threshold = InkThresholdOrInvert(grey, width, height);
  std::vector<InkComponent> components;
  if (!CollectDeskewComponents(grey, width, height, threshold, &components)) return -10;
  FilterDeskewComponents(&components);
  // Components come in label order, not by size: of 800 left, the first 500 count.
  const int searched = std::min<int>(static_cast<int>(components.size()), kSearchedComponents);
  double coarse = 0, fine = 0;
  int score = 0;
  uint8_t* result = nullptr;
  // The coarse result is the middle of a step: if trial 12 from -12 degrees wins, it is 0.5, and
  // the fine trials start at -3.5.
  if (SearchSkewAngle(components.data(), searched, -kCoarseLimit, kCoarseLimit, kCoarseStep, kCoarseBin, &coarse,
                      &score) == 0 &&
      SearchSkewAngle(components.data(), searched, coarse - kFineSpan, coarse + kFineSpan, kFineStep, kFineBin, &fine,
                      &score) == 0) {
    result = RotateImage(grey, width, height, fine, out_width, out_height, restrict_turn);
  }
  // Also reached when turning runs out of memory; RotateImage sets the output size only on
  // success.
  if (result == nullptr) {
    const std::size_t bytes = ImageBytes(width, height, 8);
    result = AllocateImage(bytes, 255);
    if (result == nullptr) return -10;
    std::memcpy(result, grey, bytes);
    *out_width = width;
    *out_height = height;
  }
  *out = result;
  return 0;
}

}  // namespace mirrit::travel
