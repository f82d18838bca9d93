/*
 * Ranks the nation spellings of matching length by how much farther the glyphs lie from their
 * characters than from the characters read, and answers the cheapest untied one.
 */
#include "recognition/idcard/document/fields/nation_by_glyphs.h"

#include <string>

#include "recognition/idcard/document/fields/field_tables.h"

namespace mirrit::idcard {

int NationByGlyphs(const std::vector<PlaceCell>& cells, const GlyphLikeness& likeness) {
  if (cells.empty()) return -1;
  for (const PlaceCell& c : cells)
    if (!c.has_glyph || c.text.size() != 2) return -1;
  const CheapestSpelling best = CheapestNationSpelling(cells.size(), [&](std::size_t j, const char* gbk) {
    const std::string character(gbk, 2);
    const int farther = character == cells[j].text ? 0 : likeness.PercentFarther(cells[j], character);
    // The -1 drops the whole spelling, so close matches elsewhere cannot make up for one unlikely
    // character.
    return farther > kMaxLookAlikePercent ? -1 : farther;
  });
  return best.tie ? -1 : best.spelling;
}

}  // namespace mirrit::idcard
