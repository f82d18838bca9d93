// What the newer card front's field steps share: a view of one read line
// and its cells, the cells of the address the address rules correct, the
// least-cost choice of the place and nation rules, and the steps the field
// location calls in its order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_fields.h"
#include "recognition/idcard/document/newcard/new_line_reading.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard::new_front {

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
    shared::CellsToText(cell(first), end - first, out.data());
    out.resize(strnlen(out.data(), out.size()));
    return out;
  }
};

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  korvan::text::CopyGbkField(field, N, text);
}

// One cell of the address: its text (two bytes), width and height, and
// its candidates.
struct AddressCell {
  std::string text;
  int32_t width = 0;
  int32_t height = 0;
  const CellCandidates* candidates = nullptr;
  // The glyph the cell was read from, while `text` is what it was read as.
  const shared::GlyphVector* glyph = nullptr;
};
using AddressCells = std::vector<AddressCell>;

inline bool IsDigitCell(const std::string& cell) { return cell.size() == 2 && cell[0] == cell[1] && cell[0] >= '0' && cell[0] <= '9'; }
inline bool DigitAt(const AddressCells& a, std::size_t j) { return j < a.size() && IsDigitCell(a[j].text); }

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

// The steps LocateNewFields calls: the name line and the name
// (new_front_name.cpp), the address (new_front_address.cpp, its place rules
// in new_front_address_places.cpp, the common street names in
// new_front_street_names.cpp), the column the values start at, the sex
// and the nation (new_front_sex_nation.cpp).
int FindNameLine(const NewLineRecords& records, int count);
void LocateName(const NewLineRecord& record, const LineView& v, int32_t value_column, IdCardFields& f);
void LocateAddress(const NewLineRecords& records, int first, int count, IdCardFields& f);
void PiecesBeforeProvince(AddressCells& a);
void ProvinceAndCity(AddressCells& a);
void ListedPlaces(AddressCells& a);
void CommonStreetNames(AddressCells& a);
int32_t ValueColumn(const LineView& sex_line);
void LocateSex(const LineView& v, IdCardFields& f);
void LocateNation(const NewLineRecord& record, const LineView& v, IdCardFields& f);

}  // namespace mirrit::idcard::new_front
