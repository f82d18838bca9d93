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

// Picked rows, in any order and repeated, get their single distances; the
// counts cover whole groups of four rows and the rows left over.
TEST(PickedGlyphDistances, EachPickedRowAsItsSingleDistance) {
  constexpr std::size_t kRows = 9;
  std::vector<std::uint8_t> a(64), rows(64 * kRows);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 255 : (i * 37) % 256);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : (i * 89 + 5) % 256);
  const std::vector<int> picked = {8, 0, 3, 3, 7, 1, 5};
  for (std::size_t count = 0; count <= picked.size(); ++count) {
    std::vector<int> out(count + 1, -1);
    PickedGlyphDistances(a.data(), rows.data(), picked.data(), count, out.data());
    for (std::size_t k = 0; k < count; ++k)
      EXPECT_EQ(out[k], VectorDistance(a.data(), rows.data() + 64 * static_cast<std::size_t>(picked[k]), 64))
          << count << " " << k;
    EXPECT_EQ(out[count], -1) << "wrote past the picked rows, count " << count;
  }
}

}  // namespace
}  // namespace mirrit::shared
