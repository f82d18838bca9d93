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

bool AddressNumberOutOfForm(const CharRecordList& list, int accepted) {
  if (accepted < kFirstAddressLine) return false;
  const std::vector<int>& dates = DateClasses();
  int digits = 0, hanzi = 0;
  bool out_of_form = false;
  for (int i = 0; i < list.count; ++i) {
    const int c = list.records[static_cast<std::size_t>(i)].classes[0];
    if (std::find(dates.begin(), dates.end(), c) != dates.end()) return false;
    if (IsDigit(c)) {
      ++digits;
      if (i + 1 < list.count) {
        const int next = list.records[static_cast<std::size_t>(i + 1)].classes[0];
        out_of_form = out_of_form || (shared::IsHanziClass(next) && !touching::NumberEndsWell(next));
      }
    } else if (shared::IsHanziClass(c)) {
      ++hanzi;
    }
  }
  return out_of_form && digits < kMostAddressDigits && hanzi > digits;
}

}  // namespace mirrit::idcard
