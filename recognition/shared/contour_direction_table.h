// ContourDirectionTable: which stroke directions an edge pixel belongs to,
// by its 8-neighbourhood code
//   128 NW + 64 N + 32 NE + 16 W + 8 E + 4 SW + 2 S + 1 SE (1 = ink).
#pragma once

#include <array>
#include <cstdint>

namespace mirrit::shared {

enum ContourDirection { kHorizontal = 0, kVertical = 1, kRisingDiagonal = 2, kFallingDiagonal = 3 };

// [direction][code]: 1 when the code counts for the direction, else 0.
extern const std::array<std::array<std::uint8_t, 256>, 4> ContourDirectionTable;

}  // namespace mirrit::shared
