// The cells of a validity line as the date parses read them.
#include "recognition/idcard/document/kind1/validity_date_cells.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/field_location.h"

namespace mirrit::idcard {
namespace {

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

// How many of a cell's next candidates are weighed for a serifed 1.
constexpr int kSerifedOneCandidates = 2;

// Whether one of the first next candidates of hanzi cell k is a hanzi a
// serifed "1" is read as: heavy print reads a month's or day's 1 儿 or 二
// with 土 or 上 next and no digit among its candidates.
bool SerifedOneAmongNext(const CardLineRecord& l, int k) {
  if (!l.Wide(k) || k >= kMaxLineCharacters) return false;
  for (int a = 0; a < kSerifedOneCandidates; ++a) {
    const char* gbk = &l.line.alternatives[static_cast<std::size_t>(2 * (kCellAlternatives * k + a))];
    for (const char* one : {"士", "土", "工", "卫", "上"})
      if (gbk[0] != '\0' && std::string_view(gbk, 2) == G(one)) return true;
  }
  return false;
}

}  // namespace

char DigitOf(const CardLineRecord& l, int k) {
  if (l.DigitCell(k)) return l.Byte(k, 0);
  if (ReadsAsSerifedOne(l, k)) return '1';
  // A hanzi in a digit's box (digits stand 0.4-0.65 as wide as high,
  // hanzi about square) is the digit among its first candidates (丁, 了
  // for 7 on the independently drawn cards of documents 1-1000), or a 1
  // where no digit is among them but a serifed 1's look-alike is next.
  if (l.Wide(k) && 4 * l.W(k) <= 3 * l.H(k) && k < kMaxLineCharacters) {
    if (l.line.digit[static_cast<std::size_t>(k)]) return l.line.digit[static_cast<std::size_t>(k)];
    if (SerifedOneAmongNext(l, k)) return '1';
  }
  if (NarrowOneBetweenDigits(l, k)) return '1';
  return '\0';
}

namespace {

// The cell of a date's "年": the first "年" with four narrow cells in
// front of it, whatever follows; -1 when there is none.
int YearWordMark(const CardLineRecord& l) {
  for (int k = 4; l.Has(k); ++k)
    if (l.Is(k, G("年")) && l.Ascii(k - 1) && l.Ascii(k - 2) && l.Ascii(k - 3) && l.Ascii(k - 4)) return k;
  return -1;
}

// The widest of the digit cells among the four in front of cell `mark`;
// 0 when none is read as a digit.
int32_t WidestYearDigit(const CardLineRecord& l, int mark) {
  int32_t widest = 0;
  for (int t = mark - 4; t < mark; ++t)
    if (l.DigitCell(t)) widest = std::max(widest, l.W(t));
  return widest;
}

// Whether cell k of the year in front of cell `mark` is a serifed "1" read
// as a hanzi in a digit's box (digits stand 0.4-0.65 as wide as high, hanzi
// about square), or no wider than the widest of the year's digits read:
// spread ink widens digits to three quarters of their height and more
// (2001 read 200工, 工 28 px wide beside digits of 27-28 and a height of
// 35-36, varied print, documents 24001-25000).
bool SerifedOneCell(const CardLineRecord& l, int k, int mark) {
  const bool digit_box = 4 * l.W(k) <= 3 * l.H(k) || l.W(k) <= WidestYearDigit(l, mark);
  return l.Wide(k) && digit_box && DigitOf(l, k) == '1';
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
      serifed = serifed || SerifedOneCell(l, t, k);
      year = l.Ascii(t) || SerifedOneCell(l, t, k);
    }
    if (year && serifed) return k;
  }
  return -1;
}

// The line with the hanzi a serifed "1" is read as (see DigitOf) written
// "1" in the year in front of its "年", and from there up to the day's
// "日", where a date printed with words holds only digits and its marks,
// every hanzi DigitOf takes for a digit written as that digit (a month's
// 7 read 了): the walk below reads digits by their bytes.
CardLineRecord WithSerifedOnes(const CardLineRecord& l) {
  CardLineRecord out = l;
  int mark = YearWordMark(l);
  if (mark < 0) mark = YearMarkOfSerifedOnes(l);
  if (mark < 0) return out;
  for (int k = mark - 4; k < mark; ++k) {
    if (SerifedOneCell(l, k, mark)) {
      out.line.text[static_cast<std::size_t>(2 * k)] = '1';
      out.line.text[static_cast<std::size_t>(2 * k + 1)] = '1';
    }
  }
  for (int k = mark + 1; l.Has(k) && !l.Is(k, G("日")) && !l.Is(k, G("目")); ++k) {
    const char digit = l.Wide(k) ? DigitOf(l, k) : '\0';
    if (digit != '\0') {
      out.line.text[static_cast<std::size_t>(2 * k)] = digit;
      out.line.text[static_cast<std::size_t>(2 * k + 1)] = digit;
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

// Median width of the year's four digit cells from `first` on.
int32_t YearDigitWidth(const CardLineRecord& l, int first) {
  std::array<int32_t, 4> w{};
  for (int t = 0; t < 4; ++t) w[static_cast<std::size_t>(t)] = l.W(first + t);
  std::sort(w.begin(), w.end());
  return w[2];
}

// Pitch from cell k - 1 to cell k, middle to middle, rounded down.
int32_t Pitch(const CardLineRecord& l, int k) { return (l.L(k) + l.R(k) - l.L(k - 1) - l.R(k - 1)) / 2; }

}  // namespace

bool YearRunIntoLabel(const CardLineRecord& l, int first) {
  const bool three = l.DigitCell(first) && l.DigitCell(first + 1) && l.DigitCell(first + 2) &&
                     (l.Byte(first, 0) == '9' || l.Byte(first, 0) == '0');
  return three && l.Wide(first - 1) && l.W(first - 1) > l.W(first) + l.W(first + 1) / 2 &&
         std::abs(l.B(first - 1) - l.B(first)) <= 3;
}

namespace {

// The dotted date whose year of three digits, run into the label, starts
// at cell j (YearRunIntoLabel), its month's and day's pairs behind it each
// set apart by the room of a dot (DotRoom, against the tighter pair and the
// year's own gaps): "1991.02.01" read 口99102 01 (the 1 in 口, document
// 24641 of the varied cards), where the first eight digits behind the 口
// ran into the span's 10 and read 9102/01/10.
bool ShortYearDottedDate(const CardLineRecord& l, int j, std::string& date) {
  if (!YearRunIntoLabel(l, j)) return false;
  for (int t = 3; t < 7; ++t)
    if (DigitOf(l, j + t) == '\0') return false;
  const int32_t pair_gap = std::min(l.Gap(j + 4), l.Gap(j + 6));
  const int32_t pair_pitch = std::min(Pitch(l, j + 4), Pitch(l, j + 6));
  const int32_t year_gap = std::min(l.Gap(j + 1), l.Gap(j + 2));
  const int32_t year_pitch = std::min(Pitch(l, j + 1), Pitch(l, j + 2));
  if (!DotRoom(l, j + 3, pair_gap, pair_pitch) || !DotRoom(l, j + 5, pair_gap, pair_pitch) ||
      !DotRoom(l, j + 3, year_gap, year_pitch))
    return false;
  date.clear();
  for (int t = 0; t < 7; ++t) {
    if (t == 3 || t == 5) date += '/';
    date += DigitOf(l, j + t);
  }
  return true;
}

}  // namespace

int DottedDate(const CardLineRecord& l, std::string& date) {
  for (int j = 0; l.Has(j + 6); ++j) {
    if (ShortYearDottedDate(l, j, date)) return j + 7;
    if (!l.Has(j + 7)) continue;
    bool digits = true;
    for (int t = 0; t < 8 && digits; ++t) digits = DigitOf(l, j + t) != '\0';
    if (!digits) continue;
    // A dot joined to the digit after it (print set close, spread ink)
    // leaves no room but widens that digit's cell: ".2" stood 33 px wide
    // beside year digits of 23-25 (document 20347 of the varied
    // independently drawn cards). Only after a year of this century or the
    // last: pieces of a pale label read as narrow 1s make any digit after
    // them look wide.
    const int32_t digit = YearDigitWidth(l, j);
    const bool century =
        (DigitOf(l, j) == '1' && DigitOf(l, j + 1) == '9') || (DigitOf(l, j) == '2' && DigitOf(l, j + 1) == '0');
    const auto dot_joined = [&](int k) { return century && 4 * l.W(k) >= 5 * digit; };
    const auto dot_before = [&](int k, int32_t gap, int32_t pitch) {
      return DotRoom(l, k, gap, pitch) || dot_joined(k);
    };
    // Each dot is measured against the tighter of the month's and the
    // day's pairs: a narrow 1 leads its pair with room to spare (a day 12
    // of print set close stood 6 px from its 2 beside a month 07 of 0 px
    // and a dot's room of 10; a month 10 7 px from its 0 beside a day 05
    // of 1 px and a dot's room of 12; varied print, documents
    // 24001-25000).
    const int32_t pair_gap = std::min(l.Gap(j + 5), l.Gap(j + 7));
    const int32_t pair_pitch = std::min(Pitch(l, j + 5), Pitch(l, j + 7));
    if (!dot_before(j + 4, pair_gap, pair_pitch) || !dot_before(j + 6, pair_gap, pair_pitch)) continue;
    const int32_t year_gap = std::min({l.Gap(j + 1), l.Gap(j + 2), l.Gap(j + 3)});
    const int32_t year_pitch = std::min({Pitch(l, j + 1), Pitch(l, j + 2), Pitch(l, j + 3)});
    if (!dot_before(j + 4, year_gap, year_pitch)) continue;
    date.clear();
    for (int t = 0; t < 8; ++t) {
      if (t == 4 || t == 6) date += '/';
      date += DigitOf(l, j + t);
    }
    return j + 8;
  }
  return -1;
}

namespace {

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

// Whether cell k, no digit, is as wide as a pair of serifed 1s printed side
// by side: a quarter wider than the year's digits at least, at most two of
// them (two 1s and their gap stand narrower than two digits). On the
// independently drawn cards of documents 1-1000 such a pair read as one
// hanzi (且, 萁, 直, 置) stands 31-40 px wide beside year digits of 21-25 (a
// lone 1 of 13-18); a day 18 run into one hanzi (篇) stood 53 px beside
// digits of 26 (varied print, documents 24001-25000).
bool PairOfOnesBox(const CardLineRecord& l, int k, int32_t digit) {
  if (!l.Wide(k) || DigitOf(l, k) != '\0' || digit <= 0) return false;
  return 4 * l.W(k) >= 5 * digit && l.W(k) <= 2 * digit;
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
    const bool century =
        (DigitOf(l, j) == '1' && DigitOf(l, j + 1) == '9') || (DigitOf(l, j) == '2' && DigitOf(l, j + 1) == '0');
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

// The cell of a date of words' month "01" read as one hanzi: the 0 and a
// narrow 1 run together read 川 or 划 (a 0's two sides and the 1 as three
// strokes), right after the year's 年 and before the month's 月 (or the 目
// it is read as), wider than the year's digits and at most two of them
// and their gap (30-31 px beside year digits of 23-25, print set close,
// varied print, documents 20001-21000 and 24001-25000); -1 when there is
// none.
int MergedZeroOne(const CardLineRecord& l) {
  const int mark = YearWordMark(l);
  if (mark < 0) return -1;
  const int k = mark + 1;
  if (!l.Wide(k) || !(l.Is(k, G("川")) || l.Is(k, G("划")))) return -1;
  if (!(l.Is(k + 1, G("月")) || l.Is(k + 1, G("目")))) return -1;
  const int32_t digit = YearDigitWidth(l, mark - 4);
  return l.W(k) > digit && l.W(k) <= 2 * digit + 10 ? k : -1;
}

// The line with a month's or day's "11" read as one hanzi (see
// MergedPairOfOnes), or a month's "01" so read (MergedZeroOne), written as
// its two digits, each in its half of the cell.
CardLineRecord WithMergedOnes(const CardLineRecord& l) {
  int k = MergedPairOfOnes(l);
  char first = '1';
  if (k < 0 && (k = MergedZeroOne(l)) >= 0) first = '0';
  const int cells = l.Cells();
  if (k < 0 || cells + 1 > kMaxLineCharacters || 2 * (cells + 1) >= kLineTextSize) return l;
  const int32_t left = l.L(k), right = l.R(k), half = (right - left - 2) / 2;
  CardLineRecord out = WithCellParted(l, k, left + half);
  if (out.Cells() == l.Cells()) return l;
  out.line.boxes[static_cast<std::size_t>(4 * k + 4)] = right - half;
  const char second[] = {'1', '\0'};
  const char first_text[] = {first, '\0'};
  WriteCell(out, k, first_text);
  WriteCell(out, k + 1, second);
  return out;
}

// The median height of the line's digit cells; 0 when it has fewer than
// four.
int32_t DigitHeight(const CardLineRecord& l) {
  std::array<int32_t, kMaxLineCharacters> heights{};
  std::size_t n = 0;
  for (int k = 0; l.Has(k) && n < heights.size(); ++k)
    if (l.DigitCell(k)) heights[n++] = l.H(k);
  if (n < 4) return 0;
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(n / 2),
                   heights.begin() + static_cast<std::ptrdiff_t>(n));
  return heights[n / 2];
}

// The line without the pieces of its pale label read in front of the
// date: heavy or dark labels leave strokes of 有效期限 read as 1s and
// digits (各复1出1 before 20040327, 有1女88限 before 2004年, heights
// 18-31 beside digits of 32-38 on the varied independently drawn cards),
// and the year was taken from them. The date starts at the first cell set
// apart from the one before it by half the digit height or more (the label
// stood 18-42 px before it) with a year from it on: four digits of the
// line's height, of this century or the last, set closer than that (a
// narrow 1 stood 13 px from digits of 37). A day 19 or 20 after its dot
// is no such year: the room before the span follows it. A line with no
// such cell stays as it is.
CardLineRecord WithoutLabelPieces(const CardLineRecord& l) {
  const int32_t height = DigitHeight(l);
  if (height <= 0) return l;
  const auto year_digit = [&](int k) { return DigitOf(l, k) != '\0' && 10 * l.H(k) >= 9 * height; };
  const auto close = [&](int k) { return 2 * l.Gap(k) < height; };
  for (int k = 1; l.Has(k + 3); ++k) {
    if (2 * l.Gap(k) < height) continue;
    if (!(year_digit(k) && year_digit(k + 1) && year_digit(k + 2) && year_digit(k + 3))) continue;
    const char c0 = DigitOf(l, k), c1 = DigitOf(l, k + 1);
    if (!((c0 == '1' && c1 == '9') || (c0 == '2' && c1 == '0'))) continue;
    if (!(close(k + 1) && close(k + 2) && close(k + 3))) continue;
    CardLineRecord out = l;
    KeepCells(out, [k](int c) { return c >= k; });
    return out;
  }
  return l;
}

}  // namespace

CardLineRecord WithCellParted(const CardLineRecord& l, int k, int32_t cut) {
  const int cells = l.Cells();
  if (!l.Has(k) || cells + 1 > kMaxLineCharacters || 2 * (cells + 1) >= kLineTextSize || cut < l.L(k) || cut >= l.R(k))
    return l;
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
  std::copy_backward(l.line.glyphs.begin() + static_cast<std::ptrdiff_t>(at),
                     l.line.glyphs.begin() + static_cast<std::ptrdiff_t>(end),
                     out.line.glyphs.begin() + static_cast<std::ptrdiff_t>(end + 1));
  std::copy_backward(l.line.has_glyph.begin() + static_cast<std::ptrdiff_t>(at),
                     l.line.has_glyph.begin() + static_cast<std::ptrdiff_t>(end),
                     out.line.has_glyph.begin() + static_cast<std::ptrdiff_t>(end + 1));
  // The glyph measured was the whole cell's, neither piece's.
  out.line.has_glyph[at] = false;
  out.line.has_glyph[at + 1] = false;
  boxes[4 * at + 1] = cut;
  boxes[4 * at + 4] = cut + 1;
  return out;
}

namespace {

// Copies cell k of `from` into cell `at` of `to`: its text, box, digit,
// next candidates and glyph.
void CopyCell(const CardLineRecord& from, int k, CardLineRecord& to, int at) {
  constexpr std::size_t kA = 2 * kCellAlternatives;
  const auto s = static_cast<std::size_t>(k), d = static_cast<std::size_t>(at);
  std::copy_n(from.line.text.begin() + static_cast<std::ptrdiff_t>(2 * s), 2,
              to.line.text.begin() + static_cast<std::ptrdiff_t>(2 * d));
  std::copy_n(from.line.boxes.begin() + static_cast<std::ptrdiff_t>(4 * s), 4,
              to.line.boxes.begin() + static_cast<std::ptrdiff_t>(4 * d));
  to.line.digit[d] = from.line.digit[s];
  std::copy_n(from.line.alternatives.begin() + static_cast<std::ptrdiff_t>(kA * s), kA,
              to.line.alternatives.begin() + static_cast<std::ptrdiff_t>(kA * d));
  to.line.has_glyph[d] = from.line.has_glyph[s];
  if (from.line.has_glyph[s]) to.line.glyphs[d] = from.line.glyphs[s];
}

}  // namespace

CardLineRecord WithCellsFrom(const CardLineRecord& l, const CardLineRecord& again, int32_t left, int32_t right) {
  const auto inside = [left, right](const CardLineRecord& r, int k) {
    const int32_t middle2 = r.L(k) + r.R(k);
    return middle2 >= 2 * left && middle2 <= 2 * right;
  };
  // Cells of `l` before the columns, those of `again` in them, those of
  // `l` after them.
  std::array<std::pair<const CardLineRecord*, int>, kMaxLineCharacters> cells{};
  int n = 0;
  const auto take = [&](const CardLineRecord& r, int k) {
    if (n >= kMaxLineCharacters || 2 * (n + 1) >= kLineTextSize) return false;
    cells[static_cast<std::size_t>(n++)] = {&r, k};
    return true;
  };
  const int count = std::min(l.Cells(), kMaxLineCharacters), again_count = std::min(again.Cells(), kMaxLineCharacters);
  int k = 0;
  for (; k < count && !inside(l, k) && l.L(k) + l.R(k) < 2 * left; ++k)
    if (!take(l, k)) return l;
  for (int t = 0; t < again_count; ++t)
    if (inside(again, t) && !take(again, t)) return l;
  for (; k < count; ++k)
    if (!inside(l, k) && !take(l, k)) return l;
  CardLineRecord out = l;
  out.line = IdLineRecord{};
  for (int c = 0; c < n; ++c)
    CopyCell(*cells[static_cast<std::size_t>(c)].first, cells[static_cast<std::size_t>(c)].second, out, c);
  return out;
}

CardLineRecord WithCellsJoined(const CardLineRecord& l, int k) {
  const int count = std::min(l.Cells(), kMaxLineCharacters);
  if (k < 0 || k + 1 >= count) return l;
  CardLineRecord out = l;
  out.line = IdLineRecord{};
  for (int t = 0, at = 0; t < count; ++t)
    if (t != k + 1) CopyCell(l, t, out, at++);
  const auto b = static_cast<std::size_t>(4 * k);
  out.line.boxes[b + 1] = l.R(k + 1);
  out.line.boxes[b + 2] = std::min(l.T(k), l.T(k + 1));
  out.line.boxes[b + 3] = std::max(l.B(k), l.B(k + 1));
  // The glyph measured was the left cell's alone.
  out.line.has_glyph[static_cast<std::size_t>(k)] = false;
  return out;
}

void WriteCell(CardLineRecord& l, int k, const char* gbk) {
  if (!l.Has(k) || gbk[0] == '\0') return;
  const auto at = static_cast<std::size_t>(k);
  const bool one_byte = gbk[1] == '\0';
  l.line.text[2 * at] = gbk[0];
  l.line.text[2 * at + 1] = one_byte ? gbk[0] : gbk[1];
  l.line.digit[at] = one_byte ? gbk[0] : '\0';
  constexpr std::size_t kA = 2 * kCellAlternatives;
  std::fill_n(l.line.alternatives.begin() + static_cast<std::ptrdiff_t>(kA * at), kA, 0);
}

int32_t MergedPairOfOnesLeft(const CardLineRecord& l) {
  const CardLineRecord cells = WithoutDotCells(WithSerifedOnes(WithoutLabelPieces(l)));
  const int k = MergedPairOfOnes(cells);
  return k < 0 ? -1 : cells.L(k);
}

CardLineRecord DateCells(const CardLineRecord& l) {
  return WithMergedOnes(WithoutDotCells(WithSerifedOnes(WithoutLabelPieces(l))));
}

}  // namespace mirrit::idcard
