// Hand-made prototypes for classifier tests. The query vector is all
// kQuery; every class starts far away (bucket 127 in every pass), and a
// block of filler classes sits at a middle distance so that the narrowing
// passes have something to cut.
#pragma once

#include <algorithm>
#include <cstring>

#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/shared/glyph_types.h"
#include "recognition/idcard/classifier/idcard_model.h"

namespace mirrit::idcard::testing {

inline constexpr std::uint8_t kQuery = 100;
inline constexpr std::uint8_t kFar = 228;  // 128 per byte away
// Fillers: classes 6246..6720 except 6625 (474 classes, more than 400), each
// byte 10 away: coarse 1,600 (bucket 3), after bytes 16-47 4,800 (bucket 9),
// after 48-63 6,400 (bucket 12); sub-prototypes 40 per byte away (score
// 1,600).
inline constexpr int kFirstFiller = 6246;

inline shared::GlyphVector QueryVector() {
  shared::GlyphVector v;
  v.fill(kQuery);
  return v;
}

inline std::uint8_t* Mutable(const std::uint8_t* p) { return const_cast<std::uint8_t*>(p); }

inline void FillBytes(const std::uint8_t* p, std::size_t n, std::uint8_t value) { std::memset(Mutable(p), value, n); }

inline void InstallFarModel() {
  IdCardModel& m = MutableIdCardModel();
  m.dictionary.fill(kFar);
  m.extra_hanzi.fill(kFar);
  m.extra_digits.fill(kFar);
  m.serif_hanzi.fill(kFar);
  for (int c = kFirstFiller; c < shared::kHanziClassCount; ++c) {
    if (c == 6625) continue;
    FillBytes(HanziPrototype(c), shared::kVectorSize, kQuery + 10);
    for (int k = 0; k < 4; ++k) FillBytes(HanziSubPrototype(c, k), shared::kVectorSize, kQuery + 40);
  }
  RebuildPrototypeHeads();
  ResetClassPriorTable();
}

// Gives class c a prototype whose bytes [from, to) are `offset` away from
// the query and the rest equal to it.
inline void SetPrototype(int c, int offset, std::size_t from = 0, std::size_t to = 64) {
  FillBytes(HanziPrototype(c), shared::kVectorSize, kQuery);
  FillBytes(HanziPrototype(c) + from, to - from, static_cast<std::uint8_t>(kQuery + offset));
  RebuildPrototypeHeads();
}

// Gives class c a sub-prototype at distance root^2 from the query (one byte
// differs by root).
inline void SetSubDistance(int c, int root) {
  FillBytes(HanziSubPrototype(c, 2), shared::kVectorSize, kQuery);
  Mutable(HanziSubPrototype(c, 2))[7] = static_cast<std::uint8_t>(kQuery + root);
}

// Gives class c a serif prototype k at distance root^2 from the query.
inline void SetSerifDistance(int c, int k, int root) {
  FillBytes(HanziSerifPrototype(c, k), shared::kVectorSize, kQuery);
  Mutable(HanziSerifPrototype(c, k))[11] = static_cast<std::uint8_t>(kQuery + root);
}

inline std::uint8_t* ExtraHanzi(int i) { return MutableIdCardModel().extra_hanzi.data() + i * shared::kVectorSize; }
inline std::uint8_t* ExtraDigit(int i) { return MutableIdCardModel().extra_digits.data() + i * shared::kVectorSize; }

// Alphanumeric entry e: prototype `offset` per byte away, sub-prototype 0 at
// root^2.
inline void SetAlnum(int e, int offset, int root) {
  FillBytes(AlnumPrototype(e), shared::kVectorSize, static_cast<std::uint8_t>(kQuery + offset));
  FillBytes(AlnumSubPrototype(e, 0), shared::kVectorSize, kQuery);
  Mutable(AlnumSubPrototype(e, 0))[3] = static_cast<std::uint8_t>(kQuery + root);
}

}  // namespace mirrit::idcard::testing
