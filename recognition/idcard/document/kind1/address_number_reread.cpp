#include "recognition/idcard/document/kind1/address_number_reread.h"

#include <algorithm>
#include <vector>

#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {

namespace {

// The name, the sex and nation, and the birth date come first.
constexpr int kFirstAddressLine = 3;
// A line of this many digits or more is a number or a date.
constexpr int kMostAddressDigits = 10;

// What only a date holds (its dots are read as no character).
const std::vector<int>& DateClasses() {
  static const std::vector<int> classes = [] {
    std::vector<int> c;
    for (const char* t : {"年", "月", "日"})
      if (const auto k = shared::ClassesOfText(t); k && k->size() == 1) c.push_back((*k)[0]);
    return c;
  }();
  return classes;
}

}  // namespace

namespace {

// What an address line's records hold: digits, hanzi, whether a number
// ends out of form, and whether one is a date (a 年, 月 or 日).
struct AddressShape {
  int digits = 0;
  int hanzi = 0;
  bool out_of_form = false;
  // An 8 read with a 3 next among its candidates, or a 0 with a 6 among
  // them, in a number that ends as house numbers do (before 号, 单, 室 ...).
  bool digit_in_doubt = false;
  bool date = false;
  // A 年, 月 or 日 right after a digit, as a date prints them; a place's
  // name may hold one after a hanzi (月湖区, 青年路).
  bool date_after_digit = false;
  // What a house, unit or room number ends with (号 室 单 ...).
  bool number_form = false;
};

// A digit the classifier barely tells from another that only its shape
// on an address line settles: an 8 with a 3 next, a 0 with a 6 among its
// candidates.
bool InDoubt(const CharRecord& r) {
  if (r.classes[0] == shared::DigitClass(8)) return r.classes[1] == shared::DigitClass(3);
  return r.classes[0] == shared::DigitClass(0) &&
         std::find(r.classes.begin() + 1, r.classes.end(), shared::DigitClass(6)) != r.classes.end();
}

AddressShape ShapeOf(const CharRecordList& list) {
  const std::vector<int>& dates = DateClasses();
  AddressShape s;
  for (int i = 0; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    const int c = r.classes[0];
    if (std::find(dates.begin(), dates.end(), c) != dates.end()) {
      s.date = true;
      s.date_after_digit =
          s.date_after_digit || (i > 0 && IsDigit(list.records[static_cast<std::size_t>(i - 1)].classes[0]));
    }
    if (touching::IsNumberForm(c)) s.number_form = true;
    if (IsDigit(c)) {
      ++s.digits;
      if (InDoubt(r)) {
        int j = i + 1;
        while (j < list.count && IsDigit(list.records[static_cast<std::size_t>(j)].classes[0])) ++j;
        s.digit_in_doubt = s.digit_in_doubt ||
                           (j < list.count && touching::IsNumberForm(list.records[static_cast<std::size_t>(j)].classes[0]));
      }
      if (i + 1 < list.count) {
        const int next = list.records[static_cast<std::size_t>(i + 1)].classes[0];
        s.out_of_form = s.out_of_form || (shared::IsHanziClass(next) && !touching::NumberEndsWell(next));
      }
    } else if (shared::IsHanziClass(c)) {
      ++s.hanzi;
    }
  }
  return s;
}

// A line of the address's place (its hanzi outnumber its digits) or one
// of its house number, the tail of an address wrapped onto a line of its
// own (号8单元854室).
bool AddressShaped(const AddressShape& s, int accepted) {
  return accepted >= kFirstAddressLine && !s.date && s.digits < kMostAddressDigits;
}

}  // namespace

bool AddressNumberOutOfForm(const CharRecordList& list, int accepted) {
  const AddressShape s = ShapeOf(list);
  return accepted >= kFirstAddressLine && !s.date_after_digit && s.digits < kMostAddressDigits &&
         (s.hanzi > s.digits || s.number_form) && s.out_of_form;
}

bool AddressDigitInDoubt(const CharRecordList& list, int accepted) {
  const AddressShape s = ShapeOf(list);
  return AddressShaped(s, accepted) && s.digit_in_doubt;
}

bool AddressNumberCellInDoubt(const CharRecordList& list, int accepted, bool in_doubt) {
  const AddressShape s = ShapeOf(list);
  return in_doubt && accepted >= kFirstAddressLine && s.digits < kMostAddressDigits && s.number_form;
}

namespace {

// The middle width of the hanzi before the line's last record; 0 where
// fewer than kLeastHanziBeforeJoinedEnd stand there.
int MiddleHanziWidthBeforeLast(const CharRecordList& list) {
  std::vector<int> widths;
  for (int i = 0; i + 1 < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    if (shared::IsHanziClass(r.classes[0])) widths.push_back(r.width);
  }
  if (widths.size() < kLeastHanziBeforeJoinedEnd) return 0;
  std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
  return widths[widths.size() / 2];
}

// Whether the line reads as an address of more hanzi than digits, with a
// record before its last.
bool AddressOfHanzi(const CharRecordList& list, int accepted) {
  const AddressShape s = ShapeOf(list);
  return list.count >= 2 && AddressShaped(s, accepted) && s.hanzi > s.digits;
}

}  // namespace

bool AddressEndJoined(const CharRecordList& list, int accepted) {
  if (!AddressOfHanzi(list, accepted)) return false;
  const CharRecord& last = list.records[static_cast<std::size_t>(list.count - 1)];
  if (!shared::IsHanziClass(last.classes[0])) return false;
  const int middle = MiddleHanziWidthBeforeLast(list);
  return middle > 0 && 10 * last.width >= kJoinedEndTenths * middle;
}

bool AddressEndsWithDigitPiece(const CharRecordList& list, int accepted) {
  if (!AddressOfHanzi(list, accepted)) return false;
  const CharRecord& last = list.records[static_cast<std::size_t>(list.count - 1)];
  const int before = list.records[static_cast<std::size_t>(list.count - 2)].classes[0];
  if (!IsDigit(before) || !shared::IsAlnumClass(last.classes[0]) || IsDigit(last.classes[0])) return false;
  const int middle = MiddleHanziWidthBeforeLast(list);
  return middle > 0 && 2 * last.width < middle;
}

}  // namespace mirrit::idcard
