#include "recognition/idcard/document/kind1/validity_reread.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/kind1/span_reread.h"
#include "recognition/idcard/document/kind1/validity_run_cuts.h"
#include "recognition/idcard/document/newcard/date_digit_cutting.h"
#include "recognition/image/image_buffer.h"

namespace mirrit::idcard {
namespace {

// The words a validity line holds besides digits: no digits joined.
bool DateWord(const CardLineRecord& l, int k) {
  for (const char* word : {"年", "月", "日", "目", "长", "期"})
    if (l.Is(k, G(word))) return true;
  return false;
}

// Whether the line holds a date's 月 or 日 (a date of words).
bool HasDateMark(const CardLineRecord& l) {
  for (int k = 0; l.Has(k); ++k)
    if (l.Is(k, G("月")) || l.Is(k, G("日"))) return true;
  return false;
}

// The first column of the span: after the start's 日 on a line of the
// 年月日 form (a label read as digits puts the line's first digit before
// the label's gap, the widest), else right of the widest gap between two
// cells behind the line's first digit (the date ends there).
int32_t SpanStart(const CardLineRecord& l) {
  for (int k = 0; l.Has(k); ++k)
    if (l.Is(k, G("日"))) return l.Has(k + 1) ? l.L(k + 1) : l.right + 1;
  int first_digit = -1;
  for (int k = 0; l.Has(k) && first_digit < 0; ++k)
    if (l.DigitCell(k)) first_digit = k;
  int32_t widest = -1, start = l.right + 1;
  for (int k = std::max(first_digit, 0) + 1; first_digit >= 0 && l.Has(k); ++k)
    if (l.Gap(k) > widest) {
      widest = l.Gap(k);
      start = l.L(k);
    }
  return start;
}

// The cell of the start's "年" with the month's one digit joined to its
// right: a cell behind four digits and before a "月", 1.4 times as wide as
// high or wider (年 alone stands about square; joined to a digit 68-73 px
// wide beside a height of 41-47 on the varied independently drawn cards).
// The month read from what is left is a guess. -1 when there is none.
int JoinedYearMark(const CardLineRecord& l) {
  for (int k = 4; l.Has(k + 1); ++k) {
    if (!l.Wide(k) || !l.Is(k + 1, G("月")) || 10 * l.W(k) < 14 * l.H(k)) continue;
    bool year = true;
    for (int t = k - 4; t < k; ++t) year = year && l.DigitCell(t);
    if (year) return k;
  }
  return -1;
}

// The column between a joined "年" (cell k) and the digit behind it: the
// one of least ink within a few columns of a digit's width from its right.
int32_t YearMarkCut(const CardLineRecord& l, int k, const std::vector<int32_t>& ink, int32_t digit) {
  constexpr int32_t kReach = 4;
  const int32_t first = l.L(k) + 1, last = l.R(k) - 2;
  const int32_t middle = std::clamp(l.R(k) - digit, first, last);
  int32_t best = middle;
  for (int32_t x = std::max(first, middle - kReach); x <= std::min(last, middle + kReach); ++x)
    if (ink[static_cast<std::size_t>(x)] < ink[static_cast<std::size_t>(best)]) best = x;
  return best;
}

}  // namespace

int TouchingRunEnd(const CardLineRecord& l, int k, int32_t limit) {
  int last = k;
  while (l.Wide(last + 1) && !DateWord(l, last + 1) && l.R(last + 1) < limit && l.Gap(last + 1) <= 1) ++last;
  return last;
}

int32_t LineDigitWidth(const CardLineRecord& l, int32_t span_left) {
  std::vector<int32_t> widths;
  for (int k = 0; l.Has(k); ++k)
    if (l.DigitCell(k) && !l.Is(k, "1")) widths.push_back(l.W(k));
  const int32_t measured = DigitWidthOf(widths);
  if (measured > 0) return measured;
  int32_t tallest = 0;
  for (int k = 0; l.Has(k); ++k)
    if (l.Wide(k) && !DateWord(l, k) && l.R(k) < span_left) tallest = std::max(tallest, l.H(k));
  return 2 * tallest / 3;
}

int LineAboveNumber(const CardLineRecord* records, int n, const FieldBox& number) {
  if (number.bottom <= number.top) return -1;
  int above = -1;
  for (int i = 0; i < n; ++i)
    if (records[i].top > number.bottom && (above < 0 || records[i].top < records[above].top)) above = i;
  return above;
}

bool ReadsAsCalendarDate(const char* date) {
  int year = 0, month = 0, day = 0, year_digits = 0, used = 0;
  if (std::sscanf(date, "%d%n/%d/%d%n", &year, &year_digits, &month, &day, &used) != 3 || date[used] != '\0')
    return false;
  // Four digits of this century or the last, or the three a year keeps
  // when its first was lost (995 for 1995, 003 for 2003).
  const bool year_ok = (year_digits == 4 && year >= 1900 && year <= 2099) ||
                       (year_digits == 3 && (year >= 900 || (date[0] == '0' && year <= 99)));
  return year_ok && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

void RereadJoinedValidity(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                          const CardLineRecord* records, int n, IdCardFields& fields) {
  const int v = LineAboveNumber(records, n, fields.id_number_line);
  if (v < 0) return;
  const CardLineRecord& l = records[v];
  const int joined = JoinedYearMark(l);
  if (ReadsAsCalendarDate(fields.valid_from) && joined < 0) return;
  const int32_t span = SpanStart(l);
  const int32_t digit = LineDigitWidth(l, span);
  const int32_t top = std::max<int32_t>(l.top, 0), bottom = std::min<int32_t>(l.bottom, height - 1);
  if (digit <= 0 || bottom <= top) return;
  // The line's ink per column (darkness summed over its rows), and the
  // cuts of each joined run.
  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, 8));
  std::vector<int32_t> ink(static_cast<std::size_t>(width), 0);
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = 0; x < width; ++x) ink[static_cast<std::size_t>(x)] += 255 - pixels[static_cast<std::size_t>(y) * stride + x];
  std::vector<int32_t> cuts;
  // A dotted date's runs hold digits (and dots) alone, a narrow 1 among
  // them moving every even place: each cut is placed from the one before.
  // A run of a date of words may hold its 年 or 月, wider than any digit:
  // the run's even places suit it better.
  const bool dotted = !HasDateMark(l);
  for (int k = 0; l.Has(k); ++k) {
    if (!l.Wide(k) || l.L(k) < 0 || l.R(k) >= width) continue;
    // Four digits and a 月 around it place the joined 年 in the date,
    // wherever pieces of the label put the span's start.
    if (k == joined) {
      cuts.push_back(YearMarkCut(l, k, ink, digit));
      continue;
    }
    if (DateWord(l, k) || l.R(k) >= span) continue;
    const int last = dotted ? TouchingRunEnd(l, k, std::min(span, width)) : k;
    for (int32_t x : dotted ? RunDigitCuts(ink, l.L(k), l.R(last), digit) : DigitCuts(ink, l.L(k), l.R(k), digit))
      cuts.push_back(x);
    k = last;
  }
  if (cuts.empty()) return;
  std::vector<uint8_t> page(pixels, pixels + stride * static_cast<std::size_t>(height));
  for (int32_t x : cuts)
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t c = x; c <= x + 1; ++c) page[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(c)] = 255;
  CardLineRecord again[1] = {};
  if (!ReadSpanAlone(ctx, page.data(), width, height, {l.left, l.right, l.top, l.bottom}, again[0])) return;
  IdCardFields read{};
  CardReadingState state{};
  FieldLocator f{again, 1, read, state};
  if (ParseValidityLine(f, 1) < 0 || !ReadsAsCalendarDate(read.valid_from)) return;
  Store(fields.valid_from, Load(read.valid_from));
  fields.validity_line = read.validity_line;
  // A span read the first time stays (the cuts can break its digits too).
  if (fields.valid_span[0] == '\0' && read.valid_span[0] != '\0') {
    Store(fields.valid_span, SpanAsPrinted(Load(read.valid_span)));
    fields.validity_span = read.validity_span;
  }
}

}  // namespace mirrit::idcard
