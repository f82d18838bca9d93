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

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/independent_renderer/tests/drawn_sets.h"
#include "tools/model_generator/testing/generated_model.h"
#include "tools/travel_benchmark/folder_documents.h"

namespace mirrit::indep::testing {
namespace {

using korvan::testing::MeasuredFigure;

// Drawing a page (its scan effects above all) takes about 0.25 s, several
// times its reading: 30 pages a set keep each test near 9 s on one core.
constexpr int kPages = 30;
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

struct SetFigure {
  long pages = 0;
  long exact = 0;
};

class IndependentPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    const std::string folder = mirrit::testing::GeneratedModelFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_EQ(travel::InitTravelDocEngine(folder.c_str()), 0);
  }

  // Draws and reads one set of Chinese data pages (0 pages when the set
  // could not be drawn).
  SetFigure ReadSet(std::uint64_t first, const std::string& face, bool varied = false) {
    SetFigure figure;
    auto fonts = FontCatalogue::Open();
    if (!fonts) {
      ADD_FAILURE() << "no CJK face or no OCR-B installed (scripts/install-deps.sh)";
      return figure;
    }
    const std::string what =
        std::string("chinese-page") + (face.empty() ? " every face" : " " + face) + (varied ? " varied print" : "");
    const std::vector<std::string> paths =
        WriteSet(*fonts, "chinese-page", first, kPages, face, dir_.path().string(), varied);
    if (paths.empty()) {
      ADD_FAILURE() << what << ": the set cannot be drawn (a face missing: scripts/install-deps.sh)";
      return figure;
    }
    korvan::testing::Fingerprint input, answers;
    std::vector<std::string> misses;
    int serif = 0, serif_exact = 0;
    for (const std::string& path : paths) {
      const auto truth = travelbench::ReadTruth(path + ".truth");
      if (!truth) {
        ADD_FAILURE() << path << ": no readable truth";
        continue;
      }
      input.AddFile(path);
      input.AddFile(path + ".truth");
      const std::string& kind = truth->at("kind");
      travel::TravelDocSlots slots{};
      const int result =
          travel::RecogTravelDocFile(path.c_str(), travelbench::EngineKind(kind), &slots, nullptr, nullptr);
      answers.Add(std::to_string(result)).Add(&slots, sizeof slots);
      bool exact = true;
      for (const travelbench::FieldCheck& c : travelbench::CompareWithTruth(*truth, result, slots)) {
        if (c.right) continue;
        exact = false;
        if (misses.size() < 20)
          misses.push_back(std::filesystem::path(path).filename().string() + " " + c.field + ": " + c.want + " > " +
                           c.got);
      }
      ++figure.pages;
      figure.exact += exact;
      if (ValueFace(path + ".truth") == kSerifBold) {
        ++serif;
        serif_exact += exact;
      }
    }
    std::printf("%s: %ld of %ld pages every field exact (%d of %d in %s)\n%s\n%s\n", what.c_str(), figure.exact,
                figure.pages, serif_exact, serif, kSerifBold, input.Line(what + " pages").c_str(),
                answers.Line(what + " answers").c_str());
    for (const std::string& miss : misses) std::printf("  miss: %s\n", miss.c_str());
    return figure;
  }

  // The fields of document `seed` read otherwise than its truth says
  // ("field: want > got"); one entry when it cannot be drawn or read.
  std::vector<std::string> MissesOf(std::uint64_t seed, bool varied = false) {
    auto fonts = FontCatalogue::Open();
    if (!fonts) return {"no CJK face or no OCR-B installed (scripts/install-deps.sh)"};
    const std::vector<std::string> paths = WriteSet(*fonts, "chinese-page", seed, 1, "", dir_.path().string(), varied);
    if (paths.empty()) return {"the page cannot be drawn"};
    const auto truth = travelbench::ReadTruth(paths[0] + ".truth");
    if (!truth) return {"no readable truth"};
    travel::TravelDocSlots slots{};
    const int result =
        travel::RecogTravelDocFile(paths[0].c_str(), travelbench::EngineKind(truth->at("kind")), &slots, nullptr, nullptr);
    std::vector<std::string> misses;
    for (const travelbench::FieldCheck& c : travelbench::CompareWithTruth(*truth, result, slots))
      if (!c.right) misses.push_back(c.field + ": " + c.want + " > " + c.got);
    return misses;
  }

  // The misses of the varied-print document `seed` in the name slots 0-3
  // (a page handed to the fallback compared there too).
  std::vector<std::string> NameMissesOf(std::uint64_t seed) {
    std::vector<std::string> misses = MissesOf(seed, true);
    std::erase_if(misses, [](const std::string& m) {
      return !(m.size() > 5 && m.rfind("slot", 0) == 0 && m[4] >= '0' && m[4] <= '3' && (m[5] == ':' || m[5] == ' '));
    });
    return misses;
  }

  // The misses of the varied-print document `seed` in the one slot `field`
  // ("slot2: ..." or, handed to the fallback, "slot2 (fallback): ...").
  std::vector<std::string> FieldMissesOf(std::uint64_t seed, const char* field) {
    std::vector<std::string> misses = MissesOf(seed, true);
    const std::string slot(field);
    std::erase_if(misses, [&](const std::string& m) { return m.rfind(slot + ":", 0) != 0 && m.rfind(slot + " (", 0) != 0; });
    return misses;
  }

  korvan::testing::TempDir dir_{"mirrit-indep-pages"};
};

// Name hanzi of serif print read as Latin marks or as hanzi their pinyin
// does not read as, on documents 3067 (吴 read 哭, 国 read 坤) and 3078
// (平 read as marks, answered "?"): the pinyin beside each name and the
// held code line's spelling say which syllable each glyph reads as, and
// the nearest hanzi read so is taken. Every field exact.
TEST_F(IndependentPagesTest, NameHanziTakeTheSyllableTheirPinyinGives) {
  for (const std::uint64_t seed : {3067ULL, 3078ULL}) {
    const std::vector<std::string> misses = MissesOf(seed);
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// Pages of the varied print whose names were read with their slash and
// pinyin as hanzi (no Latin part read, more hanzi than syllables) and the
// name's own hanzi wrong: 刘/LIU read 熨卿, 宇/YU read 字州, 史/SHI read
// 耶皿 (史 boxed with the slash) beside 波德/BODE read 波懒皿, 珍/ZHEN read
// 殄皿尉, 袁/YUAN read 聊崩. The first hanzi, one per syllable, the last
// cut off the slash, spell the code line's name. Every name field exact.
TEST_F(IndependentPagesTest, VariedPagesNamesWithTheirPinyinReadAsHanzi) {
  for (const std::uint64_t seed : {20149ULL, 20201ULL, 20292ULL, 20396ULL, 20436ULL}) {
    const std::vector<std::string> misses = NameMissesOf(seed);
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// Names read with their slash and first letters as hanzi and the rest of
// their pinyin as Latin letters, no slash read (红波/HONGBO read 红漉嶂ONG O,
// 鹏荣/PENGRONG read 鹏束帮印GRONG, 魏/WEI read 姒『M): the first hanzi, one
// per syllable, spell the code line's name. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNamesWithTheirSlashReadAsHanziBeforeTheLetters) {
  const struct {
    std::uint64_t seed;
    const char* field;
    const char* what;
  } cases[] = {
      {20319, "slot2", "红波 read 红漉嶂ONG O"},
      {20293, "slot2", "鹏荣 read 鹏束帮印GRONG"},
      {20770, "slot0", "魏 read 姒『M"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Name hanzi boxed short, by a stroke or a part alone, before a slash read
// (吴/WU read 一/WU, 浩/HAO read ≈生/HAO and 止/HAO): the ink before the slash,
// as wide as the pinyin's hanzi, is boxed again whole and given the nearest
// hanzi its syllable calls for. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedShortBoxedAgainWhole) {
  const struct {
    std::uint64_t seed;
    const char* field;
    const char* what;
  } cases[] = {
      {20330, "slot0", "吴 read 一/WU"},
      {20672, "slot2", "浩 read ≈生/HAO"},
      {20203, "slot2", "浩 read 止/HAO"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Given names read without their slash, a hanzi lost in the gap before
// the Latin letters (宁凯晓/NINGKAIXIAO read 宁凯VNING1 AIXIAO, 凤林斌 read
// 凤林XFENGNBW, 慧飞 read 慧HUIFE): the gap, a hanzi wide and inked, is put
// back as a hanzi its syllable gives. Every name field exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziLostBeforeTheirUnslashedPinyin) {
  for (const std::uint64_t seed : {20227ULL, 20371ULL, 20498ULL}) {
    const std::vector<std::string> misses = NameMissesOf(seed);
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// Heavy or blurred name hanzi whose gaps the binarisation filled, so that
// the hanzi their pinyin calls for lay nearer a look-alike read alike than
// the printed one (刚 read 钢, 静 read 景, 家 read 嘉, 姜 read 蒋, 雷 read
// 蕾): measured with the strokes' cores too (the darkest part of the ink),
// the printed hanzi lies nearest. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesHeavyNameHanziMeasuredByTheirStrokeCores) {
  struct Case {
    std::uint64_t seed;
    const char* field;
    const char* what;
  };
  const Case cases[] = {
      {20373, "slot2", "刚 read 钢"}, {20222, "slot2", "静 read 景"}, {20593, "slot2", "家 read 嘉"},
      {20366, "slot2", "振 read 震"}, {20177, "slot2", "新 read 鑫"}, {20295, "slot2", "辉刚 read 卉钢"},
      {20190, "slot0", "姜 read 蒋"}, {20109, "slot0", "雷 read 蕾"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// A name's last hanzi boxed with the slash after it, the pinyin read as
// Latin letters (王/WANG read 酬ANG, 颖/YING read 狲1NG): that box cut
// where the hanzi ends and the hanzi part read again alone. The name
// field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedWithTheSlashAreCutFromIt) {
  const struct {
    std::uint64_t seed;
    const char* field;
    const char* what;
  } cases[] = {
      {20154, "slot0", "王 read 皇"},     {20662, "slot0", "金 read 靳"},     {20656, "slot2", "成桂 read 成概"},
      {20361, "slot2", "浩建 read 浩健"}, {20441, "slot2", "英颖 read 英影"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// A surname spelled by a rare look-alike that reads alike but is neither
// a listed surname nor of the common hanzi (彭/PENG read 堋): the one
// listed surname reading so. The surname field given exact.
TEST_F(IndependentPagesTest, VariedPagesRareLookAlikeSurnamesTakeTheOneListedSurnameReadAlike) {
  const std::vector<std::string> misses = FieldMissesOf(20595, "slot0");
  EXPECT_TRUE(misses.empty()) << "20595 (彭 read 堋): " << (misses.empty() ? "" : misses.front());
}

// Name values of heavy, tightly set print whose hanzi, slash and pinyin
// run together so that the reader read nothing at all (健/JIAN, 志军/
// ZHIJUN, 莫/MO): read again in the dark core of their ink, where the
// blur joining the glyphs falls away. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNamesReadAsNothingReadInTheirInksCore) {
  const struct {
    std::uint64_t seed;
    const char* field;
    const char* what;
  } cases[] = {
      {20138, "slot2", "健/JIAN"}, {20167, "slot2", "建/JIAN"}, {20352, "slot2", "志军/ZHIJUN"},
      {20629, "slot2", "振兰/ZHENLAN"}, {20777, "slot2", "颖文/YINGWEN"}, {20506, "slot0", "莫/MO"},
      {20593, "slot0", "崔/CUI"}, {20950, "slot0", "武/WU"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Names read as Latin letters alone, too few or too misread to be their
// pinyin, no slash read: the hanzi part and the slash boxed with the
// first letters (魏/WEI read ME, 颖/YING read MNG), read as a letter
// (蒋/JIANG read 8IG) or not read (翠/CUI read CU, 汪/WANG read MG). The
// hanzi part is cut off where its ink is palest as far from the ink's
// start as the pinyin's hanzi reach, and each hanzi given the nearest its
// syllable calls for. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNamesReadAsMisreadLettersAlone) {
  const struct {
    std::uint64_t seed;
    const char* field;
    const char* what;
  } cases[] = {
      {20014, "slot2", "颖/YING read MNG"}, {20332, "slot0", "魏/WEI read ME"},
      {20267, "slot0", "蒋/JIANG read 8IG"}, {20443, "slot2", "翠/CUI read CU"},
      {20647, "slot0", "汪/WANG read MG"}, {20547, "slot0", "顾/GU read G"},
      {20288, "slot2", "成/CHENG read WC G"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Given names read with their last hanzi lost into the Latin letters after
// it, no slash read: boxed with the slash as one letter (红俊/HONGJUN read
// 红MONGLIUN, 涛斌/TAOBIN read 涛M OBIN) or left unread in ink too wide for
// a lost hanzi alone (平英/PINGYING read 平PINGYING, 雨浩 read 雨O). The
// hanzi is cut from the ink after the last one read at its palest column
// as far as a hanzi reaches and given the nearest hanzi its syllable calls
// for. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesLastHanziLostIntoTheLatin) {
  const struct {
    std::uint64_t seed;
    const char* what;
  } cases[] = {
      {20432, "红俊 read 红MONGLIUN"}, {20467, "雨浩 read 雨O"},    {20719, "平英 read 平PINGYING"},
      {20843, "涛斌 read 涛M OBIN"},   {20978, "静峰 read 静1 AING ENG"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, "slot2");
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Names whose hanzi, slash and pinyin heavy or close print joins: the
// reader boxes two hanzi as one and the slash with the letters as another
// (丽泽/LIZE read 蹲衄, its boxes 2.0 and 2.7 glyph heights wide), or reads
// the slash and letters as hanzi more (伟磊/WEILEI read 糖脚旧), so that no
// glyph measured is a hanzi of the name. The value's ink is cut again into
// a hanzi per syllable, each given the nearest its syllable calls for. The
// name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedWithTheirNeighboursCutAgain) {
  const struct {
    std::uint64_t seed;
    const char* field;
    const char* what;
  } cases[] = {
      {20316, "slot2", "丽泽 read 蹲衄"}, {20392, "slot2", "志东 read 郴啪"}, {20446, "slot2", "海伟 read 淋卿"},
      {20218, "slot2", "梓 read 椒"},     {20276, "slot0", "江 read 珊"},     {20985, "slot2", "伟磊 read 糖脚旧"},
      {20617, "slot2", "珍娜 read 韩肛珊▲"}, {20879, "slot2", "平秀 read 豁尉酗"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Given names under a label read as none (名/Given names read "石/1VC”8Q",
// "西/GIVO 8 85") and misread past what their text tells (淑 read 淑“, 静慧
// read "D JINGHU", 霞桂 read 矗桂/GI): the value next below the surname's in
// its column, as tall as it, is the given names and spelled by the code
// line's. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesUnderAnUnreadLabelBelowTheSurname) {
  const struct {
    std::uint64_t seed;
    const char* what;
  } cases[] = {
      {20374, "霞桂 read 矗桂/GI"}, {20458, "淑 read 淑“"},   {20686, "雨永 read 雨/ONG"},
      {20688, "静慧 read D JINGHU"}, {20042, "娜 read 筹▲"}, {20044, "兰 read 兰脚"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> misses = FieldMissesOf(c.seed, "slot2");
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

// Pages of the varied print whose fields were read wrong before, every
// field exact now. Names whose hanzi part and slash the reader lost whole,
// only their Latin letters read (莫/MO read MO, 军/JUN read 4UN; 曹/CAO
// read /CAO; 杜/DU read VDU; 明淑/MINGSHU read "A MINGSHU"; 丁/DING read
// /G): the ink before the letters or the slash is cut into the hanzi
// their pinyin has syllables, each given the nearest hanzi read so; a
// surname of no hanzi read at all (曾/ZENG read G) is the one listed
// surname reading so. Places read as no province,
// neither in hanzi nor in Latin (青海 read 膏/QINGH, 陕西 read 峡/S矗儿):
// the province whose hanzi lie clearly nearest the glyphs before the slash
// (before the Latin letters, the slash cut off, when it was not read).
TEST_F(IndependentPagesTest, VariedPagesNamesLostWholeAndPlacesByTheirGlyphs) {
  struct Case {
    std::uint64_t seed;
    const char* what;
    const char* field = nullptr;  // the one field that must be exact; every field when null
  };
  const Case cases[] = {
      {20037, "surname and given name read as Latin letters alone"},
      {20162, "surname read as its slash and letters"},
      {20076, "surname read with a mark before its letters"},
      {20189, "given names read with a letter and a blank before their letters"},
      {20062, "surname read as its slash and one letter"},
      {20065, "surname read as its last letter alone"},
      {20173, "surname and slash boxed with the first letter (姚/YAO read MAO)", "slot0"},
      {20171, "surname and slash boxed with the first letter (龙/LONG read MONG)", "slot0"},
      {20021, "place of issue read as no province"},
      {20024, "both places read as no province"},
      {20074, "a place read without its slash as no province (新疆 read 辙胁/NJ ANG)"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> misses = c.field != nullptr ? FieldMissesOf(c.seed, c.field) : MissesOf(c.seed, true);
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
}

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
  const struct {
    std::uint64_t seed;
    const char* hanzi_slot;
    const char* pinyin_slot;
    const char* what;
  } cases[] = {
      {20318, "slot10", "slot11", "新疆 read 脚"},
      {20868, "slot10", "slot11", "新疆 read 郴坷脚"},
      {20617, "slot10", "slot11", "新疆 read 鞭聊"},
      {20727, "slot7", "slot8", "湖北 read 湖卿"},
      {20438, "slot7", "slot8", "新疆 read M WG"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> misses = MissesOf(c.seed, true);
    std::erase_if(misses, [&](const std::string& m) {
      const auto in = [&](const std::string& slot) { return m.rfind(slot + ":", 0) == 0 || m.rfind(slot + " (", 0) == 0; };
      return !in(c.hanzi_slot) && !in(c.pinyin_slot);
    });
    EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
  }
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

// Places and dates of the varied print whose labels or values read poorly,
// every field exact now: a misread place (西藏 read 西赢/XING) under a place
// label read as 签发 alone is the place, holding no digit, and leaves the
// issue date's slot to the date under its own label; an issue date read
// with its day's 0 alone is the one date the validity allows; a place
// under an unread label read as its province's hanzi and more hanzi (天津
// read 天津酗脚) is the one value left naming a province; and one under its
// label read as nothing at all is read in its ink's core (天津爪JIN).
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
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("Chinese data pages in the varied print all exact", f.exact,
                                                 f.pages, kVariedMeasured));
}

}  // namespace
}  // namespace mirrit::indep::testing
