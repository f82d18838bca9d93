// Two neighbouring cells about as wide together as one typical character:
// either one character that segmentation cut in two ("N" as "I" and "\",
// "m" as "r" and "n"), or two narrow characters that really are two ("t"
// and ",", "l" and ")"). Reads the pair and the next cell alone, then walks
// an ordered list of tests; the first that ends the rule confirms the
// current character, confirms both, merges the pair or passes.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_pair.h"
#include "recognition/travel/decision/text_tests.h"

namespace mirrit::travel {
namespace {

// Only kGoOn lets the next test run. kPass returns 0 with nothing appended, the confirms append
// the cells as read, and the merges hand the pair to MergePairAs with the pair's score.
enum class Outcome { kGoOn, kPass, kConfirm, kConfirmBoth, kMerge, kMergeAsR };

// strchr also finds the set's terminating zero, so without the first check a rejected reading, 0,
// would count as a member of every set.
bool In(int ch, const char* set) { return ch != 0 && std::strchr(set, ch) != nullptr; }
bool Wide(int ch) { return IsWideCapChar(ch) != 0; }
bool DigitNotOne(int ch) { return IsDigitChar(ch) != 0 && ch != '1'; }

// Cells i (c), j (n) and i + 2 (n2) with the readings the gate made.
struct WidthPair {
  LineContext& ctx;
  const CharCell& c;
  const CharCell& n;
  const CharCell* n2;
  // 0 stands for a rejected reading, here as in P and N. The tests treat a low score as a good
  // one, and the gate admits cur_s from 31 up, so "cur_s < 45" means 31 to 44.
  int cur, cur_s;
  int P, pS;
  int N, nS;
  int prev;

  const LineResult& r() const { return *ctx.result; }
  int pair_w() const { return ctx.work->pair_width; }
  int pair_t() const { return ctx.work->pair_top; }
  int cap_w() const { return r().capital_width; }
  // Where capital_width is 0 this is the pair width itself: a pair 14 wide gives 14, so tests for
  // d_cap() <= 2 fail and those for 3 or more hold.
  int d_cap() const { return std::abs(pair_w() - cap_w()); }
  // The gate turns away gaps above 4, so a test for gap_j() >= 4 or > 3 holds at exactly 4.
  int gap_j() const { return n.gap; }
  // A missing third cell also gives 0, so gap2() == 0 holds after the last cells as well as before
  // a touching cell, while gap2() > 0 proves that n2 is not null.
  int gap2() const { return n2 != nullptr ? n2->gap : 0; }
  bool third_exists() const { return ctx.index + 2 < ctx.count; }
  int len() const { return r().count; }
  bool TextEndsWith(const char* s) const {
    const int k = static_cast<int>(std::strlen(s));
    return len() >= k && std::memcmp(r().text + len() - k, s, k) == 0;
  }
};

Outcome If(bool cond, Outcome o) { return cond ? o : Outcome::kGoOn; }
constexpr Outcome kConfirm = Outcome::kConfirm;
constexpr Outcome kBoth = Outcome::kConfirmBoth;
constexpr Outcome kMerge = Outcome::kMerge;

Outcome SmallH(WidthPair& w) {
  if (w.cur != 'h' || w.pS <= 60) return Outcome::kGoOn;
  return If(w.cur_s <= 45 && w.gap_j() > 0, Outcome::kPass);
}

Outcome Colon(WidthPair& w) {
  if (w.cur != ':') return Outcome::kGoOn;
  // This merge must come before the confirm below, since both accept N == P. With N and P both
  // '8', nS 62, pS 70 and cur_s 40, a colon starting near the digits' top merges here; in the
  // other order it would be confirmed as a colon.
  if (w.nS > 60 && w.c.top - w.r().curved_digit_top <= 2 && IsDigitChar(w.P) != 0 && w.N == w.P) return kMerge;
  if (w.cur_s < 45 && ((w.nS < w.pS && w.N == w.P) || w.N == '/')) return kConfirm;
  return If(
      w.cur_s > 80 && w.pS < 65 && w.pS < w.nS && w.c.right >= w.n.left && std::abs(w.c.top - w.n.top) < 2 && Wide(w.P),
      kMerge);
}

Outcome DigitBeforeGoodNext(WidthPair& w) {
  return If(DigitNotOne(w.cur) && w.nS <= 40 && w.cur_s < 45 && w.pS > 60, kConfirm);
}

Outcome FAfterFraction(WidthPair& w) {
  const bool fraction = w.len() > 1 && w.prev == '/' && In(w.r().text[w.len() - 2], "23456789");
  return If(fraction && w.n.left >= w.c.right && w.cur == 'F' && In(w.N, ",."), kConfirm);
}

Outcome BracketBeforeOne(WidthPair& w) {
  if (!(w.cur == '(' && In(w.N, "1l") && w.P == 'n' && w.nS < w.pS)) return Outcome::kGoOn;
  if (w.prev == ':' && w.cur_s < w.pS) return kConfirm;
  if (w.nS < 15 && w.cur_s <= w.pS + 3 && w.pS > 59 && (IsDigitChar(w.prev) != 0 || w.ctx.index == 0)) return kConfirm;
  return If(w.gap_j() > 3 && w.pS > 54 && w.c.bottom - w.n.bottom > 2, kConfirm);
}

Outcome CapitalNotL(WidthPair& w) {
  return If(IsCapWithDistinctSmall(w.cur) != 0 && w.cur_s < 45 && w.P == 'L' && w.cur_s < w.pS, kConfirm);
}

Outcome SmallT(WidthPair& w) {
  if (w.cur != 't') return Outcome::kGoOn;
  const CharCell& c = w.c;
  const CharCell& n = w.n;
  if (w.N == 'r' && w.nS <= 45 && w.cur_s < 55 && w.pS > 53) return kConfirm;
  // Rows count downwards, so the next cell starts at least 3 rows above the t.
  if (c.top - n.top > 2 && w.nS < 30 && w.cur_s < w.pS - 10) return kConfirm;
  if (w.pS >= 62 && w.cur_s <= 39 && w.nS <= 62) return kConfirm;
  if (w.N == ',' && w.gap_j() >= 2 && In(w.P, "LU") && n.top - c.top >= 7) {
    // A pair read as L gets by with a pS of 46, whatever cur_s is, if the comma also ends at least
    // 2 rows below the t; otherwise pS must reach 47 and cur_s stay at 54 or less.
    if ((w.pS >= 47 && w.cur_s <= 54) || (w.pS >= 46 && n.bottom - c.bottom >= 2 && w.P == 'L')) return kConfirm;
  }
  if (w.gap_j() >= 3 && w.gap2() == 0 && w.N == 't') return kConfirm;
  if (w.P == 'N' && w.pS < w.cur_s && w.d_cap() <= 2 && w.gap_j() <= 1) return kMerge;
  // gap2() > 2 has proved n2 non-null before its width is read. The third cell is classified only
  // in this case, where a well-read small letter there backs the t against a d.
  if (w.P == 'd' && w.gap2() > 2 && w.third_exists() && w.pair_w() - w.n2->width > 2) {
    const CharCell& t = *w.n2;
    const BoxReading third = ReadBox(w.ctx, w.ctx.index + 2, w.ctx.index + 2, t.left, t.top, t.right, t.bottom);
    if (In(third.ch, "eadhn") && third.score < 35) return kConfirm;
  }
  if (w.N == ',' && w.pS > 65 && w.gap_j() > 1 && w.P != 't' && n.top - c.top > 10 && w.cur_s <= 70) return kConfirm;
  if (w.pS < w.cur_s - 10 && In(w.P, "acC") && !Wide(w.N) && w.gap_j() <= 1) return kMerge;
  return If(w.P == 'e' && w.pS <= 74 && w.gap_j() <= 2 && std::abs(c.top - n.top) <= 1 && w.nS >= 101, kMerge);
}

Outcome OneBeforeSpeck(WidthPair& w) {
  return If(w.cur == '1' && w.n.width <= 2 && w.n.height <= 2 && w.P == 'T' && w.cur_s < w.pS - 20 && w.pS > 64,
            kConfirm);
}

// An r and an i may read together as n; a next cell that reads well as i keeps them two. The
// current character is not tested here, so for a rejected one the walk goes on instead.
Outcome LetterBeforeI(WidthPair& w) { return If(w.N == 'i' && w.nS < 60 && In(w.P, "hnu"), kBoth); }

Outcome SmallMAtCapitalTop(WidthPair& w) { return If(w.P == 'm' && w.c.top <= w.r().capital_top, Outcome::kPass); }

Outcome SmallR(WidthPair& w) {
  if (!(w.P == 'r' && w.pS < 90)) return Outcome::kGoOn;
  const CharCell& c = w.c;
  const CharCell& n = w.n;
  if (w.cur == 't' && w.cur_s > 59 && n.width <= 4 && n.height <= 2 && w.gap_j() <= 1 && std::abs(c.top - n.top) < 2) {
    return Outcome::kMergeAsR;
  }
  return If(!Wide(w.cur) && w.pS <= 65 && n.width <= 3 && n.height < 3 && w.cur_s > 40 && std::abs(n.top - c.top) < 2 &&
                w.gap_j() <= 1,
            kMerge);
}

Outcome StrokeBeforeBracket(WidthPair& w) {
  return If(w.nS <= 59 && In(w.cur, "lI") && In(w.N, "):") && w.gap_j() >= 4 && w.cur_s < w.pS, kBoth);
}

Outcome SmallV(WidthPair& w) {
  if (!In(w.P, "vV")) return Outcome::kGoOn;
  // The pair may score up to 3 worse than the current cell: cur_s 60 merges a pS of 63, but 64
  // goes on to the test below, which wants a narrow next cell and takes pS up to 70.
  if ((w.cur == '\\' || w.cur == 0) && w.cur_s + 3 >= w.pS && !Wide(w.N)) return kMerge;
  return If(w.c.right >= w.n.left && w.pS <= 70 && std::abs(w.c.top - w.n.top) <= 1 && w.c.bottom - w.n.bottom > 5 &&
                w.n.width <= 3,
            kMerge);
}

Outcome SlashOrBracket(WidthPair& w) {
  if (w.cur == '/' && w.P != '/') {
    return If((w.prev == '/' && w.cur_s < 50) || (w.N == '/' && w.nS < 50 && w.cur_s < 64), kConfirm);
  }
  if (w.cur == '(' && w.P == '0' && w.N == '1') {
    return If(w.c.bottom - w.n.bottom > 3 || (w.pS > 60 && w.nS < 25 && w.cur_s < 40), kConfirm);
  }
  return Outcome::kGoOn;
}

Outcome CBeforeSpeck(WidthPair& w) {
  return If(w.cur_s < w.pS - 10 && In(w.cur, "cC") && w.nS <= 5 && w.gap_j() >= 3 && w.n.height <= 3 && w.n.width <= 3,
            kConfirm);
}

Outcome BeforeAStroke(WidthPair& w) {
  if (!In(w.N, "I1l")) return Outcome::kGoOn;
  const CharCell& c = w.c;
  const CharCell& n = w.n;
  const int cs = w.cur_s, ns = w.nS, ps = w.pS, gap = w.gap_j();
  if (cs < 40 && ns < 40 && ps > 40 && w.cur == 'J') return kConfirm;
  if (cs < ps && w.cur == 'J' && cs <= 45 && c.bottom - n.bottom >= 2 && c.bottom - w.r().capital_bottom >= 3) {
    return kConfirm;
  }
  if (!(w.cur == 'J' && cs < ps && cs > 45) && cs <= 44 && ps > ns && ps >= 56) {
    if (w.P == 'd') return kConfirm;
    if (w.P == '4' && IsSmallWithDistinctCap(w.prev) != 0 && w.n2 != nullptr && Wide(w.n2->prepass_char) &&
        w.n2->top - w.pair_t() >= 5) {
      return kConfirm;
    }
  }
  if (w.cur == 'J' && cs < 50 && ns < 31) {
    if (cs < 40 && ns < 21 && ps > 35 && ps - cs > 5) return kConfirm;
    if (gap >= 4 && w.P == 'H' && ps >= 45) return kConfirm;
  }
  if (gap >= 2 && ns <= 20 && cs <= 60 && w.d_cap() >= 3 && w.cur == 'J') return kConfirm;
  if (gap >= 2 && In(w.cur, ".,") && cs <= 39 && ns <= 19 && ps >= 41 && !Wide(w.P)) return kConfirm;
  if (gap >= 3 && ns <= 20 && cs <= 60 && w.P == 'H' && In(w.cur, "1lI")) {
    // Two strokes can read together as H. After "ca" they stay apart, as in "call", if the pair's
    // width is 11 or more off the capital width.
    if (w.d_cap() >= 11 && (w.TextEndsWith("ca") || w.TextEndsWith("Ca"))) return kConfirm;
    if (w.pair_w() - w.cap_w() > 3 && cs < 42 && ns < 20 && ps > 25) return kConfirm;
  }
  if (gap >= 2) {
    if (ns < 25 && cs < 45 && In(w.cur, "1lI") && w.P == 'd' && c.top - n.top > 4) return kConfirm;
    if (ns < 21 && cs < 65 && w.cur == '/') return kConfirm;
    if (ns < 46 && cs < 45 && w.cur == '-' && ps > 50) return kConfirm;
  }
  if (cs < 60 && w.cur == 'E' && c.width > 8 && gap > 2) return kConfirm;
  return If(w.cur == ';' && gap > 1 && ns < 35 && cs < 55, kConfirm);
}

Outcome PairReadsL(WidthPair& w) {
  if (w.P != 'L') return Outcome::kGoOn;
  const CharCell& c = w.c;
  const CharCell& n = w.n;
  const int cs = w.cur_s, gap = w.gap_j();
  if (n.width < 3 && n.height < 3 && gap > 3 && w.gap2() == 0) return kConfirm;
  if (In(w.N, ".:,i)") && (cs < 60 || c.width < 5)) {
    if (w.cur == 't' && cs < 50) return kBoth;
    if (In(w.cur, "rf") && cs < 50) return kBoth;
    if (In(w.cur, "lI1")) {
      if (w.nS < 50 && gap > 2 && w.pS > 25 && cs < 50) return kBoth;
      // With cap_w() at 0 the pair cannot be measured against a capital, so this case asks for a
      // pair under 10 wide and for clear gaps before the stroke, between the two cells and after
      // the period.
      if (w.nS < 40 && cs < 51 && gap > 3 && w.pair_w() < 10 && n.height > 2 && w.cap_w() == 0 && w.N == '.' &&
          c.gap > 2 && w.gap2() > 3) {
        return kBoth;
      }
    }
    if (w.pair_w() < w.cap_w() && n.width < 4 && n.height < 4 && c.width < 5 && cs < 50) return kConfirm;
    if (IsCapWithDistinctSmall(w.cur) != 0 && n.bottom - c.bottom > 3 && gap > 0 && cs < 50) return kConfirm;
  }
  return If(n.width <= 3 && n.height <= 3 && c.bottom - n.bottom >= 3 && gap >= 4 && w.pS >= 56, kConfirm);
}

Outcome SmallOfCapital(WidthPair& w) {
  return If(IsCapLikeSmall(w.P) != 0 && w.cur == ToLowerChar(w.P) && w.pS <= w.cur_s && w.d_cap() <= 2, kMerge);
}

Outcome CapitalOverLowMark(WidthPair& w) {
  // The next cell ends at least 8 rows above the foot of the current one. A pS of 55 or more must
  // beat the current score by more than 35: pS 60 needs a cur_s of 96.
  return If(Wide(w.P) && IsLetterChar(w.N) == 0 && IsLetterChar(w.cur) == 0 && w.c.bottom - w.n.bottom > 7 &&
                w.pair_w() < 15 && (w.pS < 55 || w.pS < w.cur_s - 35),
            kMerge);
}

Outcome CapitalAfterCapital(WidthPair& w) {
  return If((IsUpperChar(w.prev) != 0 || IsSmallLikeCap(w.prev) != 0) && IsCapWithDistinctSmall(w.P) != 0 &&
                w.pS < 45 && w.pS < w.cur_s - 15 && w.d_cap() <= 3,
            kMerge);
}

Outcome NarrowCapital(WidthPair& w) {
  // Against a capital_width of 14, a pair of 12 or less is too narrow for one capital, so the
  // current cell is confirmed alone. U, E and Y are excepted, and a capital_width of 0 never gets
  // here.
  return If(IsUpperChar(w.P) != 0 && w.pair_w() < w.cap_w() - 1 && w.N != 0 && w.P != 'U' && w.nS < 60 &&
                w.c.right <= w.n.left && !In(w.P, "EY"),
            kConfirm);
}

Outcome NextReadsThePair(WidthPair& w) {
  if (!(w.N == w.P && w.P != 0)) return Outcome::kGoOn;
  // The next cell alone already reads as the pair's digit, so the narrow current cell is taken for
  // a fragment of it. The merge wants a good pair or a poor next reading: pS 61 with nS 62 goes
  // on.
  if (DigitNotOne(w.P) && w.gap_j() == 0 && w.c.width <= 5 && (w.pS < 60 || w.nS >= 66)) return kMerge;
  // The length must be tested first, so that text + len() - 3 stays inside the text.
  return If(w.len() > 2 && IsCapWithDistinctSmall(w.P) != 0 && w.gap_j() < 2 && w.c.width < 5 && w.c.height < 5 &&
                w.pS <= w.nS + 1 && IsCapitalText(w.r().text + w.len() - 3, 3) != 0,
            kMerge);
}

Outcome CurrentReadsThePair(WidthPair& w) {
  if (!(w.P == w.cur && w.cur != 0)) return Outcome::kGoOn;
  // Must run before the merge below: cur_s 40, pS 65 and nS 20 keep the current character, while
  // the merge would take the same pair if the next cell were a small one level with it.
  if (w.cur_s < w.pS - 20 && w.nS < 30 && w.N != 0) return kConfirm;
  if (w.n.width < 4 && std::abs(w.c.top - w.n.top) < 2 && (w.pS <= w.cur_s || w.n.height < 5)) return kMerge;
  return If(w.N == ':' && w.cur_s < 55 && w.nS < 40, kConfirm);
}

Outcome CapitalOverSymbol(WidthPair& w) {
  return If(IsCapWithDistinctSmall(w.cur) != 0 && !Wide(w.P) && IsAlnumChar(w.P) == 0 && w.cur_s < w.pS,
            Outcome::kPass);
}

Outcome PoorPairAfterCapital(WidthPair& w) {
  // Has to stand before GoodPair: cur_s 40, pS 65 and nS 5 pass here, but GoodPair would merge
  // them if N were neither wide nor a slash.
  return If(Wide(w.cur) && w.pS > w.cur_s + 20 && w.pS > w.nS + 30 && w.nS < 10, Outcome::kPass);
}

// The general merge. A next cell that reads as a wide character, or as a slash at 40 or less,
// speaks against it; such pairs, and those above 67, are left to the tests below.
Outcome GoodPair(WidthPair& w) { return If(w.P != 0 && w.pS <= 67 && !Wide(w.N) && (w.N != '/' || w.nS > 40), kMerge); }

Outcome WideBetterThanCurrent(WidthPair& w) {
  // GoodPair has left these pairs because of their next cell, so the pair may be at most 4 worse
  // than that reading and must beat the current one by more than 20: pS 50 needs nS 46 and cur_s
  // 71.
  return If(Wide(w.P) && w.pS < 55 && w.pS < w.nS + 5 && w.pS + 20 < w.cur_s, kMerge);
}

Outcome LowCapital(WidthPair& w) {
  const LineResult& r = w.r();
  // A capital_top of -1 is no row to measure from; unchecked, it would make each cell that starts
  // at row 5 or lower look too low for a capital.
  return If(IsUpperChar(w.cur) != 0 && w.c.top - r.capital_top > 5 && r.capital_top != -1 && IsLowerChar(w.P) != 0 &&
                w.pS < 50,
            kMerge);
}

Outcome RejectedBeforeWide(WidthPair& w) {
  return If(w.cur == 0 && Wide(w.P) && w.pS < 80 && w.gap_j() == 0 && (w.nS > 40 || !Wide(w.N) || w.N == '3'), kMerge);
}

Outcome TouchingW(WidthPair& w) { return If(In(w.P, "wW") && w.pS <= 100 && w.gap_j() == 0, kMerge); }

Outcome BeforeOne(WidthPair& w) {
  return If(In(w.P, "43a") && w.pS < 90 && In(w.N, "1I") && w.gap_j() <= 2 && w.nS > 50, kMerge);
}

Outcome Nine(WidthPair& w) {
  return If(w.P == '9' && In(w.N, ")1Il") && w.pS < 80 && w.gap_j() == 0 && w.nS > 50, kMerge);
}

Outcome TwoBeforeZ(WidthPair& w) {
  return If(w.P == '2' && w.pS <= 89 && w.N == 'z' && w.gap_j() == 0 && w.pS < w.nS, kMerge);
}

Outcome ThreeAE(WidthPair& w) {
  if (!(In(w.P, "3AE") && w.pS < 80)) return Outcome::kGoOn;
  // A tall comma or period is no reading of the next cell.
  const int ns = In(w.N, ",.") && w.n.height > 15 ? 90 : w.nS;
  // A comma 16 rows tall counts as 90 here, over the bar of 80, so it cannot stop the merge even
  // when nS is 20.
  return If(w.N == 0 || ns > 80, kMerge);
}

Outcome CapitalN(WidthPair& w) {
  return If(w.P == 'N' && w.d_cap() <= 2 && w.n.left < w.c.right && w.n.height < 5 && w.c.top == w.n.top &&
                IsLetterChar(w.N) == 0 && w.cur_s > 75,
            kMerge);
}

Outcome ST(WidthPair& w) { return If(In(w.P, "ST") && w.pS <= 55, kMerge); }

Outcome SmallLetterFromPoorCell(WidthPair& w) {
  if (!(IsSmallWithDistinctCap(w.P) != 0 && w.pS < 55 && w.cur_s > 85)) return Outcome::kGoOn;
  // Besides answering, this stores the pair's width in the line result. SplitByLearnedWidth takes
  // it as its unit when it looks for an M or another wide character at the start of a cell.
  if (In(w.P, "na")) w.ctx.result->pair_merge_width = w.pair_w();
  return kMerge;
}

Outcome OverlappingWide(WidthPair& w) {
  return If(Wide(w.P) && w.c.right > w.n.left && w.cur_s >= 51 && w.pS < 80, kMerge);
}

struct WidthPairTest {
  const char* name;
  Outcome (*run)(WidthPair& w);
};

// The order is part of the rule, since the first test that ends the walk wins. Narrow exceptions
// stand before GoodPair; some tests after it accept worse scores, up to 100 in TouchingW, and
// count on the earlier ones having turned the pair down.
constexpr WidthPairTest kWidthPairTests[] = {
    {.name = "h", .run = SmallH},
    {.name = "colon", .run = Colon},
    {.name = "digit before a good next cell", .run = DigitBeforeGoodNext},
    {.name = "F after a fraction", .run = FAfterFraction},
    {.name = "bracket before a one", .run = BracketBeforeOne},
    {.name = "capital, not L", .run = CapitalNotL},
    {.name = "t", .run = SmallT},
    {.name = "one before a speck", .run = OneBeforeSpeck},
    {.name = "letter before i", .run = LetterBeforeI},
    {.name = "m at the capital top", .run = SmallMAtCapitalTop},
    {.name = "r", .run = SmallR},
    {.name = "stroke before a bracket", .run = StrokeBeforeBracket},
    {.name = "v", .run = SmallV},
    {.name = "slash or bracket", .run = SlashOrBracket},
    {.name = "c before a speck", .run = CBeforeSpeck},
    {.name = "before a stroke", .run = BeforeAStroke},
    {.name = "pair reads L", .run = PairReadsL},
    {.name = "small of a capital", .run = SmallOfCapital},
    {.name = "capital over a low mark", .run = CapitalOverLowMark},
    {.name = "capital after a capital", .run = CapitalAfterCapital},
    {.name = "narrow capital", .run = NarrowCapital},
    {.name = "next reads the pair", .run = NextReadsThePair},
    {.name = "current reads the pair", .run = CurrentReadsThePair},
    {.name = "capital over a symbol", .run = CapitalOverSymbol},
    {.name = "poor pair after a capital", .run = PoorPairAfterCapital},
    {.name = "good pair", .run = GoodPair},
    {.name = "wide better than the current", .run = WideBetterThanCurrent},
    {.name = "low capital", .run = LowCapital},
    {.name = "rejected before a wide character", .run = RejectedBeforeWide},
    {.name = "touching w", .run = TouchingW},
    {.name = "before a one", .run = BeforeOne},
    {.name = "nine", .run = Nine},
    {.name = "two before z", .run = TwoBeforeZ},
    {.name = "3, A or E", .run = ThreeAE},
    {.name = "N", .run = CapitalN},
    {.name = "S or T", .run = ST},
    {.name = "small letter from a poor cell", .run = SmallLetterFromPoorCell},
    {.name = "overlapping wide", .run = OverlappingWide},
};

int Confirm(WidthPair& w) {
  const CharCell& c = w.c;
  const int i = w.ctx.index;
  AppendLineChar(w.ctx, w.cur, c.left, c.top, c.right, c.bottom, w.cur_s, i, i);
  return 1;
}

}  // namespace

int ResolveCharWidthPair(LineContext& ctx, int ch) {
  const int i = ctx.index;
  const CharCell* next = CellAt(ctx, i + 1);
  if (i + 1 >= ctx.count || next == nullptr) return 0;
  const LineResult& r = *ctx.result;
  const int cur_s = r.current.score[0];
  const int pair_w = ctx.work->pair_width;
  // The gate stands before ClassifyPair and ReadLookahead, so a refused pair costs no reading
  // here. A current score under 31, or a '0' at 45 or less, is left alone; a typical_width of 14
  // admits pairs 11 to 17 wide.
  if (cur_s < 31 || (cur_s <= 45 && ch == '0') || ch == 'i' || ch == 'j' || pair_w > 49 || next->gap > 4 ||
      std::abs(pair_w - r.typical_width) > 3) {
    return 0;
  }
  // Braced initializers run in order, so ClassifyPair comes before the read of pair.score[0] and
  // ReadLookahead before that of lookahead.score[0]. Moving a score ahead of its call would pick
  // up whatever stood there before.
  WidthPair w{.ctx = ctx,
              .c = CurrentCell(ctx),
              .n = *next,
              .n2 = CellAt(ctx, i + 2),
              .cur = ch,
              .cur_s = cur_s,
              .P = ClassifyPair(ctx),
              .pS = r.pair.score[0],
              .N = ReadLookahead(ctx, i + 1),
              .nS = r.lookahead.score[0],
              .prev = LastChar(ctx)};
  for (const WidthPairTest& test : kWidthPairTests) {
    Outcome o = test.run(w);
    // A rejected current reading is never confirmed: there is no character
    // to append for it.
    if (ch == 0 && (o == Outcome::kConfirm || o == Outcome::kConfirmBoth)) o = Outcome::kGoOn;
    switch (o) {
      case Outcome::kGoOn: continue;
      case Outcome::kPass: return 0;
      case Outcome::kConfirm: return Confirm(w);
      case Outcome::kConfirmBoth: {
        Confirm(w);
        const CharCell& n = w.n;
        // N is not 0 here, as each test that answers kConfirmBoth has matched it against a
        // character. The index moves on only after both appends, because Confirm takes the current
        // cell from ctx.index.
        AppendLineChar(ctx, w.N, n.left, n.top, n.right, n.bottom, w.nS, i + 1, i + 1);
        ++ctx.index;
        return 1;
      }
      case Outcome::kMerge: return w.P != 0 ? MergePairAs(ctx, w.P, w.pS) : 0;
      case Outcome::kMergeAsR: return MergePairAs(ctx, 'r', w.pS);
    }
  }
  return 0;
}

}  // namespace mirrit::travel
