#include "recognition/idcard/document/kind1/validity_shape_reread.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/kind1/validity_reread.h"
#include "recognition/idcard/document/newcard/validity_shape_reading.h"

namespace mirrit::idcard {
namespace {

// The first cell of the line read as a digit; -1 when it has none.
int FirstDigitCell(const CardLineRecord& l) {
  for (int k = 0; l.Has(k); ++k)
    if (l.DigitCell(k)) return k;
  return -1;
}

// A dotted start's digits: YYYY MM DD.
constexpr std::size_t kDottedStartDigits = 8;

// Whether the eight digits of a dotted start, as its cells read them, name
// a month and a day of it: a start of whole cells whose day is no day (11
// with a dot touching its 1 read 51) is taken from what is left of it by
// the field rules, a guess.
bool NamesMonthAndDay(const std::string& digits) {
  const auto two = [&digits](std::size_t at) { return 10 * (digits[at] - '0') + (digits[at + 1] - '0'); };
  const int month = two(4), day = two(6);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Whether a start as the field rules store it ("YYYY/M/D", a year of three
// digits whose first was lost) is the date the eight digits of a dotted
// start name.
bool StartOfDigits(const char* from, const std::string& digits) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(from, "%d/%d/%d", &year, &month, &day) != 3) return false;
  const auto number = [&digits](std::size_t at, std::size_t count) { return std::stoi(digits.substr(at, count)); };
  const bool same_year = year == number(0, 4) || (year < 1000 && year == number(1, 3));
  return same_year && month == number(4, 2) && day == number(6, 2);
}

// Whether cell k is a word of the label (有 效 期 限) read as itself, no
// year's digits run together read 期 (DigitsReadAsSpanWord).
bool LabelWord(const CardLineRecord& l, int k) {
  for (const char* word : {"有", "效", "期", "限"})
    if (l.Is(k, G(word))) return !DigitsReadAsSpanWord(l, k);
  return false;
}

// Whether a digit cell of the start other than a 1 stands far narrower
// than the start's other such digits (their median width), or far wider
// where a month or a day begins: a digit partly lost reads as another one
// narrower (the 4 of 2000.04.16 read as a 6 17 columns wide beside digits
// of 22-25), and a dot joined to the digit after it as another digit a dot
// wider (.1 of 2004.01.11 read as a 3 27 wide beside 22-24).
// On the tuning cards the shape read right the starts with a digit 0.74 of
// the median and with a day's first digit 1.125 of it, and wrongly a start
// the field rules had read right whose 8 stood 0.92 of it (22 beside 24,
// 1986.01.14 read 1990.01.14); no start with a month's or day's first
// digit wider than the median was read wrongly by its shape. The limits lie
// between: four fifths, and seventeen sixteenths.
constexpr int kMonthDigit = 4, kDayDigit = 6;
bool DigitOfOddWidth(const CardLineRecord& l, int first, int32_t span_left) {
  std::vector<int32_t> widths;
  std::vector<int> places;
  int digit = 0;
  for (int k = first; l.Has(k) && l.R(k) < span_left; ++k) {
    if (!l.DigitCell(k)) continue;
    if (l.Byte(k, 0) != '1') {
      widths.push_back(l.W(k));
      places.push_back(digit);
    }
    ++digit;
  }
  if (widths.size() < 3) return false;
  std::vector<int32_t> sorted = widths;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const int32_t median = sorted[sorted.size() / 2];
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (5 * widths[i] < 4 * median) return true;
    const bool begins_month_or_day = places[i] == kMonthDigit || places[i] == kDayDigit;
    if (begins_month_or_day && 16 * widths[i] > 17 * median) return true;
  }
  return false;
}

// Whether the cell in front of the start's first digit `first` is the
// year's 1 read as a hanzi of bars (ReadsAsSerifedOne): heavy print sets
// the 1 with serifs as wide as a digit, and the start fitted from the 9
// behind it lost its year's first digit (1988.02.10, 土 29 columns wide
// beside digits of 28-30, two columns before the 9). It stands no wider
// than a digit and a quarter, and closer to the digit than half a digit.
bool YearOneInFront(const CardLineRecord& l, int first, int32_t digit) {
  const int k = first - 1;
  if (k < 0 || !ReadsAsSerifedOne(l, k)) return false;
  return 4 * l.W(k) <= 5 * digit && 2 * l.Gap(first) < digit;
}

// Rows kept beyond the middle of the start's digit tops and bottoms: a
// twentieth of their height. The cells' own boxes stray a row or two from
// the middle; a tenth kept the ink of the line above that ran into the
// tops of the 8 and the dot of 1988.02.10 (four rows above the digits'
// middle top beside a height of 41).
constexpr int32_t kRowReachDivisor = 20;

}  // namespace

void DottedStartInkRows(const CardLineRecord& l, int first, int32_t span_left, int32_t* top, int32_t* bottom) {
  std::vector<int32_t> tops, bottoms;
  for (int k = first; l.Has(k) && l.R(k) < span_left; ++k)
    if (l.DigitCell(k)) {
      tops.push_back(l.T(k));
      bottoms.push_back(l.B(k));
    }
  if (tops.size() < 4) return;
  const auto middle = [](std::vector<int32_t>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const int32_t t = middle(tops), b = middle(bottoms), reach = (b - t) / kRowReachDivisor;
  if (b <= t) return;
  *top = std::max(*top, t - reach);
  *bottom = std::min(*bottom, b + reach);
}

int DottedStartCell(const CardLineRecord& l, int32_t span_left) {
  int first = FirstDigitCell(l);
  const int32_t digit = LineDigitWidth(l, span_left);
  if (first < 0 || digit <= 0) return first;
  for (int k = first + 1; l.Has(k) && l.R(k) < span_left; ++k)
    if (l.DigitCell(k) && l.Gap(k) >= digit) first = k;
  // Behind the label's last word read as itself, wherever the gaps stand.
  int word = -1;
  for (int k = 0; l.Has(k) && l.R(k) < span_left; ++k)
    if (LabelWord(l, k)) word = k;
  for (int k = word + 1; word >= 0 && l.Has(k) && l.R(k) < span_left; ++k)
    if (l.DigitCell(k)) {
      first = std::max(first, k);
      break;
    }
  return YearOneInFront(l, first, digit) ? first - 1 : first;
}

bool DottedStartInDoubt(const CardLineRecord& l, const char* from, int32_t span_left) {
  const int first = DottedStartCell(l, span_left);
  if (first < 0) return false;
  bool hanzi = false;
  std::string digits;
  for (int k = first; l.Has(k) && l.R(k) < span_left; ++k) {
    if (l.Is(k, G("年")) || l.Is(k, G("月")) || l.Is(k, G("日"))) return false;
    hanzi |= l.Wide(k);
    if (l.DigitCell(k)) digits += l.Byte(k, 0);
  }
  if (hanzi || !ReadsAsCalendarDate(from) || DigitOfOddWidth(l, first, span_left)) return true;
  // Eight digit cells that name no month or day, or another start than
  // the one the field rules took from the line.
  return digits.size() == kDottedStartDigits && (!NamesMonthAndDay(digits) || !StartOfDigits(from, digits));
}

void RereadDottedStartByShape(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord* records,
                              int n, IdCardFields& fields) {
  const int v = LineAboveNumber(records, n, fields.id_number_line);
  if (v < 0) return;
  const CardLineRecord& l = records[v];
  const int32_t span_left = fields.validity_span.left;
  const int first = DottedStartCell(l, span_left);
  if (first < 0 || span_left <= l.L(first) || fields.valid_span[0] == '\0') return;
  if (!DottedStartInDoubt(l, fields.valid_from, span_left)) return;
  // The start ends with the last cell before the span.
  int32_t right = -1;
  for (int k = first; l.Has(k) && l.R(k) < span_left; ++k) right = l.R(k);
  int32_t top = l.top, bottom = l.bottom;
  DottedStartInkRows(l, first, span_left, &top, &bottom);
  const PixelWindow box{l.L(first), right, l.top, l.bottom};
  const std::optional<ValidityDates> dates = ReadValidityStartByShape(pixels, width, height, box, top, bottom);
  if (!dates) return;
  std::string from = dates->from;
  for (char& c : from)
    if (c == '-') c = '/';
  Store(fields.valid_from, from);
}

}  // namespace mirrit::idcard
