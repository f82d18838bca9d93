// Residences drawn from the country's place list (the places.dat of a
// recognition data folder) instead of this tool's own short lists: a real
// province, city, district or county and, often, a real town and village,
// followed by a road, estate or house number of the tool's own.
#pragma once

#include <optional>
#include <string>

#include "recognition/idcard/postprocess/place_list.h"
#include "tools/independent_renderer/holder_data.h"
#include "tools/independent_renderer/random_source.h"

namespace mirrit::indep {

// Reads the place list the residences are drawn from (a data folder or a
// places.dat file); false when it cannot be read. Until then, and after a
// failed read, residences come from the tool's own lists.
bool UseListedPlaces(const std::string& path);
// The list in use, null when none is.
const idcard::PlaceList* ListedPlaces();

// A residence of the list: province, then city and district (a
// municipality's district or a county-level city directly), and in two
// cards of three a town, then a village with its group or house number, or
// a road and house number. nullopt when the list gives no district.
std::optional<Residence> ListedResidence(RandomSource& random, const idcard::PlaceList& places);

}  // namespace mirrit::indep
