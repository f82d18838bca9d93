// The kind-1 nation that stays no listed nation after its span was read
// again, taken from its glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/classifier/tests/hand_made_model.h"
#include "recognition/idcard/document/kind1/nation_reread.h"
#include "recognition/idcard/document/tests/kind1_card_lines_support.h"
#include "recognition/idcard/segmentation/candidate_rules.h"

namespace mirrit::idcard::testing {
namespace {

// A lone 畲 of heavy print read 窗, none of its next candidates 畲, fell to
// 汉: the nation is now the one its glyph lies nearest when that lies about
// as near as the character read (hand-made prototypes: the glyph is the
// query vector, 窗's nearest sub-prototype 10^2 from it). A glyph lying far
// from every nation, a cell without a glyph, and a cell two characters
// wide (hanzi joined, what the span's reading cuts) keep what was read.
TEST(NationNearestByGlyphsTest, ANationReadAsAnotherHanziByItsGlyph) {
  InstallFarModel();
  const int chuang = HanziClassOf("窗"), she = HanziClassOf("畲");
  struct Case {
    const char* what;
    int she_root;  // 畲's nearest sub-prototype she_root^2 from the glyph
    bool glyph;
    int32_t width;
    std::string want;
  } cases[] = {
      {"畲 44 % farther than 窗", 12, true, 36, "畲"},
      {"畲 300 % farther", 20, true, 36, "窗"},
      {"no glyph", 12, false, 36, "窗"},
      {"two characters wide", 12, true, 76, "窗"},
  };
  for (const Case& k : cases) {
    SetSubDistance(chuang, 10);
    SetSubDistance(she, k.she_root);
    auto lines = Card(113);
    lines[1] = Line(Join(Cells("女", 537), Cells("窗", 747, k.width)), 554, 592);
    lines[1].line.has_glyph[1] = k.glyph;
    lines[1].line.glyphs[1] = QueryVector();
    IdCardFields f = Located(lines);
    ASSERT_EQ(Utf8Of(f.nation), "窗") << k.what;
    NationNearestByGlyphs(lines.data(), static_cast<int>(lines.size()), f);
    EXPECT_EQ(Utf8Of(f.nation), k.want) << k.what;
  }
}

// A listed nation stays as read, whatever its glyph lies nearest.
TEST(NationNearestByGlyphsTest, AListedNationStays) {
  InstallFarModel();
  SetSubDistance(HanziClassOf("苗"), 10);
  SetSubDistance(HanziClassOf("畲"), 1);
  auto lines = Card(113);
  lines[1] = Line(Join(Cells("女", 537), Cells("苗", 747)), 554, 592);
  lines[1].line.has_glyph[1] = true;
  lines[1].line.glyphs[1] = QueryVector();
  IdCardFields f = Located(lines);
  NationNearestByGlyphs(lines.data(), static_cast<int>(lines.size()), f);
  EXPECT_EQ(Utf8Of(f.nation), "苗");
}

}  // namespace
}  // namespace mirrit::idcard::testing
