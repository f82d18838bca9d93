// ClassifySmallSet: the nearest of a small extra prototype set, as one extra
// candidate for the hanzi or the alphanumeric classifier.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/classifier/classifier_context.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

// Which classifier the small set is running for.
enum class SmallSetMode { kHanzi, kAlnum };

inline constexpr int kBlockedDistance = 1000000;
inline constexpr int kUnlikelyDistance = 100000;

struct SmallSetResult {
  int distance;
  int cls;
};

// Distance of `vector` to each of the `count` 64-byte prototypes (blocked
// entries count 1,000,000: brackets unless the bracket flag is set, a few
// look-alikes in number-line mode); the first smallest wins and its class
// comes from class_map. In hanzi mode outside number-line mode a few
// winners that are unlikely in their line get 100,000.
SmallSetResult ClassifySmallSet(const std::uint8_t* prototypes, int count, const std::vector<int>& class_map,
                                const shared::GlyphVector& vector, SmallSetMode mode, const ClassifierContext& context);

}  // namespace mirrit::idcard
