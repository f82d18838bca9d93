// The hanzi classifier's answers met while one document is read. Its answer
// depends only on the glyph vector and the loaded tables, and a page's
// pieces are read over and over (a label's first columns, then the piece
// whole, then its hanzi part alone), so the same vectors come back. While a
// document is read (GlyphMemoScope) each answer is kept by its vector and a
// vector met again takes it back instead of being classified anew; outside
// a read nothing is kept.
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::travel {

inline constexpr int kHanziMemoVectorSize = 64;
inline constexpr int kHanziMemoCandidates = 10;

struct HanziAnswer {
  int32_t classes[kHanziMemoCandidates] = {};
  int32_t distances[kHanziMemoCandidates] = {};
  int index = 0;
};

struct HanziResultMemo {
  // Direct-mapped by a hash of the vector; a later vector takes the slot.
  static constexpr int kSlots = 1024;
  struct Slot {
    uint8_t vector[kHanziMemoVectorSize] = {};
    HanziAnswer answer;
    bool used = false;
  };
  std::vector<Slot> slots;  // kSlots once a read has begun
  bool active = false;
};

// The answer kept for the vector, or null.
const HanziAnswer* FindHanziAnswer(const HanziResultMemo& memo, const uint8_t* vector);

// Keeps the vector's answer (nothing while no read is under way).
void KeepHanziAnswer(HanziResultMemo& memo, const uint8_t* vector, const HanziAnswer& answer);

// Empties the memo and keeps from now on; false (and nothing kept) without
// memory for the slots.
bool StartHanziMemo(HanziResultMemo& memo);

}  // namespace mirrit::travel
