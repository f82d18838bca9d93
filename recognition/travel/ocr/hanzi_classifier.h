// The two-stage hanzi classifier of mixed fields: the nearest clusters of
// the glyph vector choose candidate classes, their own sub-prototypes rank
// them. Distances are the model's (sums of squared byte differences) / 16;
// 62,500 and 625,000 mark a candidate that was never measured.
#pragma once

#include <cstdint>

namespace mirrit::travel {

inline constexpr int kHanziClassLimit = 6721;  // hanzi classes 0-6720
inline constexpr int kHanziSubPerClass = 5;    // sub-prototypes 5c..5c + 4
inline constexpr int32_t kHanziListFiller = 1000000;
inline constexpr int32_t kHanziFarFiller = 10000000;

// Fills ten classes and distances, nearest first (class -1 and 62,500 when
// fewer than ten distinct classes were found) and answers the index (0-4)
// of the best class's nearest sub-prototype.
int ClassifyHanziGlyph(const uint8_t* vector, int32_t* classes, int32_t* distances);

}  // namespace mirrit::travel
