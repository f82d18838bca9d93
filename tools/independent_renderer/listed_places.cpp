/*
 * Keeps one place list for the whole process and draws residences by walking down it from province
 * to village. UseListedPlaces fills or clears the list, and ListedResidence takes a list as
 * argument and reads no shared state but the random source. Names are turned from GBK into UTF-8
 * before they are joined or have their endings tested.
 */
#include "tools/independent_renderer/listed_places.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/shared/file_bytes.h"

namespace mirrit::indep {
namespace {

using idcard::PlaceId;

std::unique_ptr<idcard::PlaceList>& Loaded() {
  static std::unique_ptr<idcard::PlaceList> list;
  return list;
}

// A text equal to the tail does not count; something must stand before it.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Utf8(const idcard::PlaceList& places, PlaceId p) {
  return korvan::text::GbkToUtf8Lossy(places.Name(p));
}

// With kNoPlace as parent it picks from the top level. A place with nothing below it gives
// kNoPlace.
PlaceId PickNext(RandomSource& random, const idcard::PlaceList& places, PlaceId parent) {
  const std::vector<PlaceId> next = places.NextPlaces(parent);
  return next.empty() ? idcard::kNoPlace : random.Pick(next);
}

}  // namespace

bool UseListedPlaces(const std::string& path) {
  std::string file = path;
  if (std::filesystem::is_directory(path)) file = shared::JoinPath(path, idcard::kPlaceListFileName);
  auto list = std::make_unique<idcard::PlaceList>();
  const auto bytes = shared::ReadFileBytes(file, idcard::kMaxPlaceListFileSize);
  if (!bytes || !list->Parse(*bytes)) {
    // A failed load also drops the list loaded before, so a bad path never leaves old places in
    // use.
    Loaded().reset();
    return false;
  }
  Loaded() = std::move(list);
  return true;
}

// The pointer is borrowed: the next UseListedPlaces call, successful or not, destroys the list
// behind it.
const idcard::PlaceList* ListedPlaces() { return Loaded().get(); }

std::optional<Residence> ListedResidence(RandomSource& random, const idcard::PlaceList& places) {
  const PlaceId province = PickNext(random, places, idcard::kNoPlace);
  PlaceId city = idcard::kNoPlace, district = PickNext(random, places, province);
  if (district == idcard::kNoPlace) return std::nullopt;
  // The level below a province may be a city or already a district or county; only a city needs
  // one more step down.
  if (places.Level(district) == idcard::kCityLevel) {
    city = district;
    district = PickNext(random, places, city);
    if (district == idcard::kNoPlace) return std::nullopt;
  }
  Residence r;
  const std::string province_name = Utf8(places, province), district_name = Utf8(places, district);
  const std::string city_name = city != idcard::kNoPlace ? Utf8(places, city) : "";
  r.region_code = ListedRegionCode(random, province_name);
  // The bureau: a city's (its district's branch), a county's or a
  // county-level city's own.
  if (EndsWith(district_name, "市") || (city_name.empty() && !EndsWith(province_name, "市"))) {
    // A county-level city, or a county directly under a province, has its own bureau, so district
    // stays empty.
    r.city = district_name;
  } else {
    r.city = city_name.empty() ? province_name : city_name;
    r.district = district_name;
    // When the middle level is no 市, as with a prefecture named 自治州, the bureau falls back to the
    // county's own.
    if (!EndsWith(r.city, "市")) r.city = district_name, r.district.clear();
  }
  std::string a = province_name + city_name + district_name;
  const PlaceId town = random.Chance(2.0 / 3.0) ? PickNext(random, places, district) : idcard::kNoPlace;
  // A village is tried only under a chosen town, in half of those cases.
  const PlaceId village = town != idcard::kNoPlace && random.Chance(0.5) ? PickNext(random, places, town) : idcard::kNoPlace;
  if (town != idcard::kNoPlace) a += Utf8(places, town);
  if (village != idcard::kNoPlace) {
    const std::string v = Utf8(places, village);
    a += v + std::to_string(random.Int(1, 99)) + (EndsWith(v, "村") && random.Chance(0.5) ? "组" : "号");
  } else {
    a += RandomStreetAddress(random);
  }
  r.address = a;
  return r;
}

}  // namespace mirrit::indep
