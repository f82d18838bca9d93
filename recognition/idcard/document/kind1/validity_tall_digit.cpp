/*
 * Corrects digits in a date line that has already been read, and changes at most the start date.
 * The line is located and screened first, then each suspect cell is binarised from the page and
 * read at several cut positions, the reading of least cost winning. New digits go into a copy of
 * the line record, so the tests on heights and neighbours keep seeing the line as first read.
 */
#include "recognition/idcard/document/kind1/validity_tall_digit.h"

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
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
namespace {

bool DateWordCell(const CardLineRecord& l, int k) { return l.Is(k, G("年")) || l.Is(k, G("月")) || l.Is(k, G("日")); }

bool HasYearWord(const CardLineRecord& l) {
  for (int k = 0; l.Has(k); ++k)
    if (l.Is(k, G("年"))) return true;
  return false;
}

// The median height of the line's digit cells; 0 when it shows fewer than
// four.
int32_t DigitHeight(const CardLineRecord& l) {
  std::vector<int32_t> heights;
  for (int k = 0; l.Has(k); ++k)
    if (l.DigitCell(k)) heights.push_back(l.H(k));
  if (heights.size() < 4) return 0;
  // With an even count this is the upper of the two middle heights: 36 for 34, 35, 36 and 43.
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

// A digit read by the classifier, with its distance (lower is nearer).
struct DigitReading {
  char digit = 0;
  int cost = std::numeric_limits<int>::max();
};

// Columns first .. last of the binarised window (`ink`, w x h, 1 ink)
// trimmed to their ink rows and read as one digit; none when they hold no
// ink or the classifier names no digit.
std::optional<DigitReading> ReadColumns(const std::vector<int16_t>& ink, int32_t w, int32_t h, int32_t first,
                                        int32_t last) {
  const std::optional<CandidateBlock> read = ReadInkColumns(ink, w, h, first, last, GlyphClassifierKind::kAlnum);
  if (!read) return std::nullopt;
  const CandidateBlock& candidates = *read;
  // The first digit class in the candidates' order is taken with its own score, and classes other
  // than digits before it are passed over.
  for (std::size_t c = 0; c < candidates.classes.size(); ++c) {
    const int cls = candidates.classes[c];
    if (cls >= shared::DigitClass(0) && cls <= shared::DigitClass(9))
      return DigitReading{static_cast<char>('0' + (cls - shared::DigitClass(0))), candidates.scores[c]};
  }
  return std::nullopt;
}

// Digit cell k, its side toward the word it touches (`word_right`) ended
// at each column within `reach` of the cell's end, read from its own ink:
// the cheapest reading.
std::optional<DigitReading> CheapestEnd(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord& l,
                                        int k, bool word_right, int32_t reach) {
  constexpr int32_t kMargin = 6;
  const int32_t left = std::max<int32_t>(l.L(k) - kMargin, 0), right = std::min<int32_t>(l.R(k) + kMargin, width - 1);
  const int32_t top = std::max<int32_t>(l.top, 0), bottom = std::min<int32_t>(l.bottom, height - 1);
  // Refuses a cell too narrow to lose up to `reach` columns and still hold a digit: at a reach of
  // 5 the window's edges must lie more than 10 columns apart.
  if (right - left <= 2 * reach || bottom <= top) return std::nullopt;
  std::vector<int16_t> ink;
  BinariseFieldWindow16(pixels, width, height, &ink, left, top, right, bottom);
  const int32_t w = right - left + 1, h = bottom - top + 1;
  if (ink.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return std::nullopt;
  for (int16_t& p : ink) p = p != 0 ? 1 : 0;
  // The cell's own columns within the window: a cell at 100 .. 120 has its window start at 94 and
  // is read from 6 to 26, so the margin's ink stays out of the reading.
  const int32_t first = std::max<int32_t>(l.L(k) - left, 0), last = std::min<int32_t>(l.R(k) - left, w - 1);
  std::optional<DigitReading> best;
  for (int32_t step = 0; step <= reach; ++step) {
    // Only the side toward the word moves. With the word on the right, columns 6 .. 26 and a reach
    // of 5, the ends tried run from 26 down to 21, so the uncut cell competes too.
    const int32_t a = word_right ? first : first + step, b = word_right ? last - step : last;
    if (b - a < reach) break;
    const std::optional<DigitReading> read = ReadColumns(ink, w, h, a, b);
    // On equal costs the earlier, wider cut stays.
    if (read && (!best || read->cost < best->cost)) best = read;
  }
  return best;
}

}  // namespace

void RereadTallDateDigits(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord* records, int n,
                          IdCardFields& fields) {
  const int v = LineAboveNumber(records, n, fields.id_number_line);
  if (v < 0) return;
  const CardLineRecord& l = records[v];
  if (!HasYearWord(l)) return;
  const int32_t digit_height = DigitHeight(l);
  const int32_t digit_width = LineDigitWidth(l, l.right + 1);
  if (digit_height <= 0 || digit_width <= 0) return;
  CardLineRecord again = l;
  bool changed = false;
  for (int k = 0; l.Has(k); ++k) {
    // The sixth is tested in whole numbers: at a median of 35, a cell 40 high is skipped (240
    // against 245) and one 41 high goes on (246).
    if (!l.DigitCell(k) || 6 * l.H(k) <= 7 * digit_height) continue;
    const bool word_left = DateWordCell(l, k - 1) && l.Gap(k) <= 1;
    const bool word_right = DateWordCell(l, k + 1) && l.Gap(k + 1) <= 1;
    // Exactly one side must touch a word, since CheapestEnd trims one side only.
    if (word_left == word_right || l.L(k) < 0 || l.R(k) >= width) continue;
    const std::optional<DigitReading> read = CheapestEnd(pixels, width, height, l, k, word_right, digit_width / 4);
    if (!read || read->digit == l.Byte(k, 0)) continue;
    const char text[] = {read->digit, '\0'};
    WriteCell(again, k, text);
    changed = true;
  }
  if (!changed) return;
  IdCardFields parsed{};
  // The new digits are judged together: if the date they form names no day, none is kept and the
  // start stays as it was.
  if (ParsesToDay(again, parsed)) Store(fields.valid_from, Load(parsed.valid_from));
}

}  // namespace mirrit::idcard
