// ReviseExtraClass: the full-width and special symbol classes of the Latin
// classifier (best classes 98 and over). Only the classes below have tests;
// classes from 158 up pass unchanged.
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/rules/class_group_terms.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// Revises the best class of a box when it is one of the classes in the table at the end, using the
// box's measures, its neighbours and the runner-up classes. ReviseExtraClass hands the table to
// RunClassEntry, and the rules work on one ClassTerms, where c holds the candidate classes and s
// their scores, lower being better. A rule replaces the class by writing c[0] and alters its score
// by writing s[0]; if no test holds, both stay. In the longer rules the first matching test
// decides, so the order of the tests matters.
bool IsAnyOf(Opt v, const char* set) { return v && *v != 0 && std::strchr(set, *v) != nullptr; }

void LeftAngleBracket(ClassTerms& t) {
  const int n = t.fullCols();
  if (n >= 2 && n <= 6) {
    t.c[0] = 16;
    return;
  }
  // Here n is below 2 or above 6. At height 21, 10 full columns still pass (20 < 21) and 11 do
  // not.
  if (t.H >= 21 && 2 * n < t.H) t.c[0] = 7;
}

void SecondX(ClassTerms& t) {
  // The third candidate gets a wider margin than the second: with a best score of 50, the second
  // must be under 60 and the third under 65.
  const bool k_near = ((t.c[1] == 42 || t.c[1] == 74) && t.s[1] - t.s[0] < 10) ||
                      ((t.c[2] == 74 || t.c[2] == 42) && t.s[2] - t.s[0] < 15);
  if (k_near && HasStraightLeftEdge(t.ctx, t.L, t.T, t.R, t.B)) t.c[0] = 42;
}

void Pound(ClassTerms& t) {
  if (t.W < 10 && t.H >= 19) t.c[0] = 69;
}

// Every path replaces class 132, by 39, 84, 70 or, failing the other tests, 77.
void RomanTwo(ClassTerms& t) {
  if (t.c[1] == 39) {
    t.c[0] = 39;
    // Compares the inner columns with the first of them and leaves out both end columns. A box of
    // two columns or fewer runs no comparison and counts as flat.
    bool flat_top = true;
    for (int x = t.L + 1; flat_top && x <= t.R - 1; ++x) flat_top = Eq(t.topRow(x), t.topRow(t.L + 1));
    // With scores 45 and 70, a flat top sets the score to 95; otherwise the runner-up's 70 is
    // taken over, as it is above 65 and more than 20 worse. The change to 84 is tried only when
    // neither score test holds.
    if (flat_top && t.s[1] - t.s[0] > 15) {
      t.s[0] = 95;
    } else if (t.s[1] > 65 && t.s[1] - t.s[0] > 20) {
      t.s[0] = t.s[1];
    } else if (t.c[2] == 84 && t.T == 0) {
      t.c[0] = 84;
    }
    return;
  }
  if (t.c[1] == 84) {
    t.c[0] = 84;
  } else if (t.c[1] == 33 && t.c[2] == 39 && t.T < 3 && t.len == 0) {
    t.c[0] = 39;
  } else if (t.c[1] == 89 && t.c[2] == 70 && t.has_prev && t.B - t.prevB > 3 && IsWideCapChar(t.prev)) {
    t.c[0] = 70;
  } else {
    t.c[0] = 77;
    if ((t.T < 4 && t.H >= 41 && t.s[0] > 60) || (t.capTop == 1 && t.T == 1)) t.s[0] = 90;
  }
}

void RomanFour(ClassTerms& t) {
  if (t.c[1] == 86 || t.c[1] == 54) {
    // The box's own class stays on as second candidate. Scores are not swapped along with the
    // classes; only a runner-up score above 90 is copied to the front.
    t.c[0] = 86;
    t.c[1] = 134;
    if (t.s[1] > 90) t.s[0] = t.s[1];
  } else if (t.c[1] == 45) {
    t.c[0] = 45;
    t.c[1] = 134;
  }
}

void RomanEleven(ClassTerms& t) {
  if (t.c[1] == 44 && t.s[1] - t.s[0] < 15 && t.s[0] > 60) t.c[0] = 44;
}

void SecondIdeographicComma(ClassTerms& t) {
  if (t.H > t.bandLast / 2 && t.H >= 17 && t.c[1] == 59) {
    t.c[0] = 59;
    t.c[1] = 141;
  }
}

// Whether the right end of a box read as "0" has the short tail of an "a".
bool HasTailOfA(ClassTerms& t) {
  const int R = t.R, T = t.T, B = t.B;
  // Top row plus bottom gap shrinks as the column's ink span grows, so a smaller sum further right
  // means that the ink spreads out again at the edge. The sum is empty if either measure is.
  auto m = [&](int x) -> Opt {
    const Opt a = t.topRow(x), b = t.bottomGap(x);
    return a && b ? Opt(*a + *b) : std::nullopt;
  };
  const Opt m0 = m(R), m1 = m(R - 1), m2 = m(R - 2), m3 = m(R - 3), m4 = m(R - 4);
  const int d1 = t.s[1] - t.s[0];
  const bool a_second = t.c[1] == 64;
  auto top_near = [&](int x, int rows) { return Lt(Minus(t.topRow(x), T), rows); };
  // The four tests look for the tail at column R, R - 1, R - 2 and R - 3 in turn. Each wants ink
  // that starts near the box's top and reaches close to its bottom, with a smaller sum than
  // columns further left. The looser comparisons also need class 64 as runner-up.
  const bool a =
      top_near(R, 3) && Ge(t.lastInk(R), B - 1) &&
      (Lt(m0, m1) || (Lt(m0, m2) && Le(m1, m2)) || (Le(m0, m3) && Le(m1, m3) && Le(m2, m3) && a_second && d1 < 15) ||
       (Lt(m0, m4) && Le(m1, m4) && Le(m2, m4) && Le(m3, m4)) ||
       (Eq(m0, m1) && Eq(m1, m2) && Eq(m2, m3) && Lt(m4, m0) && a_second && t.s[1] < 40));
  const bool b = top_near(R - 1, 2) && Ge(t.lastInk(R - 1), B - 2) &&
                 (Lt(m1, m2) || (Le(m1, m3) && Le(m2, m3) && a_second && d1 < 10) ||
                  (Le(m1, m4) && Le(m2, m4) && Le(m3, m4) && a_second));
  const bool c = top_near(R - 2, 2) && Ge(t.lastInk(R - 2), B - 1) &&
                 ((Lt(m2, m3) && t.T - t.capTop > 2 && t.capTop > 0) || (Lt(m2, m4) && Le(m3, m4)));
  const bool d = top_near(R - 3, 2) && Ge(t.lastInk(R - 3), B - 1) && Lt(m3, m4);
  return a || b || c || d;
}

void ThirdZero(ClassTerms& t) {
  if (t.c[1] == 38) {
    if (t.s[1] == t.s[0] || (t.s[1] - t.s[0] < 6 && CountColumnsWithThreeRuns(t.ctx, t.L, t.T, t.R, t.B) > 3)) {
      t.c[0] = 38;
    }
    return;
  }
  // The row-extent test of a "D" names no rows to compare, so it never
  // holds here.
  if (t.R > 5 && t.T > 1 && HasTailOfA(t)) {
    t.c[0] = 64;
    return;
  }
  // Keeps the class but sets a poor score of 90.
  if (t.holes() > 1 && t.s[0] > 40) t.s[0] = 90;
}

void LeftSingleQuote(ClassTerms& t) {
  const int W = t.W, H = t.H, S = t.S;
  // With S = 30 this takes heights from 20 up, so the tests below see only lower boxes.
  if (H >= 2 * S / 3) {
    t.c[0] = 27;
    return;
  }
  if (W < 5 && H < 5 && t.T > 3 * S / 5) {
    t.c[0] = 13;
    return;
  }
  if (H >= 11 && W <= 8) {
    if (W < 4 && 4 * W < H && t.c1In({40, 16})) {
      t.c[0] = t.c[1];
      return;
    }
    // Boxes under 5 columns wide offer Scan more classes to accept. A negative result means that
    // no candidate matched, and the class then stays.
    const int k =
        W < 5 ? t.Scan({6, 11, 12, 13, 62, 91, 144, 149, 82}, 32, 39) : t.Scan({6, 11, 12, 13, 62, 91, 144, 149});
    if (k < 0) return;
    t.c[0] = t.c[k];
    // Only a clearly worse score is carried over: from a best of 50, a candidate at 65 raises it
    // to 65, while one at 58 leaves it at 50.
    if (t.s[k] - t.s[0] > 10 && t.s[k] >= 60) t.s[0] = t.s[k];
    return;
  }
  if (W >= 9 && H >= 12 && H <= 2 * W + 1 && 2 * W < 3 * H) {
    const int k = t.Scan({6, 11, 12, 13, 40, 62, 75, 91, 143, 144, 149});
    if (k < 0) return;
    t.c[0] = t.c[k];
    // Puts the box's own class in the slot just promoted, so that the promoted class is not listed
    // twice.
    t.c[k] = 143;
    return;
  }
  if (W > 8 && H < 6 && 5 * W >= 2 * H) {
    t.c[0] = 12;
    return;
  }
  // Class 75 is left for thin strokes of medium height: 5 to 10 rows at width 1, 9 or 10 at width
  // 2.
  t.c[0] = 4 * W < H && W < 3 ? 75 : 13;
}

void ThirdComma(ClassTerms& t) {
  const int W = t.W, H = t.H;
  if (H >= 13 && W <= 4) {
    t.c[0] = 40;
    return;
  }
  // Width 4 gets here only below 13 rows, through the second height test: with S = 15, a box 11
  // high passes because 11 > 10.
  if ((H >= 15 || H > 2 * t.S / 3) && W >= 4 && W <= 6 && H < 24) {
    if (t.c[1] == 16) {
      // Once a parenthesis has been seen, the runner-up must be within 3 points of the best score.
      if (t.s[1] - t.s[0] < 4 || !t.parenSeen) t.c[0] = 16;
    } else if (t.c[1] == 63) {
      if (t.c[2] == 16 && t.s[2] - t.s[0] <= 10) {
        t.c[0] = 16;
      } else if ((t.c[2] == 16 || t.c[3] == 16) && t.len > 4 && IsNumericText(t.text() + 1, t.len - 1)) {
        t.c[0] = 16;
      }
    } else if (t.c[1] == 83) {
      if (t.c[2] == 16 && t.s[2] - t.s[0] <= 15 && t.has_prev && (t.prev == '-' || IsDigitChar(t.prev))) {
        t.c[0] = 16;
      } else if ((t.c[2] == 16 || t.c[2] == 75) && t.fullCols() >= 2) {
        t.c[0] = 16;
      }
    } else {
      t.c[0] = 8;
    }
    return;
  }
  // Left for this test are boxes 7 wide, and those 5 or 6 wide with 24 rows or more.
  if (H >= 15 && W < 8) {
    t.c[0] = t.c[1] == 16 ? 16 : 40;
    return;
  }
  if (t.digitTop > 0 && std::abs(H - t.digitHeight) < 2 && (t.c1In({75, 40}) || IsDigitChar(t.ch(1)))) {
    t.c[0] = t.c[1];
    return;
  }
  if (H >= 20 || (H >= 11 && std::abs(t.T - t.digitTop) <= 2 && std::abs(t.B - t.digitBottom) <= 1)) {
    const int k = t.Scan({11, 12, 13, 62, 143});
    if (k >= 0) t.c[0] = t.c[k];
  }
}

void FourthComma(ClassTerms& t) {
  const int W = t.W, H = t.H, S = t.S;
  const int e = t.twoEntryCols();
  const int n = t.fullCols();
  // The integer ratio keeps the height under 3.5 times the width: at width 5, height 17 gives 34
  // and passes, 18 gives 36 and fails.
  if (H >= 13 && W >= 5 && H >= 2 * S / 5 && n < 3 && 10 * H / W < 35) {
    // Class 14 needs ink that starts at least 5 rows lower near the left edge than at the right
    // edge, as in a rising stroke.
    t.c[0] = (e < 2 || t.c[1] == 14) && Gt(Minus(t.topRow(t.L + 1), t.topRow(t.R)), 4) ? 14 : 8;
    return;
  }
  if (H < 5 && W > 15) {
    t.c[0] = 12;
    return;
  }
  if (n == 0 && e < 2 && t.c[1] == 14) {
    t.c[0] = 14;
    return;
  }
  if (H >= 11 && H > S / 2 - 2) {
    if (t.c[1] == 24) t.c[0] = 24;
    return;
  }
  if (H >= 19 || H >= t.bandLast / 2) {
    // A runner-up scored 100 or more is too weak to be taken as it stands; then only class 14, in
    // second or third place, is accepted.
    if (t.s[1] >= 100) {
      if (t.c[1] == 14 || t.c[2] == 14) {
        t.c[0] = 14;
        t.c[1] = 149;
      }
    } else {
      t.c[0] = t.c[1];
      t.c[1] = 149;
    }
  }
}

void IterationMark(ClassTerms& t) {
  if (t.c[1] == 22) {
    t.c[0] = 22;
    t.c[1] = 151;
  }
}

void BlackTriangle(ClassTerms& t) {
  if (t.c[1] == 32 && (t.s[1] - t.s[0] < 10 || t.s[1] < 50)) t.c[0] = 32;
}

void LeftLenticularBracket(ClassTerms& t) {
  const int n = t.fullCols();
  const int e = t.twoEntryCols();
  const bool few_full = n >= 2 && n <= 6;
  if (few_full && e < 2 && t.W <= 7 && t.c[1] != 83) {
    t.c[0] = 16;
    return;
  }
  const Opt before = t.pre(t.i1 - 1), after = t.pre(t.i1 + 1);
  // Reached by narrow boxes with a runner-up of 83 or with two or more two-entry columns. A single
  // cell set tightly between two capitals, or between a '0' and a capital, becomes class 40.
  if (few_full && t.W <= 7 && t.i1 == t.i2 && t.i1 > 0 && before &&
      (IsCapWithDistinctSmall(*before) || *before == '0') && after && IsCapWithDistinctSmall(*after) &&
      Le(t.gap(t.i1), 3) && Le(t.gap(t.i1 + 1), 3)) {
    t.c[0] = 40;
    return;
  }
  if (e >= 2 && t.c[1] == 40 && t.W <= 7 && t.H >= 19) {
    t.c[0] = 40;
    return;
  }
  if (e == 2 || e == 3) {
    t.c[0] = 7;
    return;
  }
  if (t.c[1] == 66 && t.W > 4 * t.H / 5) t.c[0] = 66;
}

void RightLenticularBracket(ClassTerms& t) {
  const int n = t.fullCols();
  const int e = t.twoEntryCols();
  if (n > 2) {
    t.c[0] = 16;
    return;
  }
  // The only path that can leave class 155 in place; each of the others assigns a new class.
  if (n == 1 && t.W < 8 && t.H >= 2 * t.W && t.c1In({16, 17, 40})) {
    if (t.parenWidth - t.W > 3 || (t.parenBottom - t.B > 4 && t.s[1] - t.s[0] < 5)) t.c[0] = 16;
    return;
  }
  if (e >= 2 && n < 2) {
    // An empty neighbour or a zero character counts as no match; without that check strchr would
    // find the set's terminator.
    if (IsAnyOf(t.pre(t.i2 + 1), "23456789") && IsAnyOf(t.pre(t.i2 + 2), ".-") && t.W <= 5) {
      t.c[0] = 16;
    } else if (FindTextNoCase(t.text(), "(") >= 0 || t.T > t.capTop + 1 || t.B - t.capBottom <= 3) {
      t.c[0] = 8;
    } else {
      t.c[0] = 41;
    }
    return;
  }
  t.c[0] = t.c[1] == 41 || (t.T <= t.capTop + 1 && t.B - t.capBottom >= 3) ? 41 : 16;
}

void WhiteTriangle(ClassTerms& t) {
  if ((t.c[1] == 64 && t.s[0] > 70) || (t.c[1] == 32 && t.s[1] - t.s[0] < 10)) t.c[0] = 32;
}

void ElementOf(ClassTerms& t) {
  if (t.c[1] == 36 && t.s[0] < 50 && t.s[1] < 60) {
    t.c[0] = 36;
    t.c[1] = 157;
  }
}

}  // namespace

// Several rules write their own class number back into a candidate slot as a literal, such as 134
// or 149, so a changed cls has to be changed in its rule as well.
const ClassEntry kExtraClassEntries[] = {
    {.cls = 98, .gloss = "left double angle bracket, \"(\"", .revise = LeftAngleBracket},
    {.cls = 103, .gloss = "second \"X\"", .revise = SecondX},
    {.cls = 110, .gloss = "pound sign", .revise = Pound},
    {.cls = 132, .gloss = "Roman numeral two", .revise = RomanTwo},
    {.cls = 134, .gloss = "Roman numeral four", .revise = RomanFour},
    {.cls = 139, .gloss = "Roman numeral eleven", .revise = RomanEleven},
    {.cls = 141, .gloss = "second ideographic comma", .revise = SecondIdeographicComma},
    {.cls = 142, .gloss = "third \"0\"", .revise = ThirdZero},
    {.cls = 143, .gloss = "left single quotation mark, \",\"", .revise = LeftSingleQuote},
    {.cls = 144, .gloss = "third \",\"", .revise = ThirdComma},
    {.cls = 149, .gloss = "fourth \",\"", .revise = FourthComma},
    {.cls = 151, .gloss = "ideographic iteration mark", .revise = IterationMark},
    {.cls = 153, .gloss = "black triangle", .revise = BlackTriangle},
    {.cls = 154, .gloss = "left black lenticular bracket, \"(\"", .revise = LeftLenticularBracket},
    {.cls = 155, .gloss = "right black lenticular bracket, \"1\"", .revise = RightLenticularBracket},
    {.cls = 156, .gloss = "white triangle", .revise = WhiteTriangle},
    {.cls = 157, .gloss = "element-of, \"E\"", .revise = ElementOf},
};
const int kExtraClassEntryCount = static_cast<int>(std::size(kExtraClassEntries));

void ReviseExtraClass(ClassGroupBox& box) { RunClassEntry(kExtraClassEntries, kExtraClassEntryCount, box); }

}  // namespace mirrit::travel
