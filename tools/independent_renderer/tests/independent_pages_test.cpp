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
