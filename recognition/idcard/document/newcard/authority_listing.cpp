#include "recognition/idcard/document/newcard/authority_listing.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/postprocess/place_list.h"

namespace mirrit::idcard {
namespace {

bool EndsWith(std::string_view s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr std::size_t kCharacterBytes = 2;

// Whether a district-level place's name ends in its unit word: 区, 县
// (自治县), 市 or 旗 (自治旗). A few name none (西沙群岛,
// 中沙群岛的岛礁及其海域, 保定白沟新城): their branches print the name short
// of its last character, as a district's prints it short of its 区.
bool EndsInUnitWord(std::string_view name) {
  using korvan::text::Gbk;
  static const std::string units[] = {Gbk("区"), Gbk("县"), Gbk("市"), Gbk("旗")};
  return std::any_of(std::begin(units), std::end(units), [&](const std::string& u) { return EndsWith(name, u); });
}

// The cities of the country's place list whose bureaus print CITY市公安局:
// the municipalities and the cities under a province with their districts
// (秦淮区 prints as 秦淮 and as 秦淮区 before 分局; a place naming no unit
// word prints only short of its last character), and the county-level
// cities without.
template <typename Add>
void AddListedPlaces(const PlaceList& places, Add add) {
  using korvan::text::Gbk;
  static const std::string shi = Gbk("市"), qu = Gbk("区");
  const auto add_city = [&](PlaceId city) {
    const std::string_view name = places.Name(city);
    ListedCity& c = add(std::string(name.substr(0, name.size() - shi.size())));
    for (const PlaceId d : places.NextPlaces(city)) {
      const std::string_view district = places.Name(d);
      if (!EndsWith(district, qu)) {
        if (!EndsInUnitWord(district) && district.size() > 2 * kCharacterBytes)
          c.districts.emplace_back(district.substr(0, district.size() - kCharacterBytes));
        continue;
      }
      c.has_districts = true;
      for (const std::string& form :
           {std::string(district.substr(0, district.size() - qu.size())), std::string(district)})
        if (std::find(c.districts.begin(), c.districts.end(), form) == c.districts.end()) c.districts.push_back(form);
    }
  };
  const auto add_county_city = [&](PlaceId county) {
    const std::string_view name = places.Name(county);
    if (EndsWith(name, shi)) add(std::string(name.substr(0, name.size() - shi.size())));
  };
  for (const PlaceId province : places.NextPlaces(kNoPlace)) {
    if (EndsWith(places.Name(province), shi)) {
      add_city(province);
      continue;
    }
    for (const PlaceId city : places.NextPlaces(province)) {
      if (places.Level(city) != kCityLevel) {
        add_county_city(city);  // under the province directly (济源市)
        continue;
      }
      if (EndsWith(places.Name(city), shi)) add_city(city);
      for (const PlaceId county : places.NextPlaces(city)) add_county_city(county);
    }
  }
}

// Whether the district `p` (a 区) has a city's bureau above it: its
// nearest printed place above is a city or a municipality, named …市. A
// district of a prefecture (大兴安岭地区's 加格达奇区, 阿拉善盟's
// development zone) or one under its province directly (神农架林区) has
// none, and its own bureau prints DISTRICT公安局 as a county's does.
bool UnderCityBureau(const PlaceList& places, PlaceId p) {
  static const std::string shi = korvan::text::Gbk("市");
  const std::vector<PlaceId> path = places.Path(p);
  return path.size() >= 2 && EndsWith(places.Name(path[path.size() - 2]), shi);
}

// The district-level places of the list whose bureaus print
// PLACE公安局: those that are neither districts nor cities, those of one
// character and its unit word too (莒县, 威县), whose one character is put
// right from its cell's candidates alone (CountyGuessesAllowed), and the
// districts with no city's bureau above them (UnderCityBureau).
void AddListedCounties(const PlaceList& places, std::set<std::string>& counties) {
  using korvan::text::Gbk;
  static const std::string shi = Gbk("市"), qu = Gbk("区");
  for (PlaceId p = 0; p < places.size() && places.Level(p) <= kDistrictLevel; ++p) {
    if (places.Level(p) != kDistrictLevel || !places.Printed(p)) continue;
    const std::string_view name = places.Name(p);
    if (name.size() < 2 * kCharacterBytes || EndsWith(name, shi)) continue;
    if (!EndsWith(name, qu) || !UnderCityBureau(places, p)) counties.emplace(name);
  }
}

// A new area's branch prints its name without 新区 (滨海新区's is 滨海分局,
// 浦东新区's 浦东分局): each district listed as NAME新 of two characters or
// more before the 新 is listed as NAME too.
void AddNewAreaForms(std::vector<std::string>& districts) {
  static const std::string xin = korvan::text::Gbk("新");
  const std::size_t listed = districts.size();
  for (std::size_t k = 0; k < listed; ++k) {
    const std::string& d = districts[k];
    if (d.size() < 3 * xin.size() || !EndsWith(d, xin)) continue;
    std::string name = d.substr(0, d.size() - xin.size());
    if (std::find(districts.begin(), districts.end(), name) == districts.end()) districts.push_back(std::move(name));
  }
}

Listing MakeListing(const PlaceList& places) {
  Listing l;
  {
    std::map<std::string, std::size_t> at;
    const auto add = [&](const std::string& name) -> ListedCity& {
      const auto [it, fresh] = at.emplace(name, l.cities.size());
      if (fresh) l.cities.push_back({name, {}, false});
      return l.cities[it->second];
    };
    for (int row = 0; row < CityDistrictRowCount(); ++row) {
      const char* city = CityDistrictName(row, 0);
      if (city == nullptr) continue;
      ListedCity& c = add(city);
      c.has_districts = true;
      for (int k = 1; CityDistrictName(row, k) != nullptr; ++k) c.districts.push_back(CityDistrictName(row, k));
    }
    ListedCity& beijing = add(ProvinceName(kBeijing));
    beijing.has_districts = true;
    for (int k = 0; BeijingDistrict(k) != nullptr; ++k) beijing.districts.push_back(BeijingDistrict(k));
    for (int p = kBeijing; p <= kChongqing; ++p) add(ProvinceName(p));
    for (int row = 0; row < kProvinceCount; ++row)
      for (int k = 0; CountyName(row, k) != nullptr; ++k) add(CountyName(row, k));
    AddListedPlaces(places, [&](const std::string& name) -> ListedCity& {
      l.in_place_list.insert(name);
      return add(name);
    });
  }
  for (ListedCity& c : l.cities) AddNewAreaForms(c.districts);
  for (const ListedCity& c : l.cities) l.districts.insert(c.districts.begin(), c.districts.end());
  AddListedCounties(places, l.counties);
  return l;
}

}  // namespace

const Listing& Listed() {
  static std::mutex making;
  static Listing listing;
  static int made_for = -1;
  const std::lock_guard<std::mutex> lock(making);
  const PlaceList& places = LoadedPlaceList();
  if (made_for != places.size()) {
    listing = MakeListing(places);
    made_for = places.size();
  }
  return listing;
}

}  // namespace mirrit::idcard
