/*
 * Restores a broken place name from the intact name behind it. PlaceByNext moves a possible end of
 * the broken stretch forward one cell at a time, and at each end asks HoldsPlaceAt which places
 * listed under the last one read have a child spelled from there. A single match rewrites both
 * cell lists; every other way out leaves both as they were.
 */
#include "recognition/idcard/document/newcard/new_front_place_by_next.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mirrit::idcard::new_front {
namespace {

// The most cells before the place read after them: a province's name of
// the longest (内蒙古自治区, 新疆维吾尔自治区) kept whole or cut once.
constexpr std::size_t kMostCells = 9;

// A one-byte character is stored twice in its cell, so the size is 2 as for a hanzi and only the
// first byte tells them apart.
bool OneByte(const std::string& cell) { return cell.size() == 2 && static_cast<unsigned char>(cell[0]) < 0x80; }

// Whether one of the place's own places of three characters and more is
// spelled from cell `at`.
bool HoldsPlaceAt(const PlaceList& list, PlaceId place, const std::vector<PlaceCell>& cells, std::size_t at) {
  for (PlaceId t : list.NextPlaces(place))
    if (list.Name(t).size() >= 6 && CellsSpell(cells, at, list.Name(t))) return true;
  return false;
}

}  // namespace

bool PlaceByNext(const PlaceList& list, const PlaceReading& read, std::vector<PlaceCell>& cells, AddressCells& a) {
  if (!read.joined.empty() || cells.size() != a.size()) return false;
  const PlaceId above = read.places.empty() ? kNoPlace : read.places.back();
  // With a district or anything lower already read, no province, city or district is left to
  // restore.
  if (above != kNoPlace && list.Level(above) >= kDistrictLevel) return false;
  const std::size_t at = read.places.empty() ? 0 : read.end;
  bool pieces = false;
  for (std::size_t next = at + 1; next < cells.size() && next <= at + kMostCells; ++next) {
    // Once a one-byte cell lies in the stretch, pieces stays true for all longer stretches; the
    // name after it must itself start with a hanzi.
    pieces = pieces || OneByte(cells[next - 1].text);
    if (!pieces || OneByte(cells[next].text)) continue;
    const std::size_t body = next - at;
    PlaceId found = kNoPlace;
    bool several = false;
    for (PlaceId p : list.NextPlaces(above)) {
      const std::size_t length = list.Name(p).size() / 2;
      // For 上海市1警甫区盈浦街道, at is 3 and next reaches 7, so body is 4; 青浦区 has length 3 and accepts 2
      // to 6 cells.
      if (length < 2 || body + 1 < length || body > 2 * length || !HoldsPlaceAt(list, p, cells, next)) continue;
      several = several || found != kNoPlace;
      found = p;
    }
    if (found == kNoPlace) continue;
    // Two matches at the same end give up at once, while no match tries a longer stretch.
    if (several) return false;
    const std::string_view name = list.Name(found);
    const std::size_t length = name.size() / 2;
    int32_t width = 0;
    for (std::size_t j = at; j < next; ++j) width += a[j].width;
    AddressCell first = a[at];
    // The old glyph shows a piece, not the restored character, so none is kept.
    first.glyph = nullptr;
    // The stretch's total width is shared evenly: four cells of 30 become three of 40.
    first.width = width / static_cast<int32_t>(length);
    AddressCells named(length, first);
    std::vector<PlaceCell> named_cells(length);
    for (std::size_t i = 0; i < length; ++i) {
      named[i].text = std::string(name.substr(2 * i, 2));
      named_cells[i].text = named[i].text;
    }
    a.erase(a.begin() + static_cast<std::ptrdiff_t>(at), a.begin() + static_cast<std::ptrdiff_t>(next));
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(at), named.begin(), named.end());
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at), cells.begin() + static_cast<std::ptrdiff_t>(next));
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), named_cells.begin(), named_cells.end());
    return true;
  }
  return false;
}

}  // namespace mirrit::idcard::new_front
