// Sections of trained.dat (trained_file.h) that the ID-card engine reads.
// Each must be present with exactly the size given.
#pragma once

#include <cstddef>

namespace mirrit::idcard {

// ProjectionWeights: 64 x 768 unsigned 16-bit weights as two byte planes,
// the low bytes of all weights (row by row, 768 per row) then the high bytes;
// weight w stands for the factor w - 32768.
inline constexpr char kProjectionSectionTag[] = "IDPROJ";
inline constexpr std::size_t kProjectionWeightsSize = 2 * 64 * 768;  // 98,304

// ExtraHanziPrototypes: 56 prototypes of 64 bytes, in the order of the
// built-in class map (extra_prototype_sets.h).
inline constexpr char kExtraHanziSectionTag[] = "IDXHANZI";
inline constexpr int kExtraHanziCount = 56;
inline constexpr std::size_t kExtraHanziPrototypesSize = 56 * 64;  // 3,584

// ExtraDigitPrototypes: 17 prototypes of 64 bytes, in the order of the
// built-in class map.
inline constexpr char kExtraDigitSectionTag[] = "IDXDIGIT";
inline constexpr int kExtraDigitCount = 17;
inline constexpr std::size_t kExtraDigitPrototypesSize = 17 * 64;  // 1,088

// SerifHanziPrototypes: for each hanzi class (0..6720) in turn, one
// prototype of 64 bytes per serif face the model trains on (the mean of the
// class's prints in that face), all zero for a class the face lacks.
inline constexpr char kSerifHanziSectionTag[] = "IDSERIF";
inline constexpr int kSerifPrototypeCount = 2;
inline constexpr std::size_t kSerifHanziPrototypesSize = 6721 * kSerifPrototypeCount * 64;  // 860,288

}  // namespace mirrit::idcard
