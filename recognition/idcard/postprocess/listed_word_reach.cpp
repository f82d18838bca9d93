#include "recognition/idcard/postprocess/listed_word_reach.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "recognition/idcard/postprocess/builtin_texts.h"

namespace mirrit::idcard {
namespace {

// GBK of the words the reach looks for.
constexpr char kAddressLabel[] = "\xD7\xA1\xD6\xB7";    // 住址
constexpr char kNameLabel[] = "\xD0\xD5\xC3\xFB";       // 姓名
constexpr char kBureau[] = "\xB9\xAB\xB0\xB2\xBE\xD6";  // 公安局
constexpr char kBranch[] = "\xB7\xD6\xBE\xD6";          // 分局
// A bureau's fixed word may stand among a cell's first next candidates
// (heavy print reads 公 as 么).
constexpr int kWordRank = 2;
// The longest place name an authority starts with, in characters.
constexpr std::size_t kLongestPlace = 16;

bool Spells(const std::vector<PlaceCell>& cells, std::size_t at, std::string_view gbk, int rank) {
  if (at + gbk.size() / 2 > cells.size()) return false;
  for (std::size_t j = 0; j < gbk.size() / 2; ++j) {
    const PlaceCell& c = cells[at + j];
    const std::string_view want = gbk.substr(2 * j, 2);
    if (c.text == want) continue;
    const auto last = c.next.begin() + std::min<std::ptrdiff_t>(rank, static_cast<std::ptrdiff_t>(c.next.size()));
    if (std::find(c.next.begin(), last, want) == last) return false;
  }
  return true;
}

std::string TextOf(const std::vector<PlaceCell>& cells, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t j = from; j < to && j < cells.size(); ++j) text += cells[j].text;
  return text;
}

std::size_t LabelCells(const std::vector<PlaceCell>& cells) {
  if (Spells(cells, 0, kAddressLabel, 0) || Spells(cells, 0, kNameLabel, 0)) return 2;
  // The address label's 住 misread (heavy print: its 亻 read 5 before
  // 址): no place's name has 址 second, so the label's 址 alone marks it.
  return cells.size() >= 2 && cells[1].text == std::string_view(kAddressLabel + 2, 2) ? 2 : 0;
}

// Cells read as places of the list before the first village.
std::size_t PlacedEnd(const PlaceList& list, const PlaceReading& reading, std::size_t first) {
  for (std::size_t k = 0; k < reading.places.size(); ++k)
    if (list.Level(reading.places[k]) >= kVillageLevel) return reading.starts[k];
  return std::max(reading.end, first);
}

// The fewest characters of a place's name, read as printed at the line's
// end, that count as its start running on into the next line.
constexpr std::size_t kMinRunningOn = 2;

// The cells read as places, and on to the line's end where the cells
// after the last place read spell, as read, the start of a district's or
// town's name listed under it: a kind-1 address wraps inside a name
// (西藏自治区昌都市类乌齐 | 县), and a cutting reading its start as printed
// reaches further than one that reads the start in pieces (乌 cut into 一
// and 与).
std::size_t PlacedOrRunningOnEnd(const PlaceList& list, std::vector<PlaceCell>& cells, std::size_t first) {
  const PlaceReading reading = ReadListedPlaces(list, cells);
  const std::size_t end = PlacedEnd(list, reading, first);
  if (reading.places.empty() || end != reading.end || cells.size() < end + kMinRunningOn) return end;
  const PlaceId last = reading.places.back();
  if (list.Level(last) >= kTownLevel) return end;
  const std::string rest = TextOf(cells, end, cells.size());
  for (const PlaceId next : list.NextPlaces(last)) {
    const std::string_view name = list.Name(next);
    if (name.size() > rest.size() && name.substr(0, rest.size()) == rest) return cells.size();
  }
  return end;
}

// The address's places from `at`, alone or going on from the line before.
std::size_t AddressReach(const PlaceList& list, const std::vector<PlaceCell>& before,
                         const std::vector<PlaceCell>& line, std::size_t at) {
  if (list.empty() || at >= line.size()) return at;
  std::vector<PlaceCell> cells(line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
  std::size_t reach = at + PlacedOrRunningOnEnd(list, cells, 0);
  const std::size_t skip = LabelCells(before);
  if (before.size() > skip) {
    cells.assign(before.begin() + static_cast<std::ptrdiff_t>(skip), before.end());
    const std::size_t first = cells.size();
    cells.insert(cells.end(), line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
    const std::size_t end = PlacedOrRunningOnEnd(list, cells, first);
    if (end > first) reach = std::max(reach, at + end - first);
  }
  return reach;
}

// Printed places of the province, city and district levels by name: the
// places an authority names before 公安局.
using PlacesByName = std::unordered_map<std::string, std::vector<PlaceId>>;

const PlacesByName& BureauPlaces(const PlaceList& list) {
  static std::mutex making;
  static PlacesByName places;
  static const PlaceList* made_for = nullptr;
  static int made_size = -1;
  const std::lock_guard<std::mutex> lock(making);
  if (made_for != &list || made_size != list.size()) {
    places.clear();
    for (PlaceId p = 0; p < list.size() && list.Level(p) <= kDistrictLevel; ++p)
      if (list.Printed(p)) places[std::string(list.Name(p))].push_back(p);
    made_for = &list;
    made_size = list.size();
  }
  return places;
}

// A district of `parent` named by the cells [from, to): its name, or its
// name without its unit word (静海区 as 静海).
bool NamesDistrict(const PlaceList& list, PlaceId parent, const std::vector<PlaceCell>& cells, std::size_t from,
                   std::size_t to) {
  const std::string text = TextOf(cells, from, to);
  for (const PlaceId d : list.NextPlaces(parent)) {
    const std::string_view name = list.Name(d);
    if (name == text || (name.size() >= 6 && name.substr(0, name.size() - 2) == text)) return true;
  }
  return false;
}

// CITY公安局, then DISTRICT分局 when the cells go on so.
std::size_t BureauReach(const PlaceList& list, const std::vector<PlaceCell>& line, std::size_t at) {
  if (list.empty()) return at;
  const PlacesByName& places = BureauPlaces(list);
  std::size_t reach = at;
  for (std::size_t length = 2; length <= kLongestPlace && at + length + 3 <= line.size(); ++length) {
    const auto found = places.find(TextOf(line, at, at + length));
    if (found == places.end()) continue;
    const std::size_t bureau = at + length;
    if (!Spells(line, bureau, kBureau, kWordRank)) continue;
    reach = std::max(reach, bureau + 3);
    for (std::size_t branch = bureau + 4; branch + 2 <= line.size(); ++branch) {
      if (!Spells(line, branch, kBranch, kWordRank)) continue;
      for (const PlaceId p : found->second)
        if (NamesDistrict(list, p, line, bureau + 3, branch)) reach = std::max(reach, branch + 2);
    }
  }
  return reach;
}

// A two-character surname at the name's start.
std::size_t SurnameReach(const std::vector<PlaceCell>& line, std::size_t at) {
  if (at + 2 > line.size()) return at;
  const std::string pair = TextOf(line, at, at + 2);
  const std::string_view list = CompoundSurnameList();
  for (std::size_t i = 0; i + 4 <= list.size(); i += 4)
    if (list.substr(i, 4) == pair) return at + 2;
  return at;
}

}  // namespace

int LeadingLabelCells(const std::vector<PlaceCell>& line) { return static_cast<int>(LabelCells(line)); }

int ListedWordReach(const PlaceList& list, const std::vector<PlaceCell>& before, const std::vector<PlaceCell>& line) {
  const std::size_t at = LabelCells(line);
  const std::size_t reach =
      std::max({AddressReach(list, before, line, at), BureauReach(list, line, at), SurnameReach(line, at)});
  return reach > at ? static_cast<int>(reach) : 0;
}

}  // namespace mirrit::idcard
