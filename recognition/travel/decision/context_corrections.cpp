// CorrectCharsInContext and its context tests.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/line_rules.h"
#include "recognition/travel/decision/text_tests.h"

namespace mirrit::travel {
namespace {

bool Digit(int c) { return IsDigitChar(c) != 0; }
bool Letter(int c) { return IsLetterChar(c) != 0; }
bool Capital(int c) { return IsUpperChar(c) != 0; }
bool Lower(int c) { return IsLowerChar(c) != 0; }
bool TwoToNine(int c) { return c >= '2' && c <= '9'; }
// The zero test is needed because strchr also finds the terminating zero, so a position outside
// the line would otherwise belong to every set.
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// 1 when n > 0 and none of positions from..from+n-1 (0 outside the line)
// holds a digit or a byte of 0x80 and over.
bool DigitFree(LineTextView& v, int from, int n) {
  // An empty range answers false, so a lack of characters is never taken as a sign of letters.
  // Positions past the end read as 0 and pass, so a window may run over the end of the line.
  if (n <= 0) return false;
  for (int k = from; k < from + n; ++k) {
    const int c = v.ch(k);
    if (Digit(c) || c >= 0x80) return false;
  }
  return true;
}

// A position outside the line reads as 0, so a pattern that runs over either end does not match.
bool Sequence(LineTextView& v, std::initializer_list<std::pair<int, int>> items) {
  for (const auto& [pos, c] : items) {
    if (v.ch(pos) != c) return false;
  }
  return true;
}

// Top offsets of cell i against its neighbours, worked out once in CorrectAt and shared by the
// rules. Rows count downwards, so a positive value means that cell i starts lower than that
// neighbour.
struct Position {
  int i;
  int a;  // top(i) - top(i-1)
  int b;  // top(i) - top(i+1)
  int abs_a;
  int abs_b;
};

// Step 6 for "B"; true when the position ends here.
bool CorrectB(LineContext& ctx, LineTextView& v, const Position& p) {
  const int i = p.i, n = v.length();
  const int prev = v.ch(i - 1), next = v.ch(i + 1);
  if (prev == '0' && (next == '0' || next == '6') && p.abs_a <= 1 && p.abs_b <= 1) {
    v.set(i, '8');
    return true;
  }
  if (p.abs_b <= 1 && StartsWithText(v.text_from(i + 1), "610")) {
    v.set(i, '8');
    return true;
  }
  // Looks at the four characters before the B and accepts l for the 1: in "51000B" the B at 5
  // follows "1000" and becomes 8.
  if (i > 4 && (StartsWithText(v.text_from(i - 4), "1000") || StartsWithText(v.text_from(i - 4), "l000"))) {
    v.set(i, '8');
    return true;
  }
  // A capital before and letters after, small ones at i+2 and i+3, mark a word. The B is kept
  // here, ahead of the rereading that could turn it into a digit.
  if (IsCapWithDistinctSmall(prev) && Letter(next) && IsSmallWithDistinctCap(v.ch(i + 2)) &&
      IsSmallWithDistinctCap(v.ch(i + 3))) {
    return true;
  }
  // The remaining rules need a B that does not stand as tall as the capitals near it, since a
  // full-height one may well be a real B.
  if (IsShorterThanCapitals(v, i) != 1) return false;
  CandidateList list;
  ReadBoxAgain(ctx, v, i, 1, n, &list);
  const int k = FirstDigitCandidateIndex(list);
  const int kc = LatinClassChar(list.cls[k]);
  // The best digit candidate must read as 8 or 6 and be among the first two candidates. Even then
  // the B changes only if one of the neighbour patterns below agrees.
  if (!((kc == '8' || kc == '6') && p.abs_b <= 1 && k <= 1)) return false;
  const int next2 = v.ch(i + 2);
  if (next >= '2' && next <= '5' && (Digit(next2) || next2 == 'g') && Digit(v.ch(i + 3))) {
    v.set(i, '8');
    return true;
  }
  if (i >= 2 && next == '0' && (prev == 'I' || Digit(prev)) && TwoToNine(v.ch(i - 2))) {
    v.set(i, '8');
    if (prev == 'I') v.set(i - 1, '1');
    return true;
  }
  if (prev >= '1' && prev <= '9' && TwoToNine(next)) {
    v.set(i, '8');
    return true;
  }
  if (prev == '8' && next == '8' && next2 == '8') {
    v.set(i, '8');
    return true;
  }
  return false;
}

void CorrectFiveOrSix(LineContext& ctx, LineTextView& v, const Position& p) {
  const int i = p.i;
  // Between digits from 2 to 9, or before a closing parenthesis, the character is left as a digit
  // without rereading the box.
  if (TwoToNine(v.ch(i - 1)) && (v.ch(i + 1) == ')' || TwoToNine(v.ch(i + 1)))) return;
  // This call can itself change a 5 between two i's to s. It then answers 0, so nothing further is
  // done to the cell here.
  if (IsLetterContextAt(v, i, p.abs_a, p.a, p.abs_b, p.b) != 1 || v.ch(i - 1) == 'C') return;
  CandidateList list;
  ReadBoxAgain(ctx, v, i, 1, v.length(), &list);
  // Takes the first of candidates 1 to 3 whose class is not 20, falling back to candidate 3.
  // Candidate 0 is not consulted.
  const int cls = list.cls[1] != 20 ? list.cls[1] : (list.cls[2] != 20 ? list.cls[2] : list.cls[3]);
  if (cls == 38 && Capital(v.ch(i - 1)) && Capital(v.ch(i + 1)) && v.ch(i) == '6') v.set(i, 'G');
  if (IsCapWithDistinctSmall(v.ch(i - 1)) && v.ch(i + 1) == 'A' && Letter(v.ch(i + 2)) && p.abs_a <= 1 &&
      p.abs_b <= 1 && v.ch(i) == '5') {
    v.set(i, 'S');
  }
}

void CorrectOpenParen(LineTextView& v, const Position& p) {
  const int i = p.i;
  const int w = v.w(i), h = v.h(i);
  const bool f = std::abs(v.bottom(i) - v.bottom(i - 1)) > 1;
  // Negative when the next character reaches lower than this one; the t rule below asks for at
  // least five rows.
  const int d = v.bottom(i) - v.bottom(i + 1);
  const int prev = v.ch(i - 1), next = v.ch(i + 1);
  if (w <= 6 && p.abs_a <= 1 && p.abs_b <= 1) {
    if (!IsSmallLikeCap(prev)) {
      // In "(0(0)" the inner parenthesis at 2 sits between zeros inside an outer pair, so the text
      // becomes "(010)".
      if (i >= 2 && Sequence(v, {{i - 1, '0'}, {i + 1, '0'}, {i + 2, ')'}, {i - 2, '('}})) {
        v.set(i, '1');
      }
    } else if (IsDescenderSmall(next) && !f && d < -4) {
      v.set(i, 't');
    }
    return;
  }
  // A real C is wide for its height, at least two thirds of it: 12 rows need 8 columns. Its top
  // and bottom must also line up with both neighbours.
  if (IsCapWithDistinctSmall(prev) && (IsCapWithDistinctSmall(next) || next == '0') && 3 * w >= 2 * h && p.abs_a <= 1 &&
      p.abs_b <= 1 && !f && d >= -1 && d <= 1) {
    v.set(i, 'C');
  }
}

void CorrectCloseParen(LineTextView& v, const Position& p, int* open) {
  const int i = p.i;
  // An opening parenthesis is pending, so this one closes it and stays as read. Only the latest
  // opening is remembered, hence nested pairs are not counted; the rules below see only unpaired
  // ones.
  if (*open != -1) {
    *open = -1;
    return;
  }
  const int w = v.w(i), h = v.h(i);
  const int prev = v.ch(i - 1), next = v.ch(i + 1);
  const bool aligned = p.abs_a <= 1 && p.abs_b <= 1;
  // Covers a line that starts like "3)5": a narrow mark level with both digits at top and bottom
  // becomes 1.
  if (i == 1 && Digit(v.ch(0)) && Digit(v.ch(2))) {
    if (w <= 5 && aligned && std::abs(v.bottom(1) - v.bottom(0)) <= 1 && std::abs(v.bottom(1) - v.bottom(2)) <= 1) {
      v.set(i, '1');
    }
  } else if (IsCapWithDistinctSmall(prev) && Letter(next)) {
    if (w <= 4 && h >= 17 && aligned) v.set(i, 'I');
  } else if (IsCapWithDistinctSmall(next) && Letter(prev) && w <= 5) {
    // The stroke must be at least five times as high as wide, so a width of 4 needs 20 rows.
    if (h >= 5 * w && aligned) v.set(i, 'I');
  }
}

void CorrectCapitalI(LineTextView& v, const Position& p) {
  const int i = p.i;
  const int prev = v.ch(i - 1), next = v.ch(i + 1);
  const int gb = v.left(i) - v.right(i - 1);
  const int ga = v.left(i + 1) - v.right(i);
  if (next == '0' && v.ch(i + 2) == 'N') return;
  if (Capital(next) && next != 'I' && ga < 5 && gb > 10) return;
  if ((Digit(prev) && Digit(next)) || (prev == ':' && Digit(next) && next != '1')) {
    return v.set(i, '1');
  }
  if ((Digit(prev) && gb < 5 && ga >= 2 * gb) || (Digit(next) && ga < 5 && gb >= 2 * ga)) {
    return v.set(i, '1');
  }
  if ((prev == 'i' && gb < 5) || (Lower(prev) && Lower(next))) return v.set(i, 'l');
  if (Sequence(v, {{i - 1, '-'}, {i + 1, '0'}, {i + 2, ')'}})) return v.set(i, '1');
  if (i >= 2 && prev == ')' && next == '0' && TwoToNine(v.ch(i - 2)) && TwoToNine(v.ch(i + 2))) {
    return v.set(i, '1');
  }
  // A second quote mark read as I: it starts about level with the first, or higher, and above the
  // next character by at least two thirds of its own height, so 6 rows for a height of 9.
  if (prev == '\'' && p.a <= 1 && 3 * p.abs_b >= 2 * v.h(i) && p.b < 0) v.set(i, '\'');
}

void CorrectCapitalT(LineContext& ctx, LineTextView& v, const Position& p) {
  const int i = p.i;
  if (i < 2) return;
  const int w = v.w(i);
  const int prev = v.ch(i - 1), next = v.ch(i + 1);
  const LineResult& r = *ctx.result;
  if (w > 6) {
    if ((prev == '-' || TwoToNine(prev)) && TwoToNine(next)) {
      CandidateList list;
      ReadBoxAgain(ctx, v, i, 0, v.length(), &list);
      // The T gives way only when class 22 is the second candidate and its score is less than 6
      // above the first.
      if (list.cls[1] == 22 && list.score[1] - list.score[0] < 6) v.set(i, '7');
    } else if (Capital(v.ch(i - 2)) && Capital(prev) && Capital(next) && Capital(v.ch(i + 2)) &&
               v.bottom(i) - v.bottom(i - 1) > 1 && v.bottom(i) - v.bottom(i + 1) > 1 &&
               v.bottom(i) - r.capital_bottom > 1 && 2 * w < r.capital_width) {
      // Among capitals on both sides, a narrow shape that reaches below its neighbours and the
      // line's capital bottom is taken as J.
      v.set(i, 'J');
    }
    return;
  }
  // Turns "(0T0" into "(010" and ":0T0-" into ":010-". Only a T at most 6 wide gets here.
  if (Sequence(v, {{i - 1, '0'}, {i + 1, '0'}, {i + 2, '-'}, {i - 2, ':'}}) ||
      Sequence(v, {{i - 1, '0'}, {i + 1, '0'}, {i - 2, '('}})) {
    v.set(i, '1');
  } else if (i == v.length() - 1 && Digit(prev) && Digit(v.ch(i - 2))) {
    v.set(i, '1');
  }
}

// Step 7c: every other character.
void CorrectGeneral(LineContext& ctx, LineTextView& v, const Position& p, int* open) {
  const int i = p.i;
  const int c = v.ch(i);
  const int prev = v.ch(i - 1), next = v.ch(i + 1);
  const int bb = ctx.result->band_bottom;
  const int w = v.w(i), h = v.h(i);
  if (c == '0') {
    if (Capital(prev) && Capital(next) && prev != 'O' && prev != 'I' && next != 'O' && next != 'I' && p.abs_a <= 1) {
      v.set(i, 'O');
    }
    return;
  }
  switch (c) {
    case '/':
      if (next == '/' || prev == '/') return;
      // The slash must end at least two rows above mid-band: with band_bottom 30 its bottom may be
      // at most 13.
      if (bb / 2 - 2 >= v.bottom(i)) v.set(i, '\'');
      return;
    case ',':
    case '.':
      // A mark that starts more than 15 rows below the top of a wide capital beside it is left
      // alone, ahead of the apostrophe test.
      if ((IsWideCapChar(prev) && p.a > 15) || (IsWideCapChar(next) && p.b > 15)) return;
      if ((bb / 2 - 2 >= v.bottom(i) && v.top(i) < bb / 3) ||
          (Letter(prev) && Letter(next) && v.top(i) < v.top(i + 1) && v.top(i) < v.top(i - 1))) {
        v.set(i, '\'');
        return;
      }
      // The mark hangs clear of both ends of the previous character: for a height of 18, more than
      // 6 rows below its top and more than 6 above its bottom. A comma there becomes a full stop.
      if (v.h(i - 1) / 3 < p.a && v.h(i - 1) / 3 < v.bottom(i - 1) - v.bottom(i)) v.set(i, '.');
      return;
    default: break;
  }
  if ((prev == '\'' && c == '^' && p.abs_a <= 1 && std::abs(v.bottom(i - 1) - v.bottom(i)) < 2) ||
      (c == '-' && bb / 3 >= v.bottom(i) && w < 3 * h)) {
    v.set(i, '\'');
    return;
  }
  switch (c) {
    case 'F':
      if (w < 8 && prev == 'S' && next == 'N' && v.ch(i + 2) == 'A') {
        v.set(i, 'I');
      } else if (v.left(i) - v.right(i - 1) > 60 && next == 'A' && v.ch(i + 2) == 'K' && v.ch(i + 3) == '.' &&
                 Digit(v.ch(i + 4))) {
        // Here the F is only the anchor; the character changed is two places on, so "FAK.5" after
        // a gap of more than 60 becomes "FAX.5".
        v.set(i + 2, 'X');
      }
      return;
    case 'Z':
      if ((TwoToNine(prev) && TwoToNine(next)) ||
          (i >= 2 && (prev == ')' || prev == '.') && TwoToNine(v.ch(i - 2)) && TwoToNine(next)) ||
          (next == '6' && v.ch(i + 2) == '3')) {
        v.set(i, '2');
      }
      return;
    // The position is stored before the correction runs, so a later closing parenthesis counts as
    // paired even when this character is changed to something else.
    case '(': *open = i; return CorrectOpenParen(v, p);
    case ')': return CorrectCloseParen(v, p, open);
    case 'I': return CorrectCapitalI(v, p);
    case 'J':
      if (prev == '\'' && p.a <= 1 && 3 * p.abs_b + 3 >= 2 * h && p.b < 0) v.set(i, '\'');
      return;
    case 'T': return CorrectCapitalT(ctx, v, p);
    case 'L':
      if ((Digit(next) || next == ')') && (Digit(prev) || prev == '-' || prev == ':') && w <= 8) {
        // The L must be more than 4 narrower than a neighbouring digit from 2 to 9 in front, or
        // than a following character that is not 1 and ends level with it.
        if ((v.w(i - 1) - w > 4 && TwoToNine(prev)) ||
            (v.w(i + 1) - w > 4 && next != '1' && std::abs(v.bottom(i) - v.bottom(i + 1)) <= 2)) {
          v.set(i, '1');
        }
      }
      return;
    case 'D':
      if (prev == '1' && next == '0') {
        const int g2 = v.left(i + 2) - v.right(i + 1);
        // The D becomes 0 only if it sits much closer to the following 0 than that 0 does to what
        // comes next: gaps of 2 and 12 pass, since 4 * 2 is below 12, but 3 and 12 do not.
        if (!(g2 < 9 || 4 * (v.left(i + 1) - v.right(i)) >= g2)) v.set(i, '0');
      } else if ((prev == '#' || prev == ':') && Digit(next) && OneOf(v.ch(i + 2), "-.") && Digit(v.ch(i + 3))) {
        v.set(i, '0');
      }
      return;
    default: return;
  }
}

void CorrectAt(LineContext& ctx, LineTextView& v, int i, int* open) {
  const int top = v.top(i);
  Position p{i, top - v.top(i - 1), top - v.top(i + 1), 0, 0};
  p.abs_a = std::abs(p.a);
  p.abs_b = std::abs(p.b);
  const int c = v.ch(i);
  const int w = v.w(i), h = v.h(i);
  const int n = v.length();
  switch (c) {
    case '=':
      if (h >= 10 && h >= w + 4) v.set(i, ':');
      return;
    case ',':
      if (IsShortSmall(v.ch(i + 1)) && p.abs_b <= 1 && v.ch(i - 1) == 'i') {
        v.set(i, 'l');
        return;
      }
      break;
    case '7':
      // For a width of 4 this asks for a height of at least 12 and a digit width of at least 8 in
      // the line.
      if (w <= 6 && h >= 3 * w && ctx.result->digit_width >= 2 * w) v.set(i, '1');
      return;
    case 'S': {
      // Only the answer 1 leads to a rereading. With 2 the S stays a letter, or has already been
      // changed to e by the call.
      const int d = DigitContextAt(v, i);
      if (d != 1) return;
      const int next = v.ch(i + 1);
      if (IsCapWithDistinctSmall(next) && next != 'D' && next != 'B' && v.ch(i - 1) == '0') return;
      CandidateList list;
      ReadBoxAgain(ctx, v, i, 1, n, &list);
      // Only the first candidate with a class from 17 to 24 counts. If it lies beyond index 5 or
      // is not 3, 5, 8 or 9, the S stays and no later candidate is tried.
      for (int k = 0; k < kCandidateCount; ++k) {
        if (list.cls[k] < 17 || list.cls[k] > 24) continue;
        const int kc = LatinClassChar(list.cls[k]);
        if (k < 6 && OneOf(kc, "3589")) v.set(i, kc);
        break;
      }
      return;
    }
    case 'H':
      if (Digit(v.ch(i - 1)) && v.ch(i - 1) != '1' && Digit(v.ch(i + 1)) && v.ch(i + 1) != '1') {
        if (p.abs_a <= 1 && p.abs_b <= 1) {
          CandidateList list;
          ReadBoxAgain(ctx, v, i, 1, n, &list);
          if (list.cls[1] == 23 && list.score[1] - list.score[0] < 3) v.set(i, '8');
        }
        return;
      }
      break;
    case 'B':
      if (CorrectB(ctx, v, p)) return;
      break;
    default: break;
  }
  const int now = v.ch(i);
  if (now == '5' || now == '6') return CorrectFiveOrSix(ctx, v, p);
  if (now == 'Q' && IsSmallWithDistinctCap(v.ch(i - 1)) && h <= 10 && p.a > 2) v.set(i, 'o');
  CorrectGeneral(ctx, v, p, open);
}

}  // namespace

// Walks the line from left to right and corrects it in place, so each position sees the corrected
// characters before it and the raw ones after it. Position 0 serves only as context, which is why
// an opening parenthesis there is recorded before the loop. Lines of fewer than two characters are
// left as they are.
void CorrectCharsInContext(LineContext& ctx) {
  LineTextView v(*ctx.result);
  int open = v.ch(0) == '(' ? 0 : -1;
  const int n = v.length();
  if (n < 2) return;
  for (int i = 1; i < n; ++i) {
    // Positions 9 to 27 are not corrected in these line modes, but they still act as neighbours
    // for 8 and 28.
    if (ctx.result->line_mode > 0 && i >= 9 && i <= 27) continue;
    CorrectAt(ctx, v, i, &open);
  }
}

// Answers 1 when the neighbours suggest that a 5 or 6 is really a letter, else 0. Besides the
// neighbours' classes it uses the signed top offsets and the gaps between boxes.
int IsLetterContextAt(LineTextView& v, int i, int abs_a, int a, int abs_b, int b) {
  const int prev = v.ch(i - 1), next = v.ch(i + 1);
  const bool last = i == v.length() - 1;
  if ((IsWideCapChar(next) && Letter(next)) || last) {
    if (IsWideCapChar(prev) && Letter(prev) &&
        ((abs_a <= 1 && b > 2) || (a > 2 && abs_b <= 1) || (b > 2 && next == 't'))) {
      return 1;
    }
    if (i > 1 && Letter(v.ch(i - 2)) && OneOf(prev, ",.:") && abs_b <= 1 &&
        (v.top(i) - v.top(i - 2) > 4 || v.top(i) - v.result().curved_digit_top > 3)) {
      return 1;
    }
    const int before = v.ch(i - 2);
    if (i > 1 && IsAscenderSmall(next) && Letter(v.ch(i + 2)) && next != 'l' && next != 'I' && Letter(before) &&
        before != '1' && before != 'I' && (prev == '.' || Letter(prev))) {
      return 1;
    }
  }
  if (IsCapWithDistinctSmall(prev) && IsCapWithDistinctSmall(next) && !(prev == 'B' && next == 'B') &&
      v.left(i) - v.right(i - 1) < 5 && v.left(i + 1) - v.right(i) < 5) {
    return 1;
  }
  // A 5 that starts more than 4 rows below both i's is only as tall as a small letter. It is
  // rewritten here, and the 0 returned keeps the caller from treating it further.
  if (prev == 'i' && next == 'i' && a > 4 && b > 4 && v.ch(i) == '5') v.set(i, 's');
  return 0;
}

// Answers 1 for digit surroundings, 2 for letter surroundings and 0 when undecided. Most of the
// letter patterns are tested first, so they win where a digit pattern would fit as well; moving
// them down would change results.
int DigitContextAt(LineTextView& v, int i) {
  const int d = std::abs(v.top(i) - v.top(i - 1));
  const int g = std::abs(v.top(i) - v.top(i + 1));
  const int n = v.length();
  const bool last = i == n - 1;
  auto ch = [&](int k) { return v.ch(k); };
  auto letter_not_digit_wide = [&](int c) { return IsWideCapChar(c) && !Digit(c); };
  if (i > 3 && ch(i - 2) == '0' && ch(i + 1) == '0' && letter_not_digit_wide(ch(i - 1)) &&
      letter_not_digit_wide(ch(i + 2)) && Letter(ch(i - 3)) && Letter(ch(i + 3))) {
    return 2;
  }
  if (ch(i + 1) == '0' && OneOf(ch(i + 2), "fF") && OneOf(ch(i + 3), "tT") && d <= 1) return 2;
  if (v.left(i) - v.right(i - 1) > 20 && (Letter(ch(i + 1)) || OneOf(ch(i + 1), ",.")) && Letter(ch(i + 3)) &&
      (Letter(ch(i + 2)) || ch(i + 2) == '0')) {
    return 2;
  }
  // Needs six digit-free characters in front and none from here to the end of the line, so a
  // single digit nearby defeats it.
  if (i >= 7 && DigitFree(v, i - 6, 6) && DigitFree(v, i, n - i)) return 2;
  if (v.left(i) - v.right(i - 1) > 10 && v.top(i + 1) - v.top(i) > 1 && DigitFree(v, i + 2, 6) &&
      v.left(i + 1) - v.right(i) < 5) {
    if (ch(i + 1) == '0') return 2;
  } else if (ch(i + 1) == '0' && ch(i - 1) == '0') {
    if (i > 1 && IsCapWithDistinctSmall(ch(i - 2)) && Capital(ch(i + 2)) && IsWideCapChar(ch(i + 2))) {
      return 2;
    }
  }
  const LineResult& r = v.result();
  if (ch(i + 1) == '0' && ch(i + 2) == 'r' && r.capital_top > 0 && v.top(i) - r.capital_top > 6) {
    return 2;
  }
  // The S must be about level with the character before it, and with the one after it unless it is
  // last or a comma follows.
  if (d <= 2 && (g < 3 || last || ch(i + 1) == ',') && ch(i - 1) != 'c' && ch(i - 1) != 'n') {
    const int prev = ch(i - 1), next = ch(i + 1);
    if ((Digit(prev) || prev == ')' || prev == '+' || (i > 1 && Digit(ch(i - 2)) && prev != 'w')) &&
        (Digit(next) || Digit(ch(i + 2)) || last || next == ',') && next != 'C') {
      return 1;
    }
    if (next == 's' && (TwoToNine(ch(i + 2)) || ch(i + 2) == 'B') && std::abs(v.top(i) - v.top(i + 2)) <= 1) {
      return 1;
    }
    if (prev == '(' && next >= '2' && next <= '8' && ch(i + 2) == ')') return 1;
  }
  if ((ch(i - 1) == '-' || ch(i - 1) == ':') && Digit(ch(i + 1)) && Digit(ch(i + 2)) && g <= 1) {
    return 1;
  }
  // Turns ".NSt" at the end of the line, or before a full stop, into ".Net".
  if (i > 2 && ch(i - 2) == '.' && ch(i - 1) == 'N' && ch(i + 1) == 't' && (ch(i + 2) == '.' || i + 2 == n)) {
    v.set(i, 'e');
    return 2;
  }
  if (v.top(i) - v.top(i - 1) < -3 && g <= 1 && Digit(ch(i + 1)) && Digit(ch(i + 2)) &&
      IsSmallWithDistinctCap(ch(i - 1))) {
    return 1;
  }
  return 0;
}

// Answers 1 when character i starts clearly lower than a reference capital but ends level with it,
// and 0 when it is as tall or nothing decides.
int IsShorterThanCapitals(LineTextView& v, int i) {
  // Gives -1 when the pair proves nothing: with level bottoms, a top 3 rows lower gives 1, one row
  // lower gives 0, and 2 rows lower gives -1, so the next reference is tried.
  auto test = [&](int k) {
    const int t = v.top(i) - v.top(k), b = v.bottom(i) - v.bottom(k);
    if (t > 2 && std::abs(b) <= 1) return 1;
    if (std::abs(t) <= 1 && std::abs(b) <= 1) return 0;
    return -1;
  };
  // The capital after is asked first and may be up to four places away; the one before may be at
  // most three.
  const int next = NextReferenceCapital(v.text(), i);
  if (next >= 0 && next - i <= 4) {
    const int answer = test(next);
    if (answer >= 0) return answer;
  }
  const int prev = PrevReferenceCapital(v.text(), i);
  if (prev >= 0 && i - prev < 4) {
    const int answer = test(prev);
    if (answer >= 0) return answer;
  }
  if (i >= 2) {
    const int c2 = v.ch(i - 2);
    const int top_diff = v.top(i) - v.top(i - 2);
    const int bottom_diff = std::abs(v.bottom(i) - v.bottom(i - 2));
    if (c2 == 'P' && top_diff > 3 && bottom_diff <= 1) return 1;
    const int next_c = v.ch(i + 1);
    // Here 1 is given for equal height: a character level with a digit two places back, and
    // followed by a digit, is measured against digits instead of capitals.
    if (c2 >= '2' && c2 <= '6' && (next_c == '0' || TwoToNine(next_c)) && std::abs(top_diff) <= 1 && bottom_diff <= 1) {
      return 1;
    }
  }
  return 0;
}

}  // namespace mirrit::travel
