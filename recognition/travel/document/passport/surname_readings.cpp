/*
 * Looks a hanzi up by its GBK code in a short table of surnames and returns the syllables listed
 * there, or hands the code to HanziReadings when the table has no entry. The table is written in
 * UTF-8, so the first lookup builds an index of GBK codes sorted for binary search. Later lookups
 * share that index, which refers to table rows by number and copies no syllables.
 */
#include "recognition/travel/document/passport/surname_readings.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/text/gbk.h"
#include "recognition/travel/document/passport/hanzi_readings.h"

namespace mirrit::travel {
namespace {

struct SurnameReading {
  const char* surname;  // UTF-8, one hanzi
  // Exactly one blank between syllables: the split in SurnameReadings would turn a second one into
  // an empty reading.
  const char* syllables;  // blank-separated
};

// The listed surnames of more than one reading, as surnames. Where the
// surname reading is not the everyday one (单 SHAN, everyday DAN) both are
// kept, as a page may spell either; so are surnames read two ways (乐 LE
// and YUE, 缪, 蔚), which are therefore not here.
// clang-format off
constexpr SurnameReading kSurnameReadings[] = {
    {"王", "WANG"}, {"吴", "WU"}, {"朱", "ZHU"}, {"许", "XU"}, {"沈", "SHEN"}, {"邓", "DENG"},
    {"叶", "YE"}, {"冯", "FENG"}, {"褚", "CHU"}, {"贾", "JIA"}, {"路", "LU"}, {"方", "FANG"},
    {"丁", "DING"}, {"余", "YU"}, {"于", "YU"}, {"石", "SHI"}, {"陶", "TAO"}, {"夏", "XIA"},
    {"蔡", "CAI"}, {"霍", "HUO"}, {"万", "WAN"}, {"童", "TONG"}, {"盛", "SHENG"}, {"卜", "BU"},
    {"平", "PING"}, {"和", "HE"}, {"尹", "YIN"}, {"姚", "YAO"}, {"汪", "WANG"}, {"祁", "QI"},
    {"狄", "DI"}, {"倪", "NI"}, {"汤", "TANG"}, {"殷", "YIN"}, {"郝", "HAO"}, {"卞", "BIAN"},
    {"齐", "QI"}, {"俞", "YU"}, {"任", "REN"}, {"舒", "SHU"}, {"屈", "QU"}, {"祝", "ZHU"},
    {"董", "DONG"}, {"杜", "DU"}, {"阮", "RUAN"}, {"蓝", "LAN"}, {"莫", "MO"}, {"房", "FANG"},
    {"解", "XIE JIE"}, {"单", "SHAN DAN"}, {"杭", "HANG"}, {"包", "BAO"}, {"施", "SHI"},
    {"戚", "QI"}, {"潘", "PAN"}, {"彭", "PENG"}, {"景", "JING"}, {"詹", "ZHAN"}, {"幸", "XING"},
    {"司", "SI"}, {"明", "MING"}, {"臧", "ZANG"}, {"薄", "BO BAO"}, {"白", "BAI"}, {"怀", "HUAI"},
    {"蒲", "PU"}, {"从", "CONG"}, {"池", "CHI"}, {"逢", "PANG FENG"}, {"姬", "JI"}, {"冉", "RAN"},
    {"翟", "ZHAI DI"}, {"尚", "SHANG"}, {"温", "WEN"}, {"嵇", "JI"}, {"邢", "XING"}, {"裴", "PEI"},
    {"陆", "LU"}, {"甄", "ZHEN"}, {"封", "FENG"}, {"芮", "RUI"}, {"焦", "JIAO"}, {"谷", "GU"},
    {"车", "CHE"}, {"郗", "XI CHI"}, {"仰", "YANG"}, {"宁", "NING"}, {"仇", "QIU CHOU"}, {"祖", "ZU"},
    {"甘", "GAN"}, {"阚", "KAN"}, {"那", "NA"}, {"庄", "ZHUANG"}, {"柴", "CHAI"}, {"瞿", "QU"},
    {"艾", "AI"}, {"容", "RONG"}, {"古", "GU"}, {"慎", "SHEN"}, {"居", "JU"}, {"匡", "KUANG"},
    {"越", "YUE"}, {"红", "HONG"}, {"游", "YOU"}, {"晁", "CHAO"}, {"冷", "LENG"}, {"沙", "SHA"},
    {"查", "ZHA CHA"}, {"毋", "WU"}, {"乜", "NIE MIE"}, {"涂", "TU"}, {"菅", "JIAN"}, {"柏", "BAI BO"},
    {"都", "DU"}, {"苑", "YUAN"}, {"芦", "LU"}, {"檀", "TAN"}, {"位", "WEI"}, {"占", "ZHAN"},
    {"曾", "ZENG CENG"}, {"覃", "QIN TAN"}, {"栗", "LI"}, {"揭", "JIE"}, {"介", "JIE"},
    {"禅", "SHAN CHAN"}, {"鞠", "JU"}, {"牟", "MOU MU"}, {"隋", "SUI"},
};
// clang-format on

// (GBK code, row) sorted by code, built once.
const std::vector<std::pair<uint16_t, std::size_t>>& SurnameIndex() {
  static const std::vector<std::pair<uint16_t, std::size_t>> index = [] {
    std::vector<std::pair<uint16_t, std::size_t>> rows;
    for (std::size_t r = 0; r < std::size(kSurnameReadings); ++r) {
      const std::string gbk = korvan::text::Gbk(kSurnameReadings[r].surname);
      // Lead byte high, as callers pass the code: 王, bytes CD F5, becomes 0xCDF5. The casts to
      // uint8_t keep bytes above 0x7F from being sign-extended where char is signed. Both bytes
      // are read without a length check, so each surname in the table must be a single hanzi that
      // GBK writes in two bytes.
      rows.emplace_back(static_cast<uint16_t>(static_cast<uint8_t>(gbk[0]) << 8 | static_cast<uint8_t>(gbk[1])), r);
    }
    // Pairs sort by code and then by row, the order the binary search relies on.
    std::sort(rows.begin(), rows.end());
    return rows;
  }();
  return index;
}

}  // namespace

std::vector<std::string_view> SurnameReadings(uint16_t gbk) {
  const auto& index = SurnameIndex();
  // Row 0 is the smallest second member, so the search stops at the first entry of this code; if a
  // surname were listed twice, its earlier row would win.
  const auto it = std::lower_bound(index.begin(), index.end(), std::pair<uint16_t, std::size_t>{gbk, 0});
  // lower_bound gives the first entry not below the key, which may belong to a larger code, hence
  // the comparison as well as the end test.
  if (it == index.end() || it->first != gbk) return HanziReadings(gbk);
  std::vector<std::string_view> readings;
  // The readings are views into the table's string literals, so they stay valid after the return.
  std::string_view rest = kSurnameReadings[it->second].syllables;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    // With no blank left, find gives npos and substr takes all the rest. "XIE JIE" yields XIE with
    // JIE remaining, then JIE with nothing remaining, which ends the loop.
    readings.push_back(rest.substr(0, blank));
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  }
  return readings;
}

}  // namespace mirrit::travel
