#include "tools/model_generator/travel_latin_subs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mirrit::modelgen {
namespace {

Prototype At(int v) {
  Prototype p;
  p.fill(static_cast<std::uint8_t>(v));
  return p;
}

bool Has(const std::vector<Prototype>& subs, const Prototype& p) {
  return std::find(subs.begin(), subs.end(), p) != subs.end();
}

// Two characters drawn at 100 and 160: a degraded drawing of the first
// near its own drawings becomes one of its sub-prototypes; one lying on
// the second's side, or in the middle, does not, and the first keeps its
// clean ones.
TEST(LatinSubPrototypes, DegradedDrawingsOnlyOnTheirOwnSide) {
  const struct {
    const char* what;
    int degraded;
    bool taken;
  } cases[] = {
      {"near its own drawings", 112, true},
      {"in the middle", 130, false},
      {"on the other character's side", 150, false},
  };
  for (const auto& c : cases) {
    std::vector<LatinClassDrawings> classes(2);
    classes[0].code = 'T';
    classes[0].clean = {At(100), At(101)};
    classes[0].degraded = {At(c.degraded)};
    classes[1].code = 'Y';
    classes[1].clean = {At(160), At(161)};
    const auto subs = LatinSubPrototypes(classes, 4, 2);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].size(), 4u) << c.what;
    EXPECT_EQ(Has(subs[0], At(c.degraded)), c.taken) << c.what;
    EXPECT_TRUE(Has(subs[0], At(100))) << c.what;
    EXPECT_FALSE(Has(subs[1], At(c.degraded))) << c.what;
  }
}

// Classes of one character (the zero and the capital O) are no rivals.
TEST(LatinSubPrototypes, ClassesOfOneCharacterAreNoRivals) {
  std::vector<LatinClassDrawings> classes(2);
  classes[0].code = '0';
  classes[0].clean = {At(100)};
  classes[0].degraded = {At(150)};
  classes[1].code = '0';
  classes[1].clean = {At(160)};
  EXPECT_TRUE(Has(LatinSubPrototypes(classes, 4, 2)[0], At(150)));
}

}  // namespace
}  // namespace mirrit::modelgen
