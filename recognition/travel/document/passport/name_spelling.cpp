/*
 * Picks one hanzi for each character from its ranked candidates so that their readings, joined,
 * spell a Latin string, and matches the candidates of a place against the province table. Both
 * public spelling calls share one dynamic programme, Spell, and differ only in the preferred list
 * and the kind of readings they ask of it; the surname lookup runs it over the listed compounds
 * too. For places, ProvinceHanziToMeasure first asks ProvinceOfCandidates and names hanzi to
 * measure only when that finds no single best province. No state is kept between calls.
 */
#include "recognition/travel/document/passport/name_spelling.h"

#include <algorithm>
#include <limits>

#include "recognition/travel/document/passport/given_name_readings.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/letter_edits.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/document/passport/surname_readings.h"

namespace mirrit::travel {
namespace {

// What a candidate outside the preferred list costs beyond its rank: more
// than going to the last candidate of every character of a name.
constexpr int kOffListCost = 100;

}  // namespace

bool InGbkList(std::string_view list, uint16_t code) {
  // Steps by whole pairs, so the second byte of one hanzi and the first of the next are not taken
  // for a hanzi; an odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < list.size(); i += 2)
    if (static_cast<uint8_t>(list[i]) == code >> 8 && static_cast<uint8_t>(list[i + 1]) == (code & 0xFF)) return true;
  return false;
}

namespace {

// The spelling of `latin` by the candidates, those in `preferred` first;
// each hanzi by its readings as a surname when `surname`.
std::optional<std::vector<uint16_t>> Spell(const std::vector<HanziCandidates>& characters, std::string_view latin,
                                           std::string_view preferred, bool surname) {
  const std::size_t n = characters.size(), length = latin.size();
  if (n == 0 || length == 0) return std::nullopt;
  constexpr int kNone = std::numeric_limits<int>::max();
  // cost[i][j]: the least rank sum spelling latin[0, j) with characters
  // [0, i); from[i][j] the rank and the start of character i - 1's part.
  struct Step {
    int cost = kNone;
    int rank = 0;
    std::size_t start = 0;
  };
  // For XIAN and two characters, a first hanzi read XI fills table[1][2] and a second read AN
  // fills table[2][4]. A first hanzi read XIAN fills table[1][4], from which nothing goes on, as
  // letters must be left for the second.
  std::vector<std::vector<Step>> table(n + 1, std::vector<Step>(length + 1));
  table[0][0].cost = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < length; ++j) {
      if (table[i][j].cost == kNone) continue;
      for (int rank = 0; rank < static_cast<int>(characters[i].size()); ++rank) {
        const uint16_t code = characters[i][rank];
        // Skipped rather than ended at: places after the reader's five can hold hanzi even when
        // one of the five is empty.
        if (code == 0) continue;
        // A listed hanzi at rank 4 costs 4 and an unlisted one at rank 0 costs 100, so the listed
        // one wins. Ranks go up to 7, so even 14 characters add at most 98.
        const int cost = table[i][j].cost + rank + (preferred.empty() || InGbkList(preferred, code) ? 0 : kOffListCost);
        // A surname reads as one: 夏 spells no JIA there, where 贾 does; a
        // given name's hanzi as names read it: 蔚 spells no YU there.
        for (std::string_view syllable : surname ? SurnameReadings(code) : GivenNameReadings(code)) {
          // compare stops at the end of `latin`, so a syllable longer than the letters left does
          // not match and j + syllable.size() stays within the table.
          if (latin.compare(j, syllable.size(), syllable) != 0) continue;
          Step& next = table[i + 1][j + syllable.size()];
          // Strictly less, so of equal sums the one reached first stays.
          if (cost < next.cost) next = {cost, rank, j};
        }
      }
    }
  }
  if (table[n][length].cost == kNone) return std::nullopt;
  std::vector<uint16_t> chosen(n);
  std::size_t j = length;
  // Walks back from the full spelling: each step's start is the column where the previous
  // character's part ended.
  for (std::size_t i = n; i > 0; --i) {
    const Step& step = table[i][j];
    chosen[i - 1] = characters[i - 1][step.rank];
    j = step.start;
  }
  return chosen;
}

}  // namespace

std::optional<std::vector<uint16_t>> SpellNameByPinyin(const std::vector<HanziCandidates>& characters,
                                                       std::string_view latin, std::string_view preferred) {
  // The list also switches the readings: without one, the hanzi are read as in given names.
  return Spell(characters, latin, preferred, !preferred.empty());
}

std::optional<std::vector<uint16_t>> SpellGivenNameByPinyin(const std::vector<HanziCandidates>& characters,
                                                            std::string_view latin, std::string_view common) {
  return Spell(characters, latin, common, false);
}

std::optional<std::string> OnlySurnameReadAs(std::string_view latin, std::string_view singles,
                                             std::string_view compounds) {
  if (latin.empty()) return std::nullopt;
  // The bytes go through uint8_t because a signed char would extend its sign over the lead byte.
  auto code_at = [](std::string_view list, std::size_t i) {
    return static_cast<uint16_t>(static_cast<uint8_t>(list[i]) << 8 | static_cast<uint8_t>(list[i + 1]));
  };
  std::optional<std::string> found;
  auto take = [&](std::string_view surname) {
    // The same surname met twice is no ambiguity; a different one ends the search with nullopt.
    if (found && *found != surname) return false;
    found = std::string(surname);
    return true;
  };
  for (std::size_t i = 0; i + 1 < singles.size(); i += 2) {
    const auto readings = SurnameReadings(code_at(singles, i));
    if (std::find(readings.begin(), readings.end(), latin) != readings.end() && !take(singles.substr(i, 2)))
      return std::nullopt;
  }
  for (std::size_t i = 0; i + 3 < compounds.size(); i += 4) {
    const std::vector<HanziCandidates> characters = {{code_at(compounds, i)}, {code_at(compounds, i + 2)}};
    if (SpellNameByPinyin(characters, latin) && !take(compounds.substr(i, 4))) return std::nullopt;
  }
  return found;
}


std::vector<std::vector<uint16_t>> ProvinceHanziToMeasure(const std::vector<HanziCandidates>& characters,
                                                          const std::string& latin) {
  const std::size_t count = characters.size();
  std::vector<std::vector<uint16_t>> wanted(count);
  if (count == 0 || ProvinceOfCandidates(characters)) return wanted;
  const ProvinceName* rows = ProvinceNames();
  // With no letters read, all edits stay 0 and every province counts as nearest.
  std::vector<int> edits(kProvinceCount, 0);
  if (!latin.empty())
    for (int i = 0; i < kProvinceCount; ++i) edits[i] = LetterEdits(latin, rows[i].pinyin);
  // Taken over all provinces, whatever their number of hanzi; the length is checked only below.
  const int nearest = *std::min_element(edits.begin(), edits.end());
  if (!latin.empty() && std::count(edits.begin(), edits.end(), nearest) == 1) return wanted;
  auto code_at = [](std::string_view chinese, std::size_t k) {
    return static_cast<uint16_t>(static_cast<uint8_t>(chinese[2 * k]) << 8 | static_cast<uint8_t>(chinese[2 * k + 1]));
  };
  for (int i = 0; i < kProvinceCount; ++i) {
    const std::string_view chinese = rows[i].chinese;
    if (chinese.size() != 2 * count || edits[i] != nearest) continue;
    std::size_t off = count, offs = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const HanziCandidates& c = characters[k];
      const auto end = c.begin() + kReadHanziCandidates;
      if (std::find(c.begin(), end, code_at(chinese, k)) == end) {
        off = k;
        ++offs;
      }
    }
    // With no hanzi off there is nothing to measure, and with two or more the province is too
    // unlike what was read.
    if (offs == 1) wanted[off].push_back(code_at(chinese, off));
  }
  return wanted;
}

std::optional<std::string> ProvinceOfCandidates(const std::vector<HanziCandidates>& characters) {
  const ProvinceName* rows = ProvinceNames();
  int best = -1, best_cost = 0, ties = 0;
  for (int i = 0; i < kProvinceCount; ++i) {
    const std::string_view chinese = rows[i].chinese;
    if (chinese.size() != 2 * characters.size()) continue;
    int cost = 0;
    for (std::size_t k = 0; k < characters.size() && cost >= 0; ++k) {
      const auto code =
          static_cast<uint16_t>(static_cast<uint8_t>(chinese[2 * k]) << 8 | static_cast<uint8_t>(chinese[2 * k + 1]));
      const HanziCandidates& c = characters[k];
      // Searches all eight places, so hanzi added after the reader's five count too, at ranks 5 to
      // 7.
      const auto at = std::find(c.begin(), c.end(), code);
      // -1 marks a province that does not fit and ends the loop over its hanzi.
      cost = at == c.end() ? -1 : cost + static_cast<int>(at - c.begin());
    }
    if (cost < 0) continue;
    if (best < 0 || cost < best_cost) {
      best = i;
      best_cost = cost;
      // Ties with a dearer province no longer matter. Ranks 1 and 0 against 0 and 1 both cost 1,
      // and unless a cheaper province follows the answer is nullopt.
      ties = 0;
    } else if (cost == best_cost) {
      ++ties;
    }
  }
  if (best < 0 || ties > 0) return std::nullopt;
  return std::string(rows[best].chinese);
}

}  // namespace mirrit::travel
