// A place read as no province, each province's hanzi cut out of its
// whole ink where they would end had it printed that province.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/ocr/hanzi_glyph_choice.h"

namespace mirrit::travel::labelled {

int CapitalMillis(char letter) {
  static constexpr int kWidths[26] = {720, 670, 720, 720, 670, 610, 780, 780, 390, 500,  780, 670, 940,
                                      720, 780, 610, 780, 720, 560, 670, 720, 720, 1000, 720, 720, 670};
  return letter >= 'A' && letter <= 'Z' ? kWidths[letter - 'A'] : 0;
}

namespace {

// The end of a province's hanzi in a place's whole ink from `c0` to `c1`
// had it printed that province: the ink shared between its hanzi, slash
// and pinyin by their widths, the palest column within a quarter of a
// hanzi of that share. -1 when the share leaves no room.
int ProvinceHanziEnd(const PageLayout& layout, const Piece& p, int c0, int c1, const ProvinceName& province) {
  const int hanzi = static_cast<int>(std::strlen(province.chinese) / 2);
  int millis = hanzi * 1000 + kSlashMillis;
  for (const char* letter = province.pinyin; *letter != '\0'; ++letter) millis += CapitalMillis(*letter);
  const int span = c1 - c0 + 1;
  const int em = span * 1000 / millis;
  const int at = c0 + hanzi * em;
  const int from = std::max(c0 + hanzi * em / 2, at - em / 4), to = std::min(c1 - em / 4, at + em / 4);
  if (em < 4 || to <= from) return -1;
  const std::vector<int> ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
  int end = from, palest = ink[0];
  for (int x = from; x <= to; ++x) {
    const int v = ink[static_cast<std::size_t>(x - from)];
    if (v < palest || (v == palest && std::abs(x - at) < std::abs(end - at))) {
      palest = v;
      end = x;
    }
  }
  return end;
}

// How many of the read letters a pinyin holds in their order (the longest
// common subsequence): a part of a pinyin read alone from touching print
// loses letters and reads the slash or a broken one as another.
int LettersHeldInOrder(const std::string& letters, std::string_view pinyin) {
  std::vector<int> row(pinyin.size() + 1, 0), next(pinyin.size() + 1, 0);
  for (char letter : letters) {
    for (std::size_t j = 0; j < pinyin.size(); ++j)
      next[j + 1] = letter == pinyin[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
    std::swap(row, next);
  }
  return row.back();
}

// What the Latin print after `end` (where the hanzi of `province` would
// end) says of that province: 1 when its pinyin holds more of the letters
// read there alone (in their ink's core when not as binarised) in their
// order than every other province's, -1 when another's holds two more
// (a letter misread may leave one held more by another: 吉林/JILIN read
// IUN, I, U and N all held by SICHUAN), 0 otherwise or when too few
// letters are read to tell.
int PinyinLeaning(const NameSpeller& speller, const Piece& p, int end, int province) {
  if (end < 0) return 0;
  const PageLayout& layout = *speller.layout;
  Piece part = p;
  part.left = end + 1;
  ReadPiece(speller.page, layout.width, layout.height, speller.read, part);
  std::string letters = CapitalsRead(part);
  if (letters.size() < kLeastBegunPlaceLetters) {
    part = p;
    part.left = end + 1;
    if (const std::optional<Piece> core =
            CoreReadingOfUnreadValue(speller.page, layout.width, layout.height, speller.read, part))
      letters = CapitalsRead(*core);
  }
  if (letters.size() < kLeastBegunPlaceLetters) return 0;
  const ProvinceName* rows = ProvinceNames();
  const int own = LettersHeldInOrder(letters, rows[province].pinyin);
  int other = 0;
  for (int i = 0; i < kProvinceCount; ++i)
    if (i != province) other = std::max(other, LettersHeldInOrder(letters, rows[i].pinyin));
  return own > other ? 1 : own + 1 < other ? -1 : 0;
}

}  // namespace

int ProvinceOfOwnHanziCuts(const NameSpeller& speller, const Piece& p) {
  const PageLayout& layout = *speller.layout;
  int c0 = 0, c1 = 0, top = 0, bottom = 0;
  if (!PlaceWholeInk(layout, p, &c0, &c1, &top, &bottom)) return -1;
  const RegionBox region = RegionOf(p);
  const ProvinceName* rows = ProvinceNames();
  std::vector<int32_t> means(kProvinceCount, -1);
  for (int i = 0; i < kProvinceCount; ++i) {
    const int end = ProvinceHanziEnd(layout, p, c0, c1, rows[i]);
    if (end < 0) continue;
    const std::string_view chinese = rows[i].chinese;
    const int count = static_cast<int>(chinese.size() / 2);
    const std::vector<RegionBox> cells = CutPlaceCells(layout, p, c0, end - 1, top, bottom, count);
    if (cells.empty()) continue;
    int32_t total = 0;
    bool measured = true;
    for (int k = 0; k < count && measured; ++k) {
      GlyphVariants vectors;
      measured = TextCharGlyphVariants(speller.page, layout.width, layout.height, region,
                                       cells[static_cast<std::size_t>(k)], &vectors);
      if (!measured) break;
      const int32_t nearest = NearestHanziClassDistance(vectors, chinese, static_cast<std::size_t>(k));
      measured = nearest >= 0;
      total += nearest;
    }
    if (measured) means[static_cast<std::size_t>(i)] = total / count;
  }
  const auto [best, second] = NearestTwoProvinces(means);
  if (best < 0 || means[static_cast<std::size_t>(best)] > kFarthestPlaceMean) return -1;
  const auto mean_of = [&](int i) { return means[static_cast<std::size_t>(i)]; };
  const int letters = PinyinLeaning(speller, p, ProvinceHanziEnd(layout, p, c0, c1, rows[best]), best);
  if (letters < 0) return -1;
  if (second < 0 || kNearerFifths * mean_of(second) >= 5 * mean_of(best)) return best;
  if (letters > 0 && kNearerTenths * mean_of(second) >= 10 * mean_of(best)) return best;
  // Provinces whose hanzi lie about as near (a quarter further at most)
  // and the letters read after the nearest's cut not telling them: their
  // pinyins' letters, each read alone where it would stand, tell them
  // (河南/HENAN read as nothing, 海南 a tenth nearer by its glyphs: 2 of
  // HENAN's letters missed, 4 of HAINAN's), or agree with the glyphs
  // (江苏/JIANGSU read as nothing, 云南 3 % further: 1 of JIANGSU's
  // letters missed, 2 of JIANGXI's, 6 of YUNNAN's).
  std::vector<int> near;
  for (int i = 0; i < kProvinceCount; ++i)
    if (mean_of(i) >= 0 && kNearerFifths * mean_of(i) <= 5 * mean_of(best)) near.push_back(i);
  return ProvinceOfPinyinInPlace(speller, p, near, best);
}

}  // namespace mirrit::travel::labelled
