#include "recognition/idcard/document/fields/nation_by_glyphs.h"

#include <cstring>
#include <string>

#include "recognition/idcard/document/fields/field_tables.h"

namespace mirrit::idcard {

int NationByGlyphs(const std::vector<PlaceCell>& cells, const GlyphLikeness& likeness) {
  if (cells.empty()) return -1;
  for (const PlaceCell& c : cells)
    if (!c.has_glyph || c.text.size() != 2) return -1;
  int best = -1, best_cost = 0;
  bool tie = false;
  for (int k = 0; k < kNationSpellingCount; ++k) {
    const char* name = NationSpelling(k);
    if (name == nullptr || std::strlen(name) != 2 * cells.size()) continue;
    int cost = 0;
    for (std::size_t j = 0; j < cells.size() && cost >= 0; ++j) {
      const std::string character(name + 2 * j, 2);
      const int farther = character == cells[j].text ? 0 : likeness.PercentFarther(cells[j], character);
      cost = farther < 0 || farther > kMaxLookAlikePercent ? -1 : cost + farther;
    }
    if (cost < 0) continue;
    if (best >= 0 && cost == best_cost && NationOfSpelling(k) == NationOfSpelling(best)) continue;
    if (best < 0 || cost < best_cost) {
      best = k;
      best_cost = cost;
      tie = false;
    } else if (cost == best_cost) {
      tie = true;
    }
  }
  return tie ? -1 : best;
}

}  // namespace mirrit::idcard
