#include "recognition/idcard/document/newcard/new_front_fields.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "recognition/idcard/document/fields/number_check.h"
#include "recognition/idcard/document/newcard/new_front_internal.h"

namespace mirrit::idcard {
using new_front::FindNameLine;
using new_front::LineView;
using new_front::LocateAddress;
using new_front::LocateName;
using new_front::LocateNation;
using new_front::LocateSex;
using new_front::Put;
using new_front::ValueColumn;

namespace {

// Step 1: the number from line 0.
void LocateNumber(const LineView& number, IdCardFields& f) {
  const int bytes = 2 * number.cells;
  if (bytes < 32) return;
  const int first = bytes <= 37 ? 0 : number.cells - 18;
  Put(f.id_number, number.Text(first, number.cells));
}

// The birth date: the number's date (its characters 7-14) where
// the number's check holds. A number failing its check has a digit misread
// or was printed so, and its date need not be the birth date: a front
// printing 123456789012345678 read 7890-12-34, no date at all, beside a
// clearly printed 1999 年 9 月 9 日. The printed date is taken then where it
// reads as a calendar date; else the date of a number of 14 characters or
// more (a 0 read C is mended after), else what the printed line read.
std::string BirthDate(const std::string& number, const std::string& printed) {
  const bool printed_date =
      printed.size() == 10 && CalendarDate(printed.substr(0, 4) + printed.substr(5, 2) + printed.substr(8, 2));
  if (number.size() >= 14 && (NumberDateChecked(number) || !printed_date))
    return number.substr(6, 4) + '/' + number.substr(10, 2) + '/' + number.substr(12, 2);
  return printed;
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
  Put(f.birth_date,
      BirthDate(f.id_number,
                n + 2 < count ? BirthDateFromCells(records[static_cast<std::size_t>(n + 2)].line) : std::string()));
  static const NewLineRecord empty{};
  const NewLineRecord& sex_record = n + 1 < count ? records[static_cast<std::size_t>(n + 1)] : empty;
  const LineView sex_line(sex_record.line);
  LocateSex(sex_line, f);
  LocateNation(sex_record, sex_line, f);
}

}  // namespace mirrit::idcard
