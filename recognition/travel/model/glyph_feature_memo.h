// The glyph vectors met while one document is read. The rules that read a
// page's pieces sample the same box again and again (a cell read alone,
// then as part of a split, then trimmed back), and a glyph's vector depends
// only on its pixels and the loaded tables, which cannot change during a
// read. So while a document is read (GlyphMemoScope) each new vector is
// kept by its glyph and a glyph met again takes it back instead of its
// features being taken anew; outside a read nothing is kept.
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::travel {

inline constexpr int kMemoGlyphRows = 64;
inline constexpr int kMemoVectorSize = 64;

struct GlyphFeatureMemo {
  // Direct-mapped by a hash of the glyph; a later glyph takes the slot.
  static constexpr int kSlots = 512;
  struct Slot {
    uint64_t rows[kMemoGlyphRows] = {};  // the glyph's ink, bit c of row r
    uint8_t vector[kMemoVectorSize] = {};
    bool used = false;
  };
  std::vector<Slot> slots;  // kSlots once a read has begun
  bool active = false;
};

// Slot of a glyph given as 64 rows of ink bits.
int MemoSlotOf(const uint64_t* rows);

// The vector kept for the glyph, or null.
const uint8_t* FindMemoVector(const GlyphFeatureMemo& memo, const uint64_t* rows);

// Keeps the glyph's vector (nothing while no read is under way).
void KeepMemoVector(GlyphFeatureMemo& memo, const uint64_t* rows, const uint8_t* vector);

// Marks one document read: the engine's memos (these glyph vectors and the
// hanzi classifier's answers, hanzi_result_memo.h) are emptied and kept
// from until the scope ends. Without memory for the slots nothing is kept.
class GlyphMemoScope {
 public:
  GlyphMemoScope();
  ~GlyphMemoScope();
  GlyphMemoScope(const GlyphMemoScope&) = delete;
  GlyphMemoScope& operator=(const GlyphMemoScope&) = delete;
};

}  // namespace mirrit::travel
