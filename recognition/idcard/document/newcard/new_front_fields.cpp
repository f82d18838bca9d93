#include "recognition/idcard/document/newcard/new_front_fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/place_reading.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard {
using shared::CellsToText;
using shared::ClassText;
using shared::CountDigitCells;
using shared::FindGbkText;
using shared::KeepGbkOnly;

namespace {

using korvan::text::Gbk;

// A line's text and its cells.
struct LineView {
  const IdLineRecord* line = nullptr;
  int cells = 0;

  explicit LineView(const IdLineRecord& l)
      : line(&l), cells(static_cast<int>(strnlen(l.text.data(), l.text.size())) / 2) {}
  const char* text() const { return line->text.data(); }
  const char* cell(int i) const { return text() + 2 * i; }
  int32_t left(int i) const { return line->boxes[static_cast<std::size_t>(4 * i)]; }
  int32_t right(int i) const { return line->boxes[static_cast<std::size_t>(4 * i + 1)]; }
  int32_t top(int i) const { return line->boxes[static_cast<std::size_t>(4 * i + 2)]; }
  int32_t bottom(int i) const { return line->boxes[static_cast<std::size_t>(4 * i + 3)]; }
  int32_t height(int i) const { return bottom(i) - top(i); }
  bool wide(int i) const { return static_cast<unsigned char>(cell(i)[0]) >= 0x80; }
  bool digit(int i) const { return i < cells && cell(i)[0] == cell(i)[1] && cell(i)[0] >= '0' && cell(i)[0] <= '9'; }
  // Top and bottom within `slack` rows of cell j's.
  bool aligned(int i, int j, int slack) const {
    return std::abs(top(i) - top(j)) <= slack && std::abs(bottom(i) - bottom(j)) <= slack;
  }
  // The text of cells first .. end - 1, ASCII cells as one byte.
  std::string Text(int first, int end) const {
    if (end <= first) return {};
    std::string out(static_cast<std::size_t>(2 * (end - first)), '\0');
    CellsToText(cell(first), end - first, out.data());
    out.resize(strnlen(out.data(), out.size()));
    return out;
  }
};

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  korvan::text::CopyGbkField(field, N, text);
}

// Step 1: the number from line 0.
void LocateNumber(const LineView& number, IdCardFields& f) {
  const int bytes = 2 * number.cells;
  if (bytes < 32) return;
  const int first = bytes <= 37 ? 0 : number.cells - 18;
  Put(f.id_number, number.Text(first, number.cells));
}

// Step 2: the name line, two above the first line of mostly digits.
int FindNameLine(const NewLineRecords& records, int count) {
  int n = -1;
  for (int i = 1; i < count; ++i) {
    const LineView v(records[static_cast<std::size_t>(i)].line);
    const int digits = CountDigitCells(v.text(), v.cells);
    if (2 * digits > v.cells && digits > 3) {
      n = i - 2;
      break;
    }
  }
  if (n < 0) {
    for (int i = 1; i < count && n < 0; ++i)
      if (LineView(records[static_cast<std::size_t>(i)].line).cells > 0) n = i;
  }
  if (n <= 0 || count - n < 4) n = 1;
  return n;
}

// A name's first character read as a hanzi that is no surname (吕 read 昌,
// 吴 read 昊) takes the best of its next candidates that is one.
constexpr int kSurnameCandidates = 4;

void SurnameFromCandidates(const CellCandidates& cell, std::string& text) {
  if (cell.count < 2 || IsSurnameClass(cell.classes[0])) return;
  for (int k = 1; k < std::min(cell.count, kSurnameCandidates); ++k) {
    const int cls = cell.classes[static_cast<std::size_t>(k)];
    const std::string t = ClassText(cls);
    if (IsSurnameClass(cls) && t.size() == 2) {
      text = t;
      return;
    }
  }
}

// Given-name characters heavy print turns into look-alikes rare in names:
// 凤 read 风 (the inner 又 filled towards 乂). The name's character takes
// the look-alike when it is the cell's next candidate (on independently
// drawn fronts 凤 was always the second candidate of a 风).
struct NameLookAlike {
  const char* read;
  const char* meant;
};
constexpr NameLookAlike kNameLookAlikes[] = {{"风", "凤"}};
constexpr int kNameLookAlikeRank = 1;

// Look-alikes that next to never stand in a given name, read for a common
// name character that is not among their candidates: on independently
// drawn fronts of heavy sans print (renderer seeds 10001-11000) 颖 read 颍,
// 珍 read 畛 and 轸, 轩 read 轷, once each, the eight candidates holding
// only further rare look-alikes (颍 颗 赖 预; 畛 轸 诊 玲; 轷 杆 秆 耔).
constexpr NameLookAlike kRareNameLookAlikes[] = {{"颍", "颖"}, {"畛", "珍"}, {"轸", "珍"}, {"轷", "轩"}};

void GivenNameFromCandidates(const CellCandidates& cell, std::string& text) {
  for (const NameLookAlike& l : kNameLookAlikes)
    if (text == G(l.read) && CandidateRank(cell, G(l.meant), kNameLookAlikeRank + 1) == kNameLookAlikeRank)
      text = G(l.meant);
  for (const NameLookAlike& l : kRareNameLookAlikes)
    if (text == G(l.read)) text = G(l.meant);
}

// Step 3: the name, after the (smaller) label characters, and after any
// label piece that stands left of the column the values start at
// (`value_column`, 0 when unknown): a label printed as large as the value
// and close to it (姓名 before 小帮 read 名小帮) is no part of the name.
void LocateName(const NewLineRecord& record, const LineView& v, int32_t value_column, IdCardFields& f) {
  if (v.cells < 2) return;
  const int32_t reference = v.height(v.cells - 2);
  int start = 0;
  while (start < v.cells && 5 * v.height(start) <= 4 * reference) ++start;
  if (start >= v.cells - 2) start = 0;
  while (value_column > 0 && start < v.cells - 2 && (v.left(start) + v.right(start)) / 2 < value_column) ++start;
  std::string cells(v.cell(start), static_cast<std::size_t>(2 * (v.cells - start)));
  bool surname = true;
  for (int c = start; c < v.cells; ++c) {
    if (!v.wide(c)) continue;
    std::string text(v.cell(c), 2);
    const CellCandidates& candidates = record.candidates[static_cast<std::size_t>(c)];
    if (surname)
      SurnameFromCandidates(candidates, text);
    else
      GivenNameFromCandidates(candidates, text);
    surname = false;
    cells.replace(static_cast<std::size_t>(2 * (c - start)), 2, text);
  }
  KeepGbkOnly(cells.data());
  cells.resize(std::strlen(cells.c_str()));
  if (cells.size() >= 4 && cells.size() <= 13) Put(f.name, cells);
  f.name_line = {v.left(start), v.right(v.cells - 1), record.box.top, record.box.bottom};
}

// One cell of the address: its text (two bytes), width and height, and
// its candidates.
struct AddressCell {
  std::string text;
  int32_t width = 0;
  int32_t height = 0;
  const CellCandidates* candidates = nullptr;
};
using AddressCells = std::vector<AddressCell>;

bool IsDigitCell(const std::string& cell) { return cell.size() == 2 && cell[0] == cell[1] && cell[0] >= '0' && cell[0] <= '9'; }
bool DigitAt(const AddressCells& a, std::size_t j) { return j < a.size() && IsDigitCell(a[j].text); }

// A "1" of a CJK face (a bar with a foot) read as a hanzi of one vertical
// stroke and bars (王 工 土 士 上 卫): the cell is as narrow as a digit (at
// most seven tenths of its height; a hanzi is about as wide as high) and
// stands beside a digit.
constexpr const char* kOneLookAlikes[] = {"王", "工", "土", "士", "上", "卫"};

void NarrowOnesBesideDigits(AddressCells& a) {
  for (std::size_t j = 0; j < a.size(); ++j) {
    AddressCell& c = a[j];
    if (10 * c.width > 7 * c.height || !(DigitAt(a, j + 1) || (j > 0 && DigitAt(a, j - 1)))) continue;
    for (const char* look_alike : kOneLookAlikes)
      if (c.text == G(look_alike)) c.text = "11";
  }
}

// A 口 whose two upright strokes were cut apart and read as two "1"s (海口
// read 海11): two "1" cells side by side, each at most a third as wide as
// high, with no digit beside them. Measured on independently drawn fronts:
// the strokes of a split 口 are 6-10 columns wide for cells 32-33 high, a
// printed "1" 13-14 for 30-32.
void MouthSplitIntoOnes(AddressCells& a) {
  const auto thin_one = [&](std::size_t j) { return a[j].text == "11" && 3 * a[j].width <= a[j].height; };
  for (std::size_t j = 0; j + 1 < a.size(); ++j) {
    if (!thin_one(j) || !thin_one(j + 1) || (j > 0 && DigitAt(a, j - 1)) || DigitAt(a, j + 2)) continue;
    a[j].text = G("口");
    a[j].width += a[j + 1].width;
    a.erase(a.begin() + static_cast<std::ptrdiff_t>(j) + 1);
  }
}

// Address words whose characters heavy print turns into look-alikes (街道
// read 街遭, 单元 read 辇元, 建设 read 建没): the cell beside the word's
// other character takes the word's character when its candidates hold it.
struct AddressWord {
  const char* first;
  const char* second;
};
const AddressWord kAddressWords[] = {{"街", "道"}, {"单", "元"}, {"建", "设"}};

void AddressWords(AddressCells& a) {
  for (std::size_t j = 0; j < a.size(); ++j) {
    const std::string previous = j > 0 ? a[j - 1].text : std::string();
    const std::string next = j + 1 < a.size() ? a[j + 1].text : std::string();
    for (const AddressWord& w : kAddressWords) {
      if (previous == G(w.first) && a[j].text != G(w.second) &&
          CandidateRank(*a[j].candidates, G(w.second), kNewCellCandidates) > 0)
        a[j].text = G(w.second);
      else if (next == G(w.second) && a[j].text != G(w.first) &&
               CandidateRank(*a[j].candidates, G(w.first), kNewCellCandidates) > 0)
        a[j].text = G(w.first);
    }
  }
}

// 建设 whose 建 heavy print reads as a hanzi of the same walking radical
// without 建 among its candidates: on independently drawn fronts (renderer
// seeds 10001-11000, sans print) 逮 three times and 逢 once, their eight
// candidates 逮 蘧 翅 廷 逢 蓬 趣 跫 and no 建. Neither stands before 设 in
// an address.
constexpr const char* kBuildLookAlikes[] = {"逮", "逢"};

void BuildLookAlikes(AddressCells& a) {
  for (std::size_t j = 0; j + 1 < a.size(); ++j) {
    if (a[j + 1].text != G("设")) continue;
    for (const char* look_alike : kBuildLookAlikes)
      if (a[j].text == G(look_alike)) a[j].text = G("建");
  }
}

// A unit number 1 whose foot runs into the 单 after it: the two read as one
// hanzi half again as wide as high (1单元 read 蝉元). Measured on
// independently drawn fronts of heavy sans print (seeds 10001-11000): the
// joined cell 56x37 to 59x38 (1.51-1.55 as wide as high) after 号 or 楼;
// a hanzi stands 0.9-1.1. The 1 is put before it; the unit word rule then
// reads the cell between the number and 元 as 单.
constexpr int kJoinedOneTenths = 14;  // at least 1.4 as wide as high

bool JoinedWithOne(const AddressCell& c) {
  return !IsDigitCell(c.text) && 10 * c.width >= kJoinedOneTenths * c.height;
}

void UnitOneJoined(AddressCells& a) {
  for (std::size_t j = 1; j + 1 < a.size(); ++j) {
    if (DigitAt(a, j - 1) || !JoinedWithOne(a[j]) || a[j + 1].text != G("元")) continue;
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(j), AddressCell{"11", a[j].width / 3, a[j].height, a[j].candidates});
    a[j + 1].width -= a[j].width;
    ++j;
  }
}

// A room number's last 1 whose foot runs into the closing 室: the two read
// as one hanzi half again as wide as high, 宣's look-alikes beside a 土 or
// 火 (1621室 read 162墟, 761室 read 76速). Measured on independently drawn
// fronts of sans print (documents 1-1000 and 10001-11000): the joined cell
// 56x35 and 58x37, 煊 and 墟 among its first five candidates both times.
constexpr const char* kJoinedRoomLookAlikes[] = {"煊", "墟"};

void RoomOneJoined(AddressCells& a) {
  const std::size_t n = a.size();
  if (n < 2 || !DigitAt(a, n - 2) || !JoinedWithOne(a[n - 1]) || a[n - 1].candidates == nullptr) return;
  bool room = false;
  for (const char* look_alike : kJoinedRoomLookAlikes)
    room = room || a[n - 1].text == G(look_alike) || CandidateRank(*a[n - 1].candidates, G(look_alike), kNewCellCandidates) >= 0;
  if (!room) return;
  a[n - 1].text = G("室");
  a.insert(a.end() - 1, AddressCell{"11", a[n - 1].width / 3, a[n - 1].height, a[n - 1].candidates});
  a[n].width -= a[n - 1].width;
}

// A speck after the address's closing 号 or 室 read as a digit: at most
// two thirds as high as the hanzi before it (measured: a speck 8x18 after a
// 号 34 high; the address's digits stand 0.73-0.80 of its hanzi's height).
void SpeckAfterLastWord(AddressCells& a) {
  const std::size_t n = a.size();
  if (n < 2 || !DigitAt(a, n - 1) || (a[n - 2].text != G("号") && a[n - 2].text != G("室"))) return;
  if (3 * a[n - 1].height <= 2 * a[n - 2].height) a.pop_back();
}

// The province and its city at the address's start, put right from the
// cells' candidates (陕西省西安市 read 陕两省两安市, 西藏 read 南藏: 西 is
// among the first five candidates of 两 and 南).
constexpr int kPlaceRanks = 5;

// The listed name (GBK, two bytes a character) that cells first.. read, else
// the one all of whose characters the cells read or hold among their first
// kPlaceRanks candidates, the earliest candidates in sum; -1 when none is or
// two tie. `names` answers the k-th name, nullptr past the last.
// The listed name of least cost among those offered; none when two share
// the least cost.
struct LeastCostName {
  int best = -1;
  int best_cost = 0;
  bool tie = false;
  void Offer(int n, int cost) {
    if (best < 0 || cost < best_cost) {
      best = n;
      best_cost = cost;
      tie = false;
    } else if (cost == best_cost) {
      tie = true;
    }
  }
  int Answer() const { return tie ? -1 : best; }
};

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

// A city has two to four characters before its 市.
constexpr std::size_t kCityLongest = 4;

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
    cells.push_back(std::move(cell));
  }
  if (ReadListedPlaces(list, cells).changed == 0) return;
  for (std::size_t j = 0; j < a.size(); ++j) a[j].text = cells[j].text;
}

// A unit number: a number, then 单元. Heavy print turns 单 into hanzi whose
// candidates need not hold it (静, 蕈, 荜, 挚, 节); no other address word
// stands between a number and 元, so the cell there is 单.
void UnitWord(AddressCells& a) {
  static const std::string dan = Gbk("单"), yuan = Gbk("元");
  for (std::size_t j = 1; j + 1 < a.size(); ++j)
    if (DigitAt(a, j - 1) && !IsDigitCell(a[j].text) && a[j + 1].text == yuan) a[j].text = dan;
}

// A 号 of heavy serif print after a house number, read as a look-alike of
// the same shape (a box over a hooked stroke) that never follows a number
// in an address: 导 or 考, or its own lower part 亏. Its candidates then
// need not hold 号 (on independently drawn fronts, documents 1-1000, they
// held 导 考 萼 雩 琴 巷 and no 号), so it is put right before the search
// for what follows a number among them, which would take 巷.
constexpr const char* kNumberSignLookAlikes[] = {"导", "考", "亏"};

void NumberSignLookAlikes(AddressCells& a) {
  for (std::size_t j = 1; j < a.size(); ++j) {
    if (!DigitAt(a, j - 1)) continue;
    for (const char* look_alike : kNumberSignLookAlikes)
      if (a[j].text == G(look_alike)) a[j].text = G("号");
  }
}

// A 号 after a house number cut into its left and right halves: the left
// (the box's left stroke and the hook's bar) read as a short digit or
// letter, the right as a narrow hanzi or sign as high as a hanzi (29号 read
// 291妻, 8号 8C予, 1431号 14311)). Measured on independently drawn fronts
// of heavy serif print: the left half stands 24-27 rows beside the
// number's digits of 28-34 (a digit after a digit stands within two rows
// of it), the right half 34-37 rows high and 0.49-0.53 as wide as high.
bool IsOneByteCell(const std::string& cell) {
  return cell.size() == 2 && cell[0] == cell[1] && static_cast<unsigned char>(cell[0]) < 0x80 && cell[0] != 0;
}

void NumberSignHalves(AddressCells& a) {
  for (std::size_t j = 1; j + 1 < a.size(); ++j) {
    const AddressCell &digit = a[j - 1], &left = a[j], &right = a[j + 1];
    if (!DigitAt(a, j - 1) || !IsOneByteCell(left.text) || IsDigitCell(right.text)) continue;
    if (10 * left.height > 9 * digit.height || right.height < digit.height || 10 * right.width > 6 * right.height)
      continue;
    a[j].text = G("号");
    a[j].width += right.width;
    a[j].height = right.height;
    a.erase(a.begin() + static_cast<std::ptrdiff_t>(j) + 1);
  }
}

// What follows a house number: 号, a building, a unit, a room, a floor
// (幢 read 幅, 室 read 萱 or 富). A character after a digit that is none of
// them, and no digit, takes the best candidate that is one.
constexpr const char* kAfterNumber[] = {"号", "幢", "栋", "单", "室", "楼", "层", "组", "弄", "巷", "座"};

bool IsAfterNumber(const std::string& cell) {
  for (const char* c : kAfterNumber)
    if (cell == G(c)) return true;
  return false;
}

void AfterNumbers(AddressCells& a) {
  for (std::size_t j = 1; j < a.size(); ++j) {
    if (!DigitAt(a, j - 1) || IsDigitCell(a[j].text) || IsAfterNumber(a[j].text)) continue;
    const char* best = nullptr;
    int best_rank = kNewCellCandidates;
    for (const char* c : kAfterNumber) {
      const int rank = CandidateRank(*a[j].candidates, G(c), kNewCellCandidates);
      if (rank > 0 && rank < best_rank) {
        best = c;
        best_rank = rank;
      }
    }
    if (best != nullptr) a[j].text = G(best);
  }
}

// A village's group ends the address: 村, its number, 组. A 组 cut into
// its two halves reads as two narrow hanzi (奎日, 龚口), and a "1" joined
// to it as one hanzi half again as wide as high (麓). Measured on
// independently drawn fronts: the halves are 0.48-0.59 as wide as high, a
// 1组 read whole 1.55; a hanzi is 0.9-1.1.
void VillageGroup(AddressCells& a) {
  const std::size_t n = a.size();
  const auto narrow = [&](std::size_t j) { return !IsDigitCell(a[j].text) && 10 * a[j].width <= 6 * a[j].height; };
  if (n >= 4 && narrow(n - 2) && narrow(n - 1) && DigitAt(a, n - 3)) {
    std::size_t j = n - 3;
    while (j > 0 && DigitAt(a, j)) --j;
    if (a[j].text != G("村")) return;
    a[n - 2].text = G("组");
    a[n - 2].width += a[n - 1].width;
    a.pop_back();
    return;
  }
  // The 1 joined to 组, after 村 or after the group number's other digits
  // (11组 read 1幽, 60x35: 1.71 as wide as high).
  if (n < 2 || !JoinedWithOne(a[n - 1])) return;
  std::size_t j = n - 2;
  while (j > 0 && DigitAt(a, j)) --j;
  if (a[j].text != G("村")) return;
  a[n - 1].text = G("组");
  a.insert(a.end() - 1, AddressCell{"11", a[n - 1].width / 3, a[n - 1].height, a[n - 1].candidates});
}

// The address rules in order: a split 口 first, so that the city sees it;
// the listed places once the tables have put the province and its city
// right; a 号 cut in two before the narrow "1"s, whose look-alikes its right half
// may read as; digits before the words after a number, so that those see
// them; a 号 put right before the search among the candidates of what
// follows a number; a unit's joined 1 put before the unit word, which then
// reads the cell as 单, and a room's before its 室, before that search
// takes a candidate of the joined cell for the word; 建 before the other address words, which read the
// 设 beside it; the speck last, once 号 and 室 are read.
using AddressRule = void (*)(AddressCells&);
constexpr AddressRule kAddressCellRules[] = {MouthSplitIntoOnes,   ProvinceAndCity,    ListedPlaces,       NumberSignHalves,
                                             NarrowOnesBesideDigits, NumberSignLookAlikes, UnitOneJoined,
                                             RoomOneJoined,
                                             UnitWord,             BuildLookAlikes,    AddressWords,
                                             AfterNumbers,         VillageGroup,       SpeckAfterLastWord};

// Step 4: the address lines, each without leading characters left of the
// name, their cells (over the line breaks) corrected by the address rules.
void LocateAddress(const NewLineRecords& records, int first, int count, IdCardFields& f) {
  if (first >= count) return;
  AddressCells cells;
  for (int i = first; i < count; ++i) {
    const NewLineRecord& record = records[static_cast<std::size_t>(i)];
    const LineView v(record.line);
    int start = 0;
    while (start < 3 && start < v.cells && f.name_line.left > 0 && v.right(start) < f.name_line.left) ++start;
    for (int c = start; c < v.cells; ++c)
      cells.push_back({std::string(v.cell(c), 2), v.right(c) - v.left(c), v.height(c),
                       &record.candidates[static_cast<std::size_t>(c)]});
  }
  for (AddressRule rule : kAddressCellRules) rule(cells);
  std::string address;
  for (const AddressCell& cell : cells) {
    char text[3] = {};
    CellsToText(cell.text.data(), 1, text);
    address += text;
  }
  Put(f.address, address);
  const PixelWindow& top_line = records[static_cast<std::size_t>(first)].box;
  f.address_line = {top_line.left, top_line.right, top_line.top,
                    records[static_cast<std::size_t>(count - 1)].box.bottom};
}

// The sex cell, -1 when the line has none: the first cell read 男 or 女.
// The value stands first on its line; the pale label after it may read as
// either (民 read 男 on a front of a woman).
int SexCell(const LineView& v) {
  static const std::string male = Gbk("男"), female = Gbk("女");
  for (int i = 0; i < v.cells; ++i)
    if (v.wide(i) && (std::strncmp(v.cell(i), male.c_str(), 2) == 0 || std::strncmp(v.cell(i), female.c_str(), 2) == 0))
      return i;
  return -1;
}

// The column the values start at: the left of the sex line's value, 0
// when the line has none among its first three cells (only the label 性别
// stands before it; a 男 further on is the label 民 misread).
int32_t ValueColumn(const LineView& sex_line) {
  const int cell = SexCell(sex_line);
  return cell >= 0 && cell <= 2 ? sex_line.left(cell) : 0;
}

// Step 6: the sex character, else character 17 of the number.
void LocateSex(const LineView& v, IdCardFields& f) {
  static const std::string male = Gbk("男"), female = Gbk("女");
  const int sex = SexCell(v);
  if (sex >= 0) return Put(f.sex, std::string(v.cell(sex), 2));
  if (std::strlen(f.id_number) != 18 || f.id_number[16] < '0' || f.id_number[16] > '9') return;
  Put(f.sex, (f.id_number[16] - '0') % 2 == 0 ? female : male);
}

// Step 7, the nation. The value is printed as large as the sex, after the
// smaller label 民族 and a wide space: the value is the run of cells at the
// line's end (after the sex) whose gaps are narrower than half a character,
// each character one cell read as a hanzi or the narrow pieces heavy print
// broke it into (鄂 read 9 9 3 3), which no reading spells. Measured on
// independently drawn fronts: the label ends 46-98 columns before the
// value, characters of a value stand 2-5 apart and a broken one's pieces
// 0-3 apart, for characters 35-43 wide.
constexpr int kUnknownCell = -1;


// The width of a character of the line: the sex's, else the median height
// of the cells read as hanzi (a hanzi is about as wide as high); 0 when
// there is none.
int32_t CharacterWidth(const LineView& v, int sex) {
  if (sex >= 0) return v.right(sex) - v.left(sex);
  std::vector<int32_t> heights;
  for (int i = 0; i < v.cells; ++i)
    if (v.wide(i)) heights.push_back(v.height(i));
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
  return heights[heights.size() / 2];
}

// The value's characters: a cell index each, kUnknownCell for a character
// read as pieces. A hanzi cell narrower than seven tenths of a character
// counts as a piece; pieces join while their union is at most 1.25
// characters wide, and a group narrower than two fifths of a character is
// dropped as a speck.
std::vector<int> NationValueCells(const LineView& v) {
  std::vector<int> units;
  const int sex = SexCell(v);
  const int32_t w = CharacterWidth(v, sex);
  if (w <= 0 || v.cells <= sex + 1) return units;
  int32_t tall = 0;
  for (int i = sex + 1; i < v.cells; ++i) tall = std::max(tall, v.height(i));
  // A hanzi shorter than four fifths of the value's tallest is the label's
  // (民族 read as one, joined to the value), and so is a 族.
  static const std::string zu = Gbk("族");
  const auto in_value = [&](int i) {
    return !v.wide(i) || (5 * v.height(i) >= 4 * tall && std::strncmp(v.cell(i), zu.c_str(), 2) != 0);
  };
  int first = v.cells - 1;
  while (first > sex + 1 && 2 * (v.left(first) - v.right(first - 1)) < w && in_value(first - 1)) --first;
  int32_t piece_left = -1, piece_right = -1;
  const auto close_pieces = [&] {
    if (piece_left >= 0 && 5 * (piece_right - piece_left) >= 2 * w) units.push_back(kUnknownCell);
    piece_left = piece_right = -1;
  };
  for (int i = first; i < v.cells; ++i) {
    if (v.wide(i) && 10 * (v.right(i) - v.left(i)) >= 7 * w) {
      close_pieces();
      units.push_back(i);
      continue;
    }
    if (piece_left >= 0 && 4 * (v.right(i) - piece_left) > 5 * w) close_pieces();
    if (piece_left < 0) piece_left = v.left(i);
    piece_right = std::max(piece_right, v.right(i));
  }
  close_pieces();
  return units;
}

// The nation of as many characters as `cells` whose every character is
// among its cell's first five candidates, the one with the smallest sum of
// ranks; -1 when none is, when two tie or when a character was read as
// pieces.
constexpr int kNationRanks = 5;
int NationFromCandidates(const NewLineRecord& record, const std::vector<int>& cells) {
  if (std::find(cells.begin(), cells.end(), kUnknownCell) != cells.end()) return -1;
  LeastCostName least;
  for (int n = 0; n < kNationCount; ++n) {
    const char* name = NationName(n);
    if (name == nullptr || std::strlen(name) != 2 * cells.size()) continue;
    int cost = 0;
    for (std::size_t j = 0; j < cells.size() && cost >= 0; ++j) {
      const int rank = CandidateRank(record.candidates[static_cast<std::size_t>(cells[j])], name + 2 * j, kNationRanks);
      cost = rank < 0 ? -1 : cost + rank;
    }
    if (cost >= 0) least.Offer(n, cost);
  }
  return least.Answer();
}

// Else the nation whose characters the cells' candidates hold in most
// places, all eight candidates weighed (the least sum of ranks on equal
// places, none on a tie): one place of one or two characters, two of more.
// Before it, a value of clean sans print no listed nation spelled fell to
// 汉: 撒拉 read 撤控 (撒 the third candidate of 撤, 拉 none of 控's eight),
// and a lone 畲 of heavy print read 瘠 held 畲 as its eighth candidate.
int NationByCandidatePlaces(const NewLineRecord& record, const std::vector<int>& cells) {
  const int needed = cells.size() <= 2 ? 1 : 2;
  int best = -1, best_places = 0, best_cost = 0;
  bool tie = false;
  for (int n = 0; n < kNationCount; ++n) {
    const char* name = NationName(n);
    if (name == nullptr || std::strlen(name) != 2 * cells.size()) continue;
    int places = 0, cost = 0;
    for (std::size_t j = 0; j < cells.size(); ++j) {
      if (cells[j] == kUnknownCell) continue;
      const int rank =
          CandidateRank(record.candidates[static_cast<std::size_t>(cells[j])], name + 2 * j, kNewCellCandidates);
      if (rank < 0) continue;
      ++places;
      cost += rank;
    }
    if (places < needed) continue;
    if (best < 0 || places > best_places || (places == best_places && cost < best_cost)) {
      best = n;
      best_places = places;
      best_cost = cost;
      tie = false;
    } else if (places == best_places && cost == best_cost) {
      tie = true;
    }
  }
  return tie ? -1 : best;
}

// The nation from the value cells: the name they read, else the name their
// candidates hold, else the name they agree with in most places (a
// character read as pieces agreeing with none), first by what they read,
// then by their candidates.
int NationFromValueCells(const NewLineRecord& record, const LineView& v) {
  const std::vector<int> cells = NationValueCells(v);
  if (cells.empty() || cells.size() > 4) return -1;
  std::string read;
  for (int i : cells) read.append(i == kUnknownCell ? "??" : std::string(v.cell(i), 2));
  for (int n = 0; n < kNationCount; ++n)
    if (NationName(n) != nullptr && read == NationName(n)) return n;
  const int by_candidates = NationFromCandidates(record, cells);
  if (by_candidates >= 0) return by_candidates;
  const int by_place = NationByPlace(read);
  return by_place >= 0 ? by_place : NationByCandidatePlaces(record, cells);
}

// Else the listed nation on the line that ends last (the value follows the
// label, which may read as one: 族 as 京), "汉族" without one.
void LocateNation(const NewLineRecord& record, const LineView& v, IdCardFields& f) {
  static const std::string zu = Gbk("族");
  const int value = NationFromValueCells(record, v);
  if (value >= 0) return Put(f.nation, NationName(value) + zu);
  int last = -1;
  const char* last_end = nullptr;
  for (int i = 0; i < kNationCount; ++i) {
    const char* nation = NationName(i);
    const char* at = nation != nullptr ? FindGbkText(v.text(), nation) : nullptr;
    if (at == nullptr) continue;
    const char* end = at + std::strlen(nation);
    if (last < 0 || end > last_end) {
      last = i;
      last_end = end;
    }
  }
  if (last >= 0) return Put(f.nation, NationName(last) + zu);
  // A nation of several characters with one misread: the text after the
  // label's "族" (or after the sex, when the pale label was lost).
  const std::string line = v.text();
  for (const char* after : {"族", "男", "女"}) {
    const int at = FindGbk(line, G(after));
    if (at < 0) continue;
    const int near = NationByPlace(line.substr(static_cast<std::size_t>(at) + 2));
    if (near >= 0) return Put(f.nation, NationName(near) + zu);
    break;
  }
  Put(f.nation, Gbk("汉族"));
}

}  // namespace

std::string BirthDateFromCells(const IdLineRecord& line) {
  const LineView v(line);
  int at = -1;
  for (int s = 0; s <= 1 && at < 0; ++s) {
    if (s + 3 >= v.cells) break;
    if ((std::strncmp(v.cell(s), "1199", 4) == 0 || std::strncmp(v.cell(s), "2200", 4) == 0) && v.digit(s + 2) &&
        v.digit(s + 3))
      at = s;
  }
  if (at < 0) return {};
  std::string date = {v.cell(at)[0], v.cell(at + 1)[0], v.cell(at + 2)[0], v.cell(at + 3)[0], '/'};
  const int last_year = at + 3;
  int i = at + 4;
  if (i < v.cells && (v.wide(i) || !v.aligned(i, last_year, 2))) ++i;
  // A month or day of one or two digits at cell i; false when cell i is no
  // digit.
  const auto take_number = [&](int& k) {
    if (!v.digit(k)) return false;
    const int first = k++;
    if (v.digit(k) && v.aligned(k, first, 2) && v.left(k) - v.right(first) < 20) {
      date += {v.cell(first)[0], v.cell(k)[0]};
      ++k;
    } else {
      date += {'0', v.cell(first)[0]};
    }
    return true;
  };
  if (!take_number(i)) return {};
  date += '/';
  if (i < v.cells && (v.wide(i) || !v.aligned(i, i - 1, 2))) ++i;
  if (!take_number(i)) return {};
  return date;
}

void LocateNewFields(const NewLineRecords& records, int count, IdCardFields& f) {
  std::memset(&f, 0, sizeof f);
  count = std::min(count, kNewCardLineRecords);
  if (count <= 0) return;
  LocateNumber(LineView(records[0].line), f);
  const int n = FindNameLine(records, count);
  if (n < count)
    LocateName(records[static_cast<std::size_t>(n)], LineView(records[static_cast<std::size_t>(n)].line),
               n + 1 < count ? ValueColumn(LineView(records[static_cast<std::size_t>(n + 1)].line)) : 0, f);
  LocateAddress(records, n + 3, count, f);
  if (f.id_number[0] != '\0' && std::strlen(f.id_number) >= 14) {
    const char* d = f.id_number + 6;
    Put(f.birth_date, std::string{d[0], d[1], d[2], d[3], '/', d[4], d[5], '/', d[6], d[7]});
  } else if (n + 2 < count) {
    Put(f.birth_date, BirthDateFromCells(records[static_cast<std::size_t>(n + 2)].line));
  }
  static const NewLineRecord empty{};
  const NewLineRecord& sex_record = n + 1 < count ? records[static_cast<std::size_t>(n + 1)] : empty;
  const LineView sex_line(sex_record.line);
  LocateSex(sex_line, f);
  LocateNation(sex_record, sex_line, f);
}

}  // namespace mirrit::idcard
