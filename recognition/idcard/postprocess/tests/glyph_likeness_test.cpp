#include "recognition/idcard/postprocess/glyph_likeness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/tests/hand_made_model.h"
#include "recognition/idcard/postprocess/line_characters.h"

namespace mirrit::testing {
namespace {

using idcard::PlaceCell;
using korvan::text::Gbk;

// The model's likeness on hand-made prototypes: the glyph is the query
// vector, the read character's nearest sub-prototype root_read^2 from it,
// the other's root_other^2; serif prototypes lie far.
TEST(GlyphLikenessTest, MeasuresHowMuchFartherTheListedCharacterLies) {
  idcard::testing::InstallFarModel();
  const int read = idcard::CharClass("巢"), other = idcard::CharClass("棠");
  ASSERT_GE(read, 0);
  ASSERT_GE(other, 0);
  struct Case {
    const char* what;
    int root_read;
    int root_other;
    bool has_glyph;
    const char* character;
    int expected;
  };
  const std::vector<Case> cases = {
      {"as near", 10, 10, true, "棠", 0},
      {"96 % farther", 10, 14, true, "棠", 96},
      {"125 % farther", 10, 15, true, "棠", 125},
      {"nearer than the read one", 12, 10, true, "棠", 0},
      {"far beyond", 5, 40, true, "棠", 1000},
      {"no glyph", 10, 10, false, "棠", -1},
      {"no hanzi", 10, 10, true, "1", -1},
  };
  for (const Case& c : cases) {
    idcard::testing::SetSubDistance(read, c.root_read);
    idcard::testing::SetSubDistance(other, c.root_other);
    PlaceCell cell{Gbk("巢"), {}};
    cell.glyph = idcard::testing::QueryVector();
    cell.has_glyph = c.has_glyph;
    const std::string character = c.character[1] == '\0' ? std::string(2, c.character[0]) : Gbk(c.character);
    EXPECT_EQ(idcard::ModelGlyphLikeness().PercentFarther(cell, character), c.expected) << c.what;
  }
}

// The classifier reads the hanzi of its classes and every one-byte
// character; a hanzi outside them (埇, 萩: no GB2312 position) it cannot.
TEST(GlyphLikenessTest, KnowsWhichCharactersTheClassifierCannotRead) {
  const idcard::GlyphLikeness& likeness = idcard::ModelGlyphLikeness();
  EXPECT_TRUE(likeness.Reads(Gbk("棠")));
  EXPECT_TRUE(likeness.Reads(Gbk("桥")));
  EXPECT_TRUE(likeness.Reads("11"));
  EXPECT_FALSE(likeness.Reads(Gbk("埇")));
  EXPECT_FALSE(likeness.Reads(Gbk("萩")));
}

}  // namespace
}  // namespace mirrit::testing
