/*
 * Holds the one process-wide model and turns class and prototype numbers into addresses inside its
 * tables. Code that fills the model writes through MutableIdCardModel, and the classifiers read
 * the same object. Until it is filled all tables read as zero. The returned pointers lead into
 * static storage, so they stay valid but show later writes.
 */
#include "recognition/idcard/classifier/idcard_model.h"

#include <algorithm>
#include <cassert>

namespace mirrit::idcard {
using shared::kAlnumClassCount;
using shared::kHanziClassCount;
using shared::kVectorSize;

namespace {

// Static storage: zero-initialised, about 2.3 MB, never freed.
IdCardModel g_model;

const std::uint8_t* At(std::size_t offset) { return g_model.dictionary.data() + offset; }

}  // namespace

IdCardModel& MutableIdCardModel() { return g_model; }
const IdCardModel& LoadedIdCardModel() { return g_model; }

// The heads are a packed copy for the coarse pass. Call this after the dictionary changes, or that
// pass ranks classes by old bytes.
void RebuildPrototypeHeads() {
  for (int c = 0; c < kHanziClassCount; ++c) {
    const std::uint8_t* prototype = At(kHanziPrototypesOffset + static_cast<std::size_t>(c) * kVectorSize);
    std::copy_n(prototype, kPrototypeHeadSize, g_model.hanzi_heads.begin() + c * kPrototypeHeadSize);
  }
}

const std::uint8_t* HanziPrototype(int c) {
  assert(c >= 0 && c < kHanziClassCount);
  return At(kHanziPrototypesOffset + static_cast<std::size_t>(c) * kVectorSize);
}

const std::uint8_t* HanziSubPrototype(int c, int k) {
  assert(c >= 0 && c < kHanziClassCount && k >= 0 && k < kHanziSubPrototypeCount);
  // Sub-prototypes are grouped by class: with four of 64 bytes each, class 2, number 1 starts (2 x
  // 4 + 1) x 64 = 576 bytes into the section.
  return At(kHanziSubPrototypesOffset + (static_cast<std::size_t>(c) * kHanziSubPrototypeCount + k) * kVectorSize);
}

const std::uint8_t* HanziSerifPrototype(int c, int k) {
  assert(c >= 0 && c < kHanziClassCount && k >= 0 && k < kSerifPrototypeCount);
  // Serif prototypes have their own array outside the dictionary, so no section offset is added.
  return g_model.serif_hanzi.data() + (static_cast<std::size_t>(c) * kSerifPrototypeCount + k) * kVectorSize;
}

const std::uint8_t* AlnumPrototype(int e) {
  assert(e >= 0 && e < kAlnumClassCount);
  return At(kAlnumPrototypesOffset + static_cast<std::size_t>(e) * kVectorSize);
}

const std::uint8_t* AlnumSubPrototype(int e, int k) {
  assert(e >= 0 && e < kAlnumClassCount && k >= 0 && k < kAlnumSubPrototypeCount);
  return At(kAlnumSubPrototypesOffset + (static_cast<std::size_t>(e) * kAlnumSubPrototypeCount + k) * kVectorSize);
}

}  // namespace mirrit::idcard
