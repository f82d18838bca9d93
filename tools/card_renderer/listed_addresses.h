// A card's address and issuing authority drawn from the country's place
// list (the places.dat of a recognition data folder): a real province,
// city and district or county, often a real town and village, then a road,
// estate or house number of the renderer's own lists; the authority the
// bureau of that city or county. Drawn from the seed alone, so a card's
// other content stays as the seed draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "recognition/idcard/postprocess/place_list.h"
#include "tools/card_renderer/card_content.h"

namespace mirrit::cardrender {

// Replaces the content's address lines and authority; leaves them when the
// list gives no district.
void DrawListedAddress(CardContent& content, const idcard::PlaceList& places, std::uint64_t seed);

// The place list of a data folder (or of a places.dat file), nullopt when
// it cannot be read.
std::optional<idcard::PlaceList> ReadPlaceList(const std::string& path);

}  // namespace mirrit::cardrender
