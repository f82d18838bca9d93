// ReviseSymbolDigitClass: punctuation, digits and "A"-"D" (best classes
// 0-35). One function per class, tests in their order; the first test
// that holds applies its change and ends the rule.
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/rules/class_group_terms.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// Corrects the best class of a box that was read as punctuation, a digit or a capital from "A" to
// "D", using the box's measurements, its runner-up classes and the text read so far. The table
// kSymbolDigitEntries pairs a class number with its rule, and ReviseSymbolDigitClass hands the
// table and the box to RunClassEntry. A rule returns nothing: it answers by changing the shared
// ClassTerms, where t.c holds the candidate classes and t.s their scores, index 0 being the
// current best and a lower score the stronger match. Since rules return at the first test that
// decides, later tests may rely on the shapes ruled out before them.
bool IsAnyOf(Opt v, const char* set) { return v && *v != 0 && std::strchr(set, *v) != nullptr; }

void Exclamation(ClassTerms& t) {
  if (t.H <= 5) return t.Swap();
  // A small box low in the line, too short for a full mark. With S 30, H 8 and T 21 the test
  // holds, as 8 < 10 and 21 > 20.
  if (t.H <= 8 && t.H < t.S / 3 && t.T > 2 * t.S / 3) return t.Swap();
  if (t.W > 20 && t.s[0] > 50) {
    // The class stays but its score becomes 90, so a wide, doubtful mark counts as a weak match
    // from here on.
    t.s[0] = 90;
    return;
  }
  // The range 18 to 24 takes in the digits "3", "4", "6", "7" and "8" of the table below. The box
  // must be nearly as wide as tall: at H 20, W has to reach 16.
  if (t.W >= 10 && t.W >= 4 * t.H / 5 && t.c[1] >= 18 && t.c[1] <= 24) t.Swap();
}

void DoubleQuote(ClassTerms& t) {
  // A quote mark is under 16 high and starts in the upper two thirds of the band. Failing either
  // keeps the class but marks it as a poor match with score 100.
  if (!(t.H < 16 && t.T < 2 * t.bandLast / 3)) t.s[0] = 100;
}

void Hash(ClassTerms& t) {
  // Takes a quarter off, but only above 100: 101 becomes 76 while 100 stays 100, so the order of
  // two such scores can reverse.
  if (t.s[0] > 100) t.s[0] = static_cast<int16_t>(t.s[0] - t.s[0] / 4);
}

void Comma6(ClassTerms& t) {
  if (t.H >= 15 && t.W < 10) {
    t.c[0] = 16;
    return;
  }
  // Narrower boxes of this height left at the test above, so this one decides for widths 10 to 14.
  if (t.W < 15 && t.H >= 36) return t.Swap();
  // Three separate signs of a tall stroke: the height matches digits already measured on the line
  // (digitTop is above 0 only then), the box is a 2-wide sliver, or it fills about two thirds of
  // the band and is three times as tall as wide. With bandLast 20, H 14 and W 4 the last one
  // holds: 40 <= 43 and 12 <= 14.
  if (t.c1In({40, 16}) && ((t.digitTop > 0 && std::abs(t.H - t.digitHeight) < 2) || (t.W == 2 && t.H >= 7) ||
                           (2 * t.bandLast <= 3 * t.H + 1 && 3 * t.W <= t.H))) {
    t.Swap();
  }
}

void OpenParen(ClassTerms& t) {
  if (t.c[1] == 27) {
    t.c[0] = 27;
    return;
  }
  // The runner-up is "(" as well and the third candidate trails by 26 or more, so the reading
  // stands before the neighbours are consulted.
  if (t.W <= 5 && t.c[1] == 7 && t.s[2] - t.s[0] >= 26) return;
  const Opt a = t.pre(t.i2 + 2), b = t.pre(t.i2 + 3);
  // Looks two and three cells past the box's last cell, leaving out the one right after it. A
  // closing bracket there supports the parenthesis, and a missing value also keeps it, so the
  // change to "1" below needs both neighbours to be known.
  if (!a || !b || IsAnyOf(a, ")]>") || IsAnyOf(b, ")]>")) return;
  const int n = t.fullCols();
  // Two to six full columns are enough up to width 9, but a single one counts only in a box under
  // 5 wide.
  if ((n >= 2 && n <= 6 && t.W < 10) || (n == 1 && t.W < 5)) t.c[0] = 16;
}

void Plus(ClassTerms& t) {
  if (4 * t.W < t.H) t.c[0] = 75;
}

void Comma11(ClassTerms& t) {
  // Too tall for a comma. A box that ends more than 4 rows above the previous character's bottom
  // hangs high and gets 40; one between a numeric text and a following digit becomes "1"; 8 is the
  // fallback. The order matters, as a raised box inside a number takes the first branch.
  if (t.W < 6 && t.H >= 16) {
    if (t.has_prev && t.prevB - t.B > 4 && IsWideCapChar(t.prev)) {
      t.c[0] = 40;
    } else if (t.len > 0 && IsNumericText(t.text(), t.len) && t.pre(t.i2 + 1) && IsDigitChar(*t.pre(t.i2 + 1))) {
      t.c[0] = 16;
    } else {
      t.c[0] = 8;
    }
    return;
  }
  if (t.W == 6 && t.H >= 23) {
    t.c[0] = 8;
    return;
  }
  if (t.H >= 12 && t.W <= 8 && t.H > 2 * t.S / 5) {
    const int k =
        t.W <= 4 ? t.Scan({11, 12, 13, 62, 72, 6, 144, 149}, 32, 39) : t.Scan({11, 12, 13, 62, 72, 6, 144, 149});
    // A negative index means that no candidate was found, and the comma stays.
    if (k < 0) return;
    t.c[0] = t.c[k];
    // The promoted class is overwritten in its old slot so that it does not stand in the list
    // twice. The scores are not moved, so s[0] still belongs to the former best.
    t.c[k] = 143;
    if (t.c[0] == 166) t.c[0] = 8;
    return;
  }
  // Reached at this height by boxes 9 or 10 wide, and by those 7 or 8 wide only when H is at most
  // two fifths of S.
  if (t.W < 11 && t.H >= 26) t.Swap();
}

void Dash(ClassTerms& t) {
  // A speck is taken as "." when it is under 3 high, or when it starts in the last rows and is
  // less than twice as tall as wide.
  if (t.W < 4 && ((t.T > t.S - 2 && t.H < 2 * t.W) || t.H < 3)) {
    t.c[0] = 13;
    return;
  }
  if (t.W > 15 && t.H >= 16 && t.W < 2 * t.H) {
    t.c[0] = 100;
    return;
  }
  // Both ratios hold the box to roughly 3:2 either way: at W 12 the height may run from 8 to 19.
  // Such a box is too square for a dash.
  if (t.W > 7 && t.H >= 8 && 2 * t.H <= 3 * t.W + 2 && 2 * t.W <= 3 * t.H) {
    t.Pick("-_,.Il1");
    return;
  }
  if (t.S <= 20 && t.H >= t.S / 2 && t.W > 5) {
    // One enclosed hole in a low box makes it a small "0"; this has to come before the scan, which
    // does not look at holes.
    if (t.holes() == 1 && t.H < 12 && 2 * t.W < 3 * t.H) {
      t.c[0] = 15;
      return;
    }
    const int k = t.Scan({6, 11, 12, 13, 40, 62, 72, 75, 91, 143, 144, 149});
    if (k < 0) return;
    t.c[0] = t.c[k];
    // The dash takes the slot of the class that replaced it and so remains a candidate.
    t.c[k] = 12;
    return;
  }
  // A flat, wide bar is a sure dash, so its score is capped at 5. W 12 with H 5 just passes, as 25
  // <= 25.
  if (5 * t.H <= 2 * t.W + 1 && t.H < 6 && t.s[0] > 5) t.s[0] = 5;
}

void Dot(ClassTerms& t) {
  if (t.H >= 2 * t.S / 3 && t.c[1] == 27) {
    t.c[0] = 27;
    return;
  }
  // A mark that ends in the upper three fifths of the band, or is wide and flat, sits too high or
  // is too long for a full stop. With bandLast 30, a bottom at row 18 is still taken as "-".
  if (t.B <= 3 * t.bandLast / 5 || (t.W > 7 && t.H < 4)) {
    t.c[0] = 12;
    t.s[0] = 40;
    return;
  }
  const bool near_square = std::abs(t.W - t.H) < t.H / 2;
  // True here means that the box is large enough to doubt the dot, and it goes on to the tests
  // that may replace it. False leads to the branch for small or thin boxes, which ends the rule.
  const bool dot_like = (t.W > 8 && t.H >= 10) || (t.W >= 6 && t.H >= 8 && near_square && t.S <= 16) ||
                        (t.W >= 7 && t.H >= 8 && near_square && t.S <= 28);
  if (!dot_like) {
    if (t.W < 5 && t.H >= 11) {
      // Walks the runners-up in list order, so the first stroke-like class wins and "." moves into
      // its slot. If none is listed, the dot stays.
      for (int k = 1; k < kCandidateCount; ++k) {
        const int cls = t.c[k];
        if (cls == 16 || cls == 40 || cls == 72 || cls == 73 || cls == 75 || cls == 91) {
          t.c[0] = t.c[k];
          t.c[k] = 13;
          return;
        }
      }
      return;
    }
    if (std::abs(t.W - t.H) < 2 && t.W < 4 && t.s[0] > 50) {
      // A tiny square blob is what a full stop looks like, so a poor score is lowered to 10.
      t.s[0] = 10;
      return;
    }
    if (t.H >= 11 && 2 * t.W <= t.H && t.S < 16) t.c[0] = 40;
    return;
  }
  const int holes = t.holes();
  // Capital height is usable only once capTop is above 0. A box under half that height without a
  // hole stays a dot; the other branch keeps it between capitals, as in initials.
  if (2 * t.H < t.capBottom - t.capTop && t.capTop > 0) {
    if (holes == 0) return;
  } else if (holes == 0 && t.i1 == t.i2 && t.pre(t.i1 + 1) && IsCapWithDistinctSmall(*t.pre(t.i1 + 1)) &&
             t.pre(t.i1 + 2) && IsCapWithDistinctSmall(*t.pre(t.i1 + 2)) && t.H < 13 && t.has_prev &&
             IsUpperChar(t.prev)) {
    return;
  }
  // After a short small letter, a solid mark at most two thirds as tall as that letter is still a
  // dot.
  if (t.has_prev && IsShortSmall(t.prev) && holes == 0 && t.H <= 2 * t.prevH / 3) return;
  const int k = FirstCandidateNotInSet(t.list, "-.,lI1_");
  if (holes == 1 && t.H < 12 && t.H < t.S / 2 + 1 && t.c[k] != 64) {
    t.c[0] = 15;
  } else if (t.s[k] < 81) {
    // Below 81 the first class outside the dot-like set replaces the dot. From 81 up the dot stays
    // but takes over that poor score, so it no longer looks certain.
    t.c[0] = t.c[k];
  } else {
    t.s[0] = t.s[k];
  }
}

void Slash(ClassTerms& t) {
  // Swaps only when the two scores are within 10 and the first is already doubtful, for a thin
  // stroke ending more than 5 rows above the previous character's bottom.
  if (t.c1In({40, 16}) && t.s[1] - t.s[0] < 10 && t.s[0] > 60 && t.has_prev && IsWideCapChar(t.prev) && t.W < 5 &&
      t.prevB - t.B > 5) {
    t.Swap();
  }
}

// Mode 4 reads the first line of a three-line code, which holds the
// document number: no position scan or finishing step turns an "O" back
// into a digit there, so a rounded zero keeps its class on that line.
inline constexpr int kThreeLineCodeFirstMode = 4;

void Zero(ClassTerms& t) {
  if (t.mode == kThreeLineCodeFirstMode) return;
  // The ink limit grows with height but never drops below 2: H 40 gives 4, H 29 gives 2.
  const int th = t.H / 10 >= 3 ? t.H / 10 : 2;
  const int H = t.H, W = t.W, L = t.L, R = t.R;
  // A rounded outline has short spans in its outer columns. At H 40 the left column's span must be
  // under 20, and if it is 4 or less, the next column inward must stay under 23, so a faint edge
  // column cannot hide a straight side.
  const bool sides = Lt(t.span(L), H / 2) && Lt(t.span(R), H / 2 - 1) &&
                     (Gt(t.span(R), 2) || Lt(t.span(R - 1), 3 * H / 5 - 2)) &&
                     (Gt(t.span(L), th) || Lt(t.span(L + 1), 3 * H / 5 - 1));
  const bool rows = Lt(t.rowInk(t.T), W / 2) && Lt(t.rowInk(t.B), W / 2) && Lt(t.rowInk(t.B - 1), 2 * W / 3 - 1) &&
                    Lt(t.rowInk(t.T + 1), 2 * W / 3 - 1);
  if (sides && rows) t.c[0] = 46;
}

void One(ClassTerms& t) {
  // A blank row in the upper part points to two stacked marks. The branch returns even when ":" is
  // refused, so the tests for commas and dashes do not see such a box.
  if (t.blankUpperRow()) {
    if (!HasTwoEqualInkBands(t.ctx, t.L, t.T, t.R, t.B) && t.H < 10) t.c[0] = 25;
    return;
  }
  if (t.H < 9 && t.H < t.S / 3) {
    // Height alone cannot tell a low comma from a raised one, so position decides. With S 30 and H
    // 8, a top at row 16 gives 11 and a bottom at row 10 gives 6; in between, "1" stays.
    if (t.T > t.S / 2) {
      t.c[0] = 11;
    } else if (t.B <= t.S / 3) {
      t.c[0] = 6;
    }
    return;
  }
  if (t.H < 5 && 2 * t.H <= t.W) {
    t.c[0] = 12;
    return;
  }
  if (t.W > 4 && t.capBottom > 0 && t.B - t.capBottom > 3 && t.c[1] == 8) {
    t.c[0] = 8;
    return;
  }
  if (t.c[1] == 51 && t.s[1] - t.s[0] < 6 && t.W > 16 && t.W >= t.capWidth - 4) t.c[0] = 51;
}

void Two(ClassTerms& t) {
  // At W 6 a box up to 16 high counts as an ordinary "2", and so does a taller one that scores
  // under 71. Only "1" can replace it here, and the margin allowed is wider when the score is
  // above 70.
  if (t.H + 1 < 3 * t.W || t.s[0] < 71) {
    const int d = t.s[1] - t.s[0];
    if (2 * t.W < t.H && t.c[1] == 16 && ((d < 11 && t.s[0] > 70) || d < 6)) t.c[0] = 16;
    return;
  }
  if (t.c1In({7, 8})) {
    t.c[0] = t.c[1];
  } else if (t.ch(1) == ',' && (t.c[2] == 7 || t.c[2] == 8)) {
    t.c[0] = t.c[2];
  }
}

void Three(ClassTerms& t) {
  // An exact tie with a weak score is settled for the runner-up.
  if (t.c[1] == 8 && t.s[1] == t.s[0] && t.s[0] > 60) t.Swap();
}

void Four(ClassTerms& t) {
  // A digit reaching the band's bottom, more than 3 rows below the short small letter before it,
  // does not fit that text, so a weak "4" is made weaker still.
  if (t.bandLast - t.B < 3 && t.has_prev && IsShortSmall(t.prev) && t.B - t.prevB > 3 && t.s[0] > 70) t.s[0] = 100;
}

void Six(ClassTerms& t) {
  // Applies to the first character of the line only. Mode 2 swaps outright; other modes need a
  // tied score and a box starting in the top three rows.
  if (t.len == 0 && t.c[1] == 38 && (t.mode == 2 || (t.s[1] == t.s[0] && t.T < 3))) t.Swap();
}

void Seven(ClassTerms& t) {
  // Equal gaps under both columns, matching the distance from the box's bottom to the band's last
  // row, mean that the ink at the right edge comes down to the bottom.
  const Opt g1 = t.bottomGap(t.R - 1);
  if (t.c[1] == 57 && t.s[1] - t.s[0] < 15 && Eq(g1, t.bandLast - t.B) && Eq(g1, t.bottomGap(t.R - 2))) {
    t.c[0] = 57;
    return;
  }
  if (t.H < 10 && t.H <= t.S / 3) {
    if (t.T > t.S / 2) {
      t.c[0] = 11;
    } else if (t.B <= t.S / 3) {
      t.c[0] = 6;
    }
  }
}

void Eight(ClassTerms& t) {
  if (t.c[1] == 33 && t.s[1] - t.s[0] < 10 && t.i1 == t.i2 && Eq(t.pre(t.i1 + 1), 'L') && Eq(t.pre(t.i1 + 2), 'D')) {
    return t.Swap();
  }
  // An "8" encloses two holes, so a single one tips a near tie towards "6".
  if (t.c[1] == 21 && t.s[1] - t.s[0] < 3 && t.holes() == 1) t.Swap();
}

void Colon(ClassTerms& t) {
  // The blank row confirms the gap between the two dots, so a doubtful colon is made certain.
  if (t.W < 6 && t.H >= 13 && t.s[0] > 60 && t.blankUpperRow()) {
    t.s[0] = 10;
    return;
  }
  if (t.c[1] == 28 && t.c[2] == 66 && t.s[2] - t.s[0] < 10 && t.W >= 2 * t.H / 3 && t.W == t.pairMergeWidth &&
      t.B == 0 && t.W > 7) {
    t.c[0] = 66;
    t.c[2] = 25;
  }
}

void Semicolon(ClassTerms& t) {
  if (IsLetterChar(t.ch(1)) && t.H >= 4 * t.S / 5) t.Swap();
}

void Less(ClassTerms& t) {
  if (t.W > 15 && t.pairMergeWidth > 10 && t.pairMergeWidth < t.W && std::abs(t.W - t.H) > 1) t.c[0] = 170;
}

void Equals(ClassTerms& t) {
  // At W 6 a box under 10 high is still wide enough for "=", and a weak, flat one turns into "-".
  // From height 10 up, the pair is read as ":" with "=" kept as runner-up.
  if (t.H < 2 * t.W - 2 || t.W > 9) {
    if (t.s[0] > 50 && t.H < t.W) t.c[0] = 12;
    return;
  }
  t.c[0] = 25;
  t.c[1] = 28;
  if (t.s[0] > 49) t.s[0] = 10;
}

void Question(ClassTerms& t) {
  if (t.c[1] == 22 && t.s[1] - t.s[0] < 5) t.c[0] = 22;
}

void CapitalA(ClassTerms& t) {
  if (t.H < 10 && t.len > 0 && t.T - t.firstT > 5 && IsUpperChar(t.first)) t.c[0] = t.c[1];
}

void CapitalB(ClassTerms& t) {
  if (t.c1In({36, 50}) && t.s[1] == t.s[0]) return t.Swap();
  // From here on the choice is between "B" and "8" alone, with the scores at most 9 apart and some
  // text already read.
  if (!(t.c[1] == 23 && t.s[1] - t.s[0] <= 9 && t.len >= 1)) return;
  // A small letter follows closely and starts more than 5 rows lower, after a wide space in front:
  // this is the capital of a new word. Gaps of 4 after and 13 before qualify, as 12 < 13. It must
  // precede the digit tests, which would turn it into "8".
  if (t.i1 == t.i2 && t.pre(t.i1 + 1) && IsSmallWithDistinctCap(*t.pre(t.i1 + 1)) && t.gap(t.i1 + 1) && t.gap(t.i1) &&
      3 * *t.gap(t.i1 + 1) < *t.gap(t.i1) && Gt(Minus(t.top(t.i1 + 1), t.top(t.i1)), 5)) {
    return;
  }
  if (t.prev == '6' && t.T == t.prevT && t.B == t.prevB) return t.Swap();
  if ((t.prev == '8' || t.prev == '5') && std::abs(t.T - t.prevT) < 2) return t.Swap();
  if (t.i1 == t.i2) {
    if (t.prev >= '2' && t.prev <= '9' && Eq(t.pre(t.i1 + 1), ')')) return t.Swap();
    if (IsAnyOf(t.pre(t.i1 + 1), "234567") && Eq(t.top(t.i1 + 1), t.T)) return t.Swap();
  }
  // The tests below look at the last three characters, so shorter text has to leave here.
  if (t.len < 3) return;
  const int gap_left = t.L - t.prevR;
  if (std::strcmp(t.lastChars(3), "000") == 0 && gap_left <= 3) return t.Swap();
  // Last digit of a number: three numeric characters before it, digit-like width and top, and a
  // space after it at least 5 wider than the one before. A left gap of 2 needs a right gap of 7.
  if (IsNumericText(t.lastChars(3), 3) && std::abs(t.W - t.digitWidth) <= 1 && Ge(t.gap(t.i2 + 1), gap_left + 5) &&
      std::abs(t.T - t.digitTop) <= 1) {
    t.Swap();
  }
}

}  // namespace

// Rows run in ascending class number, and a class with no rule here has no row. The key is cls,
// not gloss: classes 6 and 11 both show "," but have different rules.
const ClassEntry kSymbolDigitEntries[] = {
    {.cls = 0, .gloss = "!", .revise = Exclamation}, {.cls = 1, .gloss = "\"", .revise = DoubleQuote},
    {.cls = 2, .gloss = "#", .revise = Hash},        {.cls = 6, .gloss = ",", .revise = Comma6},
    {.cls = 7, .gloss = "(", .revise = OpenParen},   {.cls = 10, .gloss = "+", .revise = Plus},
    {.cls = 11, .gloss = ",", .revise = Comma11},    {.cls = 12, .gloss = "-", .revise = Dash},
    {.cls = 13, .gloss = ".", .revise = Dot},        {.cls = 14, .gloss = "/", .revise = Slash},
    {.cls = 15, .gloss = "0", .revise = Zero},       {.cls = 16, .gloss = "1", .revise = One},
    {.cls = 17, .gloss = "2", .revise = Two},        {.cls = 18, .gloss = "3", .revise = Three},
    {.cls = 19, .gloss = "4", .revise = Four},       {.cls = 21, .gloss = "6", .revise = Six},
    {.cls = 22, .gloss = "7", .revise = Seven},      {.cls = 23, .gloss = "8", .revise = Eight},
    {.cls = 25, .gloss = ":", .revise = Colon},      {.cls = 26, .gloss = ";", .revise = Semicolon},
    {.cls = 27, .gloss = "<", .revise = Less},       {.cls = 28, .gloss = "=", .revise = Equals},
    {.cls = 30, .gloss = "?", .revise = Question},   {.cls = 32, .gloss = "A", .revise = CapitalA},
    {.cls = 33, .gloss = "B", .revise = CapitalB},
};
const int kSymbolDigitEntryCount = static_cast<int>(std::size(kSymbolDigitEntries));

void ReviseSymbolDigitClass(ClassGroupBox& box) { RunClassEntry(kSymbolDigitEntries, kSymbolDigitEntryCount, box); }

}  // namespace mirrit::travel
