// A kind-1 address's city whose characters were all misread, named by the
// district behind it.
#pragma once

#include <cstddef>
#include <vector>

#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {

// Where the reading of an address's places (`read`, from cell 0) stopped
// right after its province, with the city's characters read as no listed
// city's (聊城市 read 珊喊市, 兰州市 read 二二州市: both characters lost at
// once, or one cut in two): the cells up to the first 市 within four cells,
// followed by a district read whole (its unit word too) that one city of
// the province alone holds, are that city's name. They are written as its
// characters when they are as many as its characters or one more (a
// character cut in two); answers whether they were. `first` is the cell
// this line's cells start at in `cells`, moved by the cells the city
// takes or gives back where they lie before it; nothing is written where
// they straddle it. A road, an estate or a house number never names a
// city: only a listed district read exactly does.
bool CityByDistrict(const PlaceList& list, const PlaceReading& read, std::vector<PlaceCell>& cells,
                    std::size_t& first);

}  // namespace mirrit::idcard
