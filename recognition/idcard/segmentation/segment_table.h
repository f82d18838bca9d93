// The segment table: the engine-wide table of boxes that the portrait
// search and, during line reading, the character segmentation work on.
// Parallel 16-bit arrays indexed by segment number.
#pragma once

#include <array>
#include <cstdint>

namespace mirrit::idcard {

inline constexpr int kSegmentTableSize = 1024;
// Most large components the labelling keeps, and most segments of a line.
inline constexpr int kMaxLargeComponents = 1000;

struct SegmentTable {
  std::array<int16_t, kSegmentTableSize> left{};
  std::array<int16_t, kSegmentTableSize> right{};
  std::array<int16_t, kSegmentTableSize> top{};
  std::array<int16_t, kSegmentTableSize> bottom{};
  std::array<int16_t, kSegmentTableSize> width{};
  std::array<int16_t, kSegmentTableSize> height{};
  std::array<int16_t, kSegmentTableSize> gap{};   // free columns before the segment
  std::array<int16_t, kSegmentTableSize> code{};  // class mark of the segment alone
};

}  // namespace mirrit::idcard
