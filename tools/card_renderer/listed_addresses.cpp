/*
 * Walks a place list downward from province to district, and sometimes on to town and village,
 * choosing at random at each level, then joins the names into one address string that is wrapped
 * into the card's lines. The names picked on the way also decide the issuing bureau, so address
 * and authority agree. ReadPlaceList supplies the list and must have succeeded before
 * DrawListedAddress can use it.
 */
#include "tools/card_renderer/listed_addresses.h"

#include <filesystem>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/shared/file_bytes.h"
#include "tools/card_renderer/text_lists.h"

namespace mirrit::cardrender {
namespace {

using idcard::kNoPlace;
using idcard::PlaceId;

bool EndsWith(const std::string& s, const std::string& tail) {
  // The strict size test means a string equal to the tail does not match, so cutting the tail off
  // leaves a non-empty stem.
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// List names are GBK; they must become UTF-8 before they are joined to, or compared bytewise with,
// the literals here.
std::string Utf8(const idcard::PlaceList& places, PlaceId p) { return korvan::text::GbkToUtf8Lossy(places.Name(p)); }

PlaceId PickNext(SeededRandom& rng, const idcard::PlaceList& places, PlaceId parent) {
  const std::vector<PlaceId> next = places.NextPlaces(parent);
  return next.empty() ? kNoPlace : next[static_cast<std::size_t>(rng.Below(static_cast<int>(next.size())))];
}

template <typename T>
const T& Pick(SeededRandom& rng, const std::vector<T>& items) {
  // Needs a non-empty list: unlike PickNext there is no empty case.
  return items[static_cast<std::size_t>(rng.Below(static_cast<int>(items.size())))];
}

}  // namespace

void DrawListedAddress(CardContent& c, const idcard::PlaceList& places, std::uint64_t seed) {
  SeededRandom rng(seed ^ 0x9C1A5E5ull);
  const PlaceId province = PickNext(rng, places, kNoPlace);
  PlaceId city = kNoPlace, district = PickNext(rng, places, province);
  // A province may lead straight to districts; then the first draw already is the district and
  // city stays unset.
  if (district != kNoPlace && places.Level(district) == idcard::kCityLevel) {
    city = district;
    district = PickNext(rng, places, city);
  }
  if (district == kNoPlace) return;
  const std::string p = Utf8(places, province), d = Utf8(places, district);
  const std::string ct = city != kNoPlace ? Utf8(places, city) : "";
  std::string address = p + ct + d;
  const PlaceId town = rng.Chance(67) ? PickNext(rng, places, district) : kNoPlace;
  const PlaceId village = town != kNoPlace && rng.Chance(50) ? PickNext(rng, places, town) : kNoPlace;
  if (town != kNoPlace) address += Utf8(places, town);
  if (village != kNoPlace) {
    const std::string v = Utf8(places, village);
    address += v + std::to_string(rng.Between(1, 30)) + (EndsWith(v, "村") && rng.Chance(50) ? "组" : "号");
  } else {
    address += Pick(rng, Streets()) + std::to_string(rng.Between(1, 299)) + "号";
    if (rng.Chance(40))
      address += Pick(rng, Villages()) + std::to_string(rng.Between(1, 30)) + "幢" + std::to_string(rng.Between(1, 6)) +
                 "单元" + std::to_string(rng.Between(101, 1802)) + "室";
  }
  c.address_lines = WrapAddress(address);
  // The bureau of a city (a municipality's too), with its district's branch
  // when it has one; a county's or a county-level city's own otherwise.
  const std::string bureau_city = ct.empty() ? (EndsWith(p, "市") ? p : "") : ct;
  // 北京市 with 海淀区 gives 北京市公安局, or 北京市公安局海淀分局 with the branch.
  if (EndsWith(d, "区") && EndsWith(bureau_city, "市")) {
    c.authority = bureau_city + "公安局";
    if (rng.Chance(60)) c.authority += d.substr(0, d.size() - std::string("区").size()) + "分局";
  } else {
    c.authority = d + "公安局";
  }
}

std::optional<idcard::PlaceList> ReadPlaceList(const std::string& path) {
  std::string file = path;
  if (std::filesystem::is_directory(path)) file = shared::JoinPath(path, idcard::kPlaceListFileName);
  const auto bytes = shared::ReadFileBytes(file, idcard::kMaxPlaceListFileSize);
  idcard::PlaceList list;
  if (!bytes || !list.Parse(*bytes)) return std::nullopt;
  return list;
}

}  // namespace mirrit::cardrender
