// Whether eight label pixels side by side are paper in each of three rows:
// the smoothing passes then leave the middle row's six inner pixels as they
// are (every pixel of their 3 x 3 blocks is paper), so it passes over them
// at once instead of counting each one's neighbours.
#pragma once

#include <cstdint>
#include <cstring>

namespace mirrit::travel {

inline constexpr int kBlankWindowColumns = 8;
inline constexpr int kBlankWindowPassed = kBlankWindowColumns - 2;

inline bool BlankWindow(const int16_t* above, const int16_t* here, const int16_t* below) {
  uint64_t words[6];
  std::memcpy(words, above, 16);
  std::memcpy(words + 2, here, 16);
  std::memcpy(words + 4, below, 16);
  return (words[0] | words[1] | words[2] | words[3] | words[4] | words[5]) == 0;
}

}  // namespace mirrit::travel
