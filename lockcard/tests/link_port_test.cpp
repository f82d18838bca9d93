#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lockcard/link/port_path.h"

namespace keslo {
namespace {

TEST(KesloPortPathTest, PatternsAndMaps) {
  struct Case {
    const char* setting;
    int32_t port;
    std::optional<std::string> path;
  };
  const std::vector<Case> cases = {
      {"/dev/ttyS{n-1}", 1, "/dev/ttyS0"},
      {"/dev/ttyS{n-1}", 12, "/dev/ttyS11"},
      {"/dev/ttyUSB{n}", 3, "/dev/ttyUSB3"},
      {"/dev/ttyS{n-1}", 0, std::nullopt},
      {"/dev/ttyS{n-1}", -4, std::nullopt},
      {"COM3=/dev/ttyUSB0,COM4=/dev/pts/9", 3, "/dev/ttyUSB0"},
      {"COM3=/dev/ttyUSB0,COM4=/dev/pts/9", 4, "/dev/pts/9"},
      {"COM3=/dev/ttyUSB0,COM4=/dev/pts/9", 5, std::nullopt},
      {"com3 = /dev/ttyUSB0 , /dev/ttyS{n-1}", 3, "/dev/ttyUSB0"},
      {"COM3=/dev/ttyUSB0,/dev/ttyS{n-1}", 2, "/dev/ttyS1"},
      {"COM13=/dev/a,COM1=/dev/b", 1, "/dev/b"},
      {"COMX=/dev/a,COM=/dev/b", 1, std::nullopt},
      {"", 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PortDevicePath(c.port, c.setting), c.path) << c.setting << " port " << c.port;
  }
}

}  // namespace
}  // namespace keslo
