// Cells cut out of a run of joined hanzi at the columns of least ink near
// their even shares.
#include <algorithm>
#include <vector>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

namespace mirrit::travel::labelled {

std::vector<int> EvenShareCuts(const PageLayout& layout, const Piece& p, int origin, int span, int count, int glyph,
                               int limit) {
  std::vector<int> cuts{origin - 2};
  for (int k = 1; k < count; ++k) {
    const int at = origin + span * k / count;
    const int from = std::max(cuts.back() + 2, at - glyph / 4), to = std::min(limit, at + glyph / 4);
    if (to <= from) return {};
    const std::vector<int> ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
    cuts.push_back(from + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin()));
  }
  return cuts;
}

}  // namespace mirrit::travel::labelled
