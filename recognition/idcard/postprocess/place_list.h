// The country's place list: provinces, their cities, the cities' districts
// and counties, their towns and streets, and the villages and communities
// under those, as an address and an issuing authority name them (GBK).
// Read from places.dat of the data folder, which the model generator writes
// from the official administrative divisions.
//
// places.dat (all numbers little-endian):
//   0   "MPLC"                 magic
//   4   u16 version (1), u16 0
//   8   u32 count[5]           places of each level, province first
//   28  u32 name_bytes         bytes of all names together
//   32  per place, level by level, each level's places grouped by parent in
//       the parents' order: u16 children, u8 name length, u8 flags
//   ... the names, concatenated in the places' order
// A place's children are thus the next run of the level below; the sums
// tie every count to the next. Flag 1 marks a grouping an address never
// prints (市辖区 of a municipality, 省直辖县级行政区划): its name is empty
// and an address goes on with its children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirrit::idcard {

inline constexpr char kPlaceListFileName[] = "places.dat";
inline constexpr char kPlaceListMagic[4] = {'M', 'P', 'L', 'C'};
inline constexpr std::uint16_t kPlaceListVersion = 1;
inline constexpr std::size_t kPlaceListHeaderSize = 32;
inline constexpr std::size_t kPlaceRecordSize = 4;
inline constexpr std::uint8_t kPlaceUnprinted = 1;
// Bounds of the file: the official list holds some 665,000 places and
// 7 MB of names.
inline constexpr std::size_t kMaxPlaces = 2'000'000;
inline constexpr std::size_t kMaxPlaceNameBytes = 32u << 20;
inline constexpr std::size_t kMaxPlaceListFileSize = kPlaceListHeaderSize + kPlaceRecordSize * kMaxPlaces + kMaxPlaceNameBytes;

enum PlaceLevel : int {
  kProvinceLevel = 0,
  kCityLevel = 1,
  kDistrictLevel = 2,
  kTownLevel = 3,
  kVillageLevel = 4,
};
inline constexpr int kPlaceLevels = 5;

using PlaceId = std::int32_t;
inline constexpr PlaceId kNoPlace = -1;

class PlaceList {
 public:
  // Reads the bytes of places.dat. False, and the list left empty, when
  // the magic, the version, a count, a sum or a length is wrong, or a name
  // is not GBK text.
  bool Parse(std::span<const std::uint8_t> bytes);
  void Clear();

  bool empty() const { return name_length_.empty(); }
  int size() const { return static_cast<int>(name_length_.size()); }

  // Whether p names a place of the list; the accessors below answer -1,
  // kNoPlace, "" or false for one that does not.
  bool Has(PlaceId p) const { return p >= 0 && p < size(); }
  int Level(PlaceId p) const;
  // kNoPlace for a province.
  PlaceId Parent(PlaceId p) const { return Has(p) ? parent_[static_cast<std::size_t>(p)] : kNoPlace; }
  // The name as printed (GBK); empty for an unprinted grouping.
  std::string_view Name(PlaceId p) const;
  bool Printed(PlaceId p) const { return Has(p) && (flags_[static_cast<std::size_t>(p)] & kPlaceUnprinted) == 0; }
  // The children of `parent` (the provinces for kNoPlace): ids first ..
  // first + count - 1.
  PlaceId FirstChild(PlaceId parent) const;
  int ChildCount(PlaceId parent) const;

  // The places an address names next after `parent` (kNoPlace: at its
  // start): the printed children, and the children of an unprinted child
  // in its place (北京市 goes on with 东城区).
  std::vector<PlaceId> NextPlaces(PlaceId parent) const;
  // Those of them whose name starts with `prefix` (GBK; all for "").
  std::vector<PlaceId> NextPlacesStartingWith(PlaceId parent, std::string_view prefix) const;
  // The one of them named `name` exactly, kNoPlace when none is.
  PlaceId FindNext(PlaceId parent, std::string_view name) const;
  // Every place of a level up to districts named `name` (a district by
  // its name alone, as an authority prints it).
  std::vector<PlaceId> FindByName(int level, std::string_view name) const;
  // The place and its parents, province first (unprinted groupings left
  // out).
  std::vector<PlaceId> Path(PlaceId p) const;

 private:
  std::uint32_t level_start_[kPlaceLevels + 1] = {};
  std::vector<std::uint32_t> first_child_;
  std::vector<std::uint16_t> child_count_;
  std::vector<PlaceId> parent_;
  std::vector<std::uint32_t> name_offset_;
  std::vector<std::uint8_t> name_length_;
  std::vector<std::uint8_t> flags_;
  std::string names_;
};

// The engine's loaded place list (empty before a load, or when the data
// folder holds none or a damaged one).
const PlaceList& LoadedPlaceList();
// Loads places.dat from `folder`: 0 when loaded; 1 when it is missing, too
// long or does not parse (the list is then empty and addresses are read
// without it). Not thread-safe; the engine initialisation calls it once.
int LoadPlaceList(const char* folder);

// The bytes of places.dat for the places given level by level in the
// file's order (the writer the model generator and the tests use):
// `children[p]` of each place, `names[p]` GBK ("" and unprinted where
// `unprinted[p]`). Empty when the input does not make a valid list.
struct PlaceListInput {
  std::uint32_t count[kPlaceLevels] = {};
  std::vector<std::uint16_t> children;
  std::vector<std::string> names;
  std::vector<bool> unprinted;
};
std::vector<std::uint8_t> WritePlaceList(const PlaceListInput& input);

}  // namespace mirrit::idcard
