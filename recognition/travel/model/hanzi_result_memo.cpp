/*
 * Caches classifier answers under a hash of the whole glyph vector. StartHanziMemo has to succeed
 * first; until then lookups miss and stores are dropped. Vectors that share a slot replace each
 * other, and the full comparison keeps them from being confused.
 */
#include "recognition/travel/model/hanzi_result_memo.h"

#include <cstring>
#include <new>

namespace mirrit::travel {
namespace {

int SlotOf(const uint8_t* vector) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int k = 0; k < kHanziMemoVectorSize; k += 8) {
    uint64_t word;
    // Copied rather than cast, since a byte pointer need not be aligned for 64-bit reads.
    std::memcpy(&word, vector + k, sizeof word);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
  }
  h ^= h >> 29;
  return static_cast<int>(h % HanziResultMemo::kSlots);
}

bool Ready(const HanziResultMemo& memo) { return memo.active && memo.slots.size() == HanziResultMemo::kSlots; }

}  // namespace

const HanziAnswer* FindHanziAnswer(const HanziResultMemo& memo, const uint8_t* vector) {
  if (!Ready(memo)) return nullptr;
  const HanziResultMemo::Slot& slot = memo.slots[static_cast<std::size_t>(SlotOf(vector))];
  if (!slot.used || std::memcmp(slot.vector, vector, kHanziMemoVectorSize) != 0) return nullptr;
  // Points into the slot, so a later store that lands there overwrites what the caller sees.
  return &slot.answer;
}

void KeepHanziAnswer(HanziResultMemo& memo, const uint8_t* vector, const HanziAnswer& answer) {
  if (!Ready(memo)) return;
  HanziResultMemo::Slot& slot = memo.slots[static_cast<std::size_t>(SlotOf(vector))];
  std::memcpy(slot.vector, vector, kHanziMemoVectorSize);
  slot.answer = answer;
  slot.used = true;
}

bool StartHanziMemo(HanziResultMemo& memo) {
  // Off before the resize, so that a failed allocation leaves the memo inactive.
  memo.active = false;
  try {
    memo.slots.resize(HanziResultMemo::kSlots);
  } catch (const std::bad_alloc&) {
    memo.slots.clear();
    return false;
  }
  for (HanziResultMemo::Slot& slot : memo.slots) slot.used = false;
  memo.active = true;
  return true;
}

}  // namespace mirrit::travel
