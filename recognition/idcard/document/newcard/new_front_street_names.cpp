// The newer front's address cells through the commonest street, road and
// estate names (fields/common_street_names.h).
#include "recognition/idcard/document/newcard/new_front_internal.h"

#include <utility>
#include <vector>

#include "recognition/idcard/document/fields/common_street_names.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"

namespace mirrit::idcard::new_front {

void CommonStreetNames(AddressCells& a) {
  std::vector<PlaceCell> cells;
  cells.reserve(a.size());
  for (const AddressCell& c : a) {
    PlaceCell cell{c.text, {}};
    if (c.glyph != nullptr) {
      cell.glyph = *c.glyph;
      cell.has_glyph = true;
    }
    cells.push_back(std::move(cell));
  }
  if (!ReadCommonStreetNames(cells, ModelGlyphLikeness())) return;
  for (std::size_t j = 0; j < a.size() && j < cells.size(); ++j) a[j].text = cells[j].text;
}

}  // namespace mirrit::idcard::new_front
