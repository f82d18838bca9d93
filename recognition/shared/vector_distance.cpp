#include "recognition/shared/vector_distance.h"

namespace mirrit::idcard {

int VectorDistance(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  int sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int d = a[i] - b[i];
    sum += d * d;
  }
  return sum;
}

}  // namespace mirrit::idcard
