/*
 * Scans a small prototype table once, keeps the nearest entry and translates its position into a
 * class. IsBlocked rules entries out by position before their distance is computed, while
 * UnlikelyInLine judges only the final winner, so a demoted winner keeps its class and is not
 * replaced by the runner-up.
 */
#include "recognition/idcard/classifier/small_set_classifier.h"

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/shared/vector_distance.h"

namespace mirrit::idcard {
using shared::GlyphVector;
using shared::kVectorSize;
using shared::VectorDistance;

namespace {

// Prototype 41 of the hanzi set (家) matches loosely; far matches cost more.
constexpr int kLooseEntry = 41;
// The limit itself is free: 7000 stays 7000, while 7225 becomes 7725.
constexpr int kLooseLimit = 7000;
constexpr int kLoosePenalty = 500;

// i is a position in the set, not a class number, so these rules depend on the order of the class
// map.
bool IsBlocked(int i, SmallSetMode mode, const ClassifierContext& ctx) {
  const bool alnum = mode == SmallSetMode::kAlnum;
  if (alnum && !ctx.bracket_flag && (i == 3 || i == 4)) return true;
  if (ctx.number_line_mode && (i == 5 || (i >= 10 && i <= 13))) return true;
  if ((i == 15 || i == 16) && !ctx.number_line_mode && alnum) return true;
  return false;
}

bool UnlikelyInLine(int cls, const ClassifierContext& ctx) {
  static const int hang = ClassOfChar("杭"), zhen = ClassOfChar("镇"), qi = ClassOfChar("戚");
  if ((cls == hang || cls == zhen) && ctx.line_index == 0 && ctx.appended_count < 5) return true;
  return cls == qi && ctx.line_index > 1;
}

}  // namespace

SmallSetResult ClassifySmallSet(const std::uint8_t* prototypes, int count, const std::vector<int>& class_map,
                                const GlyphVector& vector, SmallSetMode mode, const ClassifierContext& context) {
  SmallSetResult best{kBlockedDistance, class_map.empty() ? 0 : class_map[0]};
  int best_index = -1;
  for (int i = 0; i < count && i < static_cast<int>(class_map.size()); ++i) {
    int d = kBlockedDistance;
    if (!IsBlocked(i, mode, context)) d = VectorDistance(vector.data(), prototypes + i * kVectorSize, kVectorSize);
    if (i == kLooseEntry && d > kLooseLimit) d += kLoosePenalty;
    // The first entry is taken whatever its distance; later ones must be strictly smaller, so ties
    // keep the earlier position.
    if (best_index < 0 || d < best.distance) {
      best = {d, class_map[i]};
      best_index = i;
    }
  }
  if (mode == SmallSetMode::kHanzi && !context.number_line_mode && UnlikelyInLine(best.cls, context))
    best.distance = kUnlikelyDistance;
  return best;
}

}  // namespace mirrit::idcard
