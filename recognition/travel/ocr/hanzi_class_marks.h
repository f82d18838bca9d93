#pragma once

#include <array>
#include <cstdint>

#include "recognition/travel/ocr/hanzi_classifier.h"

namespace mirrit::travel {

// Which hanzi classes one glyph's candidates have taken. Per class, the
// glyph that last took it (the last place a spare for members that are no
// class): a class is taken for this glyph when its mark is this glyph's, so
// no table is cleared per glyph, and a member's class is read and marked
// without waiting on the previous member's mark, as a shared bit word
// would make it wait. Marks are 16-bit, so that the table stays in the
// nearest cache, and are cleared when the glyph count wraps.
class HanziClassMarks {
 public:
  static constexpr int kNoClass = kHanziClassLimit;  // the spare place

  // Starts the next glyph: no class taken.
  void NextGlyph() {
    if (++glyph_ == 0) {
      mark_.fill(0);
      glyph_ = 1;
    }
  }
  // Takes `place` (a class, or kNoClass) for this glyph: 1 when it was not
  // taken yet, without a branch.
  int Take(int place) {
    const int fresh = static_cast<int>(mark_[static_cast<std::size_t>(place)] != glyph_);
    mark_[static_cast<std::size_t>(place)] = glyph_;
    return fresh;
  }

 private:
  std::array<std::uint16_t, kHanziClassLimit + 1> mark_{};
  std::uint16_t glyph_ = 0;
};

}  // namespace mirrit::travel
