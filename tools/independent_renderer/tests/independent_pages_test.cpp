// Chinese passport data pages drawn by the independent renderer (its own
// layout, the Debian CJK faces, its own scanner effects), read through
// RecogTravelDocFile with the generated model and compared with their truth
// as `mirrit_travel_benchmark --folder` compares them: every page slot, a
// page handed to the code-line fallback compared in that column. One set
// whose values are printed in whatever face each seed picks, one forced
// into Noto Serif CJK Bold, a face the engine's own renderers never print
// values in, and one in the varied print (ink spread, weight, condensed or
// wide glyphs, spacing, values shifted against their labels, dark scans).
// The share of pages with every field exact must not fall significantly
// below what was measured on these seeds (documents 10001-11000, the
// renderer's diagnosis range, and 21001-21030 of the varied print, whose
// misreads were not looked at).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "tools/independent_renderer/tests/independent_pages_fixture.h"

namespace mirrit::indep::testing {
namespace {

using korvan::testing::MeasuredFigure;

constexpr std::uint64_t kEveryFaceSeed = 10001;  // pages 10001-10030
constexpr std::uint64_t kSerifBoldSeed = 10501;  // pages 10501-10530, forced into serif bold
constexpr std::uint64_t kVariedSeed = 21001;     // pages 21001-21030 in the varied print

// Pages with every field exact of kPages, measured with the model the test
// fixture generates when the floors were set; each floor is the lower bound
// of the figure's 95 % interval.
// 30/30 = 100 % (88.6-100), floor 88.6 %
constexpr MeasuredFigure kEveryFaceMeasured{30, kPages};
// 29/30 = 96.7 % (83.3-99.4), floor 83.3 %
constexpr MeasuredFigure kSerifBoldMeasured{29, kPages};
// 27/30 = 90.0 % (74.4-96.5), floor 74.4 %
constexpr MeasuredFigure kVariedMeasured{27, kPages};

// Places of the varied print read too poorly to name a province as read,
// every field exact now: a place whose hanzi were read as Latin marks
// before its pinyin ("98 ANHU1" of 安徽/ANHUI); two places whose labels
// were read as marks, their Latin print ("PIOCO OISSU") cut apart from
// their hanzi, told apart by that print, not by their rows (the issue's
// printed above the birth's); and the one value left under an unread
// label that the provinces' matching takes for a place (重庆 read 量庆).
// Places whose hanzi the reader boxed one by one but read as others, their
// pinyin read as hanzi or lost into them: those boxes measured against the
// provinces' hanzi, the nearest taken when a tenth nearer than the others
// or, of those about as near, the one the Latin letters read lie nearest.
TEST_F(IndependentPagesTest, VariedPagesPlacesReadPoorlyAreTheirProvinces) {
  struct Case {
    std::uint64_t seed;
    const char* what;
  };
  const Case cases[] = {
      {20071, "place of issue whose hanzi were read as Latin marks"},
      {20155, "places whose labels' Latin print tells them apart"},
      {20134, "place of issue under an unread label, naming no province as read"},
      {20086, "place of birth whose pinyin was read as hanzi too (湖南 read 潞南厕斛)"},
      {20156, "place of issue whose slash went into a hanzi's box (湖北 read 湘协UBE)"},
      {20055, "place of birth read without its slash (陕西 read 峡西矗▲ANXI)"},
      {20032, "place of issue whose two hanzi the reader boxed as one (新疆 read 锹川啪)"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Places of the varied print read poorly on pages whose place labels were
// read as marks or not at all, or whose hanzi beside a lost slash began
// other provinces than the letters after it. Both places were left "?",
// four fields empty, and the page went whole to the code-line fallback; or
// the place was a province of the letters alone. Every field exact now:
// a value the provinces' matching takes for a place joins the one naming
// a province as read when neither label was read (峡西/SHAANX of 陕西,
// read as no province, beside 氰鼍/FUJIAN); one alone goes where its
// label's remains lean (出 of 出生地点 read 出曩赢); 湖/BEI of 湖北/HUBEI
// is no 北京 though BEI begins BEIJING; and 江8/WGS of 江苏/JIANGSU takes
// the province its glyphs and its reading both lie nearest.
TEST_F(IndependentPagesTest, VariedPagesPlacesUnderUnreadLabelsOrBeginningOtherProvinces) {
  struct Case {
    std::uint64_t seed;
    const char* what;
  };
  const Case cases[] = {
      {24165, "陕西 read 峡西/SHAANX, its label 出曩赢, beside 福建 read 氰鼍/FUJIAN under a label read QM"},
      {24238, "places under labels read as marks, fallen back whole"},
      {24932, "湖北 read 湖/BEI"},
      {24686, "江苏 read 江8/WGS"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// A dark, blurred page whose labels print barely darker than the paper:
// the usual ink cut read none, the pale cut read them only on their ink
// sharpened and was not taken, and the page went to the code-line fallback
// with its names' hanzi, issue date, places and personal number. Those
// fields exact now, the page read by its labels.
TEST_F(IndependentPagesTest, VariedPagesLabelsReadOnlySharpenedInThePaleCut) {
  std::vector<std::string> misses = MissesOf(24204, true);
  // Its surname 王 is read 汪, both WANG.
  std::erase_if(misses, [](const std::string& m) { return m.rfind("slot0: ", 0) == 0; });
  EXPECT_TRUE(misses.empty()) << "24204 (pale labels): " << (misses.empty() ? "" : misses.front());
}

// Heavy pages read by their labels under held code lines whose places (or
// personal number) were read as nothing: a place counts twice among the
// empty fields, and the page went to the code-line fallback, losing the
// names' hanzi and the issue date it had read. The page's reading is kept
// when its empty fields are all ones the page alone prints: every field
// but those unread exact.
TEST_F(IndependentPagesTest, VariedPagesReadByLabelsAreNotLostForTheirUnreadPlaces) {
  const struct {
    std::uint64_t seed;
    std::vector<const char*> unread;
  } cases[] = {
      {20130, {"slot9", "slot10", "slot11"}},
      {24317, {"slot7", "slot8", "slot10", "slot11"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> misses = MissesOf(c.seed, true);
    std::erase_if(misses, [&](const std::string& m) {
      for (const char* slot : c.unread)
        if (m.rfind(std::string(slot) + ": ", 0) == 0 && m.size() > 2 && m.substr(m.size() - 2) == " ?") return true;
      return false;
    });
    EXPECT_TRUE(misses.empty()) << c.seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// A page whose issue date was lost into a blank piece: the place of birth
// on the row below (山西/SHANXI read 山西豇创陋“) lay within the issue
// date's label's reach and was stored as that date, and the given names
// (平霞/PINGXIA, their label unread) were taken for the place left, their
// pinyin a letter off NINGXIA. A value beginning with or naming a province
// is no date, and a value whose Latin part is the code line's name is no
// place: every field exact.
TEST_F(IndependentPagesTest, VariedPagesAPlaceUnderADatesLabelIsLeftForThePlaces) {
  const std::vector<std::string> misses = MissesOf(24902, true);
  EXPECT_TRUE(misses.empty()) << "24902 (山西 stored as the issue date, 平霞/PINGXIA as the place): "
                              << (misses.empty() ? "" : misses.front());
}

// A place of issue whose hanzi were read as marks and whose slash was
// lost (河北/HEBEI read 81 HEBE), its label read as marks too (QROW): no
// hanzi, but letters whose end lies nearest one province's pinyin, and no
// date nor name of the code line, so it is the place left. Both its
// fields exact.
TEST_F(IndependentPagesTest, VariedPagesAPlaceReadAsMarksAndLettersUnderAnUnreadLabel) {
  std::vector<std::string> misses = MissesOf(24092, true);
  std::erase_if(misses, [](const std::string& m) { return m.rfind("slot10", 0) != 0 && m.rfind("slot11", 0) != 0; });
  EXPECT_TRUE(misses.empty()) << "24092 (河北 read 81 HEBE): " << (misses.empty() ? "" : misses.front());
}

// A dark, skewed page whose text rows were found as its last row of
// fields alone (the rows above cleaned away as a header), that row
// printing in the first column of fields only: the fields' area ended
// there, the second column (nationality, places of issue, expiry) and the
// personal number were lost, and the page was handed to the code-line
// fallback. The area now reaches the last column its rows print in.
// A page whose header cut took all its rows of fields but the last (the
// cut made at a blank between two rows of fields, in their lower third)
// showed no area at all and went to the fallback too: the cut is no
// longer made there.
TEST_F(IndependentPagesTest, AFieldsAreaFoundOnOneRowReachesItsOtherColumns) {
  for (const std::uint64_t seed : {20053ULL, 20445ULL}) {
    const std::vector<std::string> misses = MissesOf(seed, true);
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// Personal numbers of the varied print read a digit short or long, every
// field exact now: the birth the held code line vouches for anchors the
// number's digits, and the one number holding its check with that birth
// in place, a digit put back or taken out, is taken.
TEST_F(IndependentPagesTest, VariedPagesPersonalNumbersADigitShortOrLong) {
  for (const std::uint64_t seed : {20459ULL, 20461ULL}) {
    const std::vector<std::string> misses = MissesOf(seed, true);
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// Personal numbers of heavy print whose every reading failed its check
// (310115201407305927 read 1011407805927, 350203194705312206 read as
// hanzi): read again in their ink's core, a reading a digit short that the
// birth of the held code line mends is kept over one it does not, and the
// finishing puts the digit back. The number exact.
TEST_F(IndependentPagesTest, VariedPagesPersonalNumbersReadAgainUntilTheBirthMendsThem) {
  for (const std::uint64_t seed : {20985ULL, 20058ULL}) {
    const std::vector<std::string> misses = FieldMissesOf(seed, "slot9");
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// Personal numbers under a label read as none, told by their digits
// alone, whose reading holds slivers read as marks (210202194411045336
// read 21●0202194411●045336; 34010419910914018X read 340 041●99109140 8X,
// its thin 1s read as blanks): a mark is two bytes of the text, and the
// number was taken for no number at all. Counted in characters it is one,
// and its slivers dropped or its digits put back make it exact.
TEST_F(IndependentPagesTest, VariedPagesPersonalNumbersReadWithMarksUnderAnUnreadLabel) {
  for (const std::uint64_t seed : {20334ULL, 24663ULL}) {
    const std::vector<std::string> misses = FieldMissesOf(seed, "slot9");
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// Values of heavy or spread print whose glyphs touch, read as one box
// each pair (a personal number's "6627" read "667", "SHANDONG" read
// "S NG"), failing their field's checks: read again in the dark core of
// their ink, where the blur joining the glyphs falls away, and taken when
// that reading passes the checks further. A place whose label was not
// read and whose value names no province is the one value left whose
// core reading names one.
TEST_F(IndependentPagesTest, VariedPagesValuesOfTouchingGlyphsReadInTheirInksCore) {
  struct Case {
    std::uint64_t seed;
    const char* what;
  };
  const Case cases[] = {
      {20045, "personal number read a digit short, place of issue 山东 read 山树S NG"},
      {20139, "personal number with a look-alike digit in its region code (320508 read 320608)"},
      {20212, "place of issue 广东/GUANGDONG read 崩戴"},
      {20322, "place of birth 海南/HAINAN read 潭甫"},
      {20654, "place of issue 湖北 read 渊卿噩, personal number read three digits short"},
      {20214, "place of birth 重庆/CHONGQING read C ONGQ G, read 重/C ONGQWG in the core"},
      {20919, "place of issue 河南/HENAN under an unread label, read as no province"},
      {20829, "place of issue under an unread label, 贵州/GUIZHOU read as no province"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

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

// A label read as no label (签发日期/Date of issue read 肇发臼/DOM) two rows
// under a label naming two fields (出生 of 出生日期, whose own value is the
// date right under it): its "/DOM" fitted a place, it filled the birth
// place's slot, and 北京 under its own label went nowhere. Only a value
// right under a label is told by its content: the page is read whole.
TEST_F(IndependentPagesTest, VariedPagesAValueBelowALabelsOwnValueIsNotTakenForItsOtherField) {
  const std::vector<std::string> misses = MissesOf(24022, true);
  EXPECT_TRUE(misses.empty()) << "24022 (签发日期 read 肇发臼/DOM): " << (misses.empty() ? "" : misses.front());
}

// Places and dates of the varied print whose labels or values read poorly,
// every field exact now: a misread place (西藏 read 西赢/XING) under a place
// label read as 签发 alone is the place, holding no digit, and leaves the
// issue date's slot to the date under its own label; an issue date read
// with its day's 0 alone is the one date the validity allows; a place
// under an unread label read as its province's hanzi and more hanzi (天津
// read 天津酗脚) is the one value left naming a province; and one under its
// label read as nothing at all is read in its ink's core (天津爪JIN); two
// places whose labels were read whole as something else (出生地点 read
// WWO『办计由, 签发地点 QWOW) go where what their first columns read alone
// leans (出生以, 签发墩), the birth's below the issue's.
TEST_F(IndependentPagesTest, VariedPagesPlacesAndDatesReadBarelyAreStoredWhereTheyBelong) {
  struct Case {
    std::uint64_t seed;
    const char* what;
  };
  const Case cases[] = {
      {20664, "place of issue under a label read as 签发 alone, read as no date"},
      {20768, "issue date read with its day's 0 alone"},
      {20908, "place of issue under an unread label, its pinyin read as hanzi"},
      {20656, "place of issue under its label, read as nothing"},
      {24872, "both places under labels read whole as something else"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Pale labels of the varied print blurred past the gaps between their
// strokes (姓/Surname read 氯瞄账, 出生地点/Place of birth read QMPIX O I曲):
// their first columns read again with the ink sharpened read as labels, so
// that the places beneath them are stored by their labels, every field
// exact now (the first was handed to its code lines); and a blurred place
// that fails its checks however its ink's core is cut, read sharpened.
TEST_F(IndependentPagesTest, VariedPagesBlurredLabelsAndValuesReadSharpened) {
  struct Case {
    std::uint64_t seed;
    const char* what;
  };
  const Case cases[] = {
      {20228, "both places' labels blurred, 西藏 read 琳ZANG"},
      {20273, "place of issue read 11/S11ANX1 under a blurred label"},
      {20981, "place of issue read 畎西 under a blurred label"},
      {20938, "place of birth 青海/QINGHAI read 黼/QGW"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Labels of heavy or blurred varied print whose strokes run together even
// with the ink sharpened (签发地点/Place of issue read 篁发“叼≯”¨瞻 and, in
// part, 羹糕点/P1): their first columns read again in the ink's core, whose
// cut nearer the strokes' own grey parts them, read as labels, so that
// the values beneath them are stored by their labels. Both places were
// lost before ("?"); every field exact now.
TEST_F(IndependentPagesTest, VariedPagesHeavyLabelsReadInTheirInksCore) {
  const struct {
    std::uint64_t seed;
    const char* what;
  } cases[] = {
      {20783, "上海 and 青海 under labels read 羹糕点/P1 and 8 P1 NNQ"},
      {24998, "四川 and 江苏 under labels read 篁发“叼≯”¨瞻 and 出生“≯”曲"},
      {26915, "新疆 and 甘肃 under labels read 鳖糕斛黼时腻 and N曲"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Places of pages whose labels read poorly, stored under each other's
// label before: on dark paper (a grey of 129-148) labels printed a few
// dozen levels under it were no ink in either cut, and the two places,
// read by their rows alone, went birth above issue where the page prints
// the above. Every field exact.
TEST_F(IndependentPagesTest, VariedPagesPlacesUnderPaleLabelsOnDarkPaper) {
  struct Case {
    std::uint64_t seed;
    const char* what;
  };
  const Case cases[] = {
      {24033, "paper of grey 148, no label read before, 湖北 issue above 四川 birth"},
      {24215, "paper of grey 129, two labels read before, 重庆 issue above 上海 birth"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Surnames printed right under their label, a few pixels of noise or
// pattern in every row between them: the label and the value were one run
// of ink rows, cut as one piece and read as the label alone, so that the
// surname was stored nowhere ("?") or as a look-alike from a poor cut
// (卢 read 芦). The run, taller than any line, is cut at its palest rows.
// Every field exact.
TEST_F(IndependentPagesTest, VariedPagesSurnamesJoinedToTheirLabelByNoiseCutApart) {
  const struct {
    std::uint64_t seed;
    const char* what;
  } cases[] = {
      {20523, "黎 read ?"}, {20968, "卢 read 芦"}, {24357, "崔 read ?"},
      {24618, "袁 read ?"}, {24218, "覃 read ?"},  {24603, "谢 read ?"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

TEST_F(IndependentPagesTest, ChineseDataPagesEveryFieldExactInEveryFace) {
  const SetFigure f = ReadSet(kEveryFaceSeed, "");
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("Chinese data pages in every face all exact", f.exact, f.pages,
                                                  kEveryFaceMeasured));
}

TEST_F(IndependentPagesTest, ChineseDataPagesEveryFieldExactInNotoSerifCjkBold) {
  const SetFigure f = ReadSet(kSerifBoldSeed, kSerifBold);
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("Chinese data pages in serif bold all exact", f.exact, f.pages,
                                                  kSerifBoldMeasured));
}

TEST_F(IndependentPagesTest, ChineseDataPagesEveryFieldExactInVariedPrint) {
  const SetFigure f = ReadSet(kVariedSeed, "", true);
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("Chinese data pages in the varied print all exact", f.exact, f.pages,
                                                  kVariedMeasured));
}

}  // namespace
}  // namespace mirrit::indep::testing
