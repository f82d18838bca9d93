#include "recognition/travel/document/passport/given_name_readings.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/text/gbk.h"
#include "recognition/travel/document/passport/hanzi_readings.h"

namespace mirrit::travel {
namespace {

struct GivenNameReading {
  const char* hanzi;      // UTF-8, one hanzi
  const char* syllables;  // blank-separated
};

// The hanzi common in given names that the readings table reads more ways,
// with the readings a name gives them, and look-alikes of such hanzi whose
// old readings would let them pass for one (事 read ZI for a printed 梓).
// Readings names take both ways (长 CHANG and ZHANG, 乐 LE and YUE) are
// kept both.
// clang-format off
constexpr GivenNameReading kGivenNameReadings[] = {
    {"彬", "BIN"}, {"冰", "BING"}, {"波", "BO"}, {"才", "CAI"}, {"草", "CAO"}, {"超", "CHAO"},
    {"朝", "CHAO ZHAO"}, {"承", "CHENG"}, {"池", "CHI"}, {"淳", "CHUN"}, {"达", "DA"}, {"登", "DENG"},
    {"蝶", "DIE"}, {"鼎", "DING"}, {"方", "FANG"}, {"甫", "FU"}, {"格", "GE"}, {"谷", "GU"},
    {"广", "GUANG"}, {"果", "GUO"}, {"浩", "HAO"}, {"和", "HE"}, {"赫", "HE"}, {"虹", "HONG"},
    {"红", "HONG"}, {"怀", "HUAI"}, {"家", "JIA"}, {"捷", "JIE"}, {"洁", "JIE"}, {"精", "JING"},
    {"景", "JING"}, {"俊", "JUN"}, {"楷", "KAI"}, {"可", "KE"}, {"魁", "KUI"}, {"昆", "KUN"},
    {"蓝", "LAN"}, {"莉", "LI"}, {"立", "LI"}, {"露", "LU"}, {"路", "LU"}, {"萌", "MENG"},
    {"明", "MING"}, {"墨", "MO"}, {"南", "NAN"}, {"能", "NENG"}, {"年", "NIAN"}, {"柠", "NING"},
    {"宁", "NING"}, {"暖", "NUAN"}, {"平", "PING"}, {"奇", "QI JI"}, {"前", "QIAN"}, {"强", "QIANG"},
    {"勤", "QIN"}, {"青", "QING"},
    {"冉", "RAN"}, {"容", "RONG"}, {"蕊", "RUI"}, {"若", "RUO"}, {"莎", "SHA SUO"}, {"杉", "SHAN"},
    {"尚", "SHANG"}, {"胜", "SHENG"}, {"石", "SHI"}, {"舒", "SHU"}, {"淑", "SHU"}, {"斯", "SI"},
    {"思", "SI"}, {"事", "SHI"}, {"桃", "TAO"}, {"桐", "TONG"}, {"童", "TONG"}, {"完", "WAN"}, {"宛", "WAN"},
    {"蔚", "WEI"}, {"熙", "XI"}, {"溪", "XI"}, {"喜", "XI"}, {"羡", "XIAN"}, {"宪", "XIAN"},
    {"信", "XIN"}, {"幸", "XING"}, {"研", "YAN"}, {"炎", "YAN"}, {"彦", "YAN"}, {"洋", "YANG"},
    {"叶", "YE"}, {"英", "YING"}, {"映", "YING"}, {"由", "YOU"}, {"有", "YOU"}, {"羽", "YU"},
    {"育", "YU"}, {"园", "YUAN"}, {"苑", "YUAN"}, {"越", "YUE"}, {"月", "YUE"}, {"允", "YUN"},
    {"增", "ZENG"}, {"占", "ZHAN"}, {"湛", "ZHAN"}, {"震", "ZHEN"}, {"致", "ZHI"}, {"助", "ZHU"},
    {"祖", "ZU"}, {"倩", "QIAN"}, {"芮", "RUI"}, {"苓", "LING"}, {"蓁", "ZHEN"}, {"潼", "TONG"},
    {"寰", "HUAN"}, {"姣", "JIAO"}, {"婕", "JIE"}, {"瑗", "YUAN"}, {"槿", "JIN"}, {"昕", "XIN"},
    {"馥", "FU"}, {"皓", "HAO"}, {"鑫", "XIN"},
};
// clang-format on

// (GBK code, row) sorted by code, built once.
const std::vector<std::pair<uint16_t, std::size_t>>& GivenNameIndex() {
  static const std::vector<std::pair<uint16_t, std::size_t>> index = [] {
    std::vector<std::pair<uint16_t, std::size_t>> rows;
    for (std::size_t r = 0; r < std::size(kGivenNameReadings); ++r) {
      const std::string gbk = korvan::text::Gbk(kGivenNameReadings[r].hanzi);
      rows.emplace_back(static_cast<uint16_t>(static_cast<uint8_t>(gbk[0]) << 8 | static_cast<uint8_t>(gbk[1])), r);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }();
  return index;
}

}  // namespace

std::vector<std::string_view> GivenNameReadings(uint16_t gbk) {
  const auto& index = GivenNameIndex();
  const auto it = std::lower_bound(index.begin(), index.end(), std::pair<uint16_t, std::size_t>{gbk, 0});
  if (it == index.end() || it->first != gbk) return HanziReadings(gbk);
  std::vector<std::string_view> readings;
  std::string_view rest = kGivenNameReadings[it->second].syllables;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    readings.push_back(rest.substr(0, blank));
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  }
  return readings;
}

bool GivenNameReadsAs(uint16_t gbk, std::string_view syllable) {
  const auto readings = GivenNameReadings(gbk);
  return std::find(readings.begin(), readings.end(), syllable) != readings.end();
}

}  // namespace mirrit::travel
