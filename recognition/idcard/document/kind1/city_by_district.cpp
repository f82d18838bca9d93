/*
 * Looks for a 市 in the few cells behind a province, tests each city of that province against the
 * district spelled after it, and rewrites the cells before the 市 once a single city name has
 * passed. Until then `cells` and `first` stay untouched, so an answer of false leaves the reading
 * as it was.
 */
#include "recognition/idcard/document/kind1/city_by_district.h"

#include <string>
#include <string_view>

#include "recognition/idcard/document/fields/field_text.h"

namespace mirrit::idcard {
namespace {

// The most cells a city's name may take before its 市.
constexpr std::size_t kMostCityCells = 4;

}  // namespace

bool CityByDistrict(const PlaceList& list, const PlaceReading& read, std::vector<PlaceCell>& cells,
                    std::size_t& first) {
  if (read.places.size() != 1 || list.Level(read.places[0]) != 0) return false;
  const PlaceId province = read.places[0];
  const std::string_view shi(G("市"), 2);
  const std::size_t at = read.end;
  for (std::size_t mark = at + 1; mark < cells.size() && mark <= at + kMostCityCells; ++mark) {
    if (cells[mark].text != shi) continue;
    const std::size_t body = mark - at;
    PlaceId city = kNoPlace;
    bool several = false;
    for (PlaceId c : list.NextPlaces(province)) {
      const std::string_view name = list.Name(c);
      if (name.size() < 6 || name.substr(name.size() - 2) != shi) continue;
      // Names hold two bytes a character: 兰州市 is 6 bytes, so length is 2 and a body of 2 or 3
      // cells fits.
      const std::size_t length = name.size() / 2 - 1;
      if (body != length && body != length + 1) continue;
      bool holds = false;
      for (PlaceId d : list.NextPlaces(c))
        holds = holds || (list.Name(d).size() >= 6 && CellsSpell(cells, mark + 1, list.Name(d)));
      if (!holds) continue;
      // Entries of the same name count as one city.
      if (city != kNoPlace && list.Name(city) != name) several = true;
      city = c;
    }
    if (city == kNoPlace || several) return false;
    if (at < first && mark > first) return false;
    const std::string_view name = list.Name(city);
    const std::size_t length = name.size() / 2 - 1;
    std::vector<PlaceCell> named(length);
    for (std::size_t i = 0; i < length; ++i) named[i].text = std::string(name.substr(2 * i, 2));
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at), cells.begin() + static_cast<std::ptrdiff_t>(mark));
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), named.begin(), named.end());
    // A body of 3 cells written as 2 moves a `first` of 5 to 4; adding before subtracting keeps
    // the unsigned sum from wrapping.
    if (mark <= first) first = first + length - body;
    return true;
  }
  return false;
}

}  // namespace mirrit::idcard
