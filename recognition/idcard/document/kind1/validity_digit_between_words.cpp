#include "recognition/idcard/document/kind1/validity_digit_between_words.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/kind1/ink_columns_reading.h"
#include "recognition/idcard/document/kind1/validity_date_cells.h"
#include "recognition/idcard/document/kind1/validity_reread.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/segmentation/box_classifier.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
namespace {

bool DateWordCell(const CardLineRecord& l, int k) {
  for (const char* word : {"年", "月", "日", "目", "长", "期"})
    if (l.Is(k, G(word))) return true;
  return false;
}

// The two joined cells standing for 年, the month's digit and 月: the
// first cell behind the line's first four digits, on a line with neither
// word, the pair touching (a column apart at most) and followed by one or
// two digits and 日. -1 when the line is not so read.
int JoinedPair(const CardLineRecord& l) {
  for (int k = 0; l.Has(k); ++k)
    if (l.Is(k, G("年")) || l.Is(k, G("月"))) return -1;
  int first = -1;
  for (int k = 0; l.Has(k) && first < 0; ++k)
    if (l.DigitCell(k) && l.DigitCell(k + 1) && l.DigitCell(k + 2) && l.DigitCell(k + 3)) first = k;
  if (first < 0) return -1;
  const int a = first + 4;
  if (!l.Wide(a) || !l.Wide(a + 1) || DateWordCell(l, a) || DateWordCell(l, a + 1) || l.Gap(a + 1) > 1) return -1;
  int t = a + 2;
  while (l.DigitCell(t) && t - (a + 2) < 2) ++t;
  return t > a + 2 && (l.Is(t, G("日")) || l.Is(t, G("目"))) ? a : -1;
}

// A piece's first candidate and its distance (lower is nearer).
struct Reading {
  int cls = -1;
  int cost = std::numeric_limits<int>::max();
};

// Columns first .. last of the binarised window (`ink`, w x h, 1 ink)
// trimmed to their ink rows and read by the classifier of `kind`: its
// first candidate; none when they hold no ink.
std::optional<Reading> ReadColumns(const std::vector<int16_t>& ink, int32_t w, int32_t h, int32_t first, int32_t last,
                                   GlyphClassifierKind kind) {
  const std::optional<CandidateBlock> read = ReadInkColumns(ink, w, h, first, last, kind);
  if (!read) return std::nullopt;
  const CandidateBlock& candidates = *read;
  if (candidates.classes[0] < 0) return std::nullopt;
  return Reading{candidates.classes[0], candidates.scores[0]};
}

// The piece's distance when its first candidate is class `cls`, read well
// (below `limit`); none else.
std::optional<int> CostAs(const std::optional<Reading>& read, int cls, int limit) {
  if (!read || read->cls != cls || read->cost >= limit) return std::nullopt;
  return read->cost;
}

// The three pieces found: the columns ending 年 and the digit, the digit.
struct Joints {
  int32_t year_end = 0;
  int32_t digit_end = 0;
  char digit = 0;
  int cost = std::numeric_limits<int>::max();
};

}  // namespace

void RereadDigitBetweenWords(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord* records, int n,
                             IdCardFields& fields) {
  if (ReadsAsCalendarDate(fields.valid_from)) return;
  const int v = LineAboveNumber(records, n, fields.id_number_line);
  if (v < 0) return;
  const CardLineRecord& l = records[v];
  const int a = JoinedPair(l);
  if (a < 0) return;
  int32_t word = 0;
  for (int k = 0; l.Has(k); ++k)
    if (l.Is(k, G("日"))) word = l.W(k);
  const int32_t digit = LineDigitWidth(l, l.right + 1);
  constexpr int32_t kMargin = 6;
  const int32_t left = std::max<int32_t>(l.L(a) - kMargin, 0),
                right = std::min<int32_t>(l.R(a + 1) + kMargin, width - 1);
  const int32_t top = std::max<int32_t>(l.top, 0), bottom = std::min<int32_t>(l.bottom, height - 1);
  if (word <= 0 || digit <= 0 || l.L(a) < 0 || l.R(a + 1) >= width || bottom <= top) return;
  // The three pieces need the room of two words and a digit.
  if (l.R(a + 1) - l.L(a) < 2 * word + digit / 2) return;
  std::vector<int16_t> ink;
  BinariseFieldWindow16(pixels, width, height, &ink, left, top, right, bottom);
  const int32_t w = right - left + 1, h = bottom - top + 1;
  if (ink.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  for (int16_t& p : ink) p = p != 0 ? 1 : 0;
  const int year_class = HanziClassOf("年"), month_class = HanziClassOf("月");
  const int32_t start = l.L(a) - left, end = l.R(a + 1) - left;
  // 月 read from each column it may begin at, from the right.
  const int32_t month_first = std::max(start + word, end - word - digit / 2), month_last = end - word + digit / 2;
  std::vector<std::optional<int>> month(static_cast<std::size_t>(std::max(month_last - month_first + 1, 0)));
  for (int32_t x = month_first; x <= month_last; ++x)
    month[static_cast<std::size_t>(x - month_first)] =
        CostAs(ReadColumns(ink, w, h, x, end, GlyphClassifierKind::kFull), month_class, touching::kGoodHanziScore);
  Joints best;
  for (int32_t c1 = start + word - digit / 2; c1 <= start + word + digit / 2; ++c1) {
    const std::optional<int> year =
        CostAs(ReadColumns(ink, w, h, start, c1, GlyphClassifierKind::kFull), year_class, touching::kGoodHanziScore);
    if (!year) continue;
    for (int32_t c2 = c1 + digit - digit / 3; c2 <= c1 + digit + digit / 3; ++c2) {
      if (c2 + 1 < month_first || c2 + 1 > month_last || !month[static_cast<std::size_t>(c2 + 1 - month_first)])
        continue;
      const std::optional<Reading> read = ReadColumns(ink, w, h, c1 + 1, c2, GlyphClassifierKind::kAlnum);
      if (!read || read->cls < shared::DigitClass(0) || read->cls > shared::DigitClass(9) ||
          read->cost >= touching::kGoodDigitScore)
        continue;
      const int cost = *year + read->cost + *month[static_cast<std::size_t>(c2 + 1 - month_first)];
      if (cost < best.cost)
        best = {c1 + left, c2 + left, static_cast<char>('0' + (read->cls - shared::DigitClass(0))), cost};
    }
  }
  if (best.digit == 0) return;
  CardLineRecord again = WithCellParted(l, a, l.L(a) + 1);
  if (again.Cells() != l.Cells() + 1) return;
  const int32_t row_top = std::min(l.T(a), l.T(a + 1)), row_bottom = std::max(l.B(a), l.B(a + 1));
  const int32_t columns[3][2] = {
      {l.L(a), best.year_end}, {best.year_end + 1, best.digit_end}, {best.digit_end + 1, l.R(a + 1)}};
  for (int p = 0; p < 3; ++p) {
    const auto at = static_cast<std::size_t>(4 * (a + p));
    again.line.boxes[at] = columns[p][0];
    again.line.boxes[at + 1] = columns[p][1];
    again.line.boxes[at + 2] = row_top;
    again.line.boxes[at + 3] = row_bottom;
  }
  const char digit_text[] = {best.digit, '\0'};
  WriteCell(again, a, G("年"));
  WriteCell(again, a + 1, digit_text);
  WriteCell(again, a + 2, G("月"));
  IdCardFields parsed{};
  if (ParsesToDay(again, parsed)) Store(fields.valid_from, Load(parsed.valid_from));
}

}  // namespace mirrit::idcard
