// Small helpers shared by the image tests: the common temporary folder,
// patterned test images, whole-file reads and running a command line tool.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "recognition/image/image_buffer.h"

namespace mirrit::testing {

using ::korvan::testing::TempDir;

// An image whose every byte (padding included) depends on its position.
inline std::vector<uint8_t> Pattern(int32_t width, int32_t height, int32_t depth, int seed = 0) {
  std::vector<uint8_t> pixels(ImageBytes(width, height, depth));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 + seed) ^ (i >> 5));
  return pixels;
}

// The same image with the meaningless padding bytes of every row cleared.
inline std::vector<uint8_t> WithoutPadding(std::vector<uint8_t> pixels, int32_t width, int32_t height, int32_t depth) {
  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, depth));
  const std::size_t used =
      depth == 1 ? (static_cast<std::size_t>(width) + 7) / 8 : static_cast<std::size_t>(width) * (depth / 8);
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* row = pixels.data() + r * stride;
    for (std::size_t x = used; x < stride; ++x) row[x] = 0;
    if (depth == 1 && width % 8 != 0) row[used - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
  }
  return pixels;
}

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True where CapAddressSpace works: sanitizer builds reserve terabytes of
// address space up front.
inline bool AddressSpaceCanBeCapped() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

// Caps this process's address space at what it uses now plus `headroom`, so
// that any larger allocation fails at once. For a test body run in a child
// process of its own.
inline bool CapAddressSpace(std::size_t headroom) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  if (!(statm >> pages)) return false;
  const rlim_t cap = static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom);
  const rlimit limit{cap, cap};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Runs a shell command and returns its standard output.
inline std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    pclose(pipe);
  }
  return output;
}

}  // namespace mirrit::testing
