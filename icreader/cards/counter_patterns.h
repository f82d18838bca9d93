// Attempt-counter decodings shared by several chips.
#pragma once

#include <cstdint>

namespace ostrel::cards {

// The eight-step pattern (AT88SC153, AT88SC1608, SLE4428): 0xFF gives 8,
// 0xFE 7, 0xFC 6 ... 0x80 1; any other value 0.
inline int16_t EightStepCount(uint8_t counter) {
  uint8_t pattern = 0xFF;
  for (int16_t count = 8; count > 0; --count) {
    if (counter == pattern) return count;
    pattern = static_cast<uint8_t>(pattern << 1);
  }
  return 0;
}

}  // namespace ostrel::cards
