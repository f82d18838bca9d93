// A place read as no province, told by its hanzi glyphs measured against
// the few provinces a page can name.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/ocr/hanzi_glyph_choice.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel::labelled {
namespace {

// A province's hanzi are this many tenths of a glyph height wide at least
// and at most each, their gaps included.
constexpr int kLeastCellTenths = 6, kMostCellTenths = 14;
// The province taken lies nearer the glyphs than every other by a
// quarter at least (its hanzi's mean distance in fifths of the next's),
// and no further than this mean.
constexpr int32_t kNearerFifths = 4;
constexpr int32_t kFarthestPlaceMean = 900;

uint16_t CodeAt(std::string_view chinese, std::size_t k) {
  return static_cast<uint16_t>(static_cast<uint8_t>(chinese[2 * k]) << 8 | static_cast<uint8_t>(chinese[2 * k + 1]));
}

// The ink from `c0` to `c1` cut into `count` cells at the palest column
// within a quarter glyph of each even share; empty when it cannot be.
std::vector<RegionBox> CutCells(const PageLayout& layout, const Piece& p, int c0, int c1, int top, int bottom,
                                int count) {
  const int glyph = bottom - top + 1, span = c1 - c0 + 1;
  if (10 * span < kLeastCellTenths * glyph * count || 10 * span > kMostCellTenths * glyph * count) return {};
  std::vector<int> cuts = EvenShareCuts(layout, p, c0, span, count, glyph, c1 - 2);
  if (cuts.empty()) return {};
  cuts.push_back(c1 + 2);
  std::vector<RegionBox> cells;
  for (int k = 0; k < count; ++k) {
    RegionBox box{};
    box.left = static_cast<int16_t>(cuts[static_cast<std::size_t>(k)] + 2);
    box.right = static_cast<int16_t>(cuts[static_cast<std::size_t>(k) + 1] - 2);
    box.top = static_cast<int16_t>(top);
    box.bottom = static_cast<int16_t>(bottom);
    cells.push_back(box);
  }
  return cells;
}

}  // namespace

int ProvinceOfPlaceGlyphs(const NameSpeller& speller, const Piece& p) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  // The slash not read: the hanzi end where the Latin letters begin, the
  // slash among their ink.
  const bool slash_read = slash != p.chars.end();
  const auto latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto at = static_cast<std::size_t>((slash_read ? slash : latin) - p.chars.begin());
  if (at == 0 || at >= p.chars.size() || at >= p.boxes.size()) return -1;
  const PageLayout& layout = *speller.layout;
  const int left = p.left, right = p.boxes[at].left - 2;
  if (right - left < 8) return -1;
  const std::vector<int> ink = layout.ColumnInks(layout.work, left, right, p.first, p.last);
  const auto inked = [](int v) { return v > 0; };
  const auto first_ink = std::find_if(ink.begin(), ink.end(), inked);
  if (first_ink == ink.end()) return -1;
  const int c0 = left + static_cast<int>(first_ink - ink.begin());
  int c1 = left + static_cast<int>(ink.rend() - std::find_if(ink.rbegin(), ink.rend(), inked)) - 1;
  int top = p.last, bottom = p.first;
  for (int y = p.first; y <= p.last; ++y) {
    if (layout.RowInk(layout.work, y, c0, c1) == 0) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (bottom - top < 8) return -1;
  if (!slash_read) {
    // The slash cut off at the rightmost palest column from two thirds of
    // a glyph to a fifth before the ink's end.
    const int glyph = bottom - top + 1;
    const int from = std::max(c0 + glyph, c1 - 3 * glyph / 4), to = c1 - glyph / 5;
    if (to <= from) return -1;
    const std::vector<int> slash_ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
    const int palest = *std::min_element(slash_ink.begin(), slash_ink.end());
    int end = to;
    while (end > from && slash_ink[static_cast<std::size_t>(end - from)] != palest) --end;
    c1 = end - 1;
  }
  const RegionBox region{.top = static_cast<int16_t>(p.first),
                         .left = static_cast<int16_t>(p.left),
                         .right = static_cast<int16_t>(p.right),
                         .bottom = static_cast<int16_t>(p.last),
                         .tag = 0};
  const ProvinceName* rows = ProvinceNames();
  int best = -1, second = -1;
  int32_t best_mean = 0, second_mean = 0;
  for (int count = 2; count <= 3; ++count) {
    const std::vector<RegionBox> cells = CutCells(layout, p, c0, c1, top, bottom, count);
    if (cells.empty()) continue;
    std::vector<std::vector<uint8_t>> vectors;
    for (const RegionBox& cell : cells) {
      std::vector<uint8_t> vector(kLatinVectorSize, 0);
      if (!TextCharGlyphVector(speller.page, layout.width, layout.height, region, cell, vector.data())) break;
      vectors.push_back(std::move(vector));
    }
    if (vectors.size() != cells.size()) continue;
    for (int i = 0; i < kProvinceCount; ++i) {
      const std::string_view chinese = rows[i].chinese;
      if (chinese.size() != 2 * static_cast<std::size_t>(count)) continue;
      int32_t total = 0;
      bool measured = true;
      for (int k = 0; k < count && measured; ++k) {
        int32_t nearest = -1;
        for (const auto& [code, cls] : HanziClassesOfCodes({CodeAt(chinese, static_cast<std::size_t>(k))})) {
          const int32_t d = HanziClassDistance(vectors[static_cast<std::size_t>(k)].data(), cls);
          if (d >= 0 && (nearest < 0 || d < nearest)) nearest = d;
        }
        measured = nearest >= 0;
        total += nearest;
      }
      if (!measured) continue;
      const int32_t mean = total / count;
      if (best < 0 || mean < best_mean) {
        second = best;
        second_mean = best_mean;
        best = i;
        best_mean = mean;
      } else if (second < 0 || mean < second_mean) {
        second = i;
        second_mean = mean;
      }
    }
  }
  if (best < 0 || best_mean > kFarthestPlaceMean) return -1;
  return second < 0 || kNearerFifths * second_mean >= 5 * best_mean ? best : -1;
}

}  // namespace mirrit::travel::labelled
