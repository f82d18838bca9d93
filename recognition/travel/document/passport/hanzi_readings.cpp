// Lookups over the hanzi readings table, so a character read for a name can
// be checked against the name's pinyin.
#include "recognition/travel/document/passport/hanzi_readings.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/document/passport/hanzi_reading_table.h"

namespace mirrit::travel {
namespace {

// (GBK code, syllable index) sorted by code, built once.
const std::vector<std::pair<uint16_t, uint16_t>>& ReadingIndex() {
  // A function-local static: the first call builds the index, and initialisation is thread-safe;
  // later calls share it unchanged.
  static const std::vector<std::pair<uint16_t, uint16_t>> index = [] {
    std::vector<std::pair<uint16_t, uint16_t>> rows;
    const std::span<const SyllableHanzi> table = SyllableHanziTable();
    for (std::size_t s = 0; s < table.size(); ++s) {
      const std::string gbk = korvan::text::Gbk(table[s].hanzi);
      for (std::size_t i = 0; i + 1 < gbk.size(); i += 2) {
        // The bytes go through uint8_t because char may be signed, and a sign-extended byte would
        // spoil the code; 0xB0 and 0xA1 give 0xB0A1.
        const auto code = static_cast<uint16_t>(static_cast<uint8_t>(gbk[i]) << 8 | static_cast<uint8_t>(gbk[i + 1]));
        rows.emplace_back(code, static_cast<uint16_t>(s));
      }
    }
    // The binary search in HanziReadings needs this order. Rows of one hanzi end up adjacent,
    // sorted by syllable index, so its readings come out in table order.
    std::sort(rows.begin(), rows.end());
    return rows;
  }();
  return index;
}

}  // namespace

std::vector<std::string_view> HanziReadings(uint16_t gbk) {
  const auto& index = ReadingIndex();
  std::vector<std::string_view> readings;
  // Syllable index 0 is the lowest possible, so the search lands on the first row of this code, or
  // on a later code when the hanzi is not listed.
  auto it = std::lower_bound(index.begin(), index.end(), std::pair<uint16_t, uint16_t>{gbk, 0});
  for (; it != index.end() && it->first == gbk; ++it) readings.emplace_back(SyllableHanziTable()[it->second].syllable);
  return readings;
}

// Scans the whole table rather than the index, which is sorted by hanzi. The match is exact, so a
// syllable in small letters or not in the table gives an empty list.
std::vector<uint16_t> HanziReadAs(std::string_view syllable) {
  std::vector<uint16_t> codes;
  for (const SyllableHanzi& row : SyllableHanziTable()) {
    if (syllable != row.syllable) continue;
    const std::string gbk = korvan::text::Gbk(row.hanzi);
    for (std::size_t i = 0; i + 1 < gbk.size(); i += 2)
      codes.push_back(static_cast<uint16_t>(static_cast<uint8_t>(gbk[i]) << 8 | static_cast<uint8_t>(gbk[i + 1])));
  }
  return codes;
}

// Backtracks over the table: given rows XI, AN and XIAN, the text XIAN splits as XIAN for a count
// of 1 and as XI, AN for 2. The views returned point at the table's syllables, not into `latin`.
std::vector<std::vector<std::string_view>> SyllableSplits(std::string_view latin, std::size_t count,
                                                          std::size_t most) {
  std::vector<std::vector<std::string_view>> splits;
  std::vector<std::string_view> current;
  // Depth first over the syllables each split could begin with.
  auto walk = [&](auto& self, std::size_t at) -> void {
    // Checked on every entry, so the search also stops inside a branch once enough splits are
    // found.
    if (splits.size() >= most) return;
    if (current.size() == count) {
      // A split counts only when its syllables use up the whole text; letters left over discard
      // it.
      if (at == latin.size()) splits.push_back(current);
      return;
    }
    for (const SyllableHanzi& row : SyllableHanziTable()) {
      const std::string_view syllable = row.syllable;
      // `at` never passes the end, as it grows only by matched syllables; compare cuts the piece
      // short at the end, so a longer syllable simply fails to match.
      if (latin.compare(at, syllable.size(), syllable) != 0) continue;
      current.push_back(syllable);
      self(self, at + syllable.size());
      current.pop_back();
    }
  };
  // Without this check a count of 0 and an empty text would yield one empty split.
  if (count > 0) walk(walk, 0);
  return splits;
}

}  // namespace mirrit::travel
