// ApplyLineRules with PunctuateLine and FixDigitLetterPairs.
#include "recognition/travel/decision/line_rules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/text_tests.h"

namespace mirrit::travel {
namespace {

constexpr int kMaxLineCells = 70;

bool Digit(int c) { return IsDigitChar(c) != 0; }
bool Letter(int c) { return IsLetterChar(c) != 0; }
bool Capital(int c) { return IsUpperChar(c) != 0; }
bool TwoToNine(int c) { return c >= '2' && c <= '9'; }
// strchr would find the terminating zero of the set, so a c of 0 is ruled out first.
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Keeps the 44 characters taller than half the band of an overlong code
// line.
void KeepFullHeightCharacters(LineResult& r, int band_height) {
  if (r.line_mode <= 0 || r.count <= kCodeLineMaxChars) return;
  const int n = std::min(r.count, kLineBoxRoom);
  int tall = 0;
  for (int i = 0; i < n; ++i) tall += r.box[i].height > band_height / 2 ? 1 : 0;
  // Boxes and text are packed only when exactly 44 are tall; with another count the line stays as
  // read.
  if (tall != kCodeLineMaxChars) return;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (r.box[i].height <= band_height / 2) continue;
    r.box[kept] = r.box[i];
    r.text[kept] = r.text[i];
    ++kept;
  }
  r.count = kCodeLineMaxChars;
  r.text[kCodeLineMaxChars] = '\0';
}

bool MonthAt(LineTextView& v, int from) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (const char* m : kMonths) {
    bool match = true;
    for (int k = 0; k < 3 && match; ++k) {
      const int c = v.ch(from + k);
      // Of the twelve names only OCT and NOV hold an O, so "0CT" and "N0V" match too.
      const bool zero_for_o = m[k] == 'O' && c == '0' && (m[0] == 'O' || m[0] == 'N');
      match = c == m[k] || zero_for_o;
    }
    if (match) return true;
  }
  return false;
}

// The exceptions of PunctuateLine that leave character i as it is.
bool KeepsShape(LineTextView& v, int i, int O, int Q, int J) {
  const int c = v.ch(i), prev = v.ch(i - 1), next = v.ch(i + 1);
  const int h = v.h(i);
  if (c == 'M' && Capital(next) && prev != '.') return true;
  // A small letter after a taller one starts lower: with J = 30, O from 5 to 24 and h above 10
  // pass.
  if ((IsShortSmall(c) || IsSmallLikeCap(c)) && O > 4 && h > J / 3 && O <= (4 * J) / 5 &&
      (IsCapWithDistinctSmall(prev) || IsSmallLikeCap(prev) || IsCapLikeSmall(prev) || prev == 'K')) {
    return true;
  }
  if ((IsAscenderSmall(prev) || IsCapWithDistinctSmall(prev) || prev == '0') && IsWideCapChar(c) && O > 4 &&
      h > J / 3 && v.bottom(i) - v.bottom(i - 1) < 4) {
    return true;
  }
  if ((IsShortSmall(prev) || prev == '0' || prev == 'S') && IsWideCapChar(c) && Q <= 2 && h > J / 3) {
    return true;
  }
  if (prev == '/' && c == '/' && next == 'W') return true;
  if (IsCapLikeSmall(c) && v.top(i) == 0) return true;
  if ((IsCapWithDistinctSmall(prev) || prev == '0') && IsCapWithDistinctSmall(c) && Q < 2) {
    return true;
  }
  return c == '0' && IsAscenderSmall(prev) && IsAscenderSmall(next) && std::abs(v.bottom(i) - v.bottom(i - 1)) <= 1 &&
         std::abs(v.bottom(i) - v.bottom(i + 1)) <= 1;
}

// One position of PunctuateLine's walk (step 5).
void PunctuateAt(LineTextView& v, int i) {
  const int c = v.ch(i);
  // O and S are positive when character i starts lower than the previous or the next one.
  const int O = v.top(i) - v.top(i - 1);
  const int S = v.top(i) - v.top(i + 1);
  const int Q = std::abs(O), U = std::abs(S);
  const int J = v.h(i - 1);
  const int h = v.h(i), w = v.w(i);
  if (c == '=') return;
  // A flat mark: w = 8 with h = 3 passes, as 9 <= 9. This and the next three tests come before
  // KeepsShape, so its exceptions do not hold for them.
  if (h < 6 && 3 * h <= w + 1 && w >= 4) {
    if (c != '.' && c != ',') v.set(i, '-');
    return;
  }
  // A nearly square dash becomes a comma unless it ends more than J / 3 above a letter or digit
  // before it. It returns either way, so the '.' test below does not see it.
  if (c == '-' && w <= 5 && std::abs(w - h) <= 1) {
    if (v.bottom(i - 1) - v.bottom(i) <= J / 3 || IsAlnumChar(v.ch(i - 1)) == 0) v.set(i, ',');
    return;
  }
  if (w < 4 && h < 4 && c != '.' && c != '-') {
    v.set(i, ',');
    return;
  }
  if (c == '-' && w < h) {
    v.set(i, '.');
    return;
  }
  if (KeepsShape(v, i, O, Q, J)) return;

  const int x = c == '!' ? ':' : ',';
  // The negated tests below read as their opposites: with h = 8 the first asks for O >= 6, S >= 6
  // and no '.' or ',' before, which is a mark lying low beside both neighbours.
  if (v.h(i + 1) / 2 + 2 >= h && !OneOf(c, "+-.:_")) {
    const int prev = v.ch(i - 1);
    const int below_next = v.bottom(i + 1) - v.bottom(i);
    const int below_prev = v.bottom(i - 1) - v.bottom(i);
    if (!(prev == '.' || prev == ',') && !(O < 6) && !(S < h - 2)) return v.set(i, x);
    if (!(O < h - 3) && !(S < h - 3) && !(h < 10)) return v.set(i, x);
    if (!(Q > 4) && !(h >= S)) return v.set(i, x);
    // Both neighbours end at least one and a half h lower, 15 rows for h = 10, so the mark hangs
    // high.
    if (!(below_next < (3 * h) / 2) && !(below_prev < (3 * h) / 2)) return v.set(i, '\'');
    if (c == '/' && h < below_next && h < below_prev && Q <= 2 && U <= 2) return v.set(i, '\'');
    if (c == 'I' && S >= 2 * h - 1 && Letter(v.ch(i + 1))) return v.set(i, ',');
  }
  // The same idea measured against the previous character; h < O means that i starts more than its
  // own h below the previous top.
  if (v.h(i - 1) / 2 + 3 >= h && !OneOf(c, "-.:_") && v.ch(i - 1) != '/' && c != '+') {
    const int next = v.ch(i + 1);
    if (next != '.' && next != ',' && S > 5 && h < O) return v.set(i, x);
    if (U < 2 && h < O) return v.set(i, x);
  }
  if (i >= 2 && (v.ch(i - 1) == '.' || v.ch(i - 1) == ',') && Q < 2 && h < v.h(i - 2) / 2 + 3) {
    v.set(i, ',');
  }
}

bool ZeroKept(LineTextView& v, int i) {
  const int n = v.length();
  if (TwoToNine(v.ch(i + 1)) && Digit(v.ch(i - 1))) return true;
  if (i >= 3 && StartsWithText(v.text_from(i - 3), ".D10")) return true;
  if (IsNumericText(v.text() + 1, n - 1)) return true;
  // Only the character before the zero is exempt here: in "12A05" with i = 3 both "05" and "12"
  // are numeric, so the 0 is kept.
  return i >= 2 && IsNumericText(v.text_from(i), n - i) && IsNumericText(v.text(), i - 1);
}

}  // namespace

LineContext MakeLineRuleContext(int16_t* band, int band_width, int band_height, CharCell* cells, LineResult* result,
                                LineWorkState* work, int option) {
  const int cells_read = std::clamp(result->count, 0, kMaxLineCells);
  return MakeLineContext(band, band_width, band_height, cells, cells_read, result, work, option);
}

// The box is that of character i, while first and last go to the classifier as the cell range. The
// line is not changed; callers judge by the list.
int ReadBoxAgain(LineContext& ctx, LineTextView& line, int i, int first, int last, CandidateList* list) {
  CharBox tight;
  return ClassifyCellInContext(ctx, first, last, line.left(i), line.top(i), line.right(i), line.bottom(i), list,
                               &tight);
}

void PunctuateLine(LineContext& ctx) {
  LineTextView v(*ctx.result);
  const LineResult& r = *ctx.result;
  const int n = v.length();
  // With v.h(0) = 12, v.h(2) has to be 24 or more and position 2 has to start at least 8 rows
  // lower. This stands before the mode test, so code lines get it as well.
  if (v.ch(0) == 'I' && Digit(v.ch(2)) && 2 * v.h(0) <= v.h(2) && 3 * (v.top(2) - v.top(0)) >= 2 * v.h(0)) {
    v.set(0, '\'');
  }
  if (r.line_mode != 0) return;
  if (v.ch(0) == 'B' && Digit(v.ch(1)) && Digit(v.ch(2))) {
    if (v.w(0) > r.digit_width && v.ch(n - 1) == '#' && IsNumericText(v.text() + 1, n - 1) && n < 5) {
      return;
    }
    CandidateList list;
    ReadBoxAgain(ctx, v, 0, 0, n, &list);
    if (list.cls[1] == 23 && list.cls[0] == 33 && list.score[1] - list.score[0] < 2) v.set(0, '8');
  }
  // A day before a month name starts with a digit: "Z4MAR" becomes "24MAR".
  if (MonthAt(v, 2) && v.ch(0) == 'Z') v.set(0, '2');
  if (n < 2) return;
  // Going left to right, each position sees its left neighbour as already changed.
  for (int i = 1; i < n; ++i) PunctuateAt(v, i);
}

void FixDigitLetterPairs(LineContext& ctx) {
  LineTextView v(*ctx.result);
  const int n = v.length();
  if (n >= 2 && v.ch(n - 1) == 'I' && (Digit(v.ch(n - 2)) || (n > 2 && IsNumericText(v.text() + n - 3, 2)))) {
    v.set(n - 1, '1');
  }
  if (n < 2) return;
  for (int i = 1; i < n; ++i) {
    // These positions are left to FinishMode3 and FinishCodeLine, which choose letter or digit by
    // position, not by neighbours.
    if (ctx.result->line_mode > 0 && i >= 9 && i <= 27) continue;
    const int c = v.ch(i);
    const int prev = v.ch(i - 1), next = v.ch(i + 1);
    switch (c) {
      case 'B':
        // The two tests work in turn on "5BB-": the first B becomes 8 from the 5 before it, and
        // only then does the second B find an 8 before it, giving "588-".
        if ((TwoToNine(prev) && next == 'B' && v.ch(i + 2) == '-') ||
            (i >= 2 && TwoToNine(v.ch(i - 2)) && prev == '8' && next == '-')) {
          CandidateList list;
          ReadBoxAgain(ctx, v, i, 1, n, &list);
          if (list.cls[1] == 23 && std::abs(v.top(i - 1) - v.top(i)) <= 1) v.set(i, '8');
        }
        break;
      case '0': {
        if (ZeroKept(v, i)) break;
        const bool capital_before = Capital(prev) || Capital(v.ch(i - 2));
        // In the last two positions a capital among the two characters before is enough, as in
        // "ABC0". Elsewhere a capital has to follow as well, and the gap between the two
        // characters before must be under 25.
        if (capital_before && i > n - 3) {
          v.set(i, 'O');
        } else if (i >= 2 && capital_before && (Capital(next) || Capital(v.ch(i + 2))) &&
                   v.left(i - 1) - v.right(i - 2) < 25) {
          v.set(i, 'O');
        }
        break;
      }
      case 'L':
        if (i == n - 1 && TwoToNine(prev) && v.w(i) < 6) v.set(i, '1');
        break;
      case 'J':
        if (Digit(prev) && !Letter(next)) v.set(i, '1');
        break;
      case 'O':
        // Digits may stand one or two places away on either side, so "12OO5" becomes "12005": the
        // first O reaches past the second to the 5.
        if (i > 1 && (Digit(prev) || Digit(v.ch(i - 2))) && (Digit(next) || Digit(v.ch(i + 2)))) {
          v.set(i, '0');
        }
        break;
      case 'D':
        if (Digit(prev) && Digit(next) && std::abs(v.top(i - 1) - v.top(i)) <= 2 &&
            std::abs(v.top(i) - v.top(i + 1)) < 3) {
          v.set(i, '0');
        } else if (i >= 2 && prev == 'O' && next == '1' && Digit(v.ch(i - 2)) && Digit(v.ch(i + 2))) {
          v.set(i, '0');
        }
        break;
      default: break;
    }
  }
}

void ApplyLineRules(int16_t* band, int band_width, int band_height, CharCell* cells, LineResult* result,
                    LineWorkState* work, int option) {
  if (band == nullptr || cells == nullptr || result == nullptr || work == nullptr) return;
  // Has to come before the context is made, which takes its cell count from result->count. Mode 1
  // lines get this trim and nothing more.
  KeepFullHeightCharacters(*result, band_height);
  if (result->line_mode == 1) return;
  LineContext ctx = MakeLineRuleContext(band, band_width, band_height, cells, result, work, option);
  // The pair fixes run last because they judge each character by its neighbours, which the two
  // steps before may still change.
  PunctuateLine(ctx);
  CorrectCharsInContext(ctx);
  FixDigitLetterPairs(ctx);
}

}  // namespace mirrit::travel
