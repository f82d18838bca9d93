// The validity line: start date and span, read from the line above the
// ID number or, failing that, from a line searched by its words.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/card_lines.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/kind1/validity_date_cells.h"

namespace mirrit::idcard {
using shared::CountGbkUnits;

bool ReadsAsSerifedOne(const CardLineRecord& l, int k) {
  for (const char* one : {"士", "土", "工", "卫", "上"})
    if (l.Is(k, G(one))) return true;
  return false;
}

namespace {

// A parse over the cells of one line.
struct DateWalk {
  FieldLocator& f;
  const CardLineRecord& line;
  int i = 0;  // current cell
  std::string date;

  char D(int k) const { return line.Byte(k, 0); }
  bool Mark(int k) const { return line.Is(k, G("年")) || line.Is(k, G("月")) || line.Is(k, G("日")); }
  void CountMark(int k) {
    if (Mark(k)) ++f.state.date_marks;
  }
};

// The cell of the date's "年": the first "年" with four narrow cells in
// front of it and the month's digit behind it (the "年" of a span ends the
// line); -1 when there is none.
int YearMark(const CardLineRecord& l) {
  for (int k = 4; l.Has(k); ++k) {
    if (!l.Is(k, G("年"))) continue;
    if (l.Ascii(k - 1) && l.Ascii(k - 2) && l.Ascii(k - 3) && l.Ascii(k - 4) && l.Ascii(k + 1)) return k;
    return -1;
  }
  return -1;
}

// The cell of a date's "年" behind a year run into the label in front of
// it (YearRunIntoLabel) and before the month's digit; -1 when the line's
// first "年" is no such.
int YearMarkBehindLabelRun(const CardLineRecord& l) {
  for (int k = 4; l.Has(k); ++k)
    if (l.Is(k, G("年"))) return YearRunIntoLabel(l, k - 3) && l.Ascii(k + 1) ? k : -1;
  return -1;
}

// The year; false when the line ends first.
bool ValidityYear(DateWalk& w) {
  const CardLineRecord& l = w.line;
  while (l.Has(w.i) && l.Wide(w.i)) ++w.i;
  // A year is four digits: narrow cells before them, up to its "年", are
  // what is left of a pale label (seen on the tuning cards, seeds 1-100,
  // as one or two stray "1"s in front of the year).
  int run = 0;
  while (l.Has(w.i + run) && l.Ascii(w.i + run)) ++run;
  if (run > 4 && run <= 6 && l.Is(w.i + run, G("年"))) w.i += run - 4;
  // Heavier pieces of the label (read as hanzi or digits before the year)
  // leave the walk short of the year; the four cells in front of the
  // line's first "年" are the year then.
  const int mark = YearMark(l);
  if (mark - 4 > w.i) w.i = mark - 4;
  // A year run into the label keeps three digits: the walk takes three
  // from a 9 or a 0, and the assembly puts its century back.
  const int run_in = mark < 0 ? YearMarkBehindLabelRun(l) : -1;
  if (run_in - 3 > w.i) w.i = run_in - 3;
  if (!l.Has(w.i)) return false;
  const int take = (w.D(w.i) == '9' || w.D(w.i) == '0') ? 3 : 4;
  for (int t = 0; t < take; ++t, ++w.i) {
    if (!l.Has(w.i)) return false;
    if (l.Ascii(w.i)) w.date += w.D(w.i);
  }
  return true;
}

// "/", and the separator after the year (stepping back first when
// the year took a digit of the month).
void ValiditySeparator(DateWalk& w) {
  const CardLineRecord& l = w.line;
  w.date += '/';
  const int i = w.i;
  const bool back = (l.Is(i, "1") && l.Ascii(i + 1) && (w.D(i + 1) == '1' || w.D(i + 1) == '2') && l.Gap(i) > 50) ||
                    (l.Ascii(i) && l.Wide(i + 1) && l.Gap(i) > 60) ||
                    (l.Ascii(i) && l.Gap(i) > 80 && l.Gap(i + 1) > 60 && l.Ascii(i + 1));
  if (back) --w.i;
  w.CountMark(w.i);
  ++w.i;
}

// The month's digits and "/".
void ValidityMonth(DateWalk& w) {
  const CardLineRecord& l = w.line;
  const int i = w.i;
  const char first = l.Wide(i) ? '0' : w.D(i);
  if (first != '\0') w.date += first;
  ++w.i;
  const int k = w.i;
  const int32_t db = std::abs(l.B(k) - l.B(k - 1)), dt = std::abs(l.T(k) - l.T(k - 1));
  if (l.Ascii(k) && (first == '0' || first == '1') && db < 10 && dt < 10 && (db < 6 || dt < 8) && l.Gap(k) <= 27) {
    w.date += w.D(k);
    ++w.i;
  }
  w.date += '/';
  if (l.Is(w.i, G("月"))) ++w.f.state.date_marks;
}

// The separator before the day and the day's first digit.
int ValidityDayFirst(DateWalk& w) {
  const CardLineRecord& l = w.line;
  const int i = w.i;
  const int32_t dh = std::abs(l.H(i) - l.H(i - 1)), dw = std::abs(l.W(i) - l.W(i - 1));
  const bool separator = l.Wide(i) || dh > 10 || l.Gap(i) < 40 ||
                         (l.Gap(i) < 60 && (dh > 2 || l.Cells() - i < 5 || w.D(i) > '3' || dw > 2));
  if (separator) ++w.i;
  const int cur = w.i;
  if (!l.Has(cur)) return -1;
  w.date += l.Wide(cur) ? '0' : w.D(cur);
  ++w.i;
  return cur;
}

// The day's second digit, with the repairs of touching digits.
void ValidityDaySecond(DateWalk& w, int cur) {
  const CardLineRecord& l = w.line;
  const int next = cur + 1;
  const char c = w.date.back(), nx = w.D(next);
  if (l.Ascii(next) && c >= '0' && c <= '3' && 3 * l.H(next) > 2 * l.H(cur) && l.Gap(next) <= 22) {
    if (c == '3' && nx >= '2') {
      if (l.T(next) >= l.T(cur) - 5 || l.W(next) >= 20 || std::abs(l.W(next) - l.W(cur)) > 3 || nx == '9')
        w.date += nx == '4' ? '1' : '0';
      else
        w.date += '1';
    } else {
      const bool eight_of_mark =
          nx == '8' && std::abs(l.B(next) - l.B(cur)) > 4 && l.B(next) == l.B(next + 1) && l.Wide(next + 1);
      // A "0" that is the left piece of a broken "日"; a "0" followed by
      // the whole "日" (or the "目" heavy print makes of it) is the day's
      // own digit (the tenth of the month), and so is one followed by a
      // hanzi as wide as the month's "月" nearly, whatever it is read as
      // (a serif "日" read 口: what is left of a broken one is narrower).
      const bool whole_mark_after =
          l.Is(next + 1, G("日")) || l.Is(next + 1, G("目")) ||
          (l.Wide(next + 1) && l.Is(cur - 1, G("月")) && 4 * l.W(next + 1) >= 3 * l.W(cur - 1));
      const bool zero_of_mark = w.f.state.date_marks == 2 && nx == '0' && c == '1' && l.H(cur) >= l.H(next) - 5 &&
                                l.H(next) < l.H(next + 1) && !whole_mark_after;
      if (!eight_of_mark && !zero_of_mark) w.date += nx;
    }
    w.i = next + 1;
    return;
  }
  const int after = next + 1;
  if (c == '3' && l.Is(next, G("日")) && l.Is(after, G("日")) && l.Gap(next) <= 9 &&
      std::abs(l.B(cur) - l.B(next)) <= 2 && l.B(next) - l.B(after) > 9) {
    w.date += '0';
  } else if (c == '3' && l.Is(next, "1") && l.Is(after, G("日")) && l.Gap(next) <= 15 &&
             std::abs(l.B(cur) - l.B(next)) <= 2 && std::abs(l.B(next) - l.B(after)) <= 4) {
    w.date += '1';
  } else if (c == '3' && l.Is(next, G("卜")) && l.Gap(next) <= 8 && std::abs(l.B(cur) - l.B(next)) <= 2 &&
             std::abs(l.B(next) - l.B(after)) <= 4) {
    w.date += '1';
  } else if (l.Wide(after) && l.W(next) >= l.W(after) + 5 && l.T(next) - l.T(after) > 3 &&
             std::abs(l.T(cur) - l.T(next)) <= 1) {
    w.date += '0';
  }
}

// Whether the line's last two cells are "长期" (its "期" read 朔 by heavy
// print).
bool EndsForGood(const CardLineRecord& l) {
  const int m = l.Cells();
  return m >= 2 && l.Is(m - 2, G("长")) && (l.Is(m - 1, G("期")) || l.Is(m - 1, G("朔")));
}

// Whether what follows the date is "长期" read as other hanzi, 期 cut in
// two (民1明 on document 585 of the independently drawn cards): two hanzi
// or more, no 年, and no digit but a 1 (a piece of a cut hanzi). A span of
// years always shows a digit other than 1 (5, 10, 20).
bool ForGoodInPieces(const CardLineRecord& l, int32_t date_right) {
  int hanzi = 0;
  for (int k = 0; l.Has(k); ++k) {
    if (l.L(k) <= date_right) continue;
    if (l.Is(k, G("年")) || l.Is(k, G("个")) || l.Is(k, G("月"))) return false;
    if (l.Ascii(k)) {
      if (!l.Is(k, "1")) return false;
    } else {
      ++hanzi;
    }
  }
  return hanzi >= 2;
}

// Whether the line ends in the span's "年", or in a hanzi read in its place
// with "年" among its next candidates (竿 for a 年 whose strokes ran
// together): a walk back from an end not taken for "年" runs over the
// date's digits and takes the year's first two for the span.
bool EndsInYearWord(const CardLineRecord& l) {
  const int m = l.Cells();
  return m >= 1 && (l.Is(m - 1, G("年")) || (l.Wide(m - 1) && l.Alternative(m - 1, G("年"))));
}

// The span read from the end of the line.
void ValiditySpan(FieldLocator& f, const CardLineRecord& l, int32_t date_right) {
  const int m = l.Cells();
  IdCardFields& out = f.fields;
  // A line ending in "长期" is of a card valid for good, however far the
  // date walk went into it.
  if (EndsForGood(l)) {
    Store(out.valid_span, G("长期"));
    out.validity_span = {l.L(m - 2), l.R(m - 1), l.top, l.bottom};
    return;
  }
  // "长" behind the date and no "年" after it: "长期", its "期" read as
  // whatever heavy print makes of it (朔, or a "1" beside 月).
  for (int k = 0; l.Has(k); ++k) {
    if (l.L(k) <= date_right || !l.Is(k, G("长"))) continue;
    bool year = false;
    for (int t = k + 1; l.Has(t); ++t) year |= l.Is(t, G("年"));
    if (year) break;
    Store(out.valid_span, G("长期"));
    out.validity_span = {l.L(k), l.R(m - 1), l.top, l.bottom};
    return;
  }
  if (ForGoodInPieces(l, date_right)) {
    Store(out.valid_span, G("长期"));
    out.validity_span = {date_right + 1, l.R(m - 1), l.top, l.bottom};
    return;
  }
  if (l.Bytes() > 10 && l.L(m - 3) > 799 && EndsInYearWord(l) && l.Is(m - 2, "0") && DigitOf(l, m - 3) != '\0') {
    Store(out.valid_span, std::string(1, DigitOf(l, m - 3)) + "0");
    out.validity_span = {l.L(m - 3), l.R(m - 2), l.top, l.bottom};
    return;
  }
  int found = -1;
  for (int k = m - 1; k >= 0 && found < 0; --k)
    if (l.Ascii(k) && (k != m - 1 || l.Ascii(k - 1))) found = k;
  if (found < 0) return;
  if (found != m - 1 && l.L(found + 1) < date_right) return;
  const bool ends_ascii = l.Ascii(m - 1), ends_year = EndsInYearWord(l);
  int start = found, steps = 0;
  while (start > 0 && l.Ascii(start - 1)) {
    const int k = start - 1;
    if (ends_year && steps >= 2) break;
    if (l.H(found) - l.H(k) > 15 && l.H(k) < 26) break;
    if (l.H(found) - l.H(k) > 15) break;
    if (ends_ascii && std::abs(l.T(k) - l.T(found)) > 7) break;
    start = k;
    ++steps;
  }
  // "二" read for the "2" of "20年".
  std::string span;
  int stop = start;
  if (start > 0 && l.Is(start - 1, G("二")) && l.Is(start, "0") && l.Is(start + 1, G("年"))) {
    span = "2";
    --start;
    stop = start + 1;
  }
  for (; stop < m && l.Ascii(stop) && span.size() < 2; ++stop) span += l.Byte(stop, 0);
  out.validity_span = {l.L(start), l.R(stop - 1), l.top, l.bottom};
  if (l.Is(stop, G("个")) || l.Is(stop + 1, G("月"))) {
    span += G("个月");
  } else if (l.Bytes() - 2 * start > 9 &&
             ContainsGbk(l.Text().substr(2 * static_cast<std::size_t>(start)), G("长期"))) {
    span = G("长期");
  } else if (span == "0") {
    const int32_t w1 = l.W(start - 1), w2 = l.W(start - 2);
    if (w1 < w2 + 15 || (w1 < 30 && w2 < 10))
      span = "10";
    else if (w1 >= w2 + 17)
      span = "20";
  } else if (span == "1" && l.Is(stop, G("口")) && l.Wide(stop + 1)) {
    span = "10";
  } else if (span == "02" && l.Is(stop, "0")) {
    span = "20";
  }
  Store(out.valid_span, span);
}

}  // namespace

bool ReadsDottedDate(const CardLineRecord& l) {
  std::string date;
  return DottedDate(DateCells(l), date) >= 0;
}

bool ReadsYearMark(const CardLineRecord& l) { return YearMark(DateCells(l)) >= 0; }

int ParseValidityLine(FieldLocator& f, int a) {
  if (a < 0 || !f.Valid(a - 1)) return -1;
  const CardLineRecord l = DateCells(f.Line(a - 1));
  if (l.Bytes() < 12) return -1;
  f.fields.validity_line.left = l.left;
  DateWalk w{f, l, 0, {}};
  const int dotted_end = DottedDate(l, w.date);
  if (dotted_end >= 0) {
    w.i = dotted_end;
  } else {
    w.date.clear();
    if (!ValidityYear(w)) return -1;
    ValiditySeparator(w);
    ValidityMonth(w);
    const int cur = ValidityDayFirst(w);
    if (cur < 0) return -1;
    ValidityDaySecond(w, cur);
  }
  const int last = w.i - 1;
  if (l.Is(w.i, G("日"))) ++f.state.date_marks;
  f.fields.validity_line.right = l.R(last);
  f.fields.validity_line.top = l.top;
  f.fields.validity_line.bottom = l.bottom;
  if (w.date.size() <= 2) return -1;
  Store(f.fields.valid_from, w.date);
  ValiditySpan(f, l, l.R(last));
  return a - 1;
}

namespace {

// The fallback parse of a validity line found by its words.
void ParseFoundValidityLine(FieldLocator& f, const CardLineRecord& l) {
  IdCardFields& out = f.fields;
  out.validity_line.left = l.left;
  const int m = l.Cells();
  int i = 0;
  while (i < m && !(l.Ascii(i) && l.Gap(i + 1) < 21)) ++i;
  std::string date;
  for (int t = 0; t < 4 && i < m; ++t, ++i) date += l.Byte(i, 0);
  const auto separator = [&](const char* mark) {
    if (l.Is(i, G(mark))) ++f.state.date_marks;
    ++i;
    date += '/';
  };
  const auto two_digits = [&](char max_first, bool height_test) {
    const char first = l.Wide(i) ? '0' : l.Byte(i, 0);
    date += first;
    const int k = i + 1;
    ++i;
    const bool tall = !height_test || 2 * l.H(k - 1) / 3 < l.H(k) + 2;
    if (l.Ascii(k) && first >= '0' && first <= max_first && l.Gap(k) <= 20 && tall) {
      date += l.Byte(k, 0);
      ++i;
    }
  };
  separator("年");
  two_digits('1', false);
  separator("月");
  two_digits('3', true);
  if (l.Is(i, G("日"))) ++f.state.date_marks;
  out.validity_line.right = l.R(i - 1);
  out.validity_line.top = l.top;
  out.validity_line.bottom = l.bottom;
  Store(out.valid_from, date);
  // A card valid for good: the last digits before "长期" are the date's
  // day, not a span.
  const int forever = FindGbk(CellText(l, i, m), G("长期"));
  if (forever >= 0) {
    Store(out.valid_span, G("长期"));
    out.validity_span = {l.L(i), l.right, l.top, l.bottom};
    return;
  }
  int last = -1;
  for (int k = m - 1; k >= 0 && last < 0; --k)
    if (l.Ascii(k)) last = k;
  if (last < 0) return;
  int first = last;
  while (first > 0 && l.Ascii(first - 1)) --first;
  if (l.Is(first - 1, G("个")) || l.Is(first, G("月"))) {
    Store(out.valid_span, G("个月"));
    out.validity_span = {l.L(first), l.right, l.top, l.bottom};
  } else {
    Store(out.valid_span, CellText(l, first, last + 1));
    out.validity_span = {l.L(first), l.R(last), l.top, l.bottom};
  }
}

}  // namespace

namespace {

// The validity line searched by its words; -1 when there is none.
int FindValidityLineByWords(FieldLocator& f) {
  const int lowest = f.n < 9 ? f.n - 4 : f.n - 5;
  for (int i = f.n - 1; i > 2 && i >= lowest; --i) {
    const CardLineRecord& l = f.Line(i);
    const std::string text = l.Text();
    int32_t wide = 0, narrow = 0;
    CountGbkUnits(text.c_str(), &wide, &narrow);
    if (wide + narrow <= 12 || narrow < 7 || narrow > 12) continue;
    if (ContainsGbk(text, G("出生"))) return -1;
    bool validity = false;
    for (const char* word : {"签发", "有效", "效期", "期限", "日", "月", "年"}) validity |= ContainsGbk(text, G(word));
    if (!validity) continue;
    ParseFoundValidityLine(f, l);
    return i;
  }
  return -1;
}

}  // namespace

int FindValidityLine(FieldLocator& f, int a) {
  const int parsed = ParseValidityLine(f, a);
  if (parsed >= 0) return parsed;
  const int found = FindValidityLineByWords(f);
  // No date read from the line above the number: a card valid for good
  // still shows it by the line's end.
  if (found < 0 && a > 0 && f.Valid(a - 1) && EndsForGood(f.Line(a - 1))) Store(f.fields.valid_span, G("长期"));
  return found;
}

}  // namespace mirrit::idcard
