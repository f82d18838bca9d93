#include "recognition/idcard/document/kind1/validity_reread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/fields/number_check.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/kind1/span_reread.h"
#include "recognition/idcard/document/kind1/validity_date_cells.h"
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

// A cell of the start where a digit ran into one of the date's words (年
// or 月), and on which side of the word the digit stands.
struct JoinedMark {
  int cell = -1;
  bool digit_left = false;
  const char* word = nullptr;
  // The line reader cut the word and its digit into two cells elsewhere
  // than where they meet (cells `cell` and `cell` + 1).
  bool two_cells = false;
};

// Whether cells first .. last - 1 are all read as digits.
bool DigitRun(const CardLineRecord& l, int first, int last) {
  if (first < 0) return false;
  for (int t = first; t < last; ++t)
    if (!l.DigitCell(t)) return false;
  return true;
}

// The first cell from k on read as `word`; -1 when there is none.
int NextWord(const CardLineRecord& l, int k, const char* word) {
  for (int t = k; l.Has(t); ++t)
    if (l.Is(t, G(word))) return t;
  return -1;
}

// The width of the widest of the line's words read alone (月 and 日 stand
// narrower than 年), or cell k's height when the line shows none.
int32_t WidestWord(const CardLineRecord& l, int k) {
  int32_t word = 0;
  for (int t = 0; l.Has(t); ++t)
    if (l.Is(t, G("年")) || l.Is(t, G("月")) || l.Is(t, G("日"))) word = std::max(word, l.W(t));
  return word == 0 ? l.H(k) : word;
}
// Whether cell k is wide enough to hold a date's word and a digit side by
// side: half a digit wider than the widest word.
bool HoldsWordAndDigit(const CardLineRecord& l, int k, int32_t digit) {
  return 2 * l.W(k) >= 2 * WidestWord(l, k) + digit;
}

// The cell of a 年月日 start whose word ran into a digit beside it:
// - "年" with the month's one digit joined to its right: a cell behind
//   four digits and before a "月", 1.4 times as wide as high or wider (年
//   alone stands about square; joined to a digit 68-73 px wide beside a
//   height of 41-47 on the varied independently drawn cards);
// - "年" with the year's last digit joined to its left: a cell behind
//   three digits, no fourth, before the month's digit and a "月" (1987年
//   read 198 and 阵);
// - "月" with the month's one digit joined to its left: a cell right
//   behind the "年", before the day's digit and a "日", where the line
//   shows no "月" (1999年9月2日 read 1999年明2日).
// The word and the digit in such a cell are read as one hanzi, and the
// date read from the rest is a guess. None when there is none.
JoinedMark JoinedDateMark(const CardLineRecord& l, int32_t span, int32_t digit) {
  for (int k = 3; l.Has(k + 1); ++k) {
    if (!l.Wide(k)) continue;
    if (k >= 4 && l.Is(k + 1, G("月")) && 10 * l.W(k) >= 14 * l.H(k) && DigitRun(l, k - 4, k)) return {k, false, "年"};
    if (DateWord(l, k) || l.R(k) >= span || digit <= 0 || !HoldsWordAndDigit(l, k, digit) || !l.DigitCell(k + 1))
      continue;
    if (DigitRun(l, k - 3, k) && !l.DigitCell(k - 4) && NextWord(l, k + 1, "月") > k + 1) return {k, true, "年"};
    if (l.Is(k - 1, G("年")) && NextWord(l, 0, "月") < 0 && NextWord(l, k + 1, "日") > k + 1) return {k, true, "月"};
  }
  // - "月" with the month's one digit joined to its left, the two cut by
  //   the line reader into two touching hanzi elsewhere than where they
  //   meet: two cells right behind the "年", together wider than the widest
  //   word (a 1 joined may add no more than a fifth of a digit to 月),
  //   before the day's digit and a "日", where the line shows no "月"
  //   (2003年1月20日 read 2003年川弓20日: the 1 and 月's stem read 川, the
  //   rest of 月 弓; 61 columns beside a 年 of 46).
  for (int k = 4; l.Has(k + 2); ++k) {
    if (!l.Is(k - 1, G("年")) || !l.Wide(k) || !l.Wide(k + 1) || DateWord(l, k) || DateWord(l, k + 1)) continue;
    if (l.Gap(k + 1) > 1 || l.R(k + 1) >= span || digit <= 0 || !l.DigitCell(k + 2)) continue;
    if (NextWord(l, 0, "月") >= 0 || NextWord(l, k + 2, "日") <= k + 2) continue;
    const CardLineRecord joined = WithCellsJoined(l, k);
    if (joined.W(k) > WidestWord(joined, k)) return {k, true, "月", true};
  }
  return {};
}

// The column between a joined word (cell k) and its digit: the one of
// least ink within a few columns of a digit's width from the digit's side.
int32_t WordDigitCut(const CardLineRecord& l, const JoinedMark& mark, const std::vector<int32_t>& ink, int32_t digit) {
  constexpr int32_t kReach = 4;
  const int k = mark.cell;
  const int32_t first = l.L(k) + 1, last = l.R(k) - 2;
  const int32_t middle = std::clamp(mark.digit_left ? l.L(k) + digit : l.R(k) - digit, first, last);
  int32_t best = middle;
  for (int32_t x = std::max(first, middle - kReach); x <= std::min(last, middle + kReach); ++x)
    if (ink[static_cast<std::size_t>(x)] < ink[static_cast<std::size_t>(best)]) best = x;
  return best;
}

// The columns to part a joined word from its digit at: WordDigitCut; for a
// word and digit the line reader cut elsewhere, whose digit may be a 1 as
// narrow as a third of the line's digits, the kJointTries columns of least
// ink from a third of a digit to a digit and a few columns from the
// digit's side, least first.
constexpr int kJointTries = 3;
std::vector<int32_t> WordDigitCuts(const CardLineRecord& l, const JoinedMark& mark, const std::vector<int32_t>& ink,
                                   int32_t digit) {
  if (!mark.two_cells) return {WordDigitCut(l, mark, ink, digit)};
  constexpr int32_t kReach = 4;
  const int k = mark.cell;
  const int32_t first = std::max(l.L(k) + 1, l.L(k) + digit / 3), last = std::min(l.R(k) - 2, l.L(k) + digit + kReach);
  std::vector<int32_t> columns;
  for (int32_t x = first; x <= last; ++x) columns.push_back(x);
  std::stable_sort(columns.begin(), columns.end(), [&ink](int32_t a, int32_t b) {
    return ink[static_cast<std::size_t>(a)] < ink[static_cast<std::size_t>(b)];
  });
  if (columns.size() > static_cast<std::size_t>(kJointTries)) columns.resize(kJointTries);
  return columns;
}

// What the piece of cell k of `l` on one side of column `cut` reads as
// on its own, or with the cell beside it on that side where the line
// reader takes no line of the piece alone (a single narrow segment): its
// text (GBK, or a digit doubled), empty for none.
std::string PieceText(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                      const CardLineRecord& l, int k, int32_t cut, bool left_side) {
  const FieldBox alone =
      left_side ? FieldBox{l.L(k), cut, l.top, l.bottom} : FieldBox{cut + 1, l.R(k), l.top, l.bottom};
  CardLineRecord read{};
  if (ReadPieceAlone(ctx, pixels, width, height, alone, read) == 1) return read.Text().substr(0, 2);
  const int beside = left_side ? k - 1 : k + 1;
  if (!l.Has(beside)) return {};
  FieldBox with = alone;
  (left_side ? with.left : with.right) = left_side ? l.L(beside) : l.R(beside);
  if (ReadPieceAlone(ctx, pixels, width, height, with, read) != 2) return {};
  return read.Text().substr(left_side ? 2 : 0, 2);
}

// The line with a joined cell written as its digit and its word, parted
// at column `cut`: the line reader reading the cell again within the line
// joins the two once more (a 9 and 月 make 明, a 7 and 年 make 阵 or 牌),
// where each piece read apart (PieceText) is what it is. Nothing when the
// digit's piece reads as no digit or the word's as no such word.
std::optional<CardLineRecord> PartedByPieces(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width,
                                             int32_t height, const CardLineRecord& l, const JoinedMark& mark,
                                             int32_t cut) {
  const int k = mark.cell;
  const std::string digit = PieceText(ctx, pixels, width, height, l, k, cut, mark.digit_left);
  if (digit.size() != 2 || digit[0] < '0' || digit[0] > '9' || digit[1] != digit[0]) return std::nullopt;
  if (PieceText(ctx, pixels, width, height, l, k, cut, !mark.digit_left) != G(mark.word)) return std::nullopt;
  CardLineRecord out = WithCellParted(l, k, cut);
  if (out.Cells() != l.Cells() + 1) return std::nullopt;
  const char digit_text[] = {digit[0], '\0'};
  WriteCell(out, mark.digit_left ? k : k + 1, digit_text);
  WriteCell(out, mark.digit_left ? k + 1 : k, G(mark.word));
  return out;
}

// Cell k of `out` parted where its two halves meet (the one cut DigitCuts
// places in it), each half written as the digit it reads alone
// (PieceText); nothing when the cell takes no single cut or a half reads
// as no digit.
std::optional<CardLineRecord> PartedIntoTwoDigits(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width,
                                                  int32_t height, const CardLineRecord& out, int k, int32_t digit,
                                                  const std::vector<int32_t>& ink) {
  const std::vector<int32_t> cut = DigitCuts(ink, out.L(k), out.R(k), digit);
  if (cut.size() != 1) return std::nullopt;
  const std::string left = PieceText(ctx, pixels, width, height, out, k, cut[0], true);
  const std::string right = PieceText(ctx, pixels, width, height, out, k, cut[0], false);
  const auto digit_text = [](const std::string& t) {
    return t.size() == 2 && t[0] >= '0' && t[0] <= '9' && t[1] == t[0];
  };
  if (!digit_text(left) || !digit_text(right)) return std::nullopt;
  CardLineRecord split = WithCellParted(out, k, cut[0]);
  if (split.Cells() != out.Cells() + 1) return std::nullopt;
  const char first[] = {left[0], '\0'}, second[] = {right[0], '\0'};
  WriteCell(split, k, first);
  WriteCell(split, k + 1, second);
  return split;
}

// The line with each cell beside a digit that reads as a hanzi other than
// the date's words, left of the span and as wide as two digits (1.4 to 2.5
// of them), parted where its two halves meet and each half written as the
// digit it reads alone (PartedIntoTwoDigits); nothing when no such cell
// reads as two digits. Two serifed 1s standing apart are no joined run: a
// serif face sets 1s narrow with their own room between them, and the line
// reader merges the pair into one hanzi (the 11 of 2011 read 竹, 36 columns
// beside digits of 20, tuning-serif cards 376 and 436); cut at their gap,
// already paper, the line read again merges them once more.
std::optional<CardLineRecord> DigitPairsParted(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width,
                                               int32_t height, const CardLineRecord& l, int32_t span, int32_t digit,
                                               const std::vector<int32_t>& ink) {
  if (digit <= 0) return std::nullopt;
  CardLineRecord out = l;
  bool parted = false;
  // From the right, so that a parting leaves the cells before it in place.
  for (int k = l.Cells() - 1; k >= 0; --k) {
    if (!l.Wide(k) || DateWord(l, k) || l.R(k) >= span || l.L(k) < 0 || l.R(k) >= width) continue;
    if (!l.DigitCell(k - 1) && !l.DigitCell(k + 1)) continue;
    if (10 * l.W(k) < 14 * digit || 2 * l.W(k) > 5 * digit) continue;
    const std::optional<CardLineRecord> split = PartedIntoTwoDigits(ctx, pixels, width, height, out, k, digit, ink);
    if (!split) continue;
    out = *split;
    parted = true;
  }
  if (!parted) return std::nullopt;
  return out;
}

// The line with the cell the date parses take for a month's or day's "11"
// read as one hanzi (MergedPairOfOnesLeft) parted where its two halves
// meet, when they read alone as two digits other than 1 and 1; nothing
// otherwise. Two digits of any kind run together can stand as wide as
// such a pair: a day 18 read 篇 (50 columns beside year digits of 24-27),
// a month 12 read 丘 (45 beside 22-26), taken for 11.
std::optional<CardLineRecord> MergedPairParted(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width,
                                               int32_t height, const CardLineRecord& l, int32_t digit,
                                               const std::vector<int32_t>& ink) {
  const int32_t left = MergedPairOfOnesLeft(l);
  if (left < 0 || digit <= 0) return std::nullopt;
  int k = 0;
  while (l.Has(k) && l.L(k) != left) ++k;
  if (!l.Wide(k) || l.L(k) < 0 || l.R(k) >= width) return std::nullopt;
  const std::optional<CardLineRecord> split = PartedIntoTwoDigits(ctx, pixels, width, height, l, k, digit, ink);
  if (!split || (split->Is(k, "1") && split->Is(k + 1, "1"))) return std::nullopt;
  return split;
}

// Takes the start (and a span the first reading missed) of `read`.
void TakeValidity(const IdCardFields& read, IdCardFields& fields) {
  Store(fields.valid_from, Load(read.valid_from));
  fields.validity_line = read.validity_line;
  // A span read the first time stays (the cuts can break its digits too).
  if (fields.valid_span[0] == '\0' && read.valid_span[0] != '\0') {
    Store(fields.valid_span, SpanAsPrinted(Load(read.valid_span)));
    fields.validity_span = read.validity_span;
  }
}

// The digits of cells first .. last - 1 as a number; -1 unless they are
// one or two digits (or four for a year).
int CellNumber(const CardLineRecord& l, int first, int last, bool year) {
  const int count = last - first;
  if (!(year ? count == 4 : count == 1 || count == 2)) return -1;
  int value = 0;
  for (int t = first; t < last; ++t) {
    if (!l.DigitCell(t)) return -1;
    value = 10 * value + (l.Byte(t, 0) - '0');
  }
  return value;
}

// Whether the line holds a whole date of words, four digits, 年, one or
// two digits, 月, one or two digits and 日, each a cell of its own, its
// digits then in year, month and day.
bool WholeWordDate(const CardLineRecord& l, int& year, int& month, int& day) {
  const int y = NextWord(l, 0, "年");
  const int m = y < 0 ? -1 : NextWord(l, y + 1, "月");
  const int d = m < 0 ? -1 : NextWord(l, m + 1, "日");
  if (y < 4 || d < 0) return false;
  year = CellNumber(l, y - 4, y, true);
  month = CellNumber(l, y + 1, m, false);
  day = CellNumber(l, m + 1, d, false);
  return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Whether a start as the field rules store it ("YYYY/M/D") is the day given.
bool DateIs(const char* date, int year, int month, int day) {
  int y = 0, m = 0, d = 0;
  return std::sscanf(date, "%d/%d/%d", &y, &m, &d) == 3 && y == year && m == month && d == day;
}

// The line read again from a copy of the page with the cells that read as
// a hanzi other than the date's and span's words, 1.4 digits wide or wider
// and left of the span, cut into digits (on a dotted line each run of such
// cells touching one another as one, TouchingRunEnd), and a "年" with the
// month's digit joined to its right cut from it: true, with its fields in
// `read`, when its start names a day.
bool ReadWithCuts(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                  const CardLineRecord& l, int32_t span, int32_t digit, const JoinedMark& joined,
                  const std::vector<int32_t>& ink, IdCardFields& read) {
  const int32_t top = std::max<int32_t>(l.top, 0), bottom = std::min<int32_t>(l.bottom, height - 1);
  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, 8));
  std::vector<int32_t> cuts;
  std::vector<std::pair<int32_t, int32_t>> cut_cells;  // the columns of each cell or run cut
  // A dotted date's runs hold digits (and dots) alone, a narrow 1 among
  // them moving every even place: each cut is placed from the one before.
  // A run of a date of words may hold its 年 or 月, wider than any digit:
  // the run's even places suit it better.
  const bool dotted = !HasDateMark(l);
  for (int k = 0; l.Has(k); ++k) {
    if (!l.Wide(k) || l.L(k) < 0 || l.R(k) >= width) continue;
    // Four digits and a 月 around it place the joined 年 in the date,
    // wherever pieces of the label put the span's start.
    if (k == joined.cell && !joined.digit_left) {
      cuts.push_back(WordDigitCut(l, joined, ink, digit));
      cut_cells.emplace_back(l.L(k), l.R(k));
      continue;
    }
    if ((DateWord(l, k) && !DigitsReadAsSpanWord(l, k)) || l.R(k) >= span) continue;
    const int last = dotted ? TouchingRunEnd(l, k, std::min(span, width)) : k;
    const std::size_t before = cuts.size();
    for (int32_t x : dotted ? RunDigitCuts(ink, l.L(k), l.R(last), digit) : DigitCuts(ink, l.L(k), l.R(k), digit))
      cuts.push_back(x);
    if (cuts.size() > before) cut_cells.emplace_back(l.L(k), l.R(last));
    k = last;
  }
  if (cuts.empty()) return false;
  std::vector<uint8_t> page(pixels, pixels + stride * static_cast<std::size_t>(height));
  for (int32_t x : cuts)
    for (int32_t y = top; y <= bottom; ++y)
      for (int32_t c = x; c <= x + 1; ++c)
        page[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(c)] = 255;
  CardLineRecord again{};
  if (!ReadSpanAlone(ctx, page.data(), width, height, {l.left, l.right, l.top, l.bottom}, again)) return false;
  // The line reader reads the whole line again, and may join cells the
  // first reading kept apart (the 19 of 1996 read 重 once 1月, read 钥, was
  // cut: varied print, document 26899): the first reading's cells stand
  // but where cells were cut.
  CardLineRecord spliced = l;
  for (const auto& [left, right] : cut_cells) spliced = WithCellsFrom(spliced, again, left, right);
  if (ParsesToDay(spliced, read)) return true;
  read = IdCardFields{};
  return ParsesToDay(again, read);
}

}  // namespace

bool DigitsReadAsSpanWord(const CardLineRecord& l, int k) {
  constexpr int32_t kTouch = 2, kSameRows = 2;
  if (!(l.Is(k, G("长")) || l.Is(k, G("期"))) || !l.DigitCell(k + 1)) return false;
  return l.Gap(k + 1) <= kTouch && std::abs(l.T(k) - l.T(k + 1)) <= kSameRows &&
         std::abs(l.B(k) - l.B(k + 1)) <= kSameRows;
}

int32_t SpanStart(const CardLineRecord& l) {
  for (int k = 0; l.Has(k); ++k)
    if (l.Is(k, G("日")) || l.Is(k, G("目"))) return l.Has(k + 1) ? l.L(k + 1) : l.right + 1;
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
  if (!year_ok || month < 1 || month > 12 || day < 1 || day > 31) return false;
  // A day the month holds (the 31st of April is none).
  const int whole_year = year_digits == 4 ? year : year >= 900 ? 1000 + year : 2000 + year;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d", whole_year, month, day);
  return CalendarDate(digits);
}

void RereadJoinedValidity(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                          const CardLineRecord* records, int n, IdCardFields& fields) {
  const int v = LineAboveNumber(records, n, fields.id_number_line);
  if (v < 0) return;
  const CardLineRecord& l = records[v];
  const int32_t span = SpanStart(l);
  const int32_t digit = LineDigitWidth(l, span);
  const JoinedMark joined = JoinedDateMark(l, span, digit);
  const bool named_day = ReadsAsCalendarDate(fields.valid_from);
  const bool merged_pair = MergedPairOfOnesLeft(l) >= 0;
  if (named_day && joined.cell < 0 && !merged_pair) return;
  const int32_t top = std::max<int32_t>(l.top, 0), bottom = std::min<int32_t>(l.bottom, height - 1);
  if (digit <= 0 || bottom <= top) return;
  // The line's ink per column (darkness summed over its rows).
  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, 8));
  std::vector<int32_t> ink(static_cast<std::size_t>(width), 0);
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = 0; x < width; ++x)
      ink[static_cast<std::size_t>(x)] += 255 - pixels[static_cast<std::size_t>(y) * stride + x];
  // A word with a digit joined to its left, which the line read again
  // joins once more, is parted where the digit ends; taken where the line
  // then holds a whole date of words.
  IdCardFields read{};
  const CardLineRecord whole = joined.two_cells ? WithCellsJoined(l, joined.cell) : l;
  if (joined.digit_left && whole.L(joined.cell) >= 0 && whole.R(joined.cell) < width) {
    for (int32_t cut : WordDigitCuts(whole, joined, ink, digit)) {
      const std::optional<CardLineRecord> parted = PartedByPieces(ctx, pixels, width, height, whole, joined, cut);
      int year = 0, month = 0, day = 0;
      if (parted && WholeWordDate(*parted, year, month, day) && ParsesToDay(*parted, read) &&
          DateIs(read.valid_from, year, month, day)) {
        TakeValidity(read, fields);
        return;
      }
      read = IdCardFields{};
    }
  }
  read = IdCardFields{};
  if (merged_pair) {
    const std::optional<CardLineRecord> pair = MergedPairParted(ctx, pixels, width, height, l, digit, ink);
    if (pair && ParsesToDay(*pair, read)) {
      TakeValidity(read, fields);
      return;
    }
    read = IdCardFields{};
  }
  if (!named_day) {
    const std::optional<CardLineRecord> pairs = DigitPairsParted(ctx, pixels, width, height, l, span, digit, ink);
    if (pairs && ParsesToDay(*pairs, read)) {
      TakeValidity(read, fields);
      return;
    }
    read = IdCardFields{};
  }
  if ((!named_day || !joined.digit_left) && ReadWithCuts(ctx, pixels, width, height, l, span, digit, joined, ink, read))
    TakeValidity(read, fields);
}

bool ParsesToDay(const CardLineRecord& line, IdCardFields& read) {
  CardLineRecord lines[1] = {line};
  CardReadingState state{};
  FieldLocator f{lines, 1, read, state};
  return ParseValidityLine(f, 1) >= 0 && ReadsAsCalendarDate(read.valid_from);
}

}  // namespace mirrit::idcard
