// Places of Chinese data pages drawn by the independent renderer in its
// varied print, read wrong before the rules each test names: the birth and
// issue places given exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/independent_renderer/tests/independent_pages_fixture.h"

namespace mirrit::indep::testing {
namespace {

// A place read as no province whose hanzi, boxed with ink from the row
// above, lay nearest another province's (内蒙古/NEIMENGGU read 糯/NE, measured
// nearest 湖南): the letters read after the slash begin one province's
// pinyin alone and tell the place. Both its fields exact.
TEST_F(IndependentPagesTest, VariedPagesPlaceToldByTheLettersAfterItsSlash) {
  std::vector<std::string> misses = MissesOf(20996, true);
  std::erase_if(misses, [](const std::string& m) { return m.rfind("slot10", 0) != 0 && m.rfind("slot11", 0) != 0; });
  EXPECT_TRUE(misses.empty()) << "20996 (内蒙古 read 糯/NE): " << (misses.empty() ? "" : misses.front());
}

// Places read as hanzi alone whose boxes took in their slash and pinyin
// (新疆/XINJIANG read 脚, one box 5.8 glyph heights wide; 郴坷脚, 鞭聊): the
// hanzi part of the ink, ending at its palest column as far as two or three
// hanzi reach, measured against the provinces' hanzi; so is the ink of a
// place read as Latin marks alone (新疆 read M WG). A place hanzi boxed
// with them after a hanzi read right (湖北/HUBEI read 湖卿) measured by its
// own columns, up to its palest column. Both fields of the place exact.
TEST_F(IndependentPagesTest, VariedPagesPlaceHanziBoxedWithTheirPinyinMeasuredOffTheInk) {
  ExpectPlacesExact({
      {20318, "slot10", "slot11", "新疆 read 脚"},
      {20868, "slot10", "slot11", "新疆 read 郴坷脚"},
      {20617, "slot10", "slot11", "新疆 read 鞭聊"},
      {20727, "slot7", "slot8", "湖北 read 湖卿"},
      {20438, "slot7", "slot8", "新疆 read M WG"},
  });
}

// Places whose first box took in their hanzi and slash, the pinyin after
// it read as hanzi (福建/FUJIAN read 御州, taken for 贵州 by its 州; 湖北/
// HUBEI read 湖卿噩 and 渊卿盘): what was read after that box is no hanzi
// of the place. Both fields of the place exact.
TEST_F(IndependentPagesTest, VariedPagesPlacePinyinReadAsHanziAfterABoxHoldingTheSlash) {
  ExpectPlacesExact({
      {26389, "slot10", "slot11", "福建 read 御州, taken for 贵州"},
      {26147, "slot10", "slot11", "湖北 read 湖卿噩"},
      {26059, "slot7", "slot8", "湖北 read 渊卿盘"},
  });
}

// A place read as nothing, or as one hanzi boxed with its slash and pinyin,
// its glyphs near many provinces at once (heavy print): its Latin print,
// cut off after two or three hanzi and read alone, in its ink's core when
// the whole ink reads too few letters, names the province (天津/TIANJIN
// read 聊, its letters alone ANJIN). Both fields of the place exact.
TEST_F(IndependentPagesTest, VariedPagesPlaceReadAsJoinedInkToldByItsLatinPrintReadAlone) {
  ExpectPlacesExact({
      {28160, "slot7", "slot8", "天津 read 聊"},
  });
}

// Places of heavy print whose hanzi, slash and pinyin run together, read
// as nothing or as one glyph boxed across them, their ink's palest column
// among the letters so that no cut of two or three hanzi held theirs: each
// province's hanzi cut where they would end had the place printed it (its
// ink shared by the widths of the hanzi, the slash and the pinyin's
// letters), the nearest taken. Both fields of the place exact.
TEST_F(IndependentPagesTest, VariedPagesHeavyPlacesCutWhereEachProvincesHanziWouldEnd) {
  ExpectPlacesExact({
      {30240, "slot7", "slot8", "云南 read as nothing"},
      {30240, "slot10", "slot11", "江西 read as nothing"},
      {30217, "slot10", "slot11", "天津 read 卿"},
      {24365, "slot10", "slot11", "湖北 read 潞‘卿"},
      {20993, "slot10", "slot11", "福建 read as nothing"},
      {28547, "slot7", "slot8", "青海 read 膏矗, its glyphs as near 天津's but for a tenth, QINGHA read after them"},
  });
}

// Heavy places cut where each province's hanzi would end whose nearest
// lies about as near others (within a quarter): the pinyins' letters, each
// cut where it would stand and read alone, tell them; the glyphs' nearest
// is taken when its letters miss fewer than every other's, another when
// its letters miss two fewer than every other's. Both fields of the place
// exact.
TEST_F(IndependentPagesTest, VariedPagesHeavyPlacesAboutAsNearToldByTheirLettersReadInPlace) {
  ExpectPlacesExact({
      {28932, "slot7", "slot8", "河南 read as nothing, 海南's hanzi a tenth nearer"},
      {26105, "slot7", "slot8", "江苏 read as nothing, 云南's hanzi 3 % further"},
      {28160, "slot10", "slot11", "贵州 read 脚, 重庆's hanzi 3 % further"},
      {26123, "slot7", "slot8", "青海 read 懒/G肌, 甘肃's hanzi 15 % further"},
      {20130, "slot10", "slot11", "青海 read as nothing"},
  });
}

// 山东/SHANDONG read as nothing, its hanzi cut as 山西's lying nearest, but
// the letters read after them (SWDONG) held by SHANDONG and not SHANXI:
// the place is left unread, never stored as another province.
TEST_F(IndependentPagesTest, VariedPagesHeavyPlaceNotTakenForAProvinceItsLettersDeny) {
  for (const std::string& m : FieldMissesOf(30791, {"slot7", "slot8"}))
    EXPECT_TRUE(m.ends_with(" > ?")) << "30791 (山东 read as nothing): " << m;
}

// Both place labels unread (pale print): 安徽/ANHUI beside the birth date,
// under the issue place's label, and 山西/SHANXI under the issue date, in
// the birth date's column, were stored birth above issue by their rows and
// swapped. The place in the birth date's column is the birth's: every
// field exact.
TEST_F(IndependentPagesTest, VariedPagesUnlabelledPlacesToldByTheBirthDatesColumn) {
  const std::vector<std::string> misses = MissesOf(26925, true);
  EXPECT_TRUE(misses.empty()) << "26925 (安徽 and 山西 swapped): " << (misses.empty() ? "" : misses.front());
}

// A place of issue read as no province (西藏/XIZANG read 酗) under a label
// read as none: the sex beside the personal number, 男/M read 舅州, was the
// one value left the provinces' matching took for a place (贵州, by 州
// alone) and stored as the issue's. A value of hanzi alone sharing a single
// hanzi with its province is too little: the place is left unread.
TEST_F(IndependentPagesTest, VariedPagesOneHanziOfAPlaceIsNoPlaceLeft) {
  const std::vector<std::string> misses = FieldMissesOf(26333, {"slot10", "slot11"});
  for (const std::string& m : misses)
    EXPECT_TRUE(m.size() > 4 && m.substr(m.size() - 4) == " > ?") << "26333 (男/M read 舅州 taken for 贵州): " << m;
}

// The one value left under unread labels beginning with a province's first
// hanzi (宁夏/NINGXIA read 宁即瞅) is that place's print, not a slash read as
// a last hanzi: stored as the place. Both fields exact.
TEST_F(IndependentPagesTest, VariedPagesValueBegunByAProvincesFirstHanziIsThePlaceLeft) {
  ExpectPlacesExact({
      {30017, "slot10", "slot11", "宁夏 read 宁即瞅 under a label read as none"},
  });
}

// A place right under its label read as nothing at all, nor in its ink's
// core (福建/FUJIAN in heavy print, every glyph touching the next): the
// piece's whole ink, cut into two or three hanzi as far as they reach,
// measured against the provinces' hanzi. Both place fields of the birth
// exact.
TEST_F(IndependentPagesTest, VariedPagesPlaceReadAsNothingMeasuredOffItsWholeInk) {
  std::vector<std::string> misses = MissesOf(20158, true);
  std::erase_if(misses, [](const std::string& m) { return m.rfind("slot7", 0) != 0 && m.rfind("slot8", 0) != 0; });
  EXPECT_TRUE(misses.empty()) << "20158 (福建 read as nothing): " << (misses.empty() ? "" : misses.front());
}

// Places of heavy print read as no province (新疆 read 脚咖, 西藏 read 酗)
// or as a wrong one (黑龙江 read 默江/EI ONGWG, taken for 浙江 by its 江):
// their hanzi's glyphs measured with their cores too name them. A
// condensed heavy 内蒙古/NEIMENGGU read as nothing, its 内蒙 nearest 西藏,
// stays unread: 西藏's six letters cannot fill the ink after them.
TEST_F(IndependentPagesTest, VariedPagesHeavyPlacesMeasuredByTheirGlyphsCores) {
  ExpectFieldsExact({
      {20570, "slot7", "新疆 read 脚咖"},
      {20570, "slot8", "XINJIANG unread"},
      {24855, "slot7", "西藏 read 酗"},
      {24855, "slot8", "XIZANG unread"},
      {24029, "slot7", "黑龙江 read 默江, stored as 浙江"},
      {24029, "slot8", "HEILONGJIANG read EI ONGWG, stored as ZHEJIANG"},
  });
  for (const char* field : {"slot7", "slot8"}) {
    const std::vector<std::string> misses = FieldMissesOf(20698, field);
    // Unread ("?") or right, never another province.
    for (const std::string& m : misses) EXPECT_TRUE(m.ends_with(" > ?")) << "20698 (内蒙古 read as nothing): " << m;
  }
}

// A place under its label read as a date's (签发地点 read 签发期), the place
// read 广/GUANGX1, naming no province as read but taken for 广西 by the
// provinces' matching: no date, it is left for the places and stored as
// the issue's. Both fields exact.
TEST_F(IndependentPagesTest, VariedPagesPlaceUnderALabelReadAsADatesIsLeftForThePlaces) {
  ExpectPlacesExact({
      {26423, "slot10", "slot11", "广西 read 广/GUANGX1 under 签发期"},
  });
}

// A place whose second hanzi was boxed with its slash and pinyin (河北/HEBEI
// read 河卿), 南 chosen for 卿 among the provinces' hanzi offered: the
// pinyin's letters read in place, one fewer missed for HEBEI than for
// HENAN, tell it. Both fields exact.
TEST_F(IndependentPagesTest, VariedPagesWidenedPlaceHanziToldByTheLettersReadInPlace) {
  ExpectPlacesExact({
      {28006, "slot7", "slot8", "河北 read 河卿, spelled 河南"},
  });
}

// A place read as beginning with a province's first hanzi and holding none
// of the hanzi its glyphs lie nearest by far (宁夏/NINGXIA read 宁即瞅,
// measured nearest 贵州) is the province it reads as: both fields exact.
// 黑龙江 read 默江 (its first hanzi not read) still goes to its glyphs
// (VariedPagesHeavyPlacesMeasuredByTheirGlyphsCores).
TEST_F(IndependentPagesTest, VariedPagesPlaceReadAsOneProvincesFirstHanziNotTakenForAnothersGlyphs) {
  ExpectPlacesExact({
      {30301, "slot10", "slot11", "宁夏 read 宁即瞅, its glyphs nearest 贵州"},
  });
}

// A place read as nothing whose glyphs tell no province (内蒙古/NEIMENGGU,
// condensed and heavy): its hanzi part, cut off its slash and pinyin and
// read alone, begins with 内, which begins one province's name only.
TEST_F(IndependentPagesTest, VariedPagesPlaceToldByItsFirstHanziReadAlone) {
  ExpectFieldsExact({
      {20698, "slot7", "内蒙古 read as nothing, its 内蒙 nearest 西藏"},
      {20698, "slot8", "NEIMENGGU read as nothing"},
  });
}

// Places of heavy serif print whose hanzi, slash and first letters were
// read as hanzi or marks, only the letters at the end read as such, JIAN
// of HEILONGJIANG run into one wide W or lost as a blank: unread, or
// taken for 安徽 by those letters among the glyphs' nearest provinces. The
// letters end the pinyin of the province whose hanzi and first letters
// reach as far as the ink before them.
TEST_F(IndependentPagesTest, VariedPagesPlacesToldByTheLettersReadAtTheirEnd) {
  ExpectFieldsExact({
      {28022, "slot10", "黑龙江 read 暴盒㈤嚏8 ONGWG, taken for 安徽"},
      {28022, "slot11", "HEILONGJIANG taken for ANHUI"},
      {28646, "slot10", "重庆 read 鲁郑班ONGQ G"},
      {28646, "slot11", "CHONGQING read ONGQ G"},
      {28447, "slot7", "黑龙江 read 鼻“剪印ONG G"},
      {28447, "slot8", "HEILONGJIANG read ONG G"},
  });
}

// Both place labels unread and no two dates read: 黑龙江/HEILONGJIANG (read
// 聚摊功鸯鹏NGWG) beside the birth date and 青海/QINGHAI under the issue date
// went birth above issue by their rows. Of two places in columns of their
// own, the left one is the birth's.
TEST_F(IndependentPagesTest, VariedPagesUnlabelledPlacesInColumnsOfTheirOwnBirthLeft) {
  ExpectFieldsExact({
      {28259, "slot7", "青海 stored as the issue's"},
      {28259, "slot8", "QINGHAI stored as the issue's"},
      {28259, "slot10", "黑龙江 stored as the birth's"},
      {28259, "slot11", "HEILONGJIANG stored as the birth's"},
  });
}

}  // namespace
}  // namespace mirrit::indep::testing
