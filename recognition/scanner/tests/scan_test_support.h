// A page image for the fake scanner and the checks of what a scan saved.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recognition/image/image_file_io.h"
#include "recognition/scanner/fake_driver/fake_scanner_control.h"

namespace mirrit::testing {

// A page with rows top row first in the row layout of `depth`.
struct TestPage {
  TestPage(int32_t width, int32_t height, int32_t depth, int32_t lead_in, int seed = 1)
      : width(width), height(height), depth(depth), stride(ImageStride(width, depth)) {
    rows.resize(static_cast<std::size_t>(stride) * height);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 13 + seed + i / stride);
    page = FakeScannerPage{rows.data(), width, height, stride, lead_in};
  }
  // The engine image the scan must produce: bottom row first.
  std::vector<uint8_t> EngineImage() const {
    std::vector<uint8_t> image(rows.size());
    for (int32_t r = 0; r < height; ++r) {
      std::memcpy(image.data() + static_cast<std::size_t>(r) * stride,
                  rows.data() + static_cast<std::size_t>(height - 1 - r) * stride, stride);
    }
    return image;
  }
  int32_t width, height, depth, stride;
  std::vector<uint8_t> rows;
  FakeScannerPage page;
};

// Loads an image file and compares its pixels with `expected`; padding bytes
// (and the padding bits of a 1-bit row) carry no meaning and are skipped.
inline void ExpectImageFile(const std::string& path, const std::vector<uint8_t>& expected, int32_t width,
                            int32_t height, int32_t depth) {
  uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, d = 0;
  ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &d), 0) << path;
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_EQ(d, depth);
  if (w == width && h == height && d == depth) {
    const int32_t stride = ImageStride(width, depth);
    const int32_t whole = depth == 1 ? width / 8 : width * depth / 8;
    const uint8_t mask = static_cast<uint8_t>(0xFF00 >> (width % 8));
    int wrong_rows = 0;
    for (int32_t r = 0; r < height; ++r) {
      const uint8_t* got = pixels + r * stride;
      const uint8_t* want = expected.data() + r * stride;
      bool same = std::memcmp(got, want, whole) == 0;
      if (depth == 1 && width % 8 != 0) same = same && ((got[whole] ^ want[whole]) & mask) == 0;
      wrong_rows += same ? 0 : 1;
    }
    EXPECT_EQ(wrong_rows, 0) << path;
  }
  FreeBuffer(pixels);
}

// Lines of a call log.
inline std::string Lines(std::initializer_list<const char*> calls) {
  std::string log;
  for (const char* call : calls) log += std::string(call) + "\n";
  return log;
}

}  // namespace mirrit::testing
