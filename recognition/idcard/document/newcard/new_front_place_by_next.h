// A newer front's province, city or district lost in pieces, named by the
// place read after it.
#pragma once

#include <vector>

#include "recognition/idcard/document/newcard/new_front_internal.h"
#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard::new_front {

// Where the reading of the places (`read`, from cell 0, no pieces joined)
// stopped at cells holding a digit, letter or sign, the first hanzi of a
// place broken and joined to its neighbours (上海市青浦区盈浦街道 read
// 上海市1警甫区盈浦街道, 池州市青阳县杨田镇 read 池州市1引疆县杨田镇, 青海省黄南藏族自治州
// read 111带月1黄南藏族自治州): the place, listed under the one read last
// (a province where none was), that alone holds the place whose name the
// cells after them spell exactly (three characters and more, its unit word
// too), where they are at least as many as its characters but one and at
// most twice as many. Its characters replace them in `cells` and `a`
// alike, which must be in step; answers whether they were. Cells that
// read as hanzi only are left (an old district's name printed as such,
// 崇文区 before 东华门街道, is no piece of the place its town now lies in).
bool PlaceByNext(const PlaceList& list, const PlaceReading& read, std::vector<PlaceCell>& cells, AddressCells& a);

}  // namespace mirrit::idcard::new_front
