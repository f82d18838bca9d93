// Whether code lines keep their format's layout, and how many of their
// check digits hold.
#include "recognition/travel/document/code_line_decoding.h"

#include <cstring>
#include <string>
#include <string_view>

#include "recognition/travel/document/code_line_internal.h"
#include "recognition/travel/document/dates/date_centuries.h"

namespace mirrit::travel {

using namespace code_line_internal;

namespace {

// What a position of a layout holds: a letter or filler ('a'), a digit
// ('9'), a sex ('s'), any code-line character ('x'); one pattern character
// per position.
bool FitsLayout(const CodeLine& line, std::string_view layout) {
  if (line.length != static_cast<int>(layout.size()) || !IsCodeLineText(line.text, line.length)) return false;
  for (int i = 0; i < line.length; ++i) {
    const char c = line.At(i);
    const bool letter = (c >= 'A' && c <= 'Z') || c == '<';
    switch (layout[static_cast<std::size_t>(i)]) {
      case 'a':
        if (!letter) return false;
        break;
      case '9':
        if (!IsDigit(c)) return false;
        break;
      case 's':
        if (c != 'M' && c != 'F' && c != '<') return false;
        break;
      default: break;
    }
  }
  return true;
}

// A line of names: letters and fillers, a letter first, the surname ended
// by a filler pair.
bool NamesLine(const CodeLine& line, int from) {
  if (!(line.At(from) >= 'A' && line.At(from) <= 'Z')) return false;
  for (int i = from; i < line.length; ++i)
    if (IsDigit(line.At(i))) return false;
  return std::strstr(line.text + from, "<<") != nullptr;
}

// Six digits at `at` that are a date (a month of 1-12, a day of 1-31), or
// zeros as specimens print for a date they do not give.
bool DateOrZeros(const CodeLine& line, int at) {
  if (line.Range(at, at + 6) == "000000") return true;
  const ShortDate date = CodeDate(line, at);
  return date.known && date.mm >= 1 && date.mm <= 12 && date.dd >= 1 && date.dd <= 31;
}

// The French national card's second line (two lines of 36): a number of
// twelve with its check, given names, the birth with its check, the sex
// and the check of both lines; a visa's or TD2 card's has digits at 13-19
// where this one has names.
inline constexpr const char* kNationalCardLine2 = "xxxxxxxxxxxx9aaaaaaaaaaaaaa9999999s9";

bool NationalCardLines(const CodeLine& line1, const CodeLine& line2) {
  return line1.length == 36 && FitsLayout(line2, kNationalCardLine2) && DateOrZeros(line2, 27);
}

}  // namespace

bool WellFormedCodeLines(TravelDocSlots* slots, int line_count) {
  if (line_count == 3) {
    const CodeLine l1 = LineOf(slots, kSlotCodeLine1Of3);
    const CodeLine l2 = LineOf(slots, kSlotCodeLine1);
    const CodeLine l3 = LineOf(slots, kSlotCodeLine2);
    // The document code's second character may be a digit ("C1").
    return FitsLayout(l1, "axaaaxxxxxxxxxxxxxxxxxxxxxxxxx") && l1.At(0) != '<' &&
           FitsLayout(l2, "9999999s999999xaaaxxxxxxxxxxx9") && DateOrZeros(l2, 0) && DateOrZeros(l2, 8) &&
           FitsLayout(l3, std::string(30, 'a')) && NamesLine(l3, 0);
  }
  const CodeLine l1 = LineOf(slots, kSlotCodeLine1);
  const CodeLine l2 = LineOf(slots, kSlotCodeLine2);
  if (l1.length == 44)
    return FitsLayout(l1, std::string(44, 'a')) && l1.At(0) != '<' && NamesLine(l1, 5) &&
           FitsLayout(l2, "xxxxxxxxx9aaa9999999s9999999xxxxxxxxxxxxxxx9") && DateOrZeros(l2, 13) && DateOrZeros(l2, 21);
  if (l1.length != 36 || !FitsLayout(l1, std::string(36, 'a')) || l1.At(0) == '<') return false;
  // A visa's second line as a passport's up to its expiry check, or the
  // national card's: its number, given names, birth, sex and checks.
  return (NamesLine(l1, 5) && FitsLayout(l2, "xxxxxxxxx9aaa9999999s9999999xxxxxxxx") && DateOrZeros(l2, 13) &&
          DateOrZeros(l2, 21)) ||
         NationalCardLines(l1, l2);
}

bool NationalCardCodeLines(TravelDocSlots* slots) {
  return NationalCardLines(LineOf(slots, kSlotCodeLine1), LineOf(slots, kSlotCodeLine2));
}

CodeChecks CountCodeChecks(TravelDocSlots* slots, int line_count) {
  CodeChecks checks;
  checks.well_formed = WellFormedCodeLines(slots, line_count);
  auto count = [&](const CodeLine& line, int from, int length, int check) {
    // A blank optional field with a filler check neither holds nor fails.
    if (check < line.length && IsBlankFieldWithFillerCheck(line.text, from, length, check)) return;
    ++checks.total;
    if (check < line.length && Holds(line.text, from, length, check)) ++checks.held;
  };
  // A date holds only as a date: "000000" with its check "0" is none.
  auto count_date = [&](const CodeLine& line, int from) {
    ++checks.total;
    if (from + 6 >= line.length || !Holds(line.text, from, 6, from + 6)) return;
    const ShortDate date = ShortDateOfCode(line.text + from);
    if (date.known && date.mm >= 1 && date.mm <= 12 && date.dd >= 1 && date.dd <= 31) ++checks.held;
  };
  if (line_count == 3) {
    const CodeLine line1 = LineOf(slots, kSlotCodeLine1Of3);
    const CodeLine line2 = LineOf(slots, kSlotCodeLine1);
    // The permit's number field or the card's document number.
    const bool permit = line1.At(0) == 'C' && line1.At(1) == '<';
    count(line1, 5, permit ? 21 : 9, permit ? 26 : 14);
    count_date(line2, 0);
    count_date(line2, 8);
    return checks;
  }
  const CodeLine line2 = LineOf(slots, kSlotCodeLine2);
  if (NationalCardLines(LineOf(slots, kSlotCodeLine1), line2)) {
    count(line2, 0, 12, 12);
    count_date(line2, 27);
    // The last check covers line 1 and line 2 up to it.
    const std::string both = std::string(LineOf(slots, kSlotCodeLine1).text, 36) + line2.Range(0, 35);
    ++checks.total;
    if (CodeCheckDigit(both.c_str(), static_cast<int>(both.size())) == line2.At(35)) ++checks.held;
    return checks;
  }
  count(line2, 0, 9, 9);
  count_date(line2, 13);
  count_date(line2, 21);
  if (line2.length == 44) count(line2, 28, 14, 42);
  return checks;
}

bool IsCodeLineText(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (!IsDigit(c) && !(c >= 'A' && c <= 'Z') && c != '<') return false;
  }
  return true;
}

}  // namespace mirrit::travel
