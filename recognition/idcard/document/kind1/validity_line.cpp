// The validity line: start date and span, read from the line above the
// ID number or, failing that, from a line searched by its words.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/card_lines.h"
#include "recognition/idcard/document/kind1/field_location.h"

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

// Whether hanzi cell k, with no digit among its first candidates, stands
// between two digit cells as high as they are and at most three quarters
// as wide as the narrower: a 1, the one narrow digit (a serifed 1 read 五,
// 17 px wide beside digits of 23-25 and as high, on document 642 of the
// independently drawn cards).
bool NarrowOneBetweenDigits(const CardLineRecord& l, int k) {
  if (k < 1 || !l.Wide(k) || !l.Has(k + 1) || !l.DigitCell(k - 1) || !l.DigitCell(k + 1)) return false;
  const int32_t w = std::min(l.W(k - 1), l.W(k + 1)), h = std::min(l.H(k - 1), l.H(k + 1));
  return 4 * l.W(k) <= 3 * w && 10 * l.H(k) >= 9 * h;
}

// The digit of cell k: its own byte, or "1" for the hanzi a serifed "1"
// is read as (ReadsAsSerifedOne), which a date or a span never holds; 0
// for any other cell.
char DigitOf(const CardLineRecord& l, int k) {
  if (l.DigitCell(k)) return l.Byte(k, 0);
  if (ReadsAsSerifedOne(l, k)) return '1';
  // A hanzi in a digit's box (digits stand 0.4-0.65 as wide as high,
  // hanzi about square) is the digit among its first candidates (丁, 了
  // for 7 on the independently drawn cards of documents 1-1000).
  if (l.Wide(k) && 4 * l.W(k) <= 3 * l.H(k) && k < kMaxLineCharacters && l.line.digit[static_cast<std::size_t>(k)])
    return l.line.digit[static_cast<std::size_t>(k)];
  if (NarrowOneBetweenDigits(l, k)) return '1';
  return '\0';
}

// The cell of a date's "年": the first "年" with four narrow cells in
// front of it, whatever follows; -1 when there is none.
int YearWordMark(const CardLineRecord& l) {
  for (int k = 4; l.Has(k); ++k)
    if (l.Is(k, G("年")) && l.Ascii(k - 1) && l.Ascii(k - 2) && l.Ascii(k - 3) && l.Ascii(k - 4)) return k;
  return -1;
}

// Whether cell k is a serifed "1" read as a hanzi in a digit's box (digits
// stand 0.4-0.65 as wide as high, hanzi about square).
bool SerifedOneCell(const CardLineRecord& l, int k) {
  return l.Wide(k) && 4 * l.W(k) <= 3 * l.H(k) && DigitOf(l, k) == '1';
}

// The "年" of a year whose 1 is read as a hanzi ("上994年" on documents
// 10001-11000 of the independently drawn cards, where 上 stands 17-18 px
// wide beside digits of 21-23 and as high): the first "年" with four cells
// in front, each narrow or such a 1, one of them a 1 so read; -1 when
// there is none.
int YearMarkOfSerifedOnes(const CardLineRecord& l) {
  for (int k = 4; l.Has(k); ++k) {
    if (!l.Is(k, G("年"))) continue;
    bool year = true, serifed = false;
    for (int t = k - 4; t < k && year; ++t) {
      serifed = serifed || SerifedOneCell(l, t);
      year = l.Ascii(t) || SerifedOneCell(l, t);
    }
    if (year && serifed) return k;
  }
  return -1;
}

// The line with the hanzi a serifed "1" is read as (see DigitOf) written
// "1" in the year in front of its "年" and from there up to the day's
// "日", where a date printed with words holds only digits and its marks:
// the walk below reads digits by their bytes.
CardLineRecord WithSerifedOnes(const CardLineRecord& l) {
  CardLineRecord out = l;
  int mark = YearWordMark(l);
  if (mark < 0) mark = YearMarkOfSerifedOnes(l);
  if (mark < 0) return out;
  for (int k = mark - 4; k < mark; ++k) {
    if (SerifedOneCell(l, k)) {
      out.line.text[static_cast<std::size_t>(2 * k)] = '1';
      out.line.text[static_cast<std::size_t>(2 * k + 1)] = '1';
    }
  }
  for (int k = mark + 1; l.Has(k) && !l.Is(k, G("日")) && !l.Is(k, G("目")); ++k) {
    if (l.Wide(k) && DigitOf(l, k) == '1') {
      out.line.text[static_cast<std::size_t>(2 * k)] = '1';
      out.line.text[static_cast<std::size_t>(2 * k + 1)] = '1';
    }
  }
  return out;
}

// Whether cell k stands apart from the cell before it by the room of a
// dot, beside the pitch from cell k to the next: its gap 8 px wider (on the
// tuning cards and the independently drawn ones of seed 1, 15 px or more
// beside 2-6 px within a pair), or, where a narrow "1" makes the gaps
// uneven, the distance of the cells' middles 6 px longer (a dot adds some
// 9-11 px to a pitch of 25 on the independently drawn cards of seed 1).
bool DotRoom(const CardLineRecord& l, int k, int32_t gap, int32_t pitch) {
  constexpr int32_t kDotGap = 8, kDotPitch = 6;
  const auto middle2 = [&l](int c) { return l.L(c) + l.R(c); };  // twice the middle
  return l.Gap(k) >= gap + kDotGap || middle2(k) - middle2(k - 1) >= 2 * (pitch + kDotPitch);
}

// Pitch from cell k - 1 to cell k, middle to middle, rounded down.
int32_t Pitch(const CardLineRecord& l, int k) { return (l.L(k) + l.R(k) - l.L(k - 1) - l.R(k - 1)) / 2; }

// A date printed "2001.11.24": its dots are dropped by the line reader, so
// it is read as eight digits, the month's and the day's pair each set apart
// from what is before it by the room of a dot. The first such run of the
// line, wherever pieces of the label leave it; answers the cell after it,
// -1 when there is none.
int DottedDate(const CardLineRecord& l, std::string& date) {
  for (int j = 0; l.Has(j + 7); ++j) {
    bool digits = true;
    for (int t = 0; t < 8 && digits; ++t) digits = DigitOf(l, j + t) != '\0';
    if (!digits) continue;
    if (!DotRoom(l, j + 4, l.Gap(j + 5), Pitch(l, j + 5)) || !DotRoom(l, j + 6, l.Gap(j + 7), Pitch(l, j + 7)))
      continue;
    const int32_t year_gap = std::min({l.Gap(j + 1), l.Gap(j + 2), l.Gap(j + 3)});
    const int32_t year_pitch = std::min({Pitch(l, j + 1), Pitch(l, j + 2), Pitch(l, j + 3)});
    if (!DotRoom(l, j + 4, year_gap, year_pitch)) continue;
    date.clear();
    for (int t = 0; t < 8; ++t) {
      if (t == 4 || t == 6) date += '/';
      date += DigitOf(l, j + t);
    }
    return j + 8;
  }
  return -1;
}

// The line without the cells a date's dot is read as on its own: a
// narrow cell between digits, a quarter as wide as the narrower of them or
// less, or half as high as the lower of them or less (on the independently
// drawn cards of documents 1-1000 dots read "1" 4 px wide beside digits
// 18-23 wide, or 9 px high beside digits of 33; a 1 stands 15 wide or
// wider and as high as the other digits).
CardLineRecord WithoutDotCells(const CardLineRecord& l) {
  CardLineRecord out = l;
  KeepCells(out, [&l](int k) {
    const bool between_digits = l.Ascii(k) && DigitOf(l, k - 1) != '\0' && DigitOf(l, k + 1) != '\0';
    const bool thin = 4 * l.W(k) <= std::min(l.W(k - 1), l.W(k + 1));
    const bool low = 2 * l.H(k) <= std::min(l.H(k - 1), l.H(k + 1));
    return !(between_digits && (thin || low));
  });
  return out;
}

// Median width of the year's four digit cells from `first` on.
int32_t YearDigitWidth(const CardLineRecord& l, int first) {
  std::array<int32_t, 4> w{};
  for (int t = 0; t < 4; ++t) w[static_cast<std::size_t>(t)] = l.W(first + t);
  std::sort(w.begin(), w.end());
  return w[2];
}

// Whether cell k, no digit, is as wide as a pair of serifed 1s printed side
// by side: a quarter wider than the year's digits at least, at most two of
// them and their gap. On the independently drawn cards of documents 1-1000
// such a pair read as one hanzi (且, 萁, 直, 置) stands 31-40 px wide beside
// year digits of 21-25 (a lone 1 of 13-18).
bool PairOfOnesBox(const CardLineRecord& l, int k, int32_t digit) {
  if (!l.Wide(k) || DigitOf(l, k) != '\0' || digit <= 0) return false;
  return 4 * l.W(k) >= 5 * digit && l.W(k) <= 2 * digit + 10;
}

// The cell of the month's or the day's pair read as one hanzi: in a date of
// words a cell between 年 and 月 or between 月 and 日 (the year's 年 with its
// four digits in front); in a dotted date the cell right after the year's
// four digits, set apart from them and from the day's two digits behind it
// by the room of a dot (a gap 8 px wider than the year's and the day's own,
// as DotRoom measures it), or the cell after the month's two digits set
// apart from them so. -1 when there is none.
int MergedPairOfOnes(const CardLineRecord& l) {
  const int mark = YearWordMark(l);
  if (mark >= 0) {
    const int32_t digit = YearDigitWidth(l, mark - 4);
    for (int k = mark + 1; l.Has(k + 1) && k <= mark + 4; ++k) {
      const bool month = l.Is(k - 1, G("年")) && l.Is(k + 1, G("月"));
      const bool day = l.Is(k - 1, G("月")) && (l.Is(k + 1, G("日")) || l.Is(k + 1, G("目")));
      if ((month || day) && PairOfOnesBox(l, k, digit)) return k;
    }
  }
  constexpr int32_t kDotGap = 8;
  for (int j = 0; l.Has(j + 6); ++j) {
    // A year of this century or the last: pieces of a pale label read as
    // four 1s before a hanzi are none (documents 40 and 994 of the
    // independently drawn cards).
    const bool century = (DigitOf(l, j) == '1' && DigitOf(l, j + 1) == '9') ||
                         (DigitOf(l, j) == '2' && DigitOf(l, j + 1) == '0');
    if (!century || DigitOf(l, j + 2) == '\0' || DigitOf(l, j + 3) == '\0') continue;
    const int32_t digit = YearDigitWidth(l, j);
    const int32_t year_gap = std::max({l.Gap(j + 1), l.Gap(j + 2), l.Gap(j + 3)});
    const bool month_apart = l.Gap(j + 4) >= year_gap + kDotGap;
    // The month's pair merged, the day's two digits behind.
    if (month_apart && PairOfOnesBox(l, j + 4, digit) && DigitOf(l, j + 5) != '\0' && DigitOf(l, j + 6) != '\0' &&
        l.Gap(j + 5) >= l.Gap(j + 6) + kDotGap)
      return j + 4;
    // The month's two digits, the day's pair merged behind them.
    if (month_apart && DigitOf(l, j + 4) != '\0' && DigitOf(l, j + 5) != '\0' && PairOfOnesBox(l, j + 6, digit) &&
        l.Gap(j + 6) >= l.Gap(j + 5) + kDotGap)
      return j + 6;
  }
  return -1;
}

// The line with a month's or day's "11" read as one hanzi (see
// MergedPairOfOnes) written as two 1s, each in its half of the cell.
CardLineRecord WithMergedOnes(const CardLineRecord& l) {
  const int k = MergedPairOfOnes(l);
  const int cells = l.Cells();
  if (k < 0 || cells + 1 > kMaxLineCharacters || 2 * (cells + 1) >= kLineTextSize) return l;
  CardLineRecord out = l;
  auto& text = out.line.text;
  auto& boxes = out.line.boxes;
  auto& digit = out.line.digit;
  const auto at = static_cast<std::size_t>(k);
  const auto end = static_cast<std::size_t>(cells);
  std::copy_backward(l.line.text.begin() + static_cast<std::ptrdiff_t>(2 * at),
                     l.line.text.begin() + static_cast<std::ptrdiff_t>(2 * end),
                     text.begin() + static_cast<std::ptrdiff_t>(2 * end + 2));
  std::copy_backward(l.line.boxes.begin() + static_cast<std::ptrdiff_t>(4 * at),
                     l.line.boxes.begin() + static_cast<std::ptrdiff_t>(4 * end),
                     boxes.begin() + static_cast<std::ptrdiff_t>(4 * end + 4));
  std::copy_backward(l.line.digit.begin() + static_cast<std::ptrdiff_t>(at),
                     l.line.digit.begin() + static_cast<std::ptrdiff_t>(end),
                     digit.begin() + static_cast<std::ptrdiff_t>(end + 1));
  constexpr std::ptrdiff_t kA = 2 * kCellAlternatives;
  std::copy_backward(l.line.alternatives.begin() + kA * static_cast<std::ptrdiff_t>(at),
                     l.line.alternatives.begin() + kA * static_cast<std::ptrdiff_t>(end),
                     out.line.alternatives.begin() + kA * static_cast<std::ptrdiff_t>(end + 1));
  const int32_t left = l.L(k), right = l.R(k), half = (right - left - 2) / 2;
  for (std::size_t c = at; c <= at + 1; ++c) {
    text[2 * c] = '1';
    text[2 * c + 1] = '1';
    digit[c] = '1';
    std::fill_n(out.line.alternatives.begin() + kA * static_cast<std::ptrdiff_t>(c), kA, 0);
  }
  boxes[4 * at + 1] = left + half;
  boxes[4 * at + 4] = right - half;
  return out;
}

// The line as the date parses read it.
CardLineRecord DateCells(const CardLineRecord& l) { return WithMergedOnes(WithoutDotCells(WithSerifedOnes(l))); }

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
  if (l.Bytes() > 10 && l.L(m - 3) > 799 && l.Is(m - 1, G("年")) && l.Is(m - 2, "0") && DigitOf(l, m - 3) != '\0') {
    Store(out.valid_span, std::string(1, DigitOf(l, m - 3)) + "0");
    out.validity_span = {l.L(m - 3), l.R(m - 2), l.top, l.bottom};
    return;
  }
  int found = -1;
  for (int k = m - 1; k >= 0 && found < 0; --k)
    if (l.Ascii(k) && (k != m - 1 || l.Ascii(k - 1))) found = k;
  if (found < 0) return;
  if (found != m - 1 && l.L(found + 1) < date_right) return;
  const bool ends_ascii = l.Ascii(m - 1), ends_year = l.Is(m - 1, G("年"));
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
