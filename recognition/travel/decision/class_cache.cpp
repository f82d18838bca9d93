/*
 * Keeps raw readings in a fixed table reached through the line's work state. Without a table a
 * lookup finds nothing and the other calls do nothing. An entry counts only while its used mark is
 * set, so freeing one just clears the mark.
 */
#include "recognition/travel/decision/class_cache.h"

#include <algorithm>

namespace mirrit::travel {

int LookupClassCache(const LineWorkState& work, int left, int top, int right, int bottom, int16_t* classes,
                     int16_t* scores) {
  if (work.cache == nullptr) return 0;
  for (const ClassCacheEntry& e : work.cache->entry) {
    if (e.used == 0 || e.left != left || e.right != right || e.top != top || e.bottom != bottom) {
      continue;
    }
    std::copy_n(e.cls, kCandidateCount, classes);
    std::copy_n(e.score, kCandidateCount, scores);
    return 1;
  }
  return 0;
}

// Does not look for an entry with the same box, so callers store only after a failed lookup.
void StoreClassCache(LineWorkState& work, const int16_t* classes, const int16_t* scores, int left, int top, int right,
                     int bottom) {
  if (work.cache == nullptr) return;
  for (ClassCacheEntry& e : work.cache->entry) {
    if (e.used != 0) continue;
    e.left = left;
    e.right = right;
    e.top = top;
    e.bottom = bottom;
    std::copy_n(classes, kCandidateCount, e.cls);
    std::copy_n(scores, kCandidateCount, e.score);
    // Freed slots are filled again from the front of the table.
    e.used = 1;
    return;
  }
}

void EvictClassCache(LineWorkState& work, int column) {
  if (work.cache == nullptr) return;
  for (ClassCacheEntry& e : work.cache->entry) {
    if (e.left < column) e.used = 0;
  }
}

void EmptyClassCache(LineWorkState& work) {
  if (work.cache == nullptr) return;
  for (ClassCacheEntry& e : work.cache->entry) e.used = 0;
}

}  // namespace mirrit::travel
