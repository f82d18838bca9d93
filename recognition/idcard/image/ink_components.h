// 8-connected ink components of an 8-bit engine image (ink = below a
// threshold) or of a packed bitmap (ink = set bit), collected run by run.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// Most component slots a collection may use, and most runs in one row.
inline constexpr int32_t kMaxComponentSlots = 40000;
inline constexpr int32_t kMaxRunsPerRow = 1000;

// The components in slot order (a merged component keeps the slot of the
// run met first in the row that joined it). nullopt when a buffer cannot be
// allocated, a row holds more than kMaxRunsPerRow runs, or more slots than
// min(((width + 1) / 2) x ((height + 1) / 2), kMaxComponentSlots) would be
// needed.
std::optional<std::vector<InkComponent>> CollectInkComponents(const uint8_t* image, int32_t width, int32_t height,
                                                              int threshold);
std::optional<std::vector<InkComponent>> CollectBitmapComponents(const uint8_t* bitmap, int32_t width, int32_t height);

}  // namespace mirrit::idcard
