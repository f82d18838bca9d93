/*
 * Counts syllables by dynamic programming over letter positions: blanks are dropped, then each
 * position that whole syllables can reach passes its count on to every position one syllable
 * further. The value left at the end of the text is the answer, so no split is chosen greedily and
 * ambiguous spellings settle on the smallest count. Matching is by exact capitals, so a lowercase
 * letter, digit or apostrophe belongs to no syllable and makes the result 0.
 */
#include "recognition/travel/document/passport/pinyin_syllables.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace mirrit::travel {
namespace {

// Every syllable of standard pinyin, and LV/LYU/NV/NYU as passports write ü.
constexpr std::string_view kSyllables[] = {
    "A", "AI", "AN", "ANG", "AO", "BA", "BAI", "BAN", "BANG", "BAO", "BEI", "BEN", "BENG", "BI", "BIAN", "BIAO",
    "BIE", "BIN", "BING", "BO", "BU", "CA", "CAI", "CAN", "CANG", "CAO", "CE", "CEN", "CENG", "CHA", "CHAI", "CHAN",
    "CHANG", "CHAO", "CHE", "CHEN", "CHENG", "CHI", "CHONG", "CHOU", "CHU", "CHUA", "CHUAI", "CHUAN", "CHUANG",
    "CHUI", "CHUN", "CHUO", "CI", "CONG", "COU", "CU", "CUAN", "CUI", "CUN", "CUO", "DA", "DAI", "DAN", "DANG",
    "DAO", "DE", "DEI", "DEN", "DENG", "DI", "DIAN", "DIAO", "DIE", "DING", "DIU", "DONG", "DOU", "DU", "DUAN",
    "DUI", "DUN", "DUO", "E", "EI", "EN", "ENG", "ER", "FA", "FAN", "FANG", "FEI", "FEN", "FENG", "FO", "FOU", "FU",
    "GA", "GAI", "GAN", "GANG", "GAO", "GE", "GEI", "GEN", "GENG", "GONG", "GOU", "GU", "GUA", "GUAI", "GUAN",
    "GUANG", "GUI", "GUN", "GUO", "HA", "HAI", "HAN", "HANG", "HAO", "HE", "HEI", "HEN", "HENG", "HONG", "HOU",
    "HU", "HUA", "HUAI", "HUAN", "HUANG", "HUI", "HUN", "HUO", "JI", "JIA", "JIAN", "JIANG", "JIAO", "JIE", "JIN",
    "JING", "JIONG", "JIU", "JU", "JUAN", "JUE", "JUN", "KA", "KAI", "KAN", "KANG", "KAO", "KE", "KEI", "KEN",
    "KENG", "KONG", "KOU", "KU", "KUA", "KUAI", "KUAN", "KUANG", "KUI", "KUN", "KUO", "LA", "LAI", "LAN", "LANG",
    "LAO", "LE", "LEI", "LENG", "LI", "LIA", "LIAN", "LIANG", "LIAO", "LIE", "LIN", "LING", "LIU", "LO", "LONG",
    "LOU", "LU", "LUAN", "LUE", "LUN", "LUO", "LV", "LVE", "LYU", "MA", "MAI", "MAN", "MANG", "MAO", "ME", "MEI",
    "MEN", "MENG", "MI", "MIAN", "MIAO", "MIE", "MIN", "MING", "MIU", "MO", "MOU", "MU", "NA", "NAI", "NAN", "NANG",
    "NAO", "NE", "NEI", "NEN", "NENG", "NI", "NIAN", "NIANG", "NIAO", "NIE", "NIN", "NING", "NIU", "NONG", "NOU",
    "NU", "NUAN", "NUE", "NUN", "NUO", "NV", "NVE", "NYU", "O", "OU", "PA", "PAI", "PAN", "PANG", "PAO", "PEI",
    "PEN", "PENG", "PI", "PIAN", "PIAO", "PIE", "PIN", "PING", "PO", "POU", "PU", "QI", "QIA", "QIAN", "QIANG",
    "QIAO", "QIE", "QIN", "QING", "QIONG", "QIU", "QU", "QUAN", "QUE", "QUN", "RAN", "RANG", "RAO", "RE", "REN",
    "RENG", "RI", "RONG", "ROU", "RU", "RUA", "RUAN", "RUI", "RUN", "RUO", "SA", "SAI", "SAN", "SANG", "SAO", "SE",
    "SEN", "SENG", "SHA", "SHAI", "SHAN", "SHANG", "SHAO", "SHE", "SHEI", "SHEN", "SHENG", "SHI", "SHOU", "SHU",
    "SHUA", "SHUAI", "SHUAN", "SHUANG", "SHUI", "SHUN", "SHUO", "SI", "SONG", "SOU", "SU", "SUAN", "SUI", "SUN",
    "SUO", "TA", "TAI", "TAN", "TANG", "TAO", "TE", "TENG", "TI", "TIAN", "TIAO", "TIE", "TING", "TONG", "TOU",
    "TU", "TUAN", "TUI", "TUN", "TUO", "WA", "WAI", "WAN", "WANG", "WEI", "WEN", "WENG", "WO", "WU", "XI", "XIA",
    "XIAN", "XIANG", "XIAO", "XIE", "XIN", "XING", "XIONG", "XIU", "XU", "XUAN", "XUE", "XUN", "YA", "YAN", "YANG",
    "YAO", "YE", "YI", "YIN", "YING", "YO", "YONG", "YOU", "YU", "YUAN", "YUE", "YUN", "ZA", "ZAI", "ZAN", "ZANG",
    "ZAO", "ZE", "ZEI", "ZEN", "ZENG", "ZHA", "ZHAI", "ZHAN", "ZHANG", "ZHAO", "ZHE", "ZHEI", "ZHEN", "ZHENG",
    "ZHI", "ZHONG", "ZHOU", "ZHU", "ZHUA", "ZHUAI", "ZHUAN", "ZHUANG", "ZHUI", "ZHUN", "ZHUO", "ZI", "ZONG", "ZOU",
    "ZU", "ZUAN", "ZUI", "ZUN", "ZUO"};

// The length of CHUANG, SHUANG and ZHUANG. It bounds the inner loop below, so a longer entry added
// to the list would never be tried unless this grows with it.
constexpr std::size_t kLongestSyllable = 6;

bool IsSyllable(std::string_view s) {
  return std::find(std::begin(kSyllables), std::end(kSyllables), s) != std::end(kSyllables);
}

}  // namespace

// An empty or all-blank text also gives 0, so a caller cannot tell it from a text that does not
// split.
int FewestPinyinSyllables(const std::string& latin) {
  std::string text;
  for (char ch : latin)
    if (ch != ' ') text += ch;
  if (text.empty()) return 0;
  const std::size_t n = text.size();
  // Marks a position no split reaches. It must stay above any real count, which is at most the
  // number of letters.
  constexpr int kNone = 1 << 20;
  std::vector<int> fewest(n + 1, kNone);  // syllables covering the first k letters
  fewest[0] = 0;
  // Positions are taken in ascending order because fewest[k] is written only from shorter
  // prefixes, and so is final when k is reached. For HUIJUAN, HU and HUI give 1 at positions 2 and
  // 3; from 3, JU gives 2 at 5 and JUAN gives 2 at 7; AN from 5 would make 3 at 7, and the minimum
  // keeps 2.
  for (std::size_t k = 0; k < n; ++k) {
    if (fewest[k] == kNone) continue;
    // The bound on k + len matters because substr clips at the end of the text: a clipped piece
    // could still match and write past the end of fewest.
    for (std::size_t len = 1; len <= kLongestSyllable && k + len <= n; ++len)
      if (IsSyllable(std::string_view(text).substr(k, len))) fewest[k + len] = std::min(fewest[k + len], fewest[k] + 1);
  }
  return fewest[n] == kNone ? 0 : fewest[n];
}

}  // namespace mirrit::travel
