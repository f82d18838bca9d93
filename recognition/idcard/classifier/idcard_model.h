// The ID-card engine's loaded data: prototypes, pair dictionary, projection
// weights and extra prototype sets. One instance per process, zero until the
// loaders of data_files.h fill it, read-only afterwards.
//
// The accessors below return pointers into that instance; they stay valid
// for the life of the process. Class arguments must be in range (checked
// with assert only: the classifiers loop over fixed ranges).
#pragma once

#include <array>
#include <cstdint>

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/idcard_trained_sections.h"

namespace mirrit::idcard {

// Bytes of each hanzi prototype that the first narrowing pass compares.
inline constexpr std::size_t kPrototypeHeadSize = 16;

struct IdCardModel {
  std::array<std::uint8_t, kIdcDictionarySize> dictionary;  // idcdic.dat
  // The heads of the hanzi prototypes one after another, so that the pass
  // over every class reads a quarter of the bytes; derived from the
  // dictionary by RebuildPrototypeHeads.
  std::array<std::uint8_t, shared::kHanziClassCount * kPrototypeHeadSize> hanzi_heads;
  std::array<std::uint8_t, kPairFileSize> pair_lists;       // Dst1.dat
  std::array<std::uint8_t, kPairFileSize> pair_index;       // Dst2.dat
  std::array<std::uint8_t, kProjectionWeightsSize> projection_weights;
  std::array<std::uint8_t, kExtraHanziPrototypesSize> extra_hanzi;
  std::array<std::uint8_t, kExtraDigitPrototypesSize> extra_digits;
  std::array<std::uint8_t, kSerifHanziPrototypesSize> serif_hanzi;
};

// The process-wide instance. Writable only for the loaders and for tests
// that install hand-made prototypes.
IdCardModel& MutableIdCardModel();
const IdCardModel& LoadedIdCardModel();

// Copies the heads of the hanzi prototypes out of the dictionary; the loader
// calls it, and so must anything else that writes hanzi prototypes.
void RebuildPrototypeHeads();

// Prototype of hanzi class c (0..6720).
const std::uint8_t* HanziPrototype(int c);
// Sub-prototype k (0..3) of hanzi class c.
const std::uint8_t* HanziSubPrototype(int c, int k);
// Serif prototype k (0..kSerifPrototypeCount - 1) of hanzi class c; the
// class's serif prototypes lie one after another.
const std::uint8_t* HanziSerifPrototype(int c, int k);
// Prototype of alphanumeric entry e (0..32, class 6721 + e).
const std::uint8_t* AlnumPrototype(int e);
// Sub-prototype k (0..7) of alphanumeric entry e.
const std::uint8_t* AlnumSubPrototype(int e, int k);

}  // namespace mirrit::idcard
