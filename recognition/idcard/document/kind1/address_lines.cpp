// The address: the lines between the birth line and the validity line, or
// the lines found by their place units, each from the start of its text.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recognition/idcard/document/fields/common_street_names.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/address_number_cells.h"
#include "recognition/idcard/document/kind1/card_lines.h"
#include "recognition/idcard/document/kind1/city_by_district.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"
#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {
namespace {

using namespace address_cells;  // NOLINT(google-build-using-namespace): the number cells' rules

// Removes the first `count` cells of the line.
void DropCells(CardLineRecord& l, int count) {
  KeepCells(l, [count](int k) { return k >= count; });
}

bool LeftOfFieldColumn(const FieldLocator& f, const CardLineRecord& l) {
  return f.state.field_start_column - l.L(0) < 10;
}

// Where a line's address text starts.
int LineStart(FieldLocator& f, CardLineRecord& l) {
  int start = LabelEnd(l);
  if (LeftOfFieldColumn(f, l)) start = 0;
  if (f.fields.address[0] == '\0') start = AddressStart(f, l, start);
  return start;
}

// Whether the text at byte `at` is `name` in every character but the one
// at byte `skip`.
bool SameButOne(const std::string& read, const char* name, std::size_t skip) {
  if (read.size() != std::strlen(name)) return false;
  for (std::size_t i = 0; i + 1 < read.size(); i += 2)
    if (i != skip && read.compare(i, 2, name + i, 2) != 0) return false;
  return true;
}

// What cell k stands for when it is a character of a district that is
// none of its city's and misses several of them in that character alone
// (河南 after 天津市: 河东, 河西 and 河北): the character of the one district
// whose character is among the cell's next candidates (西 fifth at 61
// behind 南 at 34 on the independently drawn cards of documents 1-1000;
// neither 东 nor 北 among the first six), "" when none or several are.
// `before` is the address ahead of the cell: a city of the district table
// (first in the address, or after 省 or 区) and 市, then the district's
// characters before this one; the district's other characters and 区
// follow on the line.
std::string DistrictCharacter(const std::string& before, const CardLineRecord& l, int k) {
  if (!l.Wide(k)) return "";
  const std::string cell = CellText(l, k, k + 1), shi = G("市");
  for (int row = 0; row < CityDistrictRowCount(); ++row) {
    const std::string city = std::string(CityDistrictName(row, 0)) + shi;
    for (std::size_t p = 0; p <= 4; p += 2) {
      if (before.size() < city.size() + p) break;
      const std::size_t at = before.size() - p - city.size();
      if (!HasAt(before, at, city.c_str())) continue;
      if (at != 0 && !(at >= 2 && (HasAt(before, at - 2, G("省")) || HasAt(before, at - 2, G("区"))))) continue;
      for (int after = 0; 2 * (static_cast<int>(p / 2) + 1 + after) <= 6; ++after) {
        bool hanzi = true;
        for (int j = 1; j <= after; ++j) hanzi = hanzi && l.Wide(k + j) && !l.Is(k + j, G("区"));
        if (!hanzi || !l.Is(k + after + 1, G("区"))) continue;
        const std::string read = before.substr(before.size() - p) + CellText(l, k, k + after + 1);
        if (read.size() < 4) continue;
        std::string pick;
        int picks = 0;
        for (int d = 1; CityDistrictName(row, d) != nullptr; ++d) {
          const char* name = CityDistrictName(row, d);
          if (read == name) return "";
          if (SameButOne(read, name, p) && l.Alternative(k, name + p)) {
            pick.assign(name + p, 2);
            ++picks;
          }
        }
        return picks == 1 ? pick : "";
      }
    }
  }
  return "";
}

// What cell k stands for when it is a character of an address word that
// heavy print turns into a look-alike (建设 read 建没, 街道 read 街遭) beside
// the word's other character: the word's character when it is among the
// cell's next candidates, else "".
std::string AddressWordCharacter(const CardLineRecord& l, int k) {
  struct Word {
    const char* first;
    const char* second;
  };
  static const Word kWords[] = {{"街", "道"}, {"建", "设"}};
  if (!l.Wide(k)) return "";
  for (const Word& w : kWords) {
    if (l.Is(k - 1, G(w.first)) && !l.Is(k, G(w.second)) && l.Alternative(k, G(w.second))) return G(w.second);
    if (l.Is(k + 1, G(w.second)) && !l.Is(k, G(w.first)) && l.Alternative(k, G(w.first))) return G(w.first);
  }
  return "";
}

// Whether the text ends with a two-byte character.
bool EndsWithHanzi(const std::string& text) {
  bool wide = false;
  for (std::size_t i = 0; i < text.size(); i += wide ? 2 : 1) wide = IsWide(text[i]) && i + 1 < text.size();
  return wide;
}

// Whether cell k is a 一 read as a dash (an address sets a dash only
// between digits): the 一 of 第一 printed thin, or a 一 after a hanzi as
// wide as three quarters of the line's hanzi at least (桥一63号 read
// 桥-63号, 汶一34号 read 汶-34号: 41-43 columns beside hanzi of 41-44,
// varied print, documents 20001-21000 and 26001-27000), where a dash
// between digits stands about a digit wide. `last` is the address so far.
bool OneReadAsDash(const std::string& last, const CardLineRecord& l, int k) {
  if (!l.Is(k, "-")) return false;
  const std::string di = G("第");
  if (last.size() >= 2 && last.compare(last.size() - 2, 2, di) == 0) return true;
  const int32_t hanzi = HanziWidth(l, l.Cells());
  return EndsWithHanzi(last) && hanzi > 0 && 4 * l.W(k) >= 3 * hanzi;
}

// Cell k's next candidates (two bytes each), best first.
std::vector<std::string> NextCandidates(const CardLineRecord& l, int k);

// What cell k stands for when it follows a house number's digit (the
// address's last character, on this line or the one before) and is neither a digit nor a word that
// follows one (幢 read 幅 or 帽, 室 read 富 where heavy ink fills their
// strokes): the best of its next candidates that is such a word, as the
// newer fronts' addresses read; "" when none is.
std::string AfterNumberWord(const CardLineRecord& l, int k, bool after_digit) {
  if (!l.Wide(k) || !after_digit) return "";
  for (const char* word : kAfterNumberWords)
    if (l.Is(k, G(word))) return "";
  for (const std::string& next : NextCandidates(l, k))
    for (const char* word : kAfterNumberWords)
      if (next == G(word)) return next;
  return "";
}

std::vector<std::string> NextCandidates(const CardLineRecord& l, int k) {
  std::vector<std::string> next;
  for (int a = 0; k >= 0 && k < kMaxLineCharacters && a < kCellAlternatives; ++a) {
    const auto at = static_cast<std::size_t>(2 * (kCellAlternatives * k + a));
    if (l.line.alternatives[at] != '\0' && l.line.alternatives[at + 1] != '\0')
      next.emplace_back(&l.line.alternatives[at], 2);
  }
  return next;
}

// The cells of an address text (a one-byte character written twice), with
// no candidates.
void AddTextCells(const std::string& text, std::vector<PlaceCell>& cells) {
  for (std::size_t i = 0; i < text.size();) {
    const bool wide = IsWide(text[i]) && i + 1 < text.size();
    cells.push_back({wide ? text.substr(i, 2) : std::string(2, text[i]), {}});
    i += wide ? 2 : 1;
  }
}

// The text of address cells (a one-byte character written twice as one).
std::string TextOfCells(const std::vector<PlaceCell>& cells, std::size_t from = 0) {
  std::string text;
  for (std::size_t j = from; j < cells.size(); ++j)
    text += IsWide(cells[j].text[0]) ? cells[j].text : cells[j].text.substr(0, 1);
  return text;
}

// The places of the address so far read against the country's place list
// (postprocess/place_reading.h): `line` holds the cells this line appends,
// with the candidates of those read as one cell; the cells before them are
// the address's earlier lines', with their candidates where `before` is
// still what they read. Characters put right are written into `before` and
// `text`, the line's part of the address. `ends_address`: no line follows.
void ListedPlaces(FieldLocator& f, std::string& before, const std::vector<PlaceCell>& line, std::string& text,
                  bool ends_address) {
  std::vector<PlaceCell> cells;
  if (TextOfCells(f.address_cells) == before)
    cells = f.address_cells;
  else
    AddTextCells(before, cells);
  const std::size_t first = cells.size();
  cells.insert(cells.end(), line.begin(), line.end());
  f.address_cells = cells;
  const PlaceList& list = LoadedPlaceList();
  if (list.empty() || line.empty()) return;
  std::size_t line_first = first;
  // A character cut into pieces before this line's cells moves its start.
  const auto joined = [&line_first](const PlaceReading& r) {
    std::size_t before_line = 0;
    for (const std::size_t j : r.joined) before_line += j < line_first;
    line_first -= before_line;
    // A cell put in for a lost character before this line's cells too.
    for (const std::size_t j : r.inserted) line_first += j < line_first;
  };
  const PlaceReading read = ReadListedPlaces(list, cells, 0, &ModelGlyphLikeness(), true, ends_address);
  joined(read);
  const bool named = CityByDistrict(list, read, cells, line_first);
  if (named) joined(ReadListedPlaces(list, cells, 0, &ModelGlyphLikeness(), true, ends_address));
  if (read.changed == 0 && !named) return;
  f.address_cells = cells;
  std::vector<PlaceCell> earlier(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(line_first));
  before = TextOfCells(earlier);
  text = TextOfCells(cells, line_first);
}

// Appends the line's cells from `start`; `next`, when given, is the line
// the address goes on with; `ends_address`: no line follows.
void Append(FieldLocator& f, const CardLineRecord& l, int start, const CardLineRecord* next, bool ends_address) {
  const bool next_starts_yuan = next != nullptr && next->Is(0, G("元"));
  const bool next_starts_digit = next != nullptr && next->DigitCell(0);
  std::string before = Load(f.fields.address);
  std::string text;
  // The cells of `text`: those read as one cell keep their candidates.
  std::vector<PlaceCell> cells;
  std::size_t celled = 0;
  const auto add_cells = [&](const CardLineRecord* from, int k) {
    const std::string added = text.substr(celled);
    celled = text.size();
    if (from != nullptr && added.size() == 2 && IsWide(added[0])) {
      PlaceCell cell{added, NextCandidates(*from, k)};
      // The glyph weighs look-alikes of the character it was read as only.
      const auto at = static_cast<std::size_t>(k);
      if (k < kMaxLineCharacters && from->line.has_glyph[at] && from->Is(k, added.c_str())) {
        cell.glyph = from->line.glyphs[at];
        cell.has_glyph = true;
      }
      cells.push_back(std::move(cell));
      return;
    }
    AddTextCells(added, cells);
  };
  const int group_one = VillageGroupOne(l);
  for (int k = std::max(start, 0); l.Has(k); ++k) {
    add_cells(nullptr, k);
    if (k == group_one) {
      text += std::string("1") + G("组");
      break;
    }
    if (SpeckDigit(l, k) || DigitSliver(l, k) || HanziSliver(l, k) || UnitWordPiece(l, k, next_starts_yuan)) continue;
    if (YuanCutFromItsStroke(text.empty() ? before : text, l, k)) {
      text += G("元");
      ++k;
      continue;
    }
    if (const char* unit = UnitWordCells(l, k, next_starts_yuan); unit[0] != '\0') {
      text += unit;
      continue;
    }
    if (const int mark = NumberMarkCells(l, k); mark > 0) {
      text += G("号");
      k += mark - 1;
      continue;
    }
    const std::string& last = text.empty() ? before : text;
    const bool after_digit = !last.empty() && last.back() >= '0' && last.back() <= '9';
    if (PairOfOnes(l, k, next_starts_digit, text.empty() && after_digit)) {
      text += "11";
      continue;
    }
    if (const char digit = DigitReadAsHanzi(l, k); digit != '\0') {
      text += digit;
    } else if (const std::string word = AfterNumberWord(l, k, after_digit); !word.empty()) {
      text += word;
      add_cells(&l, k);
    } else if (const std::string district = DistrictCharacter(before + text, l, k); !district.empty()) {
      text += district;
      add_cells(&l, k);
    } else if (const std::string word = AddressWordCharacter(l, k); !word.empty()) {
      text += word;
    } else if (OneReadAsDash(last, l, k)) {
      text += G("一");
    } else {
      text += CellText(l, k, k + 1);
      add_cells(&l, k);
    }
  }
  add_cells(nullptr, 0);
  ListedPlaces(f, before, cells, text, ends_address);
  std::string address = before + text;
  // A common street name with one look-alike (友谊小区 read 友瞳小区), on the
  // address's cells so far where they still spell it.
  if (TextOfCells(f.address_cells) == address && ReadCommonStreetNames(f.address_cells, ModelGlyphLikeness()))
    address = TextOfCells(f.address_cells);
  Store(f.fields.address, address);
}

void AppendLines(FieldLocator& f, int first, int end) {
  for (int i = first; i < end; ++i) {
    if (!f.Valid(i)) continue;
    CardLineRecord& l = f.Line(i);
    const int start = LineStart(f, l);
    f.LowerFieldStart(l.L(start));
    int next = i + 1;
    while (next < end && !f.Valid(next)) ++next;
    Append(f, l, start, next < end ? &f.Line(next) : nullptr, next >= end);
  }
}

int PlaceUnitCount(const std::string& text) {
  int count = 0;
  for (const char* unit : {"省", "市", "镇", "县", "乡", "区"}) count += FindBytes(text, G(unit)) >= 0;
  return count;
}

}  // namespace

bool HasPlaceUnits(const std::string& text) {
  int count = 0;
  for (const char* unit : {"省", "市", "镇", "县", "区"}) count += ContainsGbk(text, G(unit));
  return count >= 2;
}

int AddressStart(FieldLocator& f, const CardLineRecord& line, int a) {
  if (a > 3) a = 0;
  const std::string text = line.Text();
  const auto province_at = [&text](std::size_t byte) {
    return byte < text.size() && ProvinceAtStart(text.c_str() + byte) >= 0;
  };
  if (HasAt(text, 2, G("址")) || province_at(4)) return 2;
  if (province_at(2)) return 1;
  if (province_at(0)) return 0;
  int k = a;
  const int32_t name_left = f.fields.name_line.left;
  if (name_left > 0)
    while (line.Has(k) && (k < 2 || line.Gap(k) <= 25) && line.R(k) < name_left) ++k;
  // A label piece read as a hanzi (住址 read 11川 before 吉林省: a 川 ending
  // at 429, 41 columns short of the sex at 470).
  while (line.Has(k + 1) && LeftOfValueColumn(f, line, k)) ++k;
  while (line.Ascii(k)) ++k;
  return k;
}

// The end of an address label whose 址 broke into strokes read as 1s
// (住11 before 云南省, heavy print, documents 24001-25000 of the varied
// cards): a line whose first cell is 住 and whose label ends at a gap
// (LabelEnd) two cells on or more; -1 for any other line.
int BrokenAddressLabelEnd(CardLineRecord& l) {
  if (!l.Is(0, G("住"))) return -1;
  const int end = LabelEnd(l);
  return end >= 2 ? end : -1;
}

void AssembleAddress(FieldLocator& f, int c, int b, int a) {
  if (c >= 0 && b >= 0) {
    int first = c + 1;
    if (f.Valid(c + 2) && StartsWith(f.Line(c + 2).Text(), G("住址"))) {
      if (f.Valid(c + 1) && HasPlaceUnits(f.Line(c + 1).Text()))
        DropCells(f.Line(c + 2), 2);
      else
        first = c + 2;
    }
    AppendLines(f, first, b);
    return;
  }
  int count = 0;
  for (int i = 0; i < f.n; ++i) {
    CardLineRecord& l = f.Line(i);
    const std::string text = l.Text();
    const int label = FindGbk(text, G("住址"));
    const int broken = label < 0 ? BrokenAddressLabelEnd(l) : -1;
    if (label < 0 && broken < 0) count += PlaceUnitCount(text);
    if (label < 0 && broken < 0 && count <= 1) continue;
    if (b == -1) {
      int start = 0;
      if (label >= 0)
        start = label / 2 + 2;
      else if (broken >= 0)
        start = broken;
      else if (!LeftOfFieldColumn(f, l) && !l.Is(2, G("省")))
        start = LabelEnd(l);
      // A validity line read past parsing (its date's digits run
      // together) still stands right above the number: the lines between
      // this one and it go on with the address.
      const int end = a - 1;
      Append(f, l, start, i + 1 < end ? &f.Line(i + 1) : nullptr, i + 1 >= end);
      if (i + 1 < end) AppendLines(f, i + 1, end);
    } else {
      AppendLines(f, i, b);
    }
    return;
  }
  if (b > 0) {
    CardLineRecord& l = f.Line(b - 1);
    Append(f, l, LeftOfFieldColumn(f, l) ? 0 : LabelEnd(l), nullptr, true);
  } else if (c >= 0 && c < f.n - 1) {
    CardLineRecord& l = f.Line(c + 1);
    const int start = LineStart(f, l);
    const bool goes_on = f.Valid(c + 2) && std::abs(f.Line(c + 2).left - l.L(start)) <= 5;
    Append(f, l, start, nullptr, !goes_on);
    if (goes_on) Append(f, f.Line(c + 2), 0, nullptr, true);
  }
}

}  // namespace mirrit::idcard
