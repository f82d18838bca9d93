// ReviseCapitalClass: "E"-"Z", "[", "\", "]", "^", the second "-" class and
// the ideographic comma class (best classes 36-63). One function per class,
// tests in their order; the first test that holds applies its change and
// ends the rule unless it goes on.
#include <cstdlib>
#include <iterator>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/rules/class_group_terms.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// A score of 14 or less keeps the class. Here and in the functions below, replacing c[0] leaves
// s[0] as it was unless a line sets it, so the new class inherits the old score.
void CapitalE(ClassTerms& t) {
  if (t.s[0] <= 14) return;
  if (t.W < 6 && t.H >= 15) {
    t.c[0] = 40;
    return;
  }
  if (t.H > 5 * t.W) {
    if (t.blankUpperRow()) {
      t.c[0] = 25;
      if (t.s[0] > 60) t.s[0] = 55;
    } else {
      t.c[0] = 10;
    }
  }
}

// Below 8 columns the rule ends in this block. Its last branch is reached only with S of 20 or
// less, since otherwise the first one takes every cell under 15 rows.
void CapitalF(ClassTerms& t) {
  if (t.W < 8) {
    if (t.H < 15 && t.S > 20) {
      t.c[0] = 11;
    } else if (t.H >= 18 && t.s[0] > 10 && (t.capWidth > 10 || t.capWidth < 1)) {
      t.c[0] = 40;
    } else if (t.H < 5 && t.W < 5) {
      t.c[0] = 13;
    }
    return;
  }
  // An F leaves the lower right empty; ink near the bottom at the right edge, with E a close
  // second, makes it an E.
  if (t.c[1] == 36 && t.s[1] - t.s[0] < 21 && Near(t.lastInk(t.R - 1), t.B, 2) &&
      Near(t.bottomGap(t.R - 1), t.bottomGap(t.R - 2), 2)) {
    t.c[0] = 36;
  }
}

void CapitalG(ClassTerms& t) {
  if (t.c[1] == 15 && IsDigitChar(t.prev) && t.R - t.L > 17 &&
      CountColumnsWithTwoEntries(t.ctx, t.L + 2, t.T, t.R - 2, t.B) < 4) {
    t.c[0] = 15;
  }
}

void CapitalH(ClassTerms& t) {
  if (5 * t.H < 2 * t.W && t.H < 5) {
    t.c[0] = 12;
    return;
  }
  if (!(t.H >= 21 && t.W > 10 && (t.c[1] == 45 || (t.c[1] == 94 && t.c[2] == 45)))) return;
  int stepped = 0;
  // Walks along the top contour. The crossbar of an H shows as columns whose ink starts low and
  // level; drop counts a rise from a level stretch to the top, more than 8 rows when H = 24. The
  // test x > 0 keeps x - 1 from going negative.
  for (int x = t.L; x <= t.R - 1; ++x) {
    const Opt here = t.topRow(x), next = t.topRow(x + 1);
    const bool low_flat = Gt(here, t.T + 2) && Near(here, next, 2);
    const bool drop = Gt(Minus(here, next), t.H / 3) && Le(next, t.T + 1) && x > 0 && Near(here, t.topRow(x - 1), 2);
    if (low_flat || drop) ++stepped;
  }
  if (stepped <= 1) {
    t.c[0] = 45;
    t.c[1] = 39;
  }
}

void CapitalI(ClassTerms& t) {
  if (t.has_prev && IsUpperChar(t.prev) && std::abs(t.prevB - t.B) <= 1 && std::abs(t.prevT - t.T) <= 1 &&
      t.s[0] <= 44 && t.prevR - t.prevL > 15 * t.W / 10) {
    return;
  }
  if (t.W < t.H && t.W < 19) {
    if (t.W < 7 && 3 * t.W < t.H && t.T < 7 && t.H >= 15) {
      t.s[0] = 20;
      return;
    }
    // Too stout for an I: at H = 18 the width must be 11 or more, and the runner-up less than 35
    // behind.
    if (t.W >= 2 * t.H / 3 - 1 && t.W > 6 && t.s[1] - t.s[0] < 35 && t.W >= t.oneWidth + 2) {
      t.Pick("Il,{ij-._$1");
      return;
    }
    if (t.W > 15 && t.s[1] - t.s[0] < 2) {
      t.c[0] = t.c[1];
      return;
    }
    if (t.W < 10 && t.T == 0 && 3 * t.W < t.H && t.s[0] > 100) {
      t.s[0] = 20;
      return;
    }
  }
  if (t.H < 5 && 2 * t.H <= t.W) t.c[0] = 12;
}

void CapitalJ(ClassTerms& t) {
  // Too small for a letter: with S = 50 a height of 13 or less counts, and a bottom edge past row
  // 30 chooses class 13 over 12.
  if (!(t.H >= 5 && (t.H > (t.S + 2) / 4 || t.H >= 20))) {
    t.c[0] = t.B > 3 * t.S / 5 ? 13 : 12;
    return;
  }
  const int d = t.s[1] - t.s[0];
  if (t.H >= 17 && t.W < 4) {
    if (t.c[1] == 73 && t.c[2] == 8 && std::abs(t.T - t.parenTop) < 2 && t.B == t.parenBottom &&
        t.parenBottom == t.bandLast) {
      t.c[0] = 8;
    } else {
      t.c[0] = 40;
      t.s[0] = 10;
    }
    return;
  }
  // The wider the cell, the more the other terms must agree. At H = 20, up to 5 columns pass
  // alone, up to 7 only if d < 3, and up to 6 if d < 16 and the width is at most a third of
  // capWidth.
  if (t.c1In({75, 40, 91}) && ((100 * t.W <= 25 * t.H && t.W < 7) || (100 * t.W <= 35 * t.H && d < 3) ||
                               (100 * t.W <= 33 * t.H && d < 16 && 3 * t.W <= t.capWidth))) {
    t.c[0] = 40;
    t.s[0] = 0;
    return;
  }
  if (t.c[1] == 18 && d < 3) {
    t.c[0] = 18;
    t.c[1] = 41;
    return;
  }
  if (4 * t.W <= t.H && Eq(t.topRow(t.L + 2), t.topRow(t.L + 3)) && t.s[0] > 20) {
    t.c[0] = 40;
    t.c[1] = 41;
    return;
  }
  if (t.W > t.H + 2 && t.H < 10 && t.s[0] < 60) t.s[0] = 100;
}

// Needs a predecessor, since the height test compares with it; class 27 takes over when it scores
// no worse and the cell is at least 2 rows shorter.
void CapitalK(ClassTerms& t) {
  if (t.len > 0 && t.c[1] == 27 && t.s[1] <= t.s[0] && t.H < t.prevH - 1) t.c[0] = 27;
}

void CapitalL(ClassTerms& t) {
  if (!(t.s[0] > 25 || (t.T > 1 && std::abs(t.W - t.capWidth) > 2))) return;
  if (t.H < 4 && t.W < 4) {
    t.c[0] = 13;
    return;
  }
  if (3 * t.capWidth <= 2 * t.W && t.capWidth > 10 && t.s[0] > 25 && t.s[0] < 60) {
    t.s[0] = 90;
    return;
  }
  if (t.s[0] <= 15) return;
  if (t.T - t.capTop > 3 && t.capTop > 0 && t.s[0] > 30) {
    if (t.c[1] == 66 && t.s[1] - t.s[0] < 10) {
      t.c[0] = 66;
    } else {
      // There is no return, so the raised score reaches the tests below: a runner-up at 60 trailed
      // 35 by 25, but against 90 it passes the limit of 8.
      t.s[0] = 90;
    }
  }
  if (t.c1In({36, 58}) && t.s[1] - t.s[0] < 8) {
    int near_top = 0;
    for (int x = (t.L + t.R) / 2; x <= t.R; ++x) {
      if (Lt(Minus(t.topRow(x), t.T), 5)) ++near_top;
    }
    if (near_top > 3) {
      t.c[0] = 36;
      t.c[1] = 43;
      return;
    }
  }
  // An L has no ink at its upper right, so a top edge reaching the right side points to E; with F
  // second, the bottom arm must be there too.
  if (Lt(Minus(t.topRow(t.R - 1), t.T), 3) && Lt(Minus(t.topRow(t.R - 2), t.T), 2)) {
    if (t.c[1] == 36 && t.s[1] - t.s[0] < 8) {
      t.c[0] = 36;
      t.c[1] = 43;
    } else if (t.c[1] == 37 && t.c[2] == 36 && Lt(Minus(t.B, t.lastInk(t.R)), 4)) {
      t.c[0] = 36;
      t.c[1] = 43;
    }
  }
}

void CapitalO(ClassTerms& t) {
  if (t.mode != 2) return;
  const int W = t.W, H = t.H;
  // Straight edges instead of round ones give class 15: with W = 14 and H = 20, ink of 7 in the
  // top or bottom row or a span of 10 in the left column is enough.
  if (Ge(t.rowInk(t.B), W / 2) || Ge(t.rowInk(t.T), W / 2) || Ge(t.span(t.L), H / 2) ||
      (Lt(t.span(t.R), 3) && Ge(t.span(t.R - 1), 3 * H / 5) && Ge(t.rowInk(t.B - 1), 2 * W / 3 - 1))) {
    t.c[0] = 15;
  }
}

void CapitalP(ClassTerms& t) {
  if (t.H < 7 && t.W < 9) {
    t.c[0] = 13;
    t.s[0] = 10;
    return;
  }
  if (t.T > 8 && t.len > 0 && t.T - t.firstT > 8 && std::abs(t.B - t.firstB) < 2 && IsUpperChar(t.first) &&
      IsShortSmall(t.ch(1)) && t.s[1] - t.s[0] < 10) {
    t.c[0] = t.c[1];
  }
}

void CapitalQ(ClassTerms& t) {
  if (t.c[1] >= 64 && t.c[1] <= 85 && t.T - t.capTop > 6 && t.T > 5 && t.capTop > 0) return t.Swap();
  if (t.capWidth > 10 && 3 * t.capWidth < 2 * t.W && t.s[0] > 50) {
    t.s[0] = 90;
    return;
  }
  if (t.len > 0 && t.T - t.prevT > 6) t.c[0] = 15;
}

void CapitalR(ClassTerms& t) {
  if (t.c[1] == 21 && t.s[1] - t.s[0] < 2) {
    t.c[0] = 21;
    return;
  }
  if (t.c[1] == 23 && t.s[1] - t.s[0] < 6 && t.len > 0 && std::abs(t.W - t.digitWidth) < 2 && IsDigitChar(t.prev) &&
      t.prev != '1') {
    t.c[0] = 23;
  }
}

void CapitalT(ClassTerms& t) {
  if (t.W < 7) {
    if (t.c1In({40, 16, 75, 91})) {
      t.c[0] = t.c[1];
    } else if (t.len > 1 && IsDigitChar(t.view.ch(t.len - 2)) && IsDigitChar(t.prev)) {
      t.c[0] = 16;
    }
    return;
  }
  if (t.B - t.capBottom > 2 && t.len > 1 && t.W < 10 && t.capWidth > 13 && t.B - t.prevB > 2) {
    t.c[0] = 41;
    return;
  }
  if (t.s[1] == t.s[0] && t.c[1] == 16 && t.c[2] == 22 && t.s[2] - t.s[0] < 3 && std::abs(t.W - t.digitWidth) < 3) {
    t.c[0] = 22;
    return;
  }
  if (t.c[1] == 22 && t.s[1] - t.s[0] < 3 && std::abs(t.W - t.digitWidth) < 2) {
    t.c[0] = 22;
    return;
  }
  if (t.W < t.digitWidth - 5 && IsNumericText(t.text(), t.len) && Lt(t.gap(t.i1), 4) && t.c[1] == 16 &&
      t.s[1] - t.s[0] < 11) {
    t.c[0] = 16;
    t.c[1] = 51;
  }
}

void CapitalX(ClassTerms& t) {
  // A K has an upright stem and an X has none, so more than 3 full columns decide a close call for
  // K.
  if (((t.c[1] == 42 && t.s[1] - t.s[0] < 5) || (t.c[2] == 42 && t.s[2] - t.s[0] < 8)) && t.fullCols() > 3) {
    t.c[0] = 42;
    t.c[1] = 55;
  }
}

void OpenBracket(ClassTerms& t) {
  // At H = 20 a bracket may be at most 14 wide; a wider cell becomes class 36 with an even top
  // edge and 34 otherwise.
  if (t.W < 3 * t.H / 4 && (2 * t.W <= t.maxCellWidth || t.maxCellWidth <= t.digitWidth + 2 || t.digitWidth < 1)) {
    if (t.c[1] == 36 && t.s[1] - t.s[0] <= 3 && t.H < 2 * t.W) t.c[0] = 36;
    return;
  }
  bool flat_top = t.W >= 2;
  for (int x = t.L + 1; flat_top && x <= t.R - 1; ++x) flat_top = Eq(t.topRow(x), t.topRow(t.L));
  t.c[0] = flat_top ? 36 : 34;
}

void CloseBracket(ClassTerms& t) {
  if (IsLeftBottomEmpty(t.ctx, t.L, t.T, t.R, t.B)) {
    t.c[0] = 16;
    return;
  }
  // A level bottom edge would also fit a real ], so an opening bracket earlier in the text keeps
  // the class.
  const Opt g = t.bottomGap(t.L);
  if (Near(g, t.bottomGap(t.L + 1), 2) && Near(g, t.bottomGap(t.R), 2) && Near(g, t.bottomGap(t.L + t.W / 2), 2) &&
      FindTextNoCase(t.text(), "[") < 0) {
    t.c[0] = 16;
  }
}

void Caret(ClassTerms& t) {
  if (t.H < 9) return;
  // Heights 9 and 10 may stay a caret; from 11 rows on another class is always chosen below.
  if (t.H < 11) {
    if (t.T <= t.capTop + 1 && t.c[1] == 32) {
      t.c[0] = 32;
      t.c[1] = 61;
    }
    return;
  }
  if (t.c[1] == 21) {
    t.c[0] = 21;
  } else if (t.W < 4) {
    t.c[0] = 40;
    t.c[1] = 61;
    if (t.s[0] > 100) t.s[0] = 80;
  } else {
    t.c[0] = 32;
    t.c[1] = 61;
  }
}

void SecondDash(ClassTerms& t) {
  const int W = t.W, H = t.H;
  // Nearly square cells are too tall for a dash: at W = 12 the first test covers heights 8 to 19.
  // The candidate found outside the marks moves to the front and class 12 takes its place, while
  // the scores stay.
  if ((W > 7 && H >= 8 && 2 * H <= 3 * W + 3 && 2 * W <= 3 * H) || (W > 10 && W < H && H < 2 * W)) {
    const int k = FirstCandidateNotInSet(t.list, ",-._lI'^");
    t.c[0] = t.c[k];
    t.c[k] = 12;
    return;
  }
  if ((t.s[0] > 50 && H >= 16 && W < 20) ||
      (t.capBottom > 0 && t.capTop > 0 && t.capBottom - t.capTop + 1 - H < 5 && H >= 10)) {
    t.s[0] = 120;
    return;
  }
  if (3 * W < H && t.c1In({75, 40, 16})) {
    t.c[0] = t.c[1];
    t.c[1] = 62;
    return;
  }
  if (H > t.S / 2 && H >= 9) t.s[0] = 120;
}

void IdeographicComma(ClassTerms& t) {
  if (t.W < 10 && t.H >= 21 && t.c[1] == 59 && t.H > t.bandLast / 2) t.c[0] = 59;
  if (t.H == 2 && t.s[0] < 40) {
    t.s[0] = 101;
    return;
  }
  if (t.H >= 16 && IsWideCapChar(t.ch(1))) t.c[0] = t.c[1];
}

}  // namespace

// Classes 44, 45, 50, 52 to 54, 56, 57 and 59 have no row and so no rule here; a new rule needs
// its own row, and the count follows from the table.
const ClassEntry kCapitalEntries[] = {
    {.cls = 36, .gloss = "E", .revise = CapitalE},
    {.cls = 37, .gloss = "F", .revise = CapitalF},
    {.cls = 38, .gloss = "G", .revise = CapitalG},
    {.cls = 39, .gloss = "H", .revise = CapitalH},
    {.cls = 40, .gloss = "I", .revise = CapitalI},
    {.cls = 41, .gloss = "J", .revise = CapitalJ},
    {.cls = 42, .gloss = "K", .revise = CapitalK},
    {.cls = 43, .gloss = "L", .revise = CapitalL},
    {.cls = 46, .gloss = "O", .revise = CapitalO},
    {.cls = 47, .gloss = "P", .revise = CapitalP},
    {.cls = 48, .gloss = "Q", .revise = CapitalQ},
    {.cls = 49, .gloss = "R", .revise = CapitalR},
    {.cls = 51, .gloss = "T", .revise = CapitalT},
    {.cls = 55, .gloss = "X", .revise = CapitalX},
    {.cls = 58, .gloss = "[", .revise = OpenBracket},
    {.cls = 60, .gloss = "]", .revise = CloseBracket},
    {.cls = 61, .gloss = "^", .revise = Caret},
    {.cls = 62, .gloss = "-", .revise = SecondDash},
    {.cls = 63, .gloss = "ideographic comma, \",\"", .revise = IdeographicComma},
};
const int kCapitalEntryCount = static_cast<int>(std::size(kCapitalEntries));

void ReviseCapitalClass(ClassGroupBox& box) { RunClassEntry(kCapitalEntries, kCapitalEntryCount, box); }

}  // namespace mirrit::travel
