/*
 * Looks up names in generated GBK tables and matches nation texts against them. A table is one
 * flat list of names with a list of row starts, and the lookups by index go through Entry, which
 * answers null past a row's end. The nation matchers walk the spelling numbers, listed nations
 * first and the short form after them, and answer with a spelling number. NationOfSpelling turns
 * that into a nation where two spellings of one nation must not count as rivals.
 */
#include "recognition/idcard/document/fields/field_tables.h"

#include <cstring>

#include "recognition/idcard/document/fields/field_text.h"

namespace mirrit::idcard {
namespace tables {
// Generated (generate_gbk_tables).
extern const char* const kNationNames[];
extern const int32_t kNationRowStarts[];
extern const char* const kProvinceNames[];
extern const int32_t kProvinceRowStarts[];
extern const char* const kBeijingNames[];
extern const int32_t kBeijingRowStarts[];
extern const char* const kCountyNames[];
extern const int32_t kCountyRowStarts[];
extern const int32_t kCountyRowCount;
extern const char* const kPairNames[];
extern const int32_t kPairRowStarts[];
extern const int32_t kPairRowCount;
extern const char* const kDistrictNames[];
extern const int32_t kDistrictRowStarts[];
extern const int32_t kDistrictRowCount;
}  // namespace tables

namespace {

// Row r runs from names[starts[r]] up to but not including names[starts[r + 1]], so the starts
// need one entry beyond the last row. Only k is checked here; the row must already be valid, so
// the functions that take a row test it first. Single lists are read as row 0.
const char* Entry(const char* const* names, const int32_t* starts, int row, int k) {
  if (k < 0 || k >= starts[row + 1] - starts[row]) return nullptr;
  return names[starts[row] + k];
}

}  // namespace

const char* NationName(int i) { return Entry(tables::kNationNames, tables::kNationRowStarts, 0, i); }

namespace {

struct ShortNation {
  const char* text;  // GBK
  int nation;
};

// k must be at least kNationCount: 56 gives element 0, which names nation 44. The assertion stops
// the build when the spelling count changes, so this list has to be extended along with it.
const ShortNation& ShortSpelling(int k) {
  static_assert(kNationSpellingCount == kNationCount + 1);
  static const ShortNation spellings[] = {{G("塔尔"), 44}};
  return spellings[k - kNationCount];
}

}  // namespace

const char* NationSpelling(int k) {
  if (k < 0 || k >= kNationSpellingCount) return nullptr;
  return k < kNationCount ? NationName(k) : ShortSpelling(k).text;
}

int NationOfSpelling(int k) {
  if (k < 0 || k >= kNationSpellingCount) return -1;
  return k < kNationCount ? k : ShortSpelling(k).nation;
}

int NationSpelledBy(const std::string& text) {
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* name = NationSpelling(k);
    if (name == nullptr) continue;
    if (text == name || text == std::string(name) + G("族")) return k;
  }
  return -1;
}
const char* ProvinceName(int i) { return Entry(tables::kProvinceNames, tables::kProvinceRowStarts, 0, i); }
const char* BeijingDistrict(int i) { return Entry(tables::kBeijingNames, tables::kBeijingRowStarts, 0, i); }

const char* CountyName(int row, int k) {
  if (row < 0 || row >= tables::kCountyRowCount) return nullptr;
  return Entry(tables::kCountyNames, tables::kCountyRowStarts, row, k);
}

int CountyRowSize(int row) {
  if (row < 0 || row >= tables::kCountyRowCount) return 0;
  return tables::kCountyRowStarts[row + 1] - tables::kCountyRowStarts[row];
}

const char* CityDistrictName(int row, int k) {
  if (row < 0 || row >= tables::kDistrictRowCount) return nullptr;
  return Entry(tables::kDistrictNames, tables::kDistrictRowStarts, row, k);
}

int CityDistrictRowCount() { return tables::kDistrictRowCount; }

const char* ProvinceFirstChars(int province) {
  if (province < 0 || province >= tables::kPairRowCount) return "";
  const char* s = Entry(tables::kPairNames, tables::kPairRowStarts, province, 0);
  return s ? s : "";
}

const char* ProvinceSecondChars(int province) {
  if (province < 0 || province >= tables::kPairRowCount) return "";
  const char* s = Entry(tables::kPairNames, tables::kPairRowStarts, province, 1);
  return s ? s : "";
}

int ProvinceAtStart(const char* text) {
  for (int i = 0; i < kProvinceCount; ++i) {
    const char* name = ProvinceName(i);
    // Compares only as many bytes as the name has, so the rest of an address may follow it.
    if (std::strncmp(text, name, std::strlen(name)) == 0) return i;
  }
  return -1;
}

int NationByPlace(const std::string& read) {
  const int zu = FindGbk(read, G("族"));
  const std::string t = zu >= 0 ? read.substr(0, static_cast<std::size_t>(zu)) : read;
  const std::size_t cells = t.size() / 2;
  if (cells < 2) return -1;
  int best = -1, best_score = 0;
  bool tie = false;
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* spelled = NationSpelling(k);
    if (spelled == nullptr) continue;
    const std::string name = spelled;
    // Places are compared by position, so a text that lost or gained a character can only match
    // spellings of its own length.
    if (name.size() != t.size()) continue;
    int score = 0;
    for (std::size_t c = 0; c < cells; ++c) score += name.compare(2 * c, 2, t, 2 * c, 2) == 0;
    // Only a strictly higher score replaces the best, and it clears a tie among lower ones: three
    // nations scoring 1, 1, 2 end untied, while 1, 1 alone stays tied and gives -1.
    if (score > best_score) {
      best = k;
      best_score = score;
      tie = false;
    } else if (score == best_score && score > 0 && NationOfSpelling(k) != NationOfSpelling(best)) {
      tie = true;
    }
  }
  const int needed = cells == 2 ? 1 : 2;
  return best_score >= needed && !tie ? best : -1;
}

CheapestSpelling CheapestNationSpelling(std::size_t characters,
                                        const std::function<int(std::size_t, const char*)>& cost) {
  CheapestSpelling best;
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* name = NationSpelling(k);
    if (name == nullptr || std::strlen(name) != 2 * characters) continue;
    int total = 0;
    // The callback gets a pointer into the whole name, so further characters may follow its two
    // bytes. One negative cost sets the total to -1, which ends the loop and rules the spelling
    // out.
    for (std::size_t j = 0; j < characters && total >= 0; ++j) {
      const int c = cost(j, name + 2 * j);
      total = c < 0 ? -1 : total + c;
    }
    if (total < 0) continue;
    if (best.spelling < 0 || total < best.cost) {
      best = {k, total, false};
    } else if (total == best.cost && NationOfSpelling(k) != NationOfSpelling(best.spelling)) {
      best.tie = true;
    }
  }
  return best;
}

}  // namespace mirrit::idcard
