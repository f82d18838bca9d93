// The address rules that read the address's places: the province and its
// city from the cells' candidates, and the places against the place list.
#include "recognition/idcard/document/newcard/new_front_internal.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/newcard/new_front_place_by_next.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"
#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/place_reading.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::new_front {
using shared::ClassText;

namespace {

// The province and its city at the address's start, put right from the
// cells' candidates (陕西省西安市 read 陕两省两安市, 西藏 read 南藏: 西 is
// among the first five candidates of 两 and 南).
constexpr int kPlaceRanks = 5;

// The listed name (GBK, two bytes a character) that cells first.. read, else
// the one all of whose characters the cells read or hold among their first
// kPlaceRanks candidates, the earliest candidates in sum; -1 when none is or
// two tie. `names` answers the k-th name, nullptr past the last.
template <typename Names>
int PlaceFromCandidates(const AddressCells& a, std::size_t first, Names names) {
  LeastCostName least;
  for (int n = 0;; ++n) {
    const char* name = names(n);
    if (name == nullptr) break;
    const std::size_t len = std::strlen(name) / 2;
    if (len < 2 || first + len > a.size()) continue;
    int cost = 0;
    for (std::size_t j = 0; j < len && cost >= 0; ++j) {
      const AddressCell& c = a[first + j];
      if (c.text.compare(0, 2, name + 2 * j, 2) == 0) continue;
      const int rank = CandidateRank(*c.candidates, name + 2 * j, kPlaceRanks);
      cost = rank < 0 ? -1 : cost + rank;
    }
    if (cost == 0) return n;
    if (cost >= 0) least.Offer(n, cost);
  }
  return least.Answer();
}

// A province none of whose names the first cells hold: the one they read
// in all places but one, followed by the first character of what follows a
// province of its kind (省, 市 after a municipality, the autonomous
// regions' own); -1 when none or two are.
int ProvinceByPlace(const AddressCells& a) {
  static const char* const kRegionNext[] = {"维", "自", "壮", "回", "自"};  // 新疆 西藏 广西 宁夏 内蒙古
  int found = -1;
  for (int p = 0; p < kProvinceCount; ++p) {
    const char* name = ProvinceName(p);
    const std::size_t len = std::strlen(name) / 2;
    if (len + 1 > a.size()) continue;
    const char* next = p <= kHainan ? "省" : p <= kChongqing ? "市" : kRegionNext[p - kChongqing - 1];
    if (a[len].text != G(next)) continue;
    int misses = 0;
    for (std::size_t j = 0; j < len; ++j) misses += a[j].text.compare(0, 2, name + 2 * j, 2) != 0;
    if (misses != 1) continue;
    if (found >= 0) return -1;
    found = p;
  }
  return found;
}

void PutPlace(AddressCells& a, std::size_t first, const char* name) {
  for (std::size_t j = 0; 2 * j < std::strlen(name); ++j) a[first + j].text.assign(name + 2 * j, 2);
}

// The cell where a province's city starts: after 省, or after the 自治区 of
// an autonomous region; 0 when the province is followed by neither (a
// municipality, or a region read wrong).
std::size_t CityStart(const AddressCells& a, int p) {
  const std::size_t after = std::strlen(ProvinceName(p)) / 2;
  if (p <= kHainan) return after < a.size() && a[after].text == G("省") ? after + 1 : 0;
  if (p <= kChongqing) return 0;
  // Up to three cells between the region's name and 自治区 (维吾尔); heavy
  // print fills the short stroke on top of 自 (read 白).
  for (std::size_t k = after + 2; k <= after + 5 && k < a.size(); ++k)
    if ((a[k - 2].text == G("自") || a[k - 2].text == G("白")) && a[k - 1].text == G("治") && a[k].text == G("区"))
      return k + 1;
  return 0;
}

// A 市 cut in two after its city (南宁市 read 南宁1打, 西安市 read 西安1重):
// its dot and left stroke read as a short digit, the rest as a narrow
// hanzi. Measured on independently drawn fronts: the piece is 19-22 rows
// high beside the rest's 34-40 (a printed digit is about four fifths as
// high as a hanzi), the rest 0.58-0.60 as wide as high.
bool CityUnitSplit(const AddressCells& a, std::size_t k) {
  if (k + 1 >= a.size() || !IsDigitCell(a[k].text) || IsDigitCell(a[k + 1].text)) return false;
  const AddressCell &piece = a[k], &rest = a[k + 1];
  return 3 * piece.height <= 2 * rest.height && 10 * rest.width <= 7 * rest.height;
}

// The listed name of `len` characters that the cells from `first` read in
// every place but one, when only one name does; -1 otherwise. A name of two
// characters must agree in its first (成都 read 成邰, whose candidates
// need not hold 都): a read whose first character is wrong is too often a
// city the list lacks.
template <typename Names>
int PlaceByAllButOne(const AddressCells& a, std::size_t first, std::size_t len, Names names) {
  int found = -1;
  for (int n = 0;; ++n) {
    const char* name = names(n);
    if (name == nullptr) break;
    if (std::strlen(name) != 2 * len || first + len > a.size()) continue;
    std::size_t misses = 0, missed = 0;
    for (std::size_t j = 0; j < len; ++j)
      if (a[first + j].text.compare(0, 2, name + 2 * j, 2) != 0) {
        ++misses;
        missed = j;
      }
    if (misses != 1 || (len == 2 && missed == 0)) continue;
    if (found >= 0) return -1;
    found = n;
  }
  return found;
}

// Whether the loaded place list holds the city the cells from `city` read
// (`len` characters and 市) under province p.
bool ListedAsRead(const AddressCells& a, int p, std::size_t city, std::size_t len) {
  const PlaceList& list = LoadedPlaceList();
  const PlaceId province = list.FindNext(kNoPlace, std::string(ProvinceName(p)) + (p <= kHainan ? G("省") : ""));
  if (province == kNoPlace || city + len >= a.size()) return false;
  std::string name;
  for (std::size_t j = city; j <= city + len; ++j) name += a[j].text;
  return list.FindNext(province, name) != kNoPlace;
}

// A city has two to four characters before its 市.
constexpr std::size_t kCityLongest = 4;

// A cell of one byte written twice (a digit, letter or sign).
bool OneByteCell(const std::string& cell) {
  return cell.size() == 2 && cell[0] == cell[1] && cell[0] != 0 && static_cast<unsigned char>(cell[0]) < 0x80;
}

}  // namespace

// An address starts with its province's hanzi, never with a digit, letter
// or sign: one-byte cells at its start are pieces of its first hanzi cut
// apart (青海省 read 19海省, 重庆市 read 1强庆市, the 青 and the 重 broken
// by spread ink). The pieces alone, else the pieces with the hanzi after
// them, are taken as one cell of that hanzi where the province then reads
// in every place but that one, followed by what follows a province of its
// kind; else the address is left as read.
void PiecesBeforeProvince(AddressCells& a) {
  std::size_t run = 0;
  while (run < a.size() && OneByteCell(a[run].text)) ++run;
  if (run == 0) return;
  for (const std::size_t with_hanzi : {std::size_t{0}, std::size_t{1}}) {
    const std::size_t merged = run + with_hanzi;
    if (merged >= a.size() || (with_hanzi == 1 && OneByteCell(a[run].text))) continue;
    AddressCells t(a.begin() + static_cast<std::ptrdiff_t>(merged - 1), a.end());
    t[0].text = "??";
    t[0].glyph = nullptr;
    for (std::size_t j = 0; j + 1 < merged; ++j) t[0].width += a[j].width;
    const int p = ProvinceByPlace(t);
    if (p < 0) continue;
    PutPlace(t, 0, ProvinceName(p));
    a = std::move(t);
    return;
  }
}

void ProvinceAndCity(AddressCells& a) {
  int p = PlaceFromCandidates(a, 0, [](int n) { return n < kProvinceCount ? ProvinceName(n) : nullptr; });
  if (p < 0) p = ProvinceByPlace(a);
  if (p < 0) return;
  PutPlace(a, 0, ProvinceName(p));
  const std::size_t city = CityStart(a, p);
  if (city == 0) return;
  std::size_t len = 2;
  while (len <= kCityLongest && (city + len >= a.size() || a[city + len].text != G("市"))) ++len;
  if (len > kCityLongest) {
    for (len = 2; len <= kCityLongest && !CityUnitSplit(a, city + len); ++len) {
    }
    if (len > kCityLongest) return;
    a[city + len].text = G("市");
    a[city + len].width += a[city + len + 1].width;
    a.erase(a.begin() + static_cast<std::ptrdiff_t>(city + len) + 1);
  }
  // A city the loaded place list holds under the province as read stands
  // (台州, which the tables lack, is no 杭州).
  if (ListedAsRead(a, p, city, len)) return;
  // Only names as long as the cells before 市 fit: others are passed over
  // as empty.
  const auto names = [p, len](int n) {
    const char* name = CountyName(p, n);
    return name != nullptr && std::strlen(name) == 2 * len ? name : (name != nullptr ? "" : nullptr);
  };
  int c = PlaceFromCandidates(a, city, names);
  if (c < 0) c = PlaceByAllButOne(a, city, len, names);
  if (c >= 0) PutPlace(a, city, CountyName(p, c));
}

// The places of the address read against the country's place list
// (postprocess/place_reading.h): a character of a province, city, district
// or long town name is put right when one of its cell's next candidates
// spells the listed place under the one before (吉阳区 read 古阳区).
void ListedPlaces(AddressCells& a) {
  const PlaceList& list = LoadedPlaceList();
  if (list.empty()) return;
  std::vector<PlaceCell> cells;
  cells.reserve(a.size());
  for (const AddressCell& c : a) {
    PlaceCell cell{c.text, {}};
    for (int k = 0; c.candidates != nullptr && k < c.candidates->count; ++k) {
      std::string t = ClassText(c.candidates->classes[static_cast<std::size_t>(k)]);
      if (t.size() == 2 && t != c.text) cell.next.push_back(std::move(t));
    }
    // The glyph weighs look-alikes of the character it was read as only.
    if (c.glyph != nullptr && c.candidates != nullptr && c.candidates->count > 0 &&
        ClassText(c.candidates->classes[0]) == c.text) {
      cell.glyph = *c.glyph;
      cell.has_glyph = true;
    }
    cells.push_back(std::move(cell));
  }
  PlaceReading read = ReadListedPlaces(list, cells, 0, &ModelGlyphLikeness(), true, true);
  // A place named by the one after it is written into `a` too; the places are
  // read again from it.
  if (PlaceByNext(list, read, cells, a)) read = ReadListedPlaces(list, cells, 0, &ModelGlyphLikeness(), true, true);
  if (read.changed == 0) return;
  // A character's pieces joined: the cell keeps its first piece's
  // candidates and the pieces' width.
  for (auto j = read.joined.rbegin(); j != read.joined.rend(); ++j) {
    a[*j - 1].width += a[*j].width;
    a.erase(a.begin() + static_cast<std::ptrdiff_t>(*j));
  }
  // A place's first character or a name's 、 lost: a cell of no glyph holds it.
  for (const std::size_t j : read.inserted) {
    if (j > a.size()) break;
    AddressCell put;
    if (j < a.size()) {
      put.width = a[j].width;
      put.height = a[j].height;
    }
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(j), put);
  }
  for (std::size_t j = 0; j < a.size() && j < cells.size(); ++j) a[j].text = cells[j].text;
}

}  // namespace mirrit::idcard::new_front
