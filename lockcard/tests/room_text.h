// Room entries for tests: "01" BB FF RRR SS.
#pragma once

#include <cstdio>
#include <string>

namespace keslo::test {

inline std::string Room(int building, int floor, int room, int sub = 0) {
  char text[16];
  std::snprintf(text, sizeof text, "01%02d%02d%03d%02d", building, floor, room, sub);
  return text;
}

}  // namespace keslo::test
