// The birth-date line: year, month and day pulled from its digit cells.
#include <cstdlib>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard {
using shared::CountGbkUnits;
using shared::MaxBottom;
using shared::MinTop;

namespace {

// The line with its serifed 1s read as hanzi in a digit's box
// (ReadsAsSerifedOne; digits stand 0.4-0.65 as wide as high, hanzi about
// square) written "1": a birth date of serif print can show two of them ("上977年9
// 月上8日", 上 26 px wide and 36 high beside digits of 25-28 on documents
// 10001-11000 of the independently drawn cards), too few narrow cells
// left for a birth line.
CardLineRecord WithSerifedOnes(const CardLineRecord& l) {
  CardLineRecord out = l;
  for (int k = 0; l.Has(k) && k < kMaxLineCharacters; ++k) {
    if (!l.Wide(k) || 4 * l.W(k) > 3 * l.H(k) || !ReadsAsSerifedOne(l, k)) continue;
    out.line.text[static_cast<std::size_t>(2 * k)] = '1';
    out.line.text[static_cast<std::size_t>(2 * k + 1)] = '1';
  }
  return out;
}

// Whether the line shows a year: a 年 with four narrow cells in front and
// a 月 within the three cells behind it.
bool ShowsYearAndMonth(const CardLineRecord& l) {
  for (int k = 4; l.Has(k); ++k) {
    if (!l.Is(k, G("年")) || !l.Ascii(k - 1) || !l.Ascii(k - 2) || !l.Ascii(k - 3) || !l.Ascii(k - 4)) continue;
    for (int m = k + 1; m <= k + 3; ++m)
      if (l.Is(m, G("月"))) return true;
  }
  return false;
}

// Whether the line shows a date's three marks in their order with digits
// between them: a digit, 年, a digit, 月, a digit, 日. A year's first digit
// joined to the pale label 出生 (生1 read 口, 19 read 斟, seed 26513 and
// 26765) leaves too few narrow cells for a birth line by their count,
// while the sex line's labels broken into strokes make eight "1"s.
bool ShowsDateMarks(const CardLineRecord& l) {
  int k = 0;
  for (const char* mark : {"年", "月", "日"}) {
    while (l.Has(k) && !l.Is(k, G(mark))) ++k;
    if (!l.Has(k) || !l.DigitCell(k - 1)) return false;
    ++k;
  }
  return true;
}

// Whether cell k reads as a digit: a digit cell, or a hanzi a serifed 1
// is read as.
bool DigitLike(const CardLineRecord& l, int k) { return l.DigitCell(k) || ReadsAsSerifedOne(l, k); }

// Whether the cells from k on are one or two digits (DigitLike) and then
// `mark`; answers the mark's cell, -1 when they are not.
int DigitsThenMark(const CardLineRecord& l, int k, const char* mark) {
  int t = k;
  while (t < k + 2 && DigitLike(l, t)) ++t;
  return t > k && l.Is(t, G(mark)) ? t : -1;
}

// Whether the line shows a date's 年, its month's digits, 月, its day's
// digits and 日 one after another, whatever stands before the 年: heavy
// print runs a year's digits together into hanzi (1955 read 坐翳, varied
// print, document 28275) or reads a serifed 1 as 土 in a box wider than a
// digit's (土95土年6月土8日, 27 columns beside a height of 35, document
// 28104), and the line was taken for no birth line.
bool ShowsMonthAndDayMarks(const CardLineRecord& l) {
  for (int k = 0; l.Has(k); ++k) {
    if (!l.Is(k, G("年"))) continue;
    const int month = DigitsThenMark(l, k + 1, "月");
    return month > 0 && DigitsThenMark(l, month + 1, "日") > 0;
  }
  return false;
}

// Six narrow cells or more, or fewer beside a year and its month, where the
// month's and the day's serifed 1s read as hanzi the list above lacks (the
// day's 11 read 重 beside 卫 for the month's 1 on documents 10001-11000 of
// the independently drawn cards: four digits and one 1 left).
bool IsBirthLine(const CardLineRecord& l) {
  int32_t wide = 0, narrow = 0;
  CountGbkUnits(l.Text().c_str(), &wide, &narrow);
  const int32_t units = wide + narrow;
  return units >= 8 && units <= 15 && (narrow > 5 || ShowsYearAndMonth(l));
}

// A "主" at least twice as high as wide is a "1".
void ReadTallZhuAsOne(CardLineRecord& l, int from) {
  for (int k = from; k < l.Cells(); ++k) {
    if (l.Is(k, G("主")) && l.H(k) >= 2 * l.W(k)) {
      l.line.text[static_cast<std::size_t>(2 * k)] = '1';
      l.line.text[static_cast<std::size_t>(2 * k + 1)] = '1';
    }
  }
}

// Whether the line holds a date: a year's "19" or "20" as two digit cells
// side by side with a third digit behind, or a 年 or 月. Pale labels of the
// sex line broken into strokes read as a row of "1"s, which the shape test
// above takes for a birth line; they can read "19" too, then a hanzi (性别
// read "19" before 男 on documents 10001-11000 of the independently drawn
// cards).
bool HoldsDate(const CardLineRecord& l) {
  for (int k = 0; k + 1 < l.Cells(); ++k) {
    if (l.Is(k, G("年")) || l.Is(k, G("月"))) return true;
    const bool century = (l.Is(k, "1") && l.Is(k + 1, "9")) || (l.Is(k, "2") && l.Is(k + 1, "0"));
    if (century && l.DigitCell(k + 2)) return true;
  }
  return false;
}

// A piece of the pale label 出生 read as a digit before the year: at most
// two thirds as high as the cell after it and set apart from it. Measured
// on a kind-1 front of heavy sans print (documents 10001-11000): two
// pieces 20 and 16 rows high, the second 66 columns before the year's
// digits of 34 rows (1920年7月1日 then read 1192/0/7); the date's cells
// stood 2-21 columns apart on that line.
constexpr int32_t kLabelPieceGap = 30;

bool IsLabelPiece(const CardLineRecord& l, int k) {
  return l.Has(k + 1) && l.Ascii(k) && 3 * l.H(k) <= 2 * l.H(k + 1) && l.Gap(k + 1) > kLabelPieceGap;
}

int NextAscii(const CardLineRecord& l, int k) {
  while (l.Has(k) && !l.Ascii(k)) ++k;
  return k;
}

}  // namespace

int FindBirthLine(FieldLocator& f) {
  int c = -1;
  // A line showing a year and its month first: the sex line's labels
  // broken into strokes can read "19" before a digit as well (民族 read
  // 1191 before 傈僳, varied print, documents 24001-25000), and the birth
  // line below it then went with the address.
  for (int i = 1; i <= 3 && c < 0; ++i) {
    if (!f.Valid(i)) continue;
    const CardLineRecord l = WithSerifedOnes(f.Line(i));
    if (IsBirthLine(l) && ShowsYearAndMonth(l)) c = i;
  }
  for (int i = 1; i <= 3 && c < 0; ++i)
    if (f.Valid(i) && ShowsDateMarks(f.Line(i))) c = i;
  for (int i = 1; i <= 3 && c < 0; ++i)
    if (f.Valid(i) && ShowsMonthAndDayMarks(f.Line(i))) c = i;
  for (int i = 1; i <= 3 && c < 0; ++i)
    if (f.Valid(i) && IsBirthLine(WithSerifedOnes(f.Line(i))) && HoldsDate(f.Line(i))) c = i;
  for (int i = 1; i <= 3 && c < 0; ++i)
    if (f.Valid(i) && IsBirthLine(WithSerifedOnes(f.Line(i)))) c = i;
  if (c < 0) return -1;
  CardLineRecord& l = f.Line(c);
  l = WithSerifedOnes(l);
  IdCardFields& out = f.fields;
  int start = LabelEnd(l);
  if (f.state.field_start_column - l.L(0) < 5) start = 0;
  const int m = l.Cells();
  out.birth_digits.top = MinTop(l.line.boxes.data(), start, std::min(m, kMaxLineCharacters));
  out.birth_digits.bottom = MaxBottom(l.line.boxes.data(), start, std::min(m, kMaxLineCharacters));
  ReadTallZhuAsOne(l, start);

  std::string date;
  int i = start;
  while (l.Has(i) && (!l.Ascii(i) || l.Is(i, "-"))) ++i;
  while (IsLabelPiece(l, i)) {
    ++i;
    while (l.Has(i) && (!l.Ascii(i) || l.Is(i, "-"))) ++i;
  }
  if (!l.Has(i)) {
    Store(out.birth_date, date);
    return c;
  }
  out.birth_digits.left = l.L(i);
  f.LowerFieldStart(l.L(i));
  int take = 4;
  if (l.Is(i, "9") && l.Ascii(i + 1) && l.Byte(i + 1, 0) == '8') {
    date += '1';
    take = 3;
  }
  for (int t = 0; t < take; ++t, ++i) {
    if (!l.Has(i)) {
      Store(out.birth_date, date);
      return c;
    }
    if (l.Ascii(i)) date += l.Byte(i, 0);
  }
  date += '/';
  // Month.
  i = NextAscii(l, i);
  if (l.Has(i)) {
    date += l.Byte(i, 0);
    ++i;
    if (l.DigitCell(i) && l.Gap(i) <= 25) date += l.Byte(i++, 0);
  }
  if (l.Has(i) && l.Gap(i + 1) < 100) ++i;
  date += '/';
  // A "1" standing apart before the day is a stroke of the month mark.
  if (l.Is(i, "1") && l.Is(i + 2, G("日")) && std::abs(l.B(i) - l.B(i + 1)) > 3 && std::abs(l.B(i) - l.B(i - 2)) > 4 &&
      l.DigitCell(i + 1) && l.Gap(i + 1) > 50)
    ++i;
  // Day.
  i = NextAscii(l, i);
  if (l.Has(i)) {
    date += l.Byte(i, 0);
    out.birth_digits.right = l.R(i);
    const int next = i + 1;
    const bool one_digit = l.Is(next, "1") && l.H(i) >= 2 * l.H(next) && l.H(next) < 20 && l.Byte(i, 0) > '2';
    if (!one_digit && l.Ascii(next) &&
        (l.Gap(next) < 26 || (l.Is(i, "1") && l.Is(next + 1, G("日")) && l.Gap(next) <= 30))) {
      date += l.Byte(next, 0);
      out.birth_digits.right = l.R(next);
    }
  }
  Store(out.birth_date, date);
  return c;
}

}  // namespace mirrit::idcard
