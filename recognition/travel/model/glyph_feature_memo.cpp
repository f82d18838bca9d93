/*
 * Remembers glyph vectors in a fixed table where each glyph hashes to exactly one slot. Finding
 * and keeping share that slot computation, and all 64 rows are compared before a hit, so a
 * collision costs a recomputation but never yields another glyph's vector. GlyphMemoScope switches
 * this memo and the hanzi memo through the shared engine state.
 */
#include "recognition/travel/model/glyph_feature_memo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {

int MemoSlotOf(const uint64_t* rows) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int r = 0; r < kMemoGlyphRows; ++r) h = (h ^ rows[r]) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 29;
  return static_cast<int>(h % GlyphFeatureMemo::kSlots);
}

const uint8_t* FindMemoVector(const GlyphFeatureMemo& memo, const uint64_t* rows) {
  if (!memo.active || memo.slots.size() != GlyphFeatureMemo::kSlots) return nullptr;
  const GlyphFeatureMemo::Slot& slot = memo.slots[static_cast<std::size_t>(MemoSlotOf(rows))];
  if (!slot.used || !std::equal(rows, rows + kMemoGlyphRows, slot.rows)) return nullptr;
  return slot.vector;
}

void KeepMemoVector(GlyphFeatureMemo& memo, const uint64_t* rows, const uint8_t* vector) {
  if (!memo.active || memo.slots.size() != GlyphFeatureMemo::kSlots) return;
  GlyphFeatureMemo::Slot& slot = memo.slots[static_cast<std::size_t>(MemoSlotOf(rows))];
  std::copy(rows, rows + kMemoGlyphRows, slot.rows);
  std::memcpy(slot.vector, vector, kMemoVectorSize);
  slot.used = true;
}

GlyphMemoScope::GlyphMemoScope() {
  GlyphFeatureMemo& memo = TravelEngine().glyph_memo;
  try {
    memo.slots.resize(GlyphFeatureMemo::kSlots);
  } catch (const std::bad_alloc&) {
    memo.slots.clear();
    return;
  }
  // The slots outlive each read, so clearing these flags is what empties the memo; old rows and
  // vectors stay behind but cannot be matched.
  for (GlyphFeatureMemo::Slot& slot : memo.slots) slot.used = false;
  memo.active = true;
  StartHanziMemo(TravelEngine().hanzi_memo);
}

GlyphMemoScope::~GlyphMemoScope() {
  TravelEngine().glyph_memo.active = false;
  TravelEngine().hanzi_memo.active = false;
}

}  // namespace mirrit::travel
