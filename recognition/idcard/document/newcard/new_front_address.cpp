// Step 4 of the newer card front: the address lines, their cells corrected
// by the address rules in chain order (the place rules are in
// new_front_address_places.cpp).
#include "recognition/idcard/document/newcard/new_front_internal.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard::new_front {
using shared::CellsToText;

namespace {

using korvan::text::Gbk;

// A "1" of a CJK face (a bar with a foot) read as a hanzi of one vertical
// stroke and bars (王 工 土 士 上 卫, and 玉 where a speck of spread ink
// sits beside the stroke: 1851号 read 185玉号): the cell is as narrow as a
// digit (at most seven tenths of its height, or of the address's hanzi
// width: a hanzi is about as wide as high, and a face's flagged and footed
// 1 as wide as its other digits, 26 columns beside hanzi of 44-46 and
// digits 34 high) and stands beside a digit, between what ends a house
// number and the unit's 单 (号1单元 read 号土单元), or between a village's
// 村 and the 组 that ends the address (村1组 read 村士组).
// A serif 1 whose flag and foot stand apart from its thin stem reads 二 (1191号
// read 二191号, 101号 read 10二号: 19-21 columns by 33-34 rows beside
// digits of 33-35, varied print, documents 26001-27000); a printed 二 is
// wider than high.
constexpr const char* kOneLookAlikes[] = {"王", "工", "土", "士", "上", "卫", "玉", "二"};
constexpr const char* kBeforeUnitWords[] = {"号", "楼", "栋", "幢"};

// The median width of the address's cells read as hanzi at least three
// quarters as wide as high; 0 when there is none.
int32_t HanziWidth(const AddressCells& a) {
  std::vector<int32_t> widths;
  for (const AddressCell& c : a)
    if (static_cast<unsigned char>(c.text[0]) >= 0x80 && 4 * c.width >= 3 * c.height) widths.push_back(c.width);
  if (widths.empty()) return 0;
  std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
  return widths[widths.size() / 2];
}

bool UnitNumberPlace(const AddressCells& a, std::size_t j) {
  if (j == 0 || j + 1 >= a.size() || a[j + 1].text != G("单")) return false;
  for (const char* word : kBeforeUnitWords)
    if (a[j - 1].text == G(word)) return true;
  return false;
}

bool GroupNumberPlace(const AddressCells& a, std::size_t j) {
  return j > 0 && j + 2 == a.size() && a[j - 1].text == G("村") && a[j + 1].text == G("组");
}

void NarrowOnesBesideDigits(AddressCells& a) {
  const int32_t hanzi = HanziWidth(a);
  for (std::size_t j = 0; j < a.size(); ++j) {
    AddressCell& c = a[j];
    const bool narrow = 10 * c.width <= 7 * c.height || 10 * c.width <= 7 * hanzi;
    if (!narrow ||
        !(DigitAt(a, j + 1) || (j > 0 && DigitAt(a, j - 1)) || UnitNumberPlace(a, j) || GroupNumberPlace(a, j)))
      continue;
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

// Two 1s of a house, unit or room number run together by spread ink read
// as 且 (11号 read 且号, 1148室 read 且48室, 311号 read 3且号): a 且 beside
// a digit or before what follows a number is the two 1s. 且 stands in
// place names (且末县), never beside a number. Heavy serif print joins
// them into 竹 (115号 read 竹5号: 34 rows beside a 5 of 33, where the
// line's hanzi stand 37-40, varied print, documents 26001-27000), which
// place names do set beside numbers (紫竹5号): a 竹 is the two 1s only
// when no higher than a digit beside it and its tenth, or before the word
// after a number and lower than that word by a tenth at least. So are 丝
// and 丑, which other heavy print makes of them (117号 read 丝7号, 110号
// read 丑0号: 32-35 rows beside digits of 33-34, documents 30001-31000).
bool ElevenLookAlike(const AddressCells& a, std::size_t j) {
  if (a[j].text == G("且")) return true;
  if (a[j].text != G("竹") && a[j].text != G("丝") && a[j].text != G("丑")) return false;
  for (const std::size_t d : {j - 1, j + 1})
    if (DigitAt(a, d) && 10 * a[j].height <= 11 * a[d].height) return true;
  if (j + 1 >= a.size() || 10 * a[j].height > 9 * a[j + 1].height) return false;
  for (const char* word : kAfterNumberWords)
    if (a[j + 1].text == G(word)) return true;
  return false;
}

void ElevenReadAsOneHanzi(AddressCells& a) {
  for (std::size_t j = 0; j < a.size(); ++j) {
    if (!ElevenLookAlike(a, j)) continue;
    bool number = DigitAt(a, j + 1) || (j > 0 && DigitAt(a, j - 1));
    for (const char* word : kAfterNumberWords)
      number = number || (j + 1 < a.size() && a[j + 1].text == G(word));
    if (!number) continue;
    a[j].text = "11";
    a[j].width /= 2;
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(j) + 1, a[j]);
    ++j;
  }
}

// A 7 of a house number read 了 (7号楼 read 了号楼, 47号 read 4了号): a 了
// beside a digit or before what follows a number is the 7; no place name
// sets 了 there.
void SevenReadAsLiao(AddressCells& a) {
  for (std::size_t j = 0; j < a.size(); ++j) {
    if (a[j].text != G("了")) continue;
    bool number = DigitAt(a, j + 1) || (j > 0 && DigitAt(a, j - 1));
    for (const char* word : kAfterNumberWords)
      number = number || (j + 1 < a.size() && a[j + 1].text == G(word));
    if (number) a[j].text = "77";
  }
}

// Address words whose characters heavy print turns into look-alikes (街道
// read 街遭, 单元 read 辇元, 建设 read 建没): the cell beside the word's
// other character takes the word's character when its candidates hold it.
// The unit's 单元 follows its number: 单 in a place name stays with what
// follows it (单光屯 is no 单元屯).
struct AddressWord {
  const char* first;
  const char* second;
  bool after_number;
};
const AddressWord kAddressWords[] = {{"街", "道", false}, {"单", "元", true}, {"建", "设", false}};

void AddressWords(AddressCells& a) {
  for (std::size_t j = 0; j < a.size(); ++j) {
    const std::string previous = j > 0 ? a[j - 1].text : std::string();
    const std::string next = j + 1 < a.size() ? a[j + 1].text : std::string();
    for (const AddressWord& w : kAddressWords) {
      if (previous == G(w.first) && a[j].text != G(w.second) && (!w.after_number || (j > 1 && DigitAt(a, j - 2))) &&
          CandidateRank(*a[j].candidates, G(w.second), kNewCellCandidates) > 0)
        a[j].text = G(w.second);
      else if (next == G(w.second) && a[j].text != G(w.first) && (!w.after_number || (j > 0 && DigitAt(a, j - 1))) &&
               CandidateRank(*a[j].candidates, G(w.first), kNewCellCandidates) > 0)
        a[j].text = G(w.first);
    }
  }
}

// A 一 read as a dash, which an address sets only between digits: after 第
// (第一) printed thin, or after a hanzi and as wide as three quarters of
// the address's hanzi at least (桥一63号 read 桥-63号: 41 columns beside
// hanzi of 41, varied print, documents 26001-27000), where a dash between
// digits stands about a digit wide.
void OneReadAsDash(AddressCells& a) {
  const int32_t hanzi = HanziWidth(a);
  for (std::size_t j = 1; j < a.size(); ++j) {
    if (a[j].text != "--") continue;
    const bool after_hanzi = static_cast<unsigned char>(a[j - 1].text[0]) >= 0x80;
    if (a[j - 1].text == G("第") || (after_hanzi && hanzi > 0 && 4 * a[j].width >= 3 * hanzi)) a[j].text = G("一");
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

// A building's 楼 after its number's 号 that heavy print reads as 樱, 楼
// among its candidates (12号楼 read 12号樱; on 2000 varied tuning fronts
// twice, 楼 the cell's second and fourth candidate). 樱 follows no house
// number.
void BuildingLookAlike(AddressCells& a) {
  for (std::size_t j = 2; j < a.size(); ++j)
    if (a[j].text == G("樱") && a[j - 1].text == G("号") && DigitAt(a, j - 2) &&
        CandidateRank(*a[j].candidates, G("楼"), kNewCellCandidates) > 0)
      a[j].text = G("楼");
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

// A speck inside a house number read as a digit (21号 read 211号, the
// second 1 4 columns wide and 7 rows high beside a 1 of 32): a digit cell
// after a digit at most a third as high as it is no digit and is dropped
// (a 号's lower half read as a digit stands about half a digit high).
void SpeckInNumber(AddressCells& a) {
  for (std::size_t j = 1; j < a.size();) {
    if (DigitAt(a, j) && DigitAt(a, j - 1) && 3 * a[j].height <= a[j - 1].height)
      a.erase(a.begin() + static_cast<std::ptrdiff_t>(j));
    else
      ++j;
  }
}

// A speck after the address's closing 号 or 室 read as a digit: at most
// two thirds as high as the hanzi before it (measured: a speck 8x18 after a
// 号 34 high; the address's digits stand 0.73-0.80 of its hanzi's height).
void SpeckAfterLastWord(AddressCells& a) {
  const std::size_t n = a.size();
  if (n < 2 || !DigitAt(a, n - 1) || (a[n - 2].text != G("号") && a[n - 2].text != G("室"))) return;
  if (3 * a[n - 1].height <= 2 * a[n - 2].height) a.pop_back();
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

// A digit of a number read as a sign (172号 read 1)2号: a 7 of heavy print
// taken for a bracket): a one-byte cell other than a digit or the dash
// between numbers, standing between two digits, takes the first digit
// among its candidates; no address sets a sign inside a number.
void SignBetweenDigits(AddressCells& a) {
  for (std::size_t j = 1; j + 1 < a.size(); ++j) {
    if (!DigitAt(a, j - 1) || !DigitAt(a, j + 1) || !IsOneByteCell(a[j].text) || IsDigitCell(a[j].text) ||
        a[j].text[0] == '-' || a[j].candidates == nullptr)
      continue;
    for (int k = 0; k < a[j].candidates->count; ++k) {
      const std::string c = shared::ClassText(a[j].candidates->classes[static_cast<std::size_t>(k)]);
      if (c.size() == 1 && c[0] >= '0' && c[0] <= '9') {
        a[j].text = std::string(2, c[0]);
        break;
      }
    }
  }
}

// What follows a house number (kAfterNumberWords: 幢 read 幅, 室 read 萱
// or 富). A character after a digit that is none of them, and no digit,
// takes the best candidate that is one; the address's last character,
// where no candidate is one, the word its glyph lies nearest, when about
// as near as the character read (1163室 read 1163萱).
bool IsAfterNumber(const std::string& cell) {
  for (const char* c : kAfterNumberWords)
    if (cell == G(c)) return true;
  return false;
}

const char* AfterNumberByGlyph(const AddressCell& cell) {
  if (cell.glyph == nullptr || cell.candidates == nullptr || cell.candidates->count == 0 ||
      shared::ClassText(cell.candidates->classes[0]) != cell.text)
    return nullptr;
  PlaceCell read{cell.text, {}, *cell.glyph, true};
  const char* best = nullptr;
  int best_farther = kMaxLookAlikePercent + 1;
  for (const char* c : kAfterNumberWords) {
    const int farther = ModelGlyphLikeness().PercentFarther(read, G(c));
    if (farther >= 0 && farther < best_farther) {
      best = c;
      best_farther = farther;
    }
  }
  return best;
}

void AfterNumbers(AddressCells& a) {
  for (std::size_t j = 1; j < a.size(); ++j) {
    if (!DigitAt(a, j - 1) || IsDigitCell(a[j].text) || IsAfterNumber(a[j].text)) continue;
    const char* best = nullptr;
    int best_rank = kNewCellCandidates;
    for (const char* c : kAfterNumberWords) {
      const int rank = CandidateRank(*a[j].candidates, G(c), kNewCellCandidates);
      if (rank > 0 && rank < best_rank) {
        best = c;
        best_rank = rank;
      }
    }
    if (best == nullptr && j + 1 == a.size()) best = AfterNumberByGlyph(a[j]);
    if (best != nullptr) a[j].text = G(best);
  }
}

// A road's, street's or village's name ends with its word right before the
// house or group number (和平路335号, 石牛村11组). Heavy print turns that word
// into a look-alike (大小台村7号 read 大小台利7号: 村 the cell's eighth
// candidate, its glyph 45 % farther than 利's). A hanzi before a number,
// itself after none and no word that follows one, takes the first of its
// candidates that ends such a name when its glyph lies at most twice as far
// from it as from the character read. A word read right lies far nearer
// its own prototypes than any other's, and keeps.
constexpr const char* kNameEndWords[] = {"村", "路", "街", "屯"};

bool EndsName(const std::string& cell) {
  for (const char* c : kNameEndWords)
    if (cell == G(c)) return true;
  return false;
}

void NameEndBeforeNumber(AddressCells& a) {
  for (std::size_t j = 1; j + 1 < a.size(); ++j) {
    AddressCell& cell = a[j];
    if (!DigitAt(a, j + 1) || DigitAt(a, j - 1) || IsDigitCell(cell.text) || EndsName(cell.text) ||
        IsAfterNumber(cell.text) || cell.glyph == nullptr || cell.candidates == nullptr ||
        cell.candidates->count == 0 || shared::ClassText(cell.candidates->classes[0]) != cell.text)
      continue;
    for (int k = 1; k < cell.candidates->count; ++k) {
      const std::string c = shared::ClassText(cell.candidates->classes[static_cast<std::size_t>(k)]);
      if (!EndsName(c)) continue;
      const int farther = ModelGlyphLikeness().PercentFarther(PlaceCell{cell.text, {}, *cell.glyph, true}, c);
      if (farther >= 0 && farther <= kMaxLookAlikePercent) cell.text = c;
      break;
    }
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
// the pieces of the province's first hanzi before the province is read;
// the listed places once the tables have put the province and its city
// right; a 号 cut in two before the 1s read 且 or 竹, the 7s read 了 and the narrow "1"s, whose look-alikes its right
// half may read as, and after it (its right half may be read as a sign) a sign between digits, a speck inside a number
// dropped once the 号's halves are joined (a low half may stand beside the number's digits) and before the rules that
// weigh a number's digits; digits before the words after a number, so that those see them; a 号 put right before the
// search among the candidates of what follows a number; a unit's joined 1 put before the unit word, which then reads
// the cell as 单, and a room's before its 室, before that search takes a candidate of the joined cell for the word; 建
// before the other address words, which read the 设 beside it; the word that ends a name before its number once the
// words after numbers are read; the common street names once the word after them is; the speck last, once 号 and 室
// are read.
using AddressRule = void (*)(AddressCells&);
constexpr AddressRule kAddressCellRules[] = {
    MouthSplitIntoOnes,   PiecesBeforeProvince, ProvinceAndCity,      ListedPlaces,    NumberSignHalves,
    SpeckInNumber,        SignBetweenDigits,    ElevenReadAsOneHanzi, SevenReadAsLiao, NarrowOnesBesideDigits,
    NumberSignLookAlikes, UnitOneJoined,        RoomOneJoined,        UnitWord,        BuildLookAlikes,
    BuildingLookAlike,    AddressWords,         OneReadAsDash,        AfterNumbers,    VillageGroup,
    NameEndBeforeNumber,  CommonStreetNames,    SpeckAfterLastWord};

}  // namespace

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
    for (int c = start; c < v.cells; ++c) {
      const auto k = static_cast<std::size_t>(c);
      cells.push_back({std::string(v.cell(c), 2), v.right(c) - v.left(c), v.height(c), &record.candidates[k],
                       record.line.has_glyph[k] ? &record.line.glyphs[k] : nullptr});
    }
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

}  // namespace mirrit::idcard::new_front
