#include "recognition/shared/run_lengths.h"

#include <cstddef>

namespace mirrit {

void FillRunLengths(int16_t* values, int32_t count) {
  for (int32_t i = 1; i < count; ++i) {
    if (values[i] != 0) values[i] = static_cast<int16_t>(values[i - 1] + 1);
  }
  for (int32_t i = count - 2; i >= 0; --i) {
    if (values[i] != 0 && values[i + 1] != 0) values[i] = values[i + 1];
  }
}

void RightRunLengths(int16_t* image, int width, int height) {
  for (int y = 0; y < height; ++y) {
    int16_t* row = image + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = width - 2; x >= 0; --x) {
      if (row[x] != 0 && row[x + 1] != 0) row[x] = static_cast<int16_t>(row[x] + row[x + 1]);
    }
  }
}

}  // namespace mirrit
