// The glyphs classified while one card is read. The segmentation rules
// sample the same box again and again (a cell alone, then as part of a
// merge or a split, then trimmed back): about two fifths of the glyphs a
// back's two lines classify were classified before in the same read. A
// glyph's vector depends only on its ink and the loaded tables, and so does
// its hanzi shortlist (the line context only adjusts the shortlist's
// distances afterwards), and the tables cannot change during a read. So
// while a card is read each new glyph keeps its vector, and its shortlist
// once one is made, and a glyph met again takes them back. A memo that was
// never enabled keeps nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/classifier/hanzi_classifier.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

struct GlyphMemo {
  // Direct-mapped by a hash of the glyph; a later glyph takes the slot.
  static constexpr int kSlots = 128;
  struct Slot {
    std::uint64_t rows[shared::kGlyphSide] = {};  // the thin glyph's ink, bit c of row r
    shared::GlyphVector vector{};
    bool used = false;
    bool shortlisted = false;
    HanziShortlist shortlist;
  };
  bool enabled = false;
  std::vector<Slot> slots;  // kSlots once the first glyph was kept
  int found_again = 0;      // glyphs taken back from the memo
};

// The glyph's ink as 64 rows of bits, the memo's key.
struct GlyphKey {
  std::uint64_t rows[shared::kGlyphSide] = {};
};
GlyphKey KeyOfGlyph(const shared::Glyph& glyph);

// The slot that holds the glyph, or null.
GlyphMemo::Slot* FindGlyph(GlyphMemo& memo, const GlyphKey& key);

// Keeps the glyph's vector in its slot, putting out what the slot held, and
// answers the slot; null when the memo is not enabled or has no memory.
GlyphMemo::Slot* KeepGlyph(GlyphMemo& memo, const GlyphKey& key, const shared::GlyphVector& vector);

}  // namespace mirrit::idcard
