/*
 * Derives two kinds of per-class data from text: signed priors from a word-frequency list, and
 * lists of which classes follow and precede each other. Both decode UTF-8 words to code points and
 * look these up in one map from character to hanzi class, built on first use. The priors rank
 * classes by summed word counts; the pair lists are packed into 16-bit records with an index of
 * their start positions, both written low byte first.
 */
#include "tools/model_generator/travel_class_priors.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "recognition/shared/class_code_table.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/ocr_tables.h"
#include "tools/model_generator/glyph_sample.h"

namespace mirrit::modelgen {
namespace {

constexpr int kHanziClasses = 6721;
constexpr int kLevelTwoFirst = 3755;
// Rank bands of the priors: (rank below, prior).
constexpr std::pair<int, int> kRankPriors[] = {{150, 18}, {300, 15}, {1000, 12}, {1100, 9}, {1200, 6}};

// The code points of a UTF-8 text (invalid bytes skipped).
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length. A byte that cannot lead, or a sequence cut off by
    // the end of the text, advances by one byte only.
    int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For E7 9A 84, n is 3 and the mask 0x0F
    // leaves 7; the next two bytes add 0x1A and 0x04, giving U+7684.
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

const std::map<char32_t, int>& HanziClassOfCodepoint() {
  static const std::map<char32_t, int> map = [] {
    std::map<char32_t, int> m;
    for (int c = 0; c < kHanziClasses; ++c) {
      const char32_t cp = CodepointOfClass(c);
      if (cp != 0) m.emplace(cp, c);  // a repeated character keeps its first class
    }
    return m;
  }();
  return map;
}

void AppendLe16(std::vector<std::uint8_t>& bytes, std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::string CharacterFrequencyListPath() { return "/usr/lib/python3/dist-packages/jieba/dict.txt"; }

std::optional<std::vector<std::int8_t>> TravelClassPriors(const std::string& frequency_list) {
  std::ifstream in(frequency_list);
  if (!in) return std::nullopt;
  const auto& class_of = HanziClassOfCodepoint();
  std::vector<long long> count(kHanziClasses, 0);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word;
    long long n = 0;
    // Lines without a word and a positive count are passed over.
    if (!(fields >> word >> n) || n <= 0) continue;
    for (char32_t cp : CodePoints(word)) {
      const auto it = class_of.find(cp);
      // The word's full count goes to each of its characters, so a character that occurs twice in
      // a word gets it twice.
      if (it != class_of.end()) count[it->second] += n;
    }
  }
  std::vector<int> ranked;
  for (int c = 0; c < kHanziClasses; ++c)
    if (count[c] > 0) ranked.push_back(c);
  if (ranked.empty()) return std::nullopt;
  // Classes with equal counts stay in class order, which keeps the ranking reproducible.
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) { return count[a] > count[b]; });

  std::vector<std::int8_t> priors(travel::kClassNumberCount, 0);
  for (int c = 0; c < kHanziClasses; ++c) {
    // These defaults cover classes without a count; counted ones stay 0 until the rank loop below.
    if (CodepointOfClass(c) == 0)
      priors[c] = -30;
    else if (count[c] == 0)
      priors[c] = c >= kLevelTwoFirst ? -12 : -6;
  }
  // The first band above the rank wins, so the bands must stay in ascending order. Rank 149 gets
  // 18, rank 150 gets 15, and ranks from 1200 on keep 0.
  for (std::size_t r = 0; r < ranked.size(); ++r)
    for (const auto& [below, prior] : kRankPriors)
      if (static_cast<int>(r) < below) {
        priors[ranked[r]] = static_cast<std::int8_t>(prior);
        break;
      }
  return priors;
}

// Collects neighbours within each word into ordered sets, which drops duplicates, then writes one
// record per class in ascending class order while there is room.
PairListFiles BuildTravelPairLists(const std::string& texts) {
  const auto& class_of = HanziClassOfCodepoint();
  std::map<int, std::set<int>> follow, precede;
  std::istringstream words(texts);
  std::string word;
  while (words >> word) {
    std::vector<int> classes;
    for (char32_t cp : CodePoints(word)) {
      const auto it = class_of.find(cp);
      // An unknown character holds its place as -1, so the characters on its two sides do not
      // become a pair.
      classes.push_back(it == class_of.end() ? -1 : it->second);
    }
    for (std::size_t i = 0; i + 1 < classes.size(); ++i) {
      if (classes[i] < 0 || classes[i + 1] < 0) continue;
      follow[classes[i]].insert(classes[i + 1]);
      precede[classes[i + 1]].insert(classes[i]);
    }
  }
  std::set<int> with_pairs;
  for (const auto& [c, s] : follow) with_pairs.insert(c);
  for (const auto& [c, s] : precede) with_pairs.insert(c);

  PairListFiles files;
  // It sits at word 0, so the zeros that fill the index already point to it.
  std::vector<std::uint16_t> lists = {3, 0, travel::kPairListEnd, travel::kPairListEnd};  // the shared empty record
  std::vector<std::uint16_t> index(travel::kClassNumberCount, 0);
  for (int c : with_pairs) {
    const auto& f = follow[c];
    const auto& p = precede[c];
    // Two header words, then each list with its end mark. With 2 followers and 1 predecessor that
    // is 2 + 2 + 1 + 1 + 1 = 7 words.
    const std::size_t size = 2 + f.size() + 1 + p.size() + 1;
    // A class whose record does not fit keeps index 0 and so reads as having no pairs; a later,
    // shorter record may still fit.
    if (lists.size() + size > travel::kPairTableWords) {
      ++files.classes_left_out;
      continue;
    }
    index[c] = static_cast<std::uint16_t>(lists.size());
    // Offset of the predecessor list from the record's start, past the header, the followers and
    // their end mark: 5 for two followers.
    lists.push_back(static_cast<std::uint16_t>(2 + f.size() + 1));
    lists.push_back(0);
    lists.insert(lists.end(), f.begin(), f.end());
    lists.push_back(travel::kPairListEnd);
    lists.insert(lists.end(), p.begin(), p.end());
    lists.push_back(travel::kPairListEnd);
    ++files.classes_with_pairs;
  }
  for (std::uint16_t w : lists) AppendLe16(files.lists, w);
  for (std::uint16_t w : index) AppendLe16(files.index, w);
  return files;
}

// Pairs form only inside a word, so single-character surnames add none. The blank that ends each
// literal is needed, as the literals are joined and two words would otherwise merge into a false
// pair.
const char* const kTravelFieldWords =
    "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 肖 田 董 "
    "袁 潘 于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 石 廖 贾 夏 韦 付 方 白 邹 孟 "
    "熊 秦 邱 江 尹 薛 闫 段 雷 侯 龙 史 陶 黎 贺 顾 毛 郝 龚 邵 万 钱 严 覃 武 戴 莫 孔 向 汤 欧阳 司马 上官 "
    "中华人民共和国 往来港澳通行证 往来台湾通行证 台湾居民来往大陆通行证 港澳居民来往内地通行证 "
    "姓名 性别 出生日期 出生地点 签发日期 签发地点 签发机关 有效期限 证件号码 换证次数 "
    "公安部出入境管理局 公安厅 公安局 出入境管理处 男 女 香港 澳门 台湾 台北 高雄 台中 台南 基隆 新竹 "
    "嘉义 桃园 屏东 花莲 宜兰 中国台湾 中国香港 中国澳门 居民身份证 永久性居民 身份证 "
    "年 月 日 至 长期 一次 多次 有效 签注 逗留 探亲 商务 旅游 团队 个人";

}  // namespace mirrit::modelgen
