#include "recognition/idcard/segmentation/address_digit_shapes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/shared/resident_number_check.h"

namespace mirrit::idcard {
using shared::DigitClass;

namespace {

struct Bays {
  int upper = 0;
  int lower = 0;
  // The ink's width, and the least inset of the first ink from its left
  // edge in the rows between the last bay row above the middle and the
  // first below it (-1 without a bay on each side or a row between).
  int span = 0;
  int between_inset = -1;
};

// A neighbour's sliver: a run of ink this many columns wide or fewer at
// the box's left edge with white right of it.
constexpr int kSliverColumns = 2;

// The rows of the ink whose first ink (`from_left`) or last ink lies past
// the ink's middle column on the far side, above and below its middle row.
// With `past_sliver`, a row's run of a neighbour's sliver is no ink of its
// own, and `slivers` counts the rows that held one.
Bays BayRows(const int16_t* labels, int32_t width, int left, int top, int right, int bottom, bool from_left,
             bool past_sliver = false, int* slivers = nullptr) {
  Bays bays;
  if (labels == nullptr || right < left || bottom < top) return bays;
  const auto ink = [&](int x, int y) {
    return labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  };
  // Each row's first or last ink column (-1 for none), and the ink's own box.
  std::vector<int> edge(static_cast<std::size_t>(bottom - top + 1), -1);
  int ink_left = right + 1, ink_right = left - 1, ink_top = bottom + 1, ink_bottom = top - 1;
  for (int y = top; y <= bottom; ++y) {
    int from = left;
    if (past_sliver && ink(left, y)) {
      int end = left;
      while (end <= right && ink(end, y)) ++end;
      if (end - left <= kSliverColumns && end <= right) {
        from = end;
        if (slivers != nullptr) ++*slivers;
      }
    }
    for (int x = from; x <= right; ++x) {
      if (!ink(x, y)) continue;
      int& e = edge[static_cast<std::size_t>(y - top)];
      if (!from_left || e < 0) e = x;
      ink_left = std::min(ink_left, x);
      ink_right = std::max(ink_right, x);
      ink_top = std::min(ink_top, y);
      ink_bottom = std::max(ink_bottom, y);
    }
  }
  if (ink_right < ink_left) return bays;
  const int middle_row = (ink_top + ink_bottom) / 2;
  bays.span = ink_right - ink_left;
  int last_upper = -1, first_lower = -1;
  for (int y = ink_top; y <= ink_bottom; ++y) {
    const int x = edge[static_cast<std::size_t>(y - top)];
    if (x < 0) continue;
    const int twice_in = 2 * (x - ink_left);
    if (from_left ? twice_in <= bays.span : twice_in >= bays.span) continue;
    ++(y < middle_row ? bays.upper : bays.lower);
    if (y < middle_row)
      last_upper = y;
    else if (first_lower < 0)
      first_lower = y;
  }
  if (last_upper < 0 || first_lower < 0) return bays;
  for (int y = last_upper + 1; y < first_lower; ++y) {
    const int x = edge[static_cast<std::size_t>(y - top)];
    if (x < 0) continue;
    const int inset = x - ink_left;
    if (bays.between_inset < 0 || inset < bays.between_inset) bays.between_inset = inset;
  }
  return bays;
}

}  // namespace

bool ThreeBays(const int16_t* labels, int32_t width, int left, int top, int right, int bottom, int* slivers) {
  const Bays bays = BayRows(labels, width, left, top, right, bottom, true, true, slivers);
  if (bays.upper == 0 || bays.lower == 0) return false;
  // Bays spread ink closed to a row each are a 3's when the middle arm
  // between them stands in from the left, where an 8's loops bulge out
  // to the edge between notches of its own.
  return bays.upper + bays.lower >= kLeastThreeBayRows ||
         100 * bays.between_inset >= kThreeArmInsetHundredths * bays.span;
}

LeftBays LeftBayRows(const int16_t* labels, int32_t width, int left, int top, int right, int bottom) {
  const Bays b = BayRows(labels, width, left, top, right, bottom, true);
  return {b.upper, b.lower};
}

RightBays RightBayRows(const int16_t* labels, int32_t width, int left, int top, int right, int bottom) {
  const Bays b = BayRows(labels, width, left, top, right, bottom, false);
  return {b.upper, b.lower};
}

namespace {

// The record's ink box within the label image: columns and rows clipped.
struct RecordBox {
  int left, top, right, bottom;
};
RecordBox BoxOfRecord(const LineReadingState& line, const CharRecord& r) {
  return {r.left, r.top, std::min(r.left + r.width - 1, line.label_width - 1),
          std::min(r.top + r.height - 1, line.label_height - 1)};
}

// A date line's digits: a start of eight and a span's, fewer than a
// number's eighteen, whose check digit settles its own; or a start and an
// end read whole, sixteen, whose span does not settle a day's 3 read 8 in
// both (2006.12.03-2026.12.03 read with both days 08).
constexpr int kFewestDateDigits = 8;
constexpr int kFewestNumberDigits = 15;
constexpr int kTwoDatesDigits = 16;

bool ReadsAsDate(const CharRecordList& list) {
  int digits = 0;
  for (int i = 0; i < list.count; ++i) digits += IsDigit(list.records[static_cast<std::size_t>(i)].classes[0]) ? 1 : 0;
  return (digits >= kFewestDateDigits && digits < kFewestNumberDigits) || digits == kTwoDatesDigits;
}

// A number of the old form: fifteen digits, no check digit among them to
// settle a 3 read 8, whose bays settle it as on a date.
bool ReadsAsOldNumber(const CharRecordList& list) {
  if (list.count != kFewestNumberDigits) return false;
  for (int i = 0; i < list.count; ++i)
    if (!IsDigit(list.records[static_cast<std::size_t>(i)].classes[0])) return false;
  return true;
}

bool HasCandidate(const CharRecord& r, int cls) {
  return std::find(r.classes.begin(), r.classes.end(), cls) != r.classes.end();
}

}  // namespace

int FirstCounterRow(const int16_t* labels, int32_t width, int left, int top, int right, int bottom) {
  if (labels == nullptr || right < left || bottom < top) return -1;
  const int w = right - left + 1, h = bottom - top + 1;
  const auto ink = [&](int x, int y) {
    return labels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(left + x)] != 0;
  };
  // The background reached from the border, filled from every border
  // pixel without ink.
  std::vector<char> reached(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  std::vector<int> todo;
  const auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h || ink(x, y)) return;
    char& r = reached[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    if (r != 0) return;
    r = 1;
    todo.push_back(y * w + x);
  };
  for (int x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!todo.empty()) {
    const int p = todo.back();
    todo.pop_back();
    const int x = p % w, y = p / w;
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!ink(x, y) &&
          reached[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] == 0)
        return top + y;
  return -1;
}

int SettleSixesReadAsZeros(SegmentationContext& ctx) {
  LineReadingState& line = ctx.line;
  if (!line.address_line || line.labels == nullptr) return 0;
  int changed = 0;
  for (int i = 0; i < line.records.count; ++i) {
    CharRecord& r = line.records.records[static_cast<std::size_t>(i)];
    if (r.classes[0] != DigitClass(0) || !HasCandidate(r, DigitClass(6)) || r.width == 0 || r.height == 0) continue;
    const RecordBox b = BoxOfRecord(line, r);
    const RightBays open = RightBayRows(line.labels, line.label_width, b.left, b.top, b.right, b.bottom);
    const LeftBays closed = LeftBayRows(line.labels, line.label_width, b.left, b.top, b.right, b.bottom);
    if (closed.lower > 0) continue;
    if (open.upper < kOpenSixRows) {
      const int counter = FirstCounterRow(line.labels, line.label_width, b.left, b.top, b.right, b.bottom);
      if (counter < 0 || 100 * (counter - b.top) < kSixCounterFrom * (b.bottom - b.top + 1)) continue;
    }
    const auto six = static_cast<std::size_t>(std::find(r.classes.begin(), r.classes.end(), DigitClass(6)) -
                                              r.classes.begin());
    std::rotate(r.classes.begin(), r.classes.begin() + static_cast<std::ptrdiff_t>(six),
                r.classes.begin() + static_cast<std::ptrdiff_t>(six) + 1);
    std::rotate(r.scores.begin(), r.scores.begin() + static_cast<std::ptrdiff_t>(six),
                r.scores.begin() + static_cast<std::ptrdiff_t>(six) + 1);
    ++changed;
  }
  return changed;
}

namespace {

// The place of the 3 among the candidates of record r read as an 8 whose
// ink is a 3's (SettleThreesReadAsEights); -1 when it is none.
int ThreeOfAnEight(const LineReadingState& line, const CharRecord& r) {
  if (r.classes[0] != DigitClass(8) || r.width == 0 || r.height == 0) return -1;
  const auto three = static_cast<int>(
      std::find(r.classes.begin(), r.classes.begin() + kThreeCandidates, DigitClass(3)) - r.classes.begin());
  if (three >= kThreeCandidates) return -1;
  const RecordBox b = BoxOfRecord(line, r);
  int slivers = 0;
  const bool bays = ThreeBays(line.labels, line.label_width, b.left, b.top, b.right, b.bottom, &slivers);
  // The candidates were ranked on ink holding the neighbour's sliver,
  // which closes the bays: the 3 may stand further down then.
  if (three != 1 && slivers == 0) return -1;
  return bays ? three : -1;
}

void TakeCandidate(CharRecord& r, int k) {
  const auto at = static_cast<std::ptrdiff_t>(k);
  std::rotate(r.classes.begin(), r.classes.begin() + at, r.classes.begin() + at + 1);
  std::rotate(r.scores.begin(), r.scores.begin() + at, r.scores.begin() + at + 1);
}

// The digits of an ID number's eighteen records (the last may be none: an
// X), -1 for a record read as no digit.
constexpr int kNumberDigits = 18;

int DigitOf(int cls) {
  for (int d = 0; d <= 9; ++d)
    if (cls == DigitClass(d)) return d;
  return -1;
}

// X is never read here: a number ending in X is left as read.
bool NumberCheckHolds(const std::array<int, kNumberDigits>& digits) {
  std::array<char, kNumberDigits> number{};
  for (std::size_t i = 0; i < number.size(); ++i) number[i] = static_cast<char>('0' + digits[i]);
  return shared::ResidentNumberCheck({number.data(), number.size()}) == number.back();
}

// On a date line that holds an ID number (eighteen digits) failing its
// check, the 8s whose ink is a 3's become 3s when that, and no other
// choice among them, makes the check hold.
int SettleThreesOfANumber(LineReadingState& line) {
  CharRecordList& list = line.records;
  if (list.count != kNumberDigits) return 0;
  std::array<int, kNumberDigits> digits{};
  for (int i = 0; i < kNumberDigits; ++i) {
    digits[static_cast<std::size_t>(i)] = DigitOf(list.records[static_cast<std::size_t>(i)].classes[0]);
    if (digits[static_cast<std::size_t>(i)] < 0) return 0;
  }
  if (NumberCheckHolds(digits)) return 0;
  std::vector<int> eights, ranks;
  for (int i = 0; i < kNumberDigits; ++i) {
    const int three = ThreeOfAnEight(line, list.records[static_cast<std::size_t>(i)]);
    if (three < 0) continue;
    eights.push_back(i);
    ranks.push_back(three);
  }
  if (eights.empty() || eights.size() > kMostNumberThrees) return 0;
  unsigned chosen = 0;
  int holding = 0;
  for (unsigned set = 1; set < (1U << eights.size()); ++set) {
    std::array<int, kNumberDigits> tried = digits;
    for (std::size_t k = 0; k < eights.size(); ++k)
      if ((set >> k) & 1U) tried[static_cast<std::size_t>(eights[k])] = 3;
    if (NumberCheckHolds(tried)) {
      chosen = set;
      ++holding;
    }
  }
  if (holding != 1) return 0;
  int changed = 0;
  for (std::size_t k = 0; k < eights.size(); ++k) {
    if (((chosen >> k) & 1U) == 0) continue;
    TakeCandidate(list.records[static_cast<std::size_t>(eights[k])], ranks[k]);
    ++changed;
  }
  return changed;
}

}  // namespace

int SettleThreesReadAsEights(SegmentationContext& ctx) {
  LineReadingState& line = ctx.line;
  if (line.labels == nullptr) return 0;
  if (!line.address_line && line.date_line && !ReadsAsDate(line.records) && !ReadsAsOldNumber(line.records))
    return SettleThreesOfANumber(line);
  if (!(line.address_line || line.date_line)) return 0;
  int changed = 0;
  for (int i = 0; i < line.records.count; ++i) {
    CharRecord& r = line.records.records[static_cast<std::size_t>(i)];
    const int three = ThreeOfAnEight(line, r);
    if (three < 0) continue;
    TakeCandidate(r, three);
    ++changed;
  }
  return changed;
}

TwoStems TwoStemsOf(const int16_t* labels, int32_t width, int left, int top, int right, int bottom) {
  TwoStems stems;
  if (labels == nullptr || right - left < 3 || bottom < top) return stems;
  const auto ink = [&](int x, int y) {
    return labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  };
  int ink_top = -1, ink_bottom = -1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (ink(x, y)) {
        if (ink_top < 0) ink_top = y;
        ink_bottom = y;
        break;
      }
  if (ink_top < 0) return stems;
  const int height = ink_bottom - ink_top + 1;
  const int from = ink_top + height * kStemBandFrom / 100, to = ink_top + height * kStemBandTo / 100;
  int lo[2] = {right, right}, hi[2] = {left, left};
  for (int y = from; y <= to; ++y) {
    // The row's runs of ink, but for a sliver of two columns or fewer at the
    // box's edge (the neighbour's ink).
    int centres[2] = {0, 0}, runs = 0;
    for (int x = left; x <= right;) {
      if (!ink(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x <= right && ink(x, y)) ++x;
      const int run = x - start;
      if (run <= 2 && (start == left || x - 1 == right)) continue;
      if (runs == 2 || 4 * run > height) return stems;
      centres[runs++] = (start + x - 1) / 2;
    }
    if (runs != 2) return stems;
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], centres[k]);
      hi[k] = std::max(hi[k], centres[k]);
    }
  }
  if (hi[0] - lo[0] > kStemDrift || hi[1] - lo[1] > kStemDrift) return stems;
  stems.found = true;
  stems.left_centre = (lo[0] + hi[0]) / 2;
  stems.right_centre = (lo[1] + hi[1]) / 2;
  return stems;
}

int SettleOnesReadAsHanzi(SegmentationContext& ctx) {
  LineReadingState& line = ctx.line;
  if (!line.address_line || line.labels == nullptr) return 0;
  int changed = 0;
  for (int i = 0; i + 1 < line.records.count && !line.records.Full(); ++i) {
    const CharRecord r = line.records.records[static_cast<std::size_t>(i)];
    const int c = r.classes[0];
    if (!shared::IsHanziClass(c) || touching::IsNumberForm(c) || touching::IsNumberLeader(c) ||
        r.scores[0] < touching::kGoodHanziScore || r.width < 4 || r.height == 0 ||
        !touching::IsNumberForm(line.records.records[static_cast<std::size_t>(i + 1)].classes[0]))
      continue;
    const RecordBox b = BoxOfRecord(line, r);
    const TwoStems stems = TwoStemsOf(line.labels, line.label_width, b.left, b.top, b.right, b.bottom);
    const int apart = stems.right_centre - stems.left_centre;
    if (!stems.found || 100 * apart < kStemsApartFrom * r.width || 100 * apart > kStemsApartTo * r.width) continue;
    // Cut midway between the stems; each piece keeps the joined record's
    // reading distance, no closer reading of its own being known.
    const int cut = (stems.left_centre + stems.right_centre + 1) / 2;
    CharRecord one = r;
    one.classes.fill(-1);
    one.scores.fill(kUnclassifiedScore);
    one.classes[0] = static_cast<int16_t>(DigitClass(1));
    one.scores[0] = r.scores[0];
    one.has_glyph = false;
    CharRecord first = one, second = one;
    first.width = static_cast<uint16_t>(cut - r.left);
    second.left = static_cast<uint16_t>(cut);
    second.width = static_cast<uint16_t>(r.left + r.width - cut);
    line.records.records[static_cast<std::size_t>(i)] = first;
    mends::InsertRecord(line.records, i + 1, second);
    ++changed;
    ++i;
  }
  return changed;
}

}  // namespace mirrit::idcard
