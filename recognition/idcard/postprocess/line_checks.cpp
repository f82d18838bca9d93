/*
 * Judges a recognised line by its best candidates, scores and boxes, where a lower score is a
 * better reading. IsNumberLine first rules lines out by position, date text and ending, then
 * accepts by digit count, with extra and looser tests towards the card's last line. IsJunkLine
 * looks for lines that are poorly read or crowded nearly throughout. TrimNumberLine finds where
 * the number starts and moves the kept run to the front of the records.
 */
#include "recognition/idcard/postprocess/line_checks.h"

#include <algorithm>

#include "recognition/idcard/postprocess/builtin_texts.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::kCloseBracketClass;
using shared::kFirstDigitClass;

namespace {

int Best(const CharRecord& c) { return c.classes[0]; }

// Hanzi or letters from the look-alike list count too, so a digit misread as one of them doesn't
// lower a line's digit count.
bool CountsAsDigit(int c) { return IsDigitClass(c) || TextHoldsClass(DigitLookAlikeList(), c); }

// Best class of character i, or -1 when the line is shorter.
int BestAt(std::span<const CharRecord> line, std::size_t i) { return i < line.size() ? Best(line[i]) : -1; }

bool StartsWith(std::span<const CharRecord> line, int a, int b, int c) {
  return BestAt(line, 0) == DigitClass(a) && BestAt(line, 1) == DigitClass(b) && BestAt(line, 2) == DigitClass(c);
}

// The second character reads 号 as its first or second candidate.
bool SecondReadsNumberSign(std::span<const CharRecord> line) {
  return line.size() > 1 && (IsChar(line[1].classes[0], "号") || IsChar(line[1].classes[1], "号"));
}

bool SecondHasNumberSignAmongSix(std::span<const CharRecord> line) {
  if (line.size() < 2) return false;
  for (int j = 0; j < 6; ++j)
    if (IsChar(line[1].classes[static_cast<std::size_t>(j)], "号")) return true;
  return false;
}

// Gap between the second and third boxes; absent boxes give no gap.
bool SecondGapAtLeast(std::span<const CharRecord> line, int gap) {
  if (line.size() < 3) return false;
  return line[2].left - line[1].left - line[1].width >= gap;
}

// 年, 月 and 日 read in that order.
bool HoldsDateMarks(std::span<const CharRecord> line) {
  int next = 0;
  static constexpr const char* kMarks[] = {"年", "月", "日"};
  // Other characters may stand between the marks, but order matters: 月年日 stops at next = 1, since
  // no 月 follows 年.
  for (const CharRecord& c : line)
    if (next < 3 && IsChar(Best(c), kMarks[next])) ++next;
  return next == 3;
}

int Gap(const CharRecord& before, const CharRecord& after) { return after.left - before.left - before.width; }

}  // namespace

int CountScoresAbove(std::span<const CharRecord> line, int limit) {
  return static_cast<int>(
      std::count_if(line.begin(), line.end(), [limit](const CharRecord& c) { return c.scores[0] > limit; }));
}

int IsNumberLine(std::span<const CharRecord> line, const LinePostState& state) {
  const int n = static_cast<int>(line.size());
  const int index = state.line_index;
  const int last = state.last_line_index;
  if (n == 0) return 0;
  if (index <= 3 && last > 6) return 0;
  // The last line is exempt, so a number there that opens with these digits still reaches the
  // counts below.
  if (index <= last - 1 && (StartsWith(line, 1, 9, 9) || StartsWith(line, 1, 9, 8) || StartsWith(line, 2, 0, 0)))
    return 0;
  if (IsChar(Best(line[static_cast<std::size_t>(n - 1)]), "年")) return 0;
  // A validity line of a card valid for good, whose pale label is read as a
  // row of "1"s: it ends in 长期, and one printed with words holds 年, 月
  // and 日 as well; no number line does either.
  if (n >= 2 && IsChar(Best(line[static_cast<std::size_t>(n - 2)]), "长") &&
      IsChar(Best(line[static_cast<std::size_t>(n - 1)]), "期"))
    return 0;
  if (HoldsDateMarks(line)) return 0;
  const int s = static_cast<int>(
      std::count_if(line.begin(), line.end(), [](const CharRecord& c) { return CountsAsDigit(Best(c)); }));
  const int c0 = BestAt(line, 0), c1 = BestAt(line, 1), c2 = BestAt(line, 2), c3 = BestAt(line, 3);
  if (index >= last - 1) {
    if (s >= 11 && s >= n - 2) return 1;
    if (s >= 9 && SecondReadsNumberSign(line) && SecondGapAtLeast(line, 35)) return 1;
    if (c2 == DigitClass(3) && c3 == DigitClass(3) && s >= 12) return 1;
  }
  if (index == last) {
    // Of 18 characters, 11 digits fail both this test (11 < 12) and the next, while 12 pass.
    // Longer lines need the next test: 20 characters pass with 12 digits, as 12 >= 20 - 8.
    if (s >= 10 && s >= n - 6) return 1;
    if (s >= 12 && s >= n - 8) return 1;
    if (s > 13) return 1;
    if (SecondReadsNumberSign(line)) return 1;
    if (SecondHasNumberSignAmongSix(line) && s >= 7) return 1;
    if (s > 6 && n < 13 && c0 == DigitClass(3) && IsAlnumNotOne(c1)) {
      const int better = std::min(line[0].scores[0], line[1].scores[0]);
      const int worse = std::max(line[0].scores[0], line[1].scores[0]);
      if (better < 90 && worse <= 110) return 1;
    }
  }
  // Applies at any position not ruled out above: 13 digits pass in a line of 20 (13 > 12) but not
  // in one of 21.
  return s >= 13 && s > n - 8 ? 1 : 0;
}

int IsJunkLine(std::span<const CharRecord> line, const LinePostState& state) {
  const int n = static_cast<int>(line.size());
  const int index = state.line_index;
  const int last = state.last_line_index;
  const int a = CountScoresAbove(line, 30);
  const int b = CountScoresAbove(line, 35);
  // A line of 12 needs at least 11 scores above 30 and 7 above 35. This comes before the position
  // test below, so it also covers lines close to the last one.
  if (n > 10 && a > n - 2 && b > n / 2 && index != last && last > 6) return -1;
  // The card's last four lines skip the remaining tests, as digits set close together are normal
  // in a number line and would count towards k.
  if (index > last - 4) return 0;
  int k = 0;
  int y = 0;
  for (int i = 0; i < n; ++i) {
    const CharRecord& c = line[static_cast<std::size_t>(i)];
    const bool poor_or_alnum = c.scores[0] >= 25 || (Best(c) >= kFirstDigitClass && Best(c) <= kCloseBracketClass);
    const bool close_to_next = i == n - 1 || Gap(c, line[static_cast<std::size_t>(i + 1)]) <= 10;
    if (poor_or_alnum && close_to_next) ++k;
    if (IsChar(Best(c), "一")) ++y;
  }
  // One character may break the pattern once the line has six or more; lines of four or five must
  // match throughout. The count of 一 matters only on the name line.
  if ((k == n && n > 3) || (k == n - 1 && n >= 6) || (y > 4 && index == 0)) return -1;
  return 0;
}

namespace {

// Start of the number: the first character that is neither a speck nor a
// stray mark, or n - 10.
int FindNumberStart(const CharRecord* r, int n, int h) {
  // Stopping before n - 10 leaves at least ten characters after the start and keeps r[i + 1]
  // inside the line.
  for (int i = 0; i < n - 10; ++i) {
    const CharRecord& c = r[i];
    if (c.scores[0] < 135 && c.height > h / 2 + 1) return i;
    // A thin "1" may score worse than other characters if it is tall enough and not cut off from
    // what follows. The first record has no left neighbour, so 100 stands in and a gap of up to
    // 500 passes.
    if (Best(c) == DigitClass(1) && c.width <= 12 && c.height >= 2 * h / 3 && c.scores[0] <= 180) {
      const int before = i == 0 ? 100 : Gap(r[i - 1], c);
      const int after = Gap(c, r[i + 1]);
      if (after <= 5 * before || after <= 15) return i;
    }
  }
  return n - 10;
}

// `from + keep` must not run past the filled records.
void KeepFrom(CharRecord* r, int* count, int from, int keep) {
  std::copy(r + from, r + from + keep, r);
  *count = keep;
}

}  // namespace

void TrimNumberLine(CharRecord* records, int* count, int capacity, const LinePostState& state) {
  const int n = *count;
  if (n <= 15 || n == 18) return;
  const int h = state.last_alnum_height;
  const int s = FindNumberStart(records, n, h);
  const int r = n - s;
  // With 19 or more characters a remainder of 15 isn't taken as a 15-digit number; the last 18 are
  // kept instead.
  if (r == 18 || (r == 15 && n < 19)) return KeepFrom(records, count, s, r);
  if (r > 18) return KeepFrom(records, count, s, 18);
  if (n < 18 && r < 15) {
    const CharRecord& first = records[n - 15];
    // The first of the last 15 is a small, badly scored mark, so it is dropped and the last record
    // doubled to keep the count at 15. With n = 16, record 15 is copied to 16 and records 2 to 16
    // are kept, which is why room for n + 1 is needed.
    if (first.height <= 2 * h / 3 && first.scores[0] > 180) {
      if (n + 1 > capacity) return;
      records[n] = records[n - 1];
      return KeepFrom(records, count, n - 14, 15);
    }
    return KeepFrom(records, count, n - 15, 15);
  }
  if (n > 18 && r < 18) return KeepFrom(records, count, n - 18, 18);
}

}  // namespace mirrit::idcard
