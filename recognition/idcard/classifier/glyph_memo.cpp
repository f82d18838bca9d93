/*
 * Packs a glyph's inked pixels into 64 words of bits, hashes them to one of the memo's slots, and
 * looks up or stores a classification there. One key from KeyOfGlyph serves both FindGlyph and
 * KeepGlyph. The slot they answer lies inside the memo and is overwritten when another glyph with
 * the same hash is kept.
 */
#include "recognition/idcard/classifier/glyph_memo.h"

#include <algorithm>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirrit::idcard {
using shared::Glyph;
using shared::kGlyphSide;

namespace {

std::size_t SlotOf(const GlyphKey& key) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  for (std::uint64_t row : key.rows) h = (h ^ row) * 0xFF51AFD7ED558CCDull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h % GlyphMemo::kSlots);
}

}  // namespace

GlyphKey KeyOfGlyph(const Glyph& glyph) {
  GlyphKey key;
  for (int r = 0; r < kGlyphSide; ++r) {
    const std::uint8_t* row = glyph.data() + r * kGlyphSide;
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int q = 0; q < 4; ++q) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * q));
      // The compare marks white bytes, so the complement marks ink. Without the 16-bit mask the
      // complement's high ones would ink the columns of later groups.
      const auto ink = static_cast<std::uint64_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)) & 0xFFFF);
      bits |= ink << (16 * q);
    }
#else
    for (int c = 0; c < kGlyphSide; ++c) bits |= static_cast<std::uint64_t>(row[c] != 0) << c;
#endif
    key.rows[r] = bits;
  }
  return key;
}

GlyphMemo::Slot* FindGlyph(GlyphMemo& memo, const GlyphKey& key) {
  if (!memo.enabled || memo.slots.size() != static_cast<std::size_t>(GlyphMemo::kSlots)) return nullptr;
  GlyphMemo::Slot& slot = memo.slots[SlotOf(key)];
  // Different glyphs can share a slot, so all rows are compared; a collision counts as a miss.
  if (!slot.used || !std::equal(std::begin(key.rows), std::end(key.rows), slot.rows)) return nullptr;
  ++memo.found_again;
  return &slot;
}

GlyphMemo::Slot* KeepGlyph(GlyphMemo& memo, const GlyphKey& key, const shared::GlyphVector& vector) {
  if (!memo.enabled) return nullptr;
  if (memo.slots.size() != static_cast<std::size_t>(GlyphMemo::kSlots)) {
    try {
      memo.slots.assign(GlyphMemo::kSlots, GlyphMemo::Slot{});
    } catch (const std::bad_alloc&) {
      memo.slots.clear();
      // Later calls then return at once and do not try the allocation again.
      memo.enabled = false;
      return nullptr;
    }
  }
  GlyphMemo::Slot& slot = memo.slots[SlotOf(key)];
  std::copy(std::begin(key.rows), std::end(key.rows), slot.rows);
  slot.vector = vector;
  slot.used = true;
  // The shortlist still stored here belongs to the previous glyph.
  slot.shortlisted = false;
  return &slot;
}

}  // namespace mirrit::idcard
