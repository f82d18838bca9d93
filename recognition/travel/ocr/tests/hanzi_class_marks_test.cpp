#include "recognition/travel/ocr/hanzi_class_marks.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace mirrit::travel {
namespace {

// Each glyph's takes answer as a set of the classes taken for that glyph
// alone answers, over three wraps of the glyph count: frequent classes,
// repeats within a glyph, the spare place, and rare classes taken again
// exactly a wrap or two later (a mark left from then must not count) or
// first met right after a wrap.
TEST(HanziClassMarks, EachGlyphTakesAsAFreshSetOfItsOwn) {
  constexpr int kGlyphs = 3 * 65536 + 3;
  struct RareTake {
    int glyph;
    int cls;
  };
  const RareTake rare[] = {{0, 5000},     {65535, 5000},  {65536, 5000},  {131070, 5000}, {131071, 5000},
                           {65534, 6000}, {65535, 6500},  {65536, 6600},  {196605, 6000}, {196608, 6700},
                           {1, kHanziClassLimit - 1},     {65536, kHanziClassLimit - 1}};
  HanziClassMarks marks;
  int mismatches = 0;
  for (int g = 0; g < kGlyphs; ++g) {
    marks.NextGlyph();
    std::set<int> taken;
    std::vector<int> places = {g % 3, 7, g % 3, HanziClassMarks::kNoClass, HanziClassMarks::kNoClass};
    for (const RareTake& r : rare)
      if (r.glyph == g) places.push_back(r.cls);
    for (const int place : places) {
      const int expected = taken.insert(place).second ? 1 : 0;
      const int got = marks.Take(place);
      if (got != expected && ++mismatches <= 5) ADD_FAILURE() << "glyph " << g << " place " << place;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace mirrit::travel
