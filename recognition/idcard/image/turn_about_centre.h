// Turning an 8-bit engine image by a small angle about its centre into a
// buffer of the same size: what lies near the centre keeps its place, the
// corners turned out of the window are lost and the ones turned in are
// white. The sampling is RotateByAngle's (nearest neighbour, same sign).
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::idcard {

// The image turned by `angle` radians; empty when the size is not
// acceptable.
std::vector<uint8_t> TurnedAboutCentre(const uint8_t* pixels, int32_t width, int32_t height, double angle);

}  // namespace mirrit::idcard
