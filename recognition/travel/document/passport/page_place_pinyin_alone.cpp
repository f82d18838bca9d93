// A place whose pinyin went unread, told among the provinces whose hanzi
// it shares by the pinyin's letters read one at a time after them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/ocr/hanzi_glyph_choice.h"

namespace mirrit::travel::labelled {
namespace {

// A letter cell reads as its letter when the letter is among the Latin
// classifier's nearest this many characters: a cut through touching heavy
// print leaves slivers of the neighbours, which put a punctuation mark or
// a look-alike first (the E of 湖北/HUBEI nearest "8").
constexpr int kRankLimit = 3;
// The province the letters tell misses this many letters fewer at least
// than the one the hanzi gave: on the tuning pages the places it put right
// (湖北 given 湖南) missed 2-3 of HUBEI's letters against all 5 of HUNAN's,
// while pinyins longer by a letter merely read a letter more (HAINAN 4
// letters read, HUNAN 3, as printed HUNAN).
constexpr int kLeastMissMargin = 2;
// Against hanzi chosen among widened candidates (河北/HEBEI read 河卿, 南
// and 北 offered for 卿 and 南 lying nearer), a letter fewer missed will do.
constexpr int kLeastWidenedMissMargin = 1;

// True when two provinces' names hold as many hanzi and share one in its
// place (湖北 and 湖南, 河南 and 海南).
bool ShareAHanzi(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k + 1 < a.size(); k += 2)
    if (a.substr(k, 2) == b.substr(k, 2)) return true;
  return false;
}

// How many of a pinyin's letters read as themselves when the ink from `c0`
// to `c1` (its slash and letters) is cut where they would stand, each at
// the palest column within a quarter of a letter of its share, and each
// cell read alone as Latin: touching heavy print read whole is taken for
// hanzi.
int LettersReadInPlace(const NameSpeller& speller, const Piece& p, int c0, int c1, int top, int bottom,
                       const ProvinceName& province) {
  const PageLayout& layout = *speller.layout;
  const std::string_view pinyin = province.pinyin;
  const std::size_t hanzi = std::strlen(province.chinese) / 2;
  std::vector<int> millis(hanzi, 1000);
  millis.push_back(kSlashMillis);
  int total = static_cast<int>(hanzi) * 1000 + kSlashMillis;
  for (char letter : pinyin) {
    millis.push_back(CapitalMillis(letter));
    total += millis.back();
  }
  const int span = c1 - c0 + 1;
  if (total <= 0 || span <= 0) return 0;
  std::vector<int> cuts = {c0};
  int reach = 0;
  for (std::size_t k = 0; k + 1 < millis.size(); ++k) {
    reach += millis[k];
    const int at = c0 + span * reach / total;
    const int slack = std::max(1, span * millis[k + 1] / total / 4);
    const int from = std::max(cuts.back() + 2, at - slack), to = std::min(c1 - 2, at + slack);
    if (to <= from) return 0;
    const std::vector<int> ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
    cuts.push_back(from + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin()));
  }
  cuts.push_back(c1 + 1);
  const RegionBox region = RegionOf(p);
  int read_so = 0;
  for (std::size_t k = 0; k < pinyin.size(); ++k) {
    RegionBox cell{};
    cell.left = static_cast<int16_t>(cuts[hanzi + k + 1]);
    cell.right = static_cast<int16_t>(cuts[hanzi + k + 2] - 1);
    // A capital stands shorter than the hanzi: its cell holds its own
    // inked rows.
    int ink_top = bottom, ink_bottom = top;
    for (int y = top; y <= bottom; ++y) {
      if (layout.RowInk(layout.work, y, cell.left, cell.right) == 0) continue;
      ink_top = std::min(ink_top, y);
      ink_bottom = std::max(ink_bottom, y);
    }
    if (ink_bottom < ink_top) continue;
    cell.top = static_cast<int16_t>(ink_top);
    cell.bottom = static_cast<int16_t>(ink_bottom);
    const std::vector<int> codes = TextCharLatinCodes(speller.page, layout.width, layout.height, region, cell);
    const auto at = std::find(codes.begin(), codes.end(), pinyin[k]);
    const int rank = static_cast<int>(at - codes.begin());
    read_so += rank < kRankLimit;
  }
  return read_so;
}

}  // namespace

int ProvinceOfPinyinAfterHanzi(const NameSpeller& speller, const Piece& p, int province, bool hanzi_widened) {
  const ProvinceName* rows = ProvinceNames();
  const std::string_view chinese = rows[province].chinese;
  const std::size_t count = chinese.size() / 2;
  if (count == 0 || p.chars.size() < count || p.boxes.size() < count) return province;
  for (std::size_t k = 0; k < count; ++k)
    if (IsAscii(p.chars[k].first)) return province;
  // The ink after the hanzi, a glyph wide at least, holds the pinyin.
  const int glyph = NameGlyphHeight(p, count);
  const int end = PlaceHanziBoxEnd(*speller.layout, p, p.boxes[count - 1], glyph);
  int c0 = 0, c1 = 0, top = 0, bottom = 0;
  if (glyph <= 0 || !PlaceWholeInk(*speller.layout, p, &c0, &c1, &top, &bottom) || c1 - end < glyph) return province;
  // The province sharing a hanzi with the one its hanzi gave whose letters
  // miss their place least, fewer than every other's, and by
  // kLeastMissMargin fewer than the one given.
  std::vector<int> misses(kProvinceCount, -1);
  int best = -1, ties = 0;
  for (int i = 0; i < kProvinceCount; ++i) {
    if (!ShareAHanzi(chinese, rows[i].chinese)) continue;
    const int read = LettersReadInPlace(speller, p, c0, c1, top, bottom, rows[i]);
    misses[static_cast<std::size_t>(i)] = static_cast<int>(std::strlen(rows[i].pinyin)) - read;
    if (best < 0 || misses[static_cast<std::size_t>(i)] < misses[static_cast<std::size_t>(best)]) {
      best = i;
      ties = 0;
    } else if (misses[static_cast<std::size_t>(i)] == misses[static_cast<std::size_t>(best)]) {
      ++ties;
    }
  }
  if (best < 0 || ties > 0 ||
      misses[static_cast<std::size_t>(province)] - misses[static_cast<std::size_t>(best)] <
          (hanzi_widened ? kLeastWidenedMissMargin : kLeastMissMargin))
    return province;
  return best;
}

int ProvinceOfPinyinInPlace(const NameSpeller& speller, const Piece& p, const std::vector<int>& provinces,
                            int glyphs_nearest) {
  int c0 = 0, c1 = 0, top = 0, bottom = 0;
  if (provinces.size() < 2 || !PlaceWholeInk(*speller.layout, p, &c0, &c1, &top, &bottom)) return -1;
  const ProvinceName* rows = ProvinceNames();
  std::vector<int> misses;
  for (int i : provinces)
    misses.push_back(static_cast<int>(std::strlen(rows[i].pinyin)) -
                     LettersReadInPlace(speller, p, c0, c1, top, bottom, rows[i]));
  const auto least = std::min_element(misses.begin(), misses.end());
  const auto nearest = std::find(provinces.begin(), provinces.end(), glyphs_nearest);
  if (nearest != provinces.end()) {
    const std::size_t at = static_cast<std::size_t>(nearest - provinces.begin());
    bool fewest = true;
    for (std::size_t k = 0; k < misses.size(); ++k) fewest = fewest && (k == at || misses[k] > misses[at]);
    if (fewest) return glyphs_nearest;
  }
  for (std::size_t k = 0; k < misses.size(); ++k)
    if (misses.begin() + static_cast<std::ptrdiff_t>(k) != least && misses[k] - *least < kLeastMissMargin) return -1;
  return provinces[static_cast<std::size_t>(least - misses.begin())];
}

}  // namespace mirrit::travel::labelled
