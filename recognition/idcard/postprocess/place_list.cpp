/*
 * Checks the bytes of a place file, unpacks them into parallel columns indexed by place id, and
 * answers lookups by walking those columns. Ids run level by level and a place's children have
 * consecutive ids, so a first child and a count describe a whole family. One list shared by the
 * whole process is filled by the loader and read through a const reference. The writer produces
 * the same format and passes its own output through the parser before returning it.
 */
#include "recognition/idcard/postprocess/place_list.h"

#include <cstring>

#include "recognition/shared/file_bytes.h"

namespace mirrit::idcard {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// GBK text: printable ASCII, or a lead byte 0x81-0xFE and a trail byte
// 0x40-0xFE other than 0x7F.
bool IsGbkText(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) continue;
    if (c < 0x81 || c == 0xFF || i + 1 >= s.size()) return false;
    // Stepping i here consumes the trail byte, which may lie in the ASCII range and must not be
    // judged as a character of its own.
    const auto t = static_cast<unsigned char>(s[++i]);
    if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
  }
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

PlaceList& MutableLoaded() {
  static PlaceList list;
  return list;
}

}  // namespace

void PlaceList::Clear() { *this = PlaceList(); }

// The columns are built in a local list and moved into this one only after the last check, so each
// early return leaves the list as Clear made it: empty.
bool PlaceList::Parse(std::span<const std::uint8_t> bytes) {
  Clear();
  if (bytes.size() < kPlaceListHeaderSize || bytes.size() > kMaxPlaceListFileSize) return false;
  const std::uint8_t* b = bytes.data();
  if (std::memcmp(b, kPlaceListMagic, 4) != 0 || U16(b + 4) != kPlaceListVersion || U16(b + 6) != 0) return false;
  // Summed in 64 bits, so that five large u32 counts cannot wrap round to a small total and pass
  // the limit.
  std::uint64_t total = 0;
  std::uint32_t count[kPlaceLevels];
  for (int l = 0; l < kPlaceLevels; ++l) {
    count[l] = U32(b + 8 + 4 * l);
    total += count[l];
  }
  const std::uint64_t name_bytes = U32(b + 28);
  if (total == 0 || total > kMaxPlaces || name_bytes > kMaxPlaceNameBytes) return false;
  // The size must match exactly, neither short nor with bytes left over; the record and name reads
  // below rely on this instead of checking bounds themselves.
  if (bytes.size() != kPlaceListHeaderSize + kPlaceRecordSize * total + name_bytes) return false;

  PlaceList l;
  const auto n = static_cast<std::size_t>(total);
  l.first_child_.resize(n);
  l.child_count_.resize(n);
  // Only the hand-out of children below writes parents, so provinces keep kNoPlace, which is what
  // ends the climb in Path.
  l.parent_.assign(n, kNoPlace);
  l.name_offset_.resize(n);
  l.name_length_.resize(n);
  l.flags_.resize(n);
  l.level_start_[0] = 0;
  // Counts of 2 provinces and 3 cities give starts 0, 2 and 5: the cities are ids 2 to 4. The
  // extra last entry is the total.
  for (int v = 0; v < kPlaceLevels; ++v) l.level_start_[v + 1] = l.level_start_[v] + count[v];
  const std::uint8_t* records = b + kPlaceListHeaderSize;
  std::uint64_t offset = 0;
  for (int v = 0; v < kPlaceLevels; ++v) {
    // The places of level v hand out the next level's places in order; the
    // last level has none to hand out.
    std::uint64_t next = l.level_start_[v + 1];
    // On the last level this equals next, so a village record claiming any children is refused.
    const std::uint64_t next_end = v + 1 < kPlaceLevels ? l.level_start_[v + 2] : l.level_start_[v + 1];
    for (std::uint32_t p = l.level_start_[v]; p < l.level_start_[v + 1]; ++p) {
      const std::uint8_t* r = records + kPlaceRecordSize * p;
      const std::uint16_t children = U16(r);
      const std::uint8_t length = r[2], flags = r[3];
      // Unknown flag bits are refused, and a place is unprinted exactly when its name is empty.
      if ((flags & ~kPlaceUnprinted) != 0 || ((flags & kPlaceUnprinted) != 0 && length != 0)) return false;
      if ((flags & kPlaceUnprinted) == 0 && length == 0) return false;
      // Checked before the parents are written, since a child count too large would run into the
      // level after or past the end of the column.
      if (next + children > next_end) return false;
      l.first_child_[p] = static_cast<std::uint32_t>(next);
      l.child_count_[p] = children;
      for (std::uint32_t c = 0; c < children; ++c) l.parent_[static_cast<std::size_t>(next + c)] = static_cast<PlaceId>(p);
      next += children;
      l.name_offset_[p] = static_cast<std::uint32_t>(offset);
      l.name_length_[p] = length;
      l.flags_[p] = flags;
      offset += length;
    }
    // Children left over would be places without a parent; with this check every place below the
    // provinces has exactly one.
    if (next != next_end) return false;
  }
  if (offset != name_bytes) return false;
  l.names_.assign(reinterpret_cast<const char*>(records + kPlaceRecordSize * n), static_cast<std::size_t>(name_bytes));
  // The lengths are known to add up to the size of names_ by now, so each substr starts inside it.
  for (std::size_t p = 0; p < n; ++p)
    if (!IsGbkText(std::string_view(l.names_).substr(l.name_offset_[p], l.name_length_[p]))) return false;
  *this = std::move(l);
  return true;
}

// With level starts 0, 2 and 5, id 3 passes 2 but not 5 and is at level 1.
int PlaceList::Level(PlaceId p) const {
  if (!Has(p)) return -1;
  int v = 0;
  while (v + 1 < kPlaceLevels && static_cast<std::uint32_t>(p) >= level_start_[v + 1]) ++v;
  return v;
}

std::string_view PlaceList::Name(PlaceId p) const {
  if (!Has(p)) return {};
  const auto i = static_cast<std::size_t>(p);
  return std::string_view(names_).substr(name_offset_[i], name_length_[i]);
}

// For a place without children this is merely where the next family would begin, and for kNoPlace
// it is 0 even in an empty list, so use it only together with ChildCount.
PlaceId PlaceList::FirstChild(PlaceId parent) const {
  if (parent == kNoPlace) return 0;
  return Has(parent) ? static_cast<PlaceId>(first_child_[static_cast<std::size_t>(parent)]) : kNoPlace;
}

int PlaceList::ChildCount(PlaceId parent) const {
  if (empty() || (parent != kNoPlace && !Has(parent))) return 0;
  return parent == kNoPlace ? static_cast<int>(level_start_[1]) : child_count_[static_cast<std::size_t>(parent)];
}

std::vector<PlaceId> PlaceList::NextPlaces(PlaceId parent) const { return NextPlacesStartingWith(parent, {}); }

std::vector<PlaceId> PlaceList::NextPlacesStartingWith(PlaceId parent, std::string_view prefix) const {
  std::vector<PlaceId> out;
  if (empty() || (parent != kNoPlace && (parent < 0 || parent >= size()))) return out;
  // The lambda takes itself as a parameter in order to recurse. An unprinted child is replaced, at
  // its position, by its own children whatever the prefix, so the result keeps list order but can
  // mix levels. Each step goes one level down, which bounds the depth.
  const auto visit = [&](PlaceId from, auto&& self) -> void {
    const PlaceId first = FirstChild(from);
    for (int k = 0; k < ChildCount(from); ++k) {
      const PlaceId c = first + k;
      if (!Printed(c))
        self(c, self);
      else if (StartsWith(Name(c), prefix))
        out.push_back(c);
    }
  };
  visit(parent, visit);
  return out;
}

// The first match in list order wins where names repeat. An empty name finds nothing, because only
// printed places are offered and their names are not empty.
PlaceId PlaceList::FindNext(PlaceId parent, std::string_view name) const {
  for (const PlaceId p : NextPlacesStartingWith(parent, name))
    if (Name(p) == name) return p;
  return kNoPlace;
}

// A scan of the whole level, whose results may lie under different parents. An empty name matches
// the unprinted groupings of the level.
std::vector<PlaceId> PlaceList::FindByName(int level, std::string_view name) const {
  std::vector<PlaceId> out;
  if (empty() || level < 0 || level > kDistrictLevel) return out;
  for (std::uint32_t p = level_start_[level]; p < level_start_[level + 1]; ++p)
    if (Name(static_cast<PlaceId>(p)) == name) out.push_back(static_cast<PlaceId>(p));
  return out;
}

// The climb ends because a parent's id is always smaller than its child's. An id outside the list
// gives an empty path.
std::vector<PlaceId> PlaceList::Path(PlaceId p) const {
  std::vector<PlaceId> path;
  for (PlaceId at = p; at != kNoPlace; at = Parent(at))
    if (Printed(at)) path.insert(path.begin(), at);
  return path;
}

const PlaceList& LoadedPlaceList() { return MutableLoaded(); }

// The old list is dropped before the file is read, so a failed reload does not keep the earlier
// places. Names handed out as string_view point into the list and do not survive a reload.
int LoadPlaceList(const char* folder) {
  PlaceList& list = MutableLoaded();
  list.Clear();
  if (folder == nullptr) return 1;
  const auto bytes = shared::ReadFileBytes(shared::JoinPath(folder, kPlaceListFileName), kMaxPlaceListFileSize);
  if (!bytes || !list.Parse(*bytes)) return 1;
  return 0;
}

std::vector<std::uint8_t> WritePlaceList(const PlaceListInput& input) {
  std::uint64_t total = 0;
  for (const std::uint32_t c : input.count) total += c;
  if (total == 0 || total > kMaxPlaces || input.children.size() != total || input.names.size() != total ||
      input.unprinted.size() != total)
    return {};
  std::vector<std::uint8_t> out(kPlaceListMagic, kPlaceListMagic + 4);
  PutU16(out, kPlaceListVersion);
  PutU16(out, 0);
  for (const std::uint32_t c : input.count) PutU32(out, c);
  std::uint64_t name_bytes = 0;
  for (const std::string& name : input.names) name_bytes += name.size();
  if (name_bytes > kMaxPlaceNameBytes) return {};
  PutU32(out, static_cast<std::uint32_t>(name_bytes));
  for (std::size_t p = 0; p < total; ++p) {
    const std::string& name = input.names[p];
    // The length is stored in one byte, hence the limit of 255.
    if (name.size() > 255 || input.unprinted[p] != name.empty()) return {};
    PutU16(out, input.children[p]);
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.push_back(input.unprinted[p] ? kPlaceUnprinted : 0);
  }
  for (const std::string& name : input.names) out.insert(out.end(), name.begin(), name.end());
  PlaceList check;
  // Parsing the result catches what the checks above do not, such as child counts that do not add
  // up to the next level's count, or a name that is not GBK.
  if (!check.Parse(out)) return {};
  return out;
}

}  // namespace mirrit::idcard
