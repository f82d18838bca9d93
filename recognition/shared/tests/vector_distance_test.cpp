#include "recognition/shared/vector_distance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mirrit::shared {
namespace {

// The many-row form must give each row's single distance, for glyph
// vectors (64 bytes, the wide path) and for other lengths, with the
// largest differences (0 against 255) among them.
TEST(VectorDistances, EachRowAsItsSingleDistance) {
  for (const std::size_t n : {std::size_t{64}, std::size_t{10}, std::size_t{80}}) {
    constexpr std::size_t kRows = 7;
    std::vector<std::uint8_t> a(n), rows(n * kRows);
    for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : (i * 53) % 256);
    for (std::size_t i = 0; i < rows.size(); ++i)
      rows[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 255 : (i * 97 + 11) % 256);
    std::vector<int> out(kRows, -1);
    VectorDistances(a.data(), rows.data(), kRows, n, out.data());
    for (std::size_t r = 0; r < kRows; ++r) {
      int expected = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const int d = a[i] - rows[n * r + i];
        expected += d * d;
      }
      EXPECT_EQ(out[r], expected) << n << " " << r;
      EXPECT_EQ(out[r], VectorDistance(a.data(), rows.data() + n * r, n));
    }
  }
}

}  // namespace
}  // namespace mirrit::shared
