// ReviseSmallLetterClass: small letters, "{", the second "l" class, "}",
// "~", three classes without character and the double quote (best classes
// 64-97). Only the classes below have tests; "a" to "x" pass unchanged.
#include <cstdlib>
#include <iterator>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/rules/class_group_terms.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// Characters a tall thin "l" is confused with.
constexpr char kSet91[] = ",.-_|1lI'";

void SmallY(ClassTerms& t) {
  // The two classes trade places only when 81 is less than 6 points behind; the s values keep
  // their slots.
  if (t.has_prev && std::abs(t.B - t.prevB) < 2 && t.c[1] == 81 && t.s[1] - t.s[0] < 6 && IsShortSmall(t.prev)) {
    t.c[0] = 81;
    t.c[1] = 88;
  }
}

void SmallZ(ClassTerms& t) {
  // Four numeric characters before it and close neighbours on both sides put the glyph inside a
  // number. The length test has to precede the look at the last four characters.
  if (t.c[1] == 17 && t.s[1] - t.s[0] < 10 && t.len > 3 && IsNumericText(t.lastChars(4), 4) && Lt(t.gap(t.i1), 5) &&
      Lt(t.gap(t.i2 + 1), 5)) {
    t.c[0] = 17;
  }
}

void OpenBrace(ClassTerms& t) {
  const int n = t.fullCols();
  // Two to six full columns decide for 16 without asking whether it is among the candidates.
  if (n >= 2 && n <= 6) {
    t.c[0] = 16;
    return;
  }
  // With W 5 this needs H 17 or more, and the runner-up is taken only where the brace itself
  // scored poorly.
  if (4 * t.W <= t.H + 3 && t.c1In({40, 75, 91}) && t.s[0] > 64) t.c[0] = t.c[1];
}

// The shape tests run from flat to tall and the first that matches returns, so a later test may
// rely on the earlier shapes being gone.
void SecondL(ClassTerms& t) {
  const int W = t.W, H = t.H, S = t.S;
  if (H < 5 && 2 * H <= W) {
    // With S 30, a B above 20 gives 62 and any other gives 12.
    t.c[0] = t.B > 2 * S / 3 ? 62 : 12;
    return;
  }
  if ((t.T >= 2 * S / 3 && H < 3 * W) || (H < 9 && H < S / 3 && t.T > S / 2)) {
    t.c[0] = 11;
    return;
  }
  // For H 12 this covers W 8 to 17, too broad for a thin stroke, so the choice goes to Pick with
  // the set of thin characters.
  if (W > 7 && H >= 12 && 2 * H <= 3 * W && 2 * W < 3 * H) {
    t.Pick(kSet91);
    return;
  }
  // This bound is slightly looser than the one above: H 12 with W 7 fails there but passes here,
  // provided that S is at most 24.
  if (W > 6 && H >= 12 && 2 * H >= S && 2 * H <= 3 * W + 3 && 2 * W < 3 * H) {
    const int k = FirstCandidateNotInSet(t.list, kSet91);
    t.c[0] = t.c[k] == 69 && t.c[k + 1] == 81 ? 81 : t.c[k];
    return;
  }
  if (t.c[1] == 68 && H < 2 * W) {
    t.c[0] = 68;
    return;
  }
  const int d = t.s[1] - t.s[0];
  if (t.c[1] == 83 && H < 3 * W) {
    const Opt r0 = t.topRow(t.R);
    // A lead below 5 is enough. From 5 to 9 the shape must help: three equal top rows at the right
    // edge and a step just before them, such as 12, 12, 12 after 8.
    if (d < 5 || (d < 10 && Eq(r0, t.topRow(t.R - 1)) && Eq(r0, t.topRow(t.R - 2)) &&
                  Gt(Minus(r0, t.topRow(t.R - 3)), 3) && t.c[2] == 83)) {
      t.c[0] = 83;
      t.c[1] = 91;
    }
    // The return applies even when nothing was changed, so the later tests, including the lowered
    // score at the end, are not reached for this candidate.
    return;
  }
  if (t.c1In({40, 75}) && t.c[2] == 83 && t.len > 3 && StartsWithText(t.lastChars(4), "Depu")) {
    t.c[0] = 83;
    return;
  }
  if (t.c[1] == 19 && d < 5 && W > 8) {
    t.c[0] = 19;
    t.c[1] = 91;
    return;
  }
  if (t.c[1] == 69 && d < 3 && W > 8) {
    t.c[0] = 69;
    t.c[1] = 91;
    return;
  }
  // For a very slim stroke, such as W 3 and H 16, the class stays and only its poor score is
  // replaced, so later tests for a doubtful reading do not fire.
  if (5 * W < H && t.s[0] > 60) t.s[0] = 10;
}

void CloseBrace(ClassTerms& t) {
  if (t.W < 7 && 3 * t.W <= t.H) {
    if (t.c1In({16, 40})) {
      t.c[0] = t.c[1];
    } else if (t.c[1] == 13 && (t.c[2] == 16 || t.c[2] == 40 || t.c[2] == 91)) {
      t.c[0] = t.c[2];
    }
    return;
  }
  if (t.W > 20 && t.H >= 26) {
    // The search starts behind the brace itself and takes the first class in the listed ranges; if
    // none fits, c[0] stays.
    for (int k = 1; k < kCandidateCount; ++k) {
      const int cls = t.c[k];
      if ((cls >= 15 && cls <= 24) || (cls >= 32 && cls <= 57) || cls == 27) {
        t.c[0] = t.c[k];
        break;
      }
    }
  }
  if (t.c[1] != 36) return;
  if (t.s[1] - t.s[2] < 3 && t.W > 10) {
    t.c[0] = 36;
    return;
  }
  const int n = CountColumnsWithThreeRuns(t.ctx, t.L, t.T, t.R, t.B);
  // At least three such columns are needed, and they must make up about half of the cell: 5 of
  // them allow W up to 12.
  if (n > 2 && t.W <= 2 * n + 2) t.c[0] = 36;
}

void Tilde(ClassTerms& t) {
  // W 3 needs H 16 or more, while W 2 passes from H 14.
  if (t.H >= 14 && 5 * t.W < t.H && t.W <= 3) {
    t.c[0] = 40;
    if (t.s[0] > 100) t.s[0] = 20;
    return;
  }
  if (t.H >= 16 && t.s[1] - t.s[0] < 10) t.c[0] = t.c[1];
}

void Diaeresis(ClassTerms& t) {
  // The runner-up takes the first place unconditionally, so every later test on c[0] is about the
  // former second candidate, while the s values have not moved.
  t.c[0] = t.c[1];
  t.c[1] = 94;
  // A capTop of 0 counts as unknown, so it can never make the top look low.
  const bool low_top = (t.T - t.capTop > 4 && t.capTop > 0);
  if (t.c[0] == 96 && t.c[2] == 132 && IsWideCapChar(t.ch(3)) && t.H >= 13 && (low_top || t.T == 0)) {
    t.c[0] = t.c[3];
    return;
  }
  if (t.c[0] == 97 && t.c[2] == 39) {
    if (t.H >= 13 && t.T - t.capTop > 3 && t.capTop > 0 && t.c[3] == 77) {
      t.c[0] = 77;
    } else if (t.T <= t.capTop) {
      t.c[0] = 39;
    }
    return;
  }
  if (!IsAlnumChar(t.ch(0)) && t.H >= 13) {
    t.s[0] = 100;
    return;
  }
  if ((t.ch(2) == 'n' || t.ch(2) == 'u') && t.H >= 11) {
    // An "H" whose top lies clearly below the capital top is more likely a small letter, so the
    // "n" or "u" behind it wins.
    if (t.ch(0) == 0 || (t.ch(0) == 'H' && low_top)) t.c[0] = t.c[2];
    return;
  }
  if (t.ch(2) == 0 && t.ch(3) == 'n' && t.H >= 11 && t.ch(0) == 'H' && low_top) {
    t.c[0] = t.c[3];
    return;
  }
  if (t.c[0] == 39 && t.c[2] == 33 && t.s[2] - t.s[0] < 8 && HasRightWaist(t.ctx, t.L, t.T, t.R, t.B)) t.c[0] = 33;
}

void Ellipsis(ClassTerms& t) {
  if ((t.c[1] == 76 || (t.c[1] == 133 && t.c[2] == 76)) && t.H >= 12) {
    t.c[0] = 76;
    t.c[1] = 95;
  }
}

void LeftDoubleQuote(ClassTerms& t) {
  if (!(t.H >= 14 && t.W > 9)) return;
  for (int k = 1; k < kCandidateCount; ++k) {
    const int cls = t.c[k];
    // 132 and 94 are passed over, and the first other class ends the search either way. In 96,
    // 132, 84 the 84 is taken; in 96, 132, 94, 64 the 64 comes too late and 96 stays.
    if (cls == 132 || cls == 94) continue;
    if (((cls == 84 || cls == 86) && k < 4) || (cls == 64 && k < 3)) t.c[0] = t.c[k];
    return;
  }
}

void ThirdDoubleQuote(ClassTerms& t) {
  // With bandLast 30, an H of 15 is too much for a quote mark, so the second candidate is
  // preferred.
  if (t.H >= t.bandLast / 2) return t.Swap();
  if (t.T > t.S / 2) t.s[0] = 120;
}

}  // namespace

const ClassEntry kSmallLetterEntries[] = {
    {.cls = 88, .gloss = "y", .revise = SmallY},
    {.cls = 89, .gloss = "z", .revise = SmallZ},
    {.cls = 90, .gloss = "{", .revise = OpenBrace},
    {.cls = 91, .gloss = "l", .revise = SecondL},
    {.cls = 92, .gloss = "}", .revise = CloseBrace},
    {.cls = 93, .gloss = "~", .revise = Tilde},
    {.cls = 94, .gloss = "diaeresis", .revise = Diaeresis},
    {.cls = 95, .gloss = "ellipsis", .revise = Ellipsis},
    {.cls = 96, .gloss = "left double quotation mark", .revise = LeftDoubleQuote},
    {.cls = 97, .gloss = "\"", .revise = ThirdDoubleQuote},
};
const int kSmallLetterEntryCount = static_cast<int>(std::size(kSmallLetterEntries));

void ReviseSmallLetterClass(ClassGroupBox& box) { RunClassEntry(kSmallLetterEntries, kSmallLetterEntryCount, box); }

}  // namespace mirrit::travel
