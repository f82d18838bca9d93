// Names of Chinese data pages drawn by the independent renderer, above all
// in its varied print, read wrong before the rules each test names: the
// name fields (and a few places met on the same pages) given exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/independent_renderer/tests/independent_pages_fixture.h"

namespace mirrit::indep::testing {
namespace {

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
  ExpectFieldsExact({
      {20319, "slot2", "红波 read 红漉嶂ONG O"},
      {20293, "slot2", "鹏荣 read 鹏束帮印GRONG"},
      {20770, "slot0", "魏 read 姒『M"},
  });
}

// Name hanzi boxed short, by a stroke or a part alone, before a slash read
// (吴/WU read 一/WU, 浩/HAO read ≈生/HAO and 止/HAO): the ink before the slash,
// as wide as the pinyin's hanzi, is boxed again whole and given the nearest
// hanzi its syllable calls for. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedShortBoxedAgainWhole) {
  ExpectFieldsExact({
      {20330, "slot0", "吴 read 一/WU"},
      {20672, "slot2", "浩 read ≈生/HAO"},
      {20203, "slot2", "浩 read 止/HAO"},
  });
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
  ExpectFieldsExact({
      {20373, "slot2", "刚 read 钢"},
      {20222, "slot2", "静 read 景"},
      {20593, "slot2", "家 read 嘉"},
      {20366, "slot2", "振 read 震"},
      {20177, "slot2", "新 read 鑫"},
      {20295, "slot2", "辉刚 read 卉钢"},
      {20190, "slot0", "姜 read 蒋"},
      {20109, "slot0", "雷 read 蕾"},
  });
}

// A name's last hanzi boxed with the slash after it, the pinyin read as
// Latin letters (王/WANG read 酬ANG, 颖/YING read 狲1NG): that box cut
// where the hanzi ends and the hanzi part read again alone. The name
// field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedWithTheSlashAreCutFromIt) {
  ExpectFieldsExact({
      {20154, "slot0", "王 read 皇"},
      {20662, "slot0", "金 read 靳"},
      {20656, "slot2", "成桂 read 成概"},
      {20361, "slot2", "浩建 read 浩健"},
      {20441, "slot2", "英颖 read 英影"},
  });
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
  ExpectFieldsExact({
      {20138, "slot2", "健/JIAN"},
      {20167, "slot2", "建/JIAN"},
      {20352, "slot2", "志军/ZHIJUN"},
      {20629, "slot2", "振兰/ZHENLAN"},
      {20777, "slot2", "颖文/YINGWEN"},
      {20506, "slot0", "莫/MO"},
      {20593, "slot0", "崔/CUI"},
      {20950, "slot0", "武/WU"},
  });
}

// Names read as Latin letters alone, too few or too misread to be their
// pinyin, no slash read: the hanzi part and the slash boxed with the
// first letters (魏/WEI read ME, 颖/YING read MNG), read as a letter
// (蒋/JIANG read 8IG) or not read (翠/CUI read CU, 汪/WANG read MG). The
// hanzi part is cut off where its ink is palest as far from the ink's
// start as the pinyin's hanzi reach, and each hanzi given the nearest its
// syllable calls for. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNamesReadAsMisreadLettersAlone) {
  ExpectFieldsExact({
      {20014, "slot2", "颖/YING read MNG"},
      {20332, "slot0", "魏/WEI read ME"},
      {20267, "slot0", "蒋/JIANG read 8IG"},
      {20443, "slot2", "翠/CUI read CU"},
      {20647, "slot0", "汪/WANG read MG"},
      {20547, "slot0", "顾/GU read G"},
      {20288, "slot2", "成/CHENG read WC G"},
  });
}

// Given names read with their last hanzi lost into the Latin letters after
// it, no slash read: boxed with the slash as one letter (红俊/HONGJUN read
// 红MONGLIUN, 涛斌/TAOBIN read 涛M OBIN) or left unread in ink too wide for
// a lost hanzi alone (平英/PINGYING read 平PINGYING, 雨浩 read 雨O). The
// hanzi is cut from the ink after the last one read at its palest column
// as far as a hanzi reaches and given the nearest hanzi its syllable calls
// for. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesLastHanziLostIntoTheLatin) {
  ExpectFieldsExact({
      {20432, "slot2", "红俊 read 红MONGLIUN"},
      {20467, "slot2", "雨浩 read 雨O"},
      {20719, "slot2", "平英 read 平PINGYING"},
      {20843, "slot2", "涛斌 read 涛M OBIN"},
      {20978, "slot2", "静峰 read 静1 AING ENG"},
  });
}

// Names whose hanzi, slash and pinyin heavy or close print joins: the
// reader boxes two hanzi as one and the slash with the letters as another
// (丽泽/LIZE read 蹲衄, its boxes 2.0 and 2.7 glyph heights wide), or reads
// the slash and letters as hanzi more (伟磊/WEILEI read 糖脚旧), so that no
// glyph measured is a hanzi of the name. The value's ink is cut again into
// a hanzi per syllable, each given the nearest its syllable calls for. The
// name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedWithTheirNeighboursCutAgain) {
  ExpectFieldsExact({
      {20316, "slot2", "丽泽 read 蹲衄"},
      {20392, "slot2", "志东 read 郴啪"},
      {20446, "slot2", "海伟 read 淋卿"},
      {20218, "slot2", "梓 read 椒"},
      {20276, "slot0", "江 read 珊"},
      {20985, "slot2", "伟磊 read 糖脚旧"},
      {20617, "slot2", "珍娜 read 韩肛珊▲"},
      {20879, "slot2", "平秀 read 豁尉酗"},
  });
}

// Given names under a label read as none (名/Given names read "石/1VC”8Q",
// "西/GIVO 8 85") and misread past what their text tells (淑 read 淑“, 静慧
// read "D JINGHU", 霞桂 read 矗桂/GI): the value next below the surname's in
// its column, as tall as it, is the given names and spelled by the code
// line's. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesUnderAnUnreadLabelBelowTheSurname) {
  ExpectFieldsExact({
      {20374, "slot2", "霞桂 read 矗桂/GI"},
      {20458, "slot2", "淑 read 淑“"},
      {20686, "slot2", "雨永 read 雨/ONG"},
      {20688, "slot2", "静慧 read D JINGHU"},
      {20042, "slot2", "娜 read 筹▲"},
      {20044, "slot2", "兰 read 兰脚"},
  });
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

// Given names whose hanzi the reader boxed as one, with the slash and
// letters after them (荣峰/RONGFENG read 聊GFBG, 170 columns for two hanzi 45
// rows high; 怡德/YIDE read 脚), or whose last hanzi lost its right part
// and the slash into the first Latin letter's box, no slash read (伟晓/
// WEIXIAO read 伟WEMO, 新英/XINYING read 新WINYNG): the hanzi cut where they
// end and at their even shares, the one put back as wide as those read.
// A given name spelled only by a hanzi rare in given names that the reader
// put below its first choice (建 read 堪, 键 fourth): measured against the
// common hanzi read alike. A narrow hanzi whose right part was left
// unboxed in the gap after it (刚 read ”, its 刂 unread): boxed with that
// ink. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNameHanziCutAtTheirWidthsAndRareLookAlikesMeasured) {
  ExpectFieldsExact({
      {20726, "slot2", "荣峰 read 聊GFBG"},
      {20738, "slot2", "怡德 read 脚"},
      {20603, "slot2", "伟晓 read 伟WEMO"},
      {20287, "slot2", "新英 read 新WINYNG"},
      {20697, "slot2", "建国 read 堪均/ANGUO"},
      {20229, "slot2", "刚慧 read ”慧"},
  });
}

// Name glyphs measured against the hanzi their pinyin calls for that lie
// nearer a rarer hanzi read alike than the printed one: the hanzi given
// names draw on most, and the surnames most people bear, come first up to
// a quarter further. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameGlyphsTakeTheCommonHanziReadAlike) {
  ExpectFieldsExact({
      {20168, "slot2", "家 read 嘉"},
      {24140, "slot2", "家 read 嘉"},
      {20727, "slot2", "立 read 荔"},
      {24804, "slot2", "秀军 read 秀骏"},
      {24111, "slot2", "雨淑 read 蔚淑"},
      {20845, "slot0", "刘 read 柳"},
      {24223, "slot0", "杜 read 都"},
      {24856, "slot0", "武 read 毋"},
      {24348, "slot0", "魏 read 尉"},
  });
}

// Given names read with fewer hanzi than their pinyin's syllables, the
// others left unboxed before the slash (艳平刚 read 盐/YGG), boxed with a
// neighbour (鑫洋珍 read 露) or not read as hanzi at all (颖洋福 answered
// "?"): the hanzi part cut again from the ink, before the slash when one
// was read. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesReadShortCutAgain) {
  ExpectFieldsExact({
      {25000, "slot2", "艳平刚 read 盐"},
      {24981, "slot2", "鑫洋珍 read 露"},
      {20739, "slot2", "颖洋福 read ?"},
  });
}

// Given names whose glyph read first as a common hanzi that spells the
// pinyin only by an old reading no name gives it (蔚 as YU, 鼎 as ZHEN):
// taken without the glyph being measured against the hanzi names read so.
// The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNameHanziSpellOnlyAsNamesReadThem) {
  ExpectFieldsExact({
      {24523, "slot2", "睿雨 read 睿蔚"},
      {24746, "slot2", "雨建 read 蔚建"},
      {24613, "slot2", "涵振 read 涵鼎"},
  });
}

// Name hanzi boxed with the slash after them or a neighbour's ink, a box
// wider than the glyph is high, measured against the hanzi the pinyin
// calls for with that ink in it: a look-alike with strokes where the
// slash stood lies nearer (宁鑫 read 宁新, 秀林 read 秀琳, 桂 read 贵, 李
// read 黎). Measured up to the palest column where a hanzi ends, the
// printed hanzi lies nearest. The name field given exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedWiderThanAHanziAreMeasuredWhereTheyEnd) {
  ExpectFieldsExact({
      {20807, "slot2", "宁鑫 read 宁新"},
      {24841, "slot2", "秀林 read 秀琳"},
      {20750, "slot2", "桂 read 贵"},
      {24092, "slot2", "建鑫 read 建新"},
      {24220, "slot0", "李 read 黎"},
  });
}

// Given names of three hanzi whose hanzi part was cut again from the ink
// ending after their second hanzi: the gap between two hanzi is as pale
// as the one before the slash, and the part may end 0.6 glyph heights a
// hanzi from its start (荣春凤 read 荣春峰, cut at 0.66; 子新娟 read 子鑫娟;
// 飞立丽 read 飞立立). Ending no nearer than 0.7 a hanzi, the cut takes the
// last hanzi whole. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesCutAgainEndAfterTheirLastHanzi) {
  ExpectFieldsExact({
      {24723, "slot2", "荣春凤 read 荣春峰"},
      {24592, "slot2", "子新娟 read 子鑫娟"},
      {20841, "slot2", "飞立丽 read 飞立立"},
  });
}

// Given-name hanzi the reader put first as a look-alike read alike that
// names draw on less, its candidates spelling the pinyin: 颖 read 赢 (a
// common hanzi, 颖 one of the core), 淑 read 澍 (rare in given names).
// Measured with its strokes' cores, the glyph lies nearer the printed
// hanzi. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNameHomophonesDrawnOnMoreTakenWhereTheGlyphLiesNearer) {
  ExpectFieldsExact({
      {26025, "slot2", "雨颖 read 雨赢"},
      {26482, "slot2", "颖华 read 赢华"},
      {26773, "slot2", "颖宁 read 赢宁"},
      {26785, "slot2", "淑 read 澍"},
  });
}

// A one-hanzi surname is spelled by the listed single surnames alone: a
// compound surname's hanzi (长 of 长孙) counted as one let a misread 长
// pass for a printed 张/ZHANG, and 孔/KONG was answered "?". The surname
// field given exact.
TEST_F(IndependentPagesTest, VariedPagesOneHanziSurnamesSpelledBySingleSurnamesAlone) {
  ExpectFieldsExact({
      {20570, "slot0", "孔 answered ?"},
  });
}

// A heavy surname glyph read 马, widened among the surnames read FENG: the
// printed 冯, one of the surnames most people bear, lay within the reach
// by its order (its distance a fifth off) but not by its distance, so only
// the rare 封 nearer it was offered and taken. The surname field given
// exact.
TEST_F(IndependentPagesTest, VariedPagesCoreSurnamesOfferedWithinTheReachByTheirOrder) {
  ExpectFieldsExact({
      {26428, "slot0", "冯 read 封"},
  });
}

// Given names of the surname's pinyin (贾佳/JIA JIA, 李立/LI LI, 彭鹏/PENG
// PENG): spelled as the surname, among the surnames, for the pinyin they
// share, they took the surname's hanzi. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesOfTheSurnamesPinyinSpelledAsGivenNames) {
  ExpectFieldsExact({
      {30569, "slot2", "佳 read 贾"},
      {30522, "slot2", "立 read 李"},
      {20794, "slot2", "鹏 read 彭"},
  });
}

// Name hanzi the reader boxed in part and read as a mark, the rest of
// their ink left unboxed before the slash (何/HE read ‘/“, its 亻 boxed
// alone; 刚/GANG read ●/QANG, a dot of its 刂): no glyph measured was the
// hanzi, and the nearest read alike lay far (贺, 筻). The ink before the
// slash is cut again into a hanzi per syllable. The name field exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziReadAsMarksCutAgainBeforeTheSlash) {
  ExpectFieldsExact({
      {30931, "slot0", "何 read 贺"},
      {30760, "slot2", "刚 read 筻"},
  });
}

// Given-name hanzi of heavy print wider than high (怡, 1.08 glyph heights)
// read right by the reader: measured only in its box trimmed where the
// hanzi seemed to end, its last stroke cut off, it lay nearer 义, which
// given names draw on more, and 义 was put first. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesWideGivenNameHanziMeasuredAsBoxedToo) {
  ExpectFieldsExact({
      {30494, "slot2", "浩怡 read 浩义"},
      {30387, "slot2", "玉怡 read 玉义"},
  });
}

// Core given-name hanzi the readings table reads more ways too: 静/JING
// put back and given 青, which the table also reads JING, so that the
// name passed as spelled. Names read 青 only QING. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesCoreGivenNameHanziSpellOnlyAsNamesReadThem) {
  ExpectFieldsExact({
      {30353, "slot2", "静 read 青"},
  });
}

// Given-name hanzi of the plain words names draw on most whose glyphs lay
// a little nearer a look-alike read alike (萱 read 宣 and 旋, 飞 read 菲):
// counted as core hanzi, they come first. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesPlainGivenNameHanziTakenBeforeLookAlikesReadAlike) {
  ExpectFieldsExact({
      {30146, "slot2", "萱 read 宣"},
      {28206, "slot2", "萱斌 read 宣斌"},
      {30228, "slot2", "颖飞 read 颖菲"},
  });
}

// Name hanzi the reader boxed in parts before a read slash, more boxes
// than the pinyin has syllables (鹏佳/PENGJIA read 艨豺圭, 涛荣 read 颧肾霹,
// 伟/WEI read ‘膏重), or two hanzi cut into three (新雪 read 秽径琴): the ink
// before the slash is cut again into a hanzi per syllable. The given
// names exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziBoxedInPartsCutAgainBeforeTheSlash) {
  ExpectFieldsExact({
      {24730, "slot2", "鹏佳 read ?"},
      {30725, "slot2", "涛荣 read ?"},
      {30363, "slot2", "伟 read ?"},
      {28880, "slot2", "新雪 read ?"},
  });
}

// Pages whose code lines the code-line pass did not vouch for, read with
// none held: their names' hanzi were spelled by their own misread Latin
// part (白/BA spelled 巴, 袁/YUAN read as "AN", 梅敏 read 梅) before the
// page read its own code lines, and answered "?" for not spelling them.
// Read again with the page's own code lines held, the hanzi spell the
// names. Every name field exact.
TEST_F(IndependentPagesTest, VariedPagesNamesSpelledAgainByThePagesOwnCodeLines) {
  for (const std::uint64_t seed : {24890ULL, 26175ULL}) {
    const std::vector<std::string> misses = NameMissesOf(seed);
    EXPECT_TRUE(misses.empty()) << seed << ": " << (misses.empty() ? "" : misses.front());
  }
}

// A surname read as nothing under its label read as no label (姓/Surname
// read "斟SUM O"): the piece right above the given names' label is the
// surname's value even unread, cut from its ink, and not the label above
// it, which was spelled 毋 for 吴/WU. The surname exact.
TEST_F(IndependentPagesTest, VariedPagesUnreadSurnameAboveTheGivenNamesLabel) {
  ExpectFieldsExact({
      {30014, "slot0", "吴 read 毋 from its label"},
      {20442, "slot0", "吴 read 武"},
      {26010, "slot0", "吴 read ?"},
  });
}

// A surname whose Latin part went unread (崔/CUI read 着, 刘/LIU read 朔川)
// over given names stored by the code line's pinyin, their label read as
// none (名/Given names read "石/1VQ“”创"): the piece next above the given
// names in their column, past the label's smaller print, is the surname,
// spelled by the code line. The surname exact.
TEST_F(IndependentPagesTest, VariedPagesSurnameAboveGivenNamesFoundByTheCodeLines) {
  ExpectFieldsExact({
      {30838, "slot0", "崔 read ?"},
      {30981, "slot0", "刘 read ?"},
  });
}

// Given names whose hanzi were put back or widened before they spelled
// their pinyin, a homophone the reader put first where a core hanzi lies
// nearer the glyph (鹏红 read 鹏虹, 东振振 read 东震振): weighed as names
// spelled at once are. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesWidenedGivenNamesWeighedAgainstCoreHomophones) {
  ExpectFieldsExact({
      {24782, "slot2", "红 read 虹"},
      {20783, "slot2", "振 read 震"},
  });
}

// Names read as their Latin letters alone, the first misread because the
// slash was read as it or boxed with it (尹/YIN read 1IN, 袁/YUAN read
// WUAN, 洋/YANG read WANG): the ink before that letter, a hanzi wide, is the
// hanzi part, spelled by the nearest hanzi its syllable calls for.
TEST_F(IndependentPagesTest, VariedPagesNameHanziLostBeforeAFirstLetterHoldingTheSlash) {
  ExpectFieldsExact({
      {26502, "slot0", "尹 read 1IN"},
      {30539, "slot0", "袁 read WUAN"},
      {24463, "slot2", "洋 read WANG"},
  });
}

// Names read as their Latin letters alone whose first "letter" stands as
// tall as a hanzi: a hanzi or its left part read as a letter (福萱/FUXUAN
// read M UXUAN, 鑫/XIN read I IN), the name's first letter lost with the
// slash in the blank after it. The ink is cut into the hanzi part, the
// slash and the code line's letters. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesNameHanziReadAsATallFirstLetter) {
  ExpectFieldsExact({
      {30439, "slot2", "福萱 read M UXUAN"},
      {28642, "slot2", "鑫 read I IN"},
  });
}

// Given names spelled by a look-alike the reader put first (蔷 for 强,
// 钢 for 刚, 蓁 for 珍, 挚 for 志) whose glyph lies a little nearer it than
// the core hanzi read alike, 1.04 to 1.31 times as near: the core hanzi's
// distance counted a quarter less, it is put first. The given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesCoreHomophoneAQuarterNearer) {
  ExpectFieldsExact({
      {28567, "slot2", "军强 read 军蔷"},
      {28766, "slot2", "嘉强红 read 嘉腔红"},
      {26459, "slot2", "萱刚 read 萱钢"},
      {30690, "slot2", "刚梅 read 钢梅"},
      {24432, "slot2", "振珍凯 read 振蓁凯"},
      {26123, "slot2", "志 read 挚"},
  });
}

// Given names of heavy print under their label read as none: read as
// nothing at all below the stored surname (宇志/YUZHI), or as hanzi in
// parts and marks for the slash and pinyin (浩/HAO read 暑告“▲). Taken
// below the surname and cut from their ink by the code line's pinyin. The
// given names exact.
TEST_F(IndependentPagesTest, VariedPagesGivenNamesReadAsNothingOrMarksCutFromTheirInk) {
  ExpectFieldsExact({
      {24650, "slot2", "宇志 read ?"},
      {24260, "slot2", "浩 read 暑告“▲"},
  });
}

}  // namespace
}  // namespace mirrit::indep::testing
