// The offices a back's issuing authority may name: the listed cities with
// their districts as branches print them, and the counties whose bureaus
// print COUNTY公安局, from the built-in tables and the loaded place list.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace mirrit::idcard {

// The listed cities: those of the district table (and Beijing) with their
// districts, the others (municipalities, county-level names) without.
struct ListedCity {
  std::string name;
  std::vector<std::string> districts;
  bool has_districts = false;
};

struct Listing {
  std::vector<ListedCity> cities;
  std::set<std::string> districts;  // every district of every city
  // The cities the loaded place list names (empty when none is loaded).
  std::set<std::string> in_place_list;
  // The listed counties and banners (县, 旗, 自治县 …: neither 区 nor 市),
  // whose bureaus print COUNTY公安局.
  std::set<std::string> counties;
};

// The listing of the tables and the loaded place list, made again when
// another list has been loaded since.
const Listing& Listed();

}  // namespace mirrit::idcard
