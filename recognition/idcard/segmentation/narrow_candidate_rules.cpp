// The stroke and narrow-character rules run after every general box
// classification. Each rule answers whether it applied; the first that
// applies ends the call.
#include <cstdlib>
#include <string>

#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/glyph_shape_tests.h"

namespace mirrit::idcard {
using shared::ClassesOfText;
using shared::DigitClass;
using shared::Glyph;
using shared::IsHanziClass;
using shared::kCloseBracketClass;
using shared::kDashClass;
using shared::kFirstDigitClass;
using shared::kGlyphSide;

// Corrects the ranked classes of one segmented box from its width, height, the line's alphanumeric
// width and the holes or blank bands of its glyph. A box read as "1" first meets the rules for
// that digit; if none applies it goes on like any other, to the narrow, general or small branch.
// The rules edit the caller's candidates in place through one shared view. Lower scores are better
// readings, and a class often moves without its score. Hanzi are looked up by text, giving -1
// unless the text maps to exactly one class.
int HanziClassOf(const char* utf8) {
  const auto classes = ClassesOfText(utf8);
  return classes && classes->size() == 1 ? (*classes)[0] : -1;
}

namespace {

constexpr int D(int digit) { return DigitClass(digit); }
constexpr int kYi = 3222;  // 一

struct Hanzi {
  int ri = HanziClassOf("日"), shen = HanziClassOf("申"), zhong = HanziClassOf("中"), hao = HanziClassOf("号"),
      er = HanziClassOf("二"), gong = HanziClassOf("工"), yi2 = HanziClassOf("乙"), zhi = HanziClassOf("直"),
      wang = HanziClassOf("王");
};
// The lookups run once, on the first call, and every rule shares the result.
const Hanzi& H() {
  static const Hanzi h;
  return h;
}

struct Narrow {
  const SegmentationContext& ctx;
  CandidateBlock& c;
  const Glyph& glyph;
  int W, H, A;

  int& c0() { return c.classes[0]; }
  int& c1() { return c.classes[1]; }
  int& c2() { return c.classes[2]; }
  int& s0() { return c.scores[0]; }
  int& s1() { return c.scores[1]; }
  int& s2() { return c.scores[2]; }
  // Only the classes trade places: each rank keeps its score, so the new best class takes over the
  // old best score.
  void Swap() { std::swap(c.classes[0], c.classes[1]); }
  int HolesFull() const {
    // CountHoles gets a copy, so nothing it writes can reach the caller's const glyph.
    Glyph g = glyph;
    return CountHoles(g.data(), kGlyphSide, kGlyphSide, 4);
  }
  int HolesTop() const {
    Glyph g = glyph;
    return CountHoles(g.data(), kGlyphSide, kGlyphSide / 2, 4);
  }
  const CharRecord* P1() const { return ctx.line.records.FromEnd(1); }
};

// A "1" does not count here, since the range starts again at D(2).
bool IsAlnumDash(int c) { return c == D(0) || (c >= D(2) && c <= kDashClass); }

// --- the digit "1" ---
bool OneClearlyBest(Narrow& n) { return (n.s1() - n.s0() > 45 && n.s0() < 100) || n.s1() - n.s0() > 75; }
bool OneFlatIsStroke(Narrow& n) {
  if (!(n.W > 3 * n.H && n.H < 5)) return false;
  n.c0() = kYi;
  return true;
}
bool OneAtAlphaWidthPoorlyRead(Narrow& n) {
  if (!(n.W >= n.A - 3 && n.W <= n.A + 3 && n.A > 11 && 2 * n.H <= 5 * n.W && n.s0() > 80)) return false;
  n.c0() = n.c1();
  return true;
}
// At exactly 30 columns, unless the 一 case below applies, nothing changes, yet the call still ends
// and "1" stands.
bool OneWide(Narrow& n) {
  if (n.W < 30) return false;
  if (n.H >= 30 && n.c1() == kYi) {
    // Both "1" and 一 are ruled out, so the list moves up two ranks, scores included.
    for (int i = 0; i + 2 < kCandidateCount; ++i) {
      n.c.classes[i] = n.c.classes[i + 2];
      n.c.scores[i] = n.c.scores[i + 2];
    }
    // Ranks 8 and 9 are the two the shift leaves stale only while kCandidateCount is 10; change
    // them together.
    n.c.classes[8] = n.c.classes[9] = -1;
    n.c.scores[8] = n.c.scores[9] = kUnclassifiedScore;
  } else if (n.W > 30) {
    n.c0() = n.c1();
  }
  return true;
}

// --- boxes neither narrow nor small: first match wins ---
bool HanziOverNarrowOne(Narrow& n) {
  if (!(n.W < n.A - 3 && n.W < 16 && IsHanziClass(n.c0()) && n.c1() == D(1) && 2 * n.W < n.H)) return false;
  n.c1() = n.c0();
  n.c0() = D(1);
  return true;
}
bool FlatIsStroke(Narrow& n) {
  if (!((3 * n.H < n.W && n.H <= 10) || (n.W >= 30 && n.H <= 15 && n.c0() > 120))) return false;
  n.c0() = kYi;
  n.s0() = 10;
  return true;
}
// Only the last branch moves the runner-up's score along; the other two leave the stroke's score
// on the new class.
bool TallIsNoStroke(Narrow& n) {
  if (!(n.H > 15 && n.c0() == kYi)) return false;
  if (n.c1() == D(1)) {
    n.c0() = n.c2();
  } else if (n.c1() == H().ri && n.c2() == D(4) && n.s2() - n.s0() <= 2) {
    n.c0() = D(4);
  } else {
    n.c0() = n.c1();
    n.s0() = n.s1();
  }
  return true;
}
bool TallStrokeRunnerUp(Narrow& n) {
  if (!(n.c1() == kYi && n.H > 25)) return false;
  // In a three-way tie the alphanumeric third choice wins and 一 drops out, unless the best class
  // is already in the digit-to-bracket range.
  if (IsAlnumDash(n.c2()) && n.s0() == n.s1() && n.s1() == n.s2() &&
      !(n.c0() >= kFirstDigitClass && n.c0() <= kCloseBracketClass)) {
    n.c1() = n.c0();
    n.c0() = n.c2();
  }
  // Pushes the runner-up 20 behind the best, so it no longer looks like a close rival.
  n.s1() = n.s0() + 20;
  return true;
}
// FlatIsStroke has already taken boxes wider than three times their height, so this sees only
// heights 6 and 7: at 7 rows, widths 16 to 21.
bool ThinLongStroke(Narrow& n) {
  if (!(n.c0() == kYi && n.H < 8 && n.W > 15 && n.s0() > 80)) return false;
  n.s0() = 50;
  return true;
}
bool ShenOrZhong(Narrow& n) {
  if (n.c0() != H().shen) return false;
  // 中 encloses two areas and 申 four, so two holes or fewer mean 中. The rule ends the search even
  // when 申 stays.
  if (n.HolesFull() <= 2) {
    n.c0() = H().zhong;
    n.c1() = H().shen;
  }
  return true;
}
bool EightAmongDigitsIsRi(Narrow& n) {
  const CharRecord* p = n.P1();
  if (!(n.c0() == D(8) && n.c1() == H().ri && n.W <= n.A - 4 && n.H <= n.ctx.line.stats.alpha_height - 6 &&
        p != nullptr && IsAlnumDash(p->classes[0]) && p->scores[0] <= 60))
    return false;
  n.c0() = H().ri;
  n.c1() = D(8);
  return true;
}
bool SixWithoutHoleIsFive(Narrow& n) {
  if (!(n.c0() == D(6) && n.c1() == D(5) && n.s1() - n.s0() <= 3 && n.HolesFull() == 0)) return false;
  n.Swap();
  return true;
}
bool FiveWithHoleIsSix(Narrow& n) {
  if (!(n.c0() == D(5) && n.c1() == D(6) && n.s1() - n.s0() <= 2 && n.HolesFull() == 1)) return false;
  n.Swap();
  return true;
}
bool WideNineIsHao(Narrow& n) {
  const LineStatistics& st = n.ctx.line.stats;
  if (!(n.c0() == D(9) && n.c1() == H().hao && n.W >= n.A + 15 && n.A > 18 && st.alpha_height + 10 < n.H &&
        n.s0() > 100))
    return false;
  n.c0() = H().hao;
  n.c1() = D(6);
  return true;
}
bool SquareNineIsHanzi(Narrow& n) {
  if (!(n.c0() == D(9) && n.W > 34 && n.H > 34 && std::abs(n.W - n.H) <= 3 && IsHanziClass(n.c1()) &&
        n.s1() - n.s0() < 20 && n.A == 0))
    return false;
  n.c0() = n.c1();
  return true;
}
bool NineWithTopHolesIsZero(Narrow& n) {
  if (!(n.c0() == D(9) && n.s1() == n.s0() && n.c1() == D(0) && n.HolesTop() > 3)) return false;
  n.Swap();
  return true;
}
bool ErAgainstGongOrTwo(Narrow& n) {
  if (!(n.c0() == H().er && (n.c1() == H().gong || n.c1() == D(2)))) return false;
  int32_t first_gap = 0, second_band = 0;
  FindBlankBand(n.glyph.data(), kGlyphSide, kGlyphSide, &first_gap, &second_band);
  // A 工 has a stem where 二 is blank, so a second band at 32 or less favours 工; a first gap beyond
  // 32 favours "2".
  if ((n.c1() == H().gong && second_band <= 32) || (n.c1() == D(2) && first_gap > 32)) n.Swap();
  return true;
}
bool ErThreeTwoIsTwo(Narrow& n) {
  if (!(n.c0() == H().er && n.c1() == D(3) && n.c2() == D(2) && n.s2() - n.s0() < 5 && std::abs(n.A - n.W) <= 1 &&
        n.W <= 21))
    return false;
  n.c0() = D(2);
  n.c2() = H().er;
  return true;
}
bool ErYiTwoIsTwo(Narrow& n) {
  if (!(n.c0() == H().er && n.c1() == H().yi2 && n.c2() == D(2) && n.A > 14 && n.W <= 20 &&
        n.ctx.line.stats.hanzi_width > 40))
    return false;
  n.c0() = D(2);
  n.c2() = H().er;
  return true;
}
bool HanziSizedZero(Narrow& n) {
  if (!(n.c0() == D(0) && IsHanziClass(n.c1()) && n.c1() != kYi && n.W > 30 &&
        std::abs(n.W - n.ctx.line.stats.hanzi_width) <= 2 && std::abs(n.W - n.H) <= 4 && n.A < 30))
    return false;
  n.c0() = n.c1();
  return true;
}
// Margins below 2 end here whether or not the holes agree, so ZeroOrEightByTopHole sees only
// margins from 2 to 15.
bool ZeroWithTwoHolesIsEight(Narrow& n) {
  if (!(n.c0() == D(0) && n.c1() == D(8) && n.s1() - n.s0() < 2)) return false;
  if (n.HolesFull() == 2) n.Swap();
  return true;
}
bool ZeroOrEightByTopHole(Narrow& n) {
  if (!(n.c0() == D(0) && n.c1() == D(8) && n.s1() - n.s0() <= 15 && n.HolesTop() == 1)) return false;
  if (n.A == 0) n.Swap();
  const CharRecordList& r = n.ctx.line.records;
  // The count test comes first because it guarantees that both earlier records exist.
  if (r.count == 3 && r.FromEnd(1)->classes[0] == D(9) && r.FromEnd(2)->classes[0] == D(9) && n.ctx.line.line_index > 4)
    n.Swap();
  return true;
}
bool NarrowZhiIsOne(Narrow& n) {
  if (!(n.c0() == H().zhi && n.W < 20 && n.c1() == D(1))) return false;
  n.Swap();
  return true;
}
bool NarrowWangIsOne(Narrow& n) {
  if (!(n.c0() == H().wang && 2 * n.W < n.H && n.W < 20)) return false;
  if (n.c1() == D(1) || (n.c1() == H().gong && n.c2() == D(1))) n.c0() = D(1);
  return true;
}

using NarrowRule = bool (*)(Narrow&);

constexpr NarrowRule kOneRules[] = {OneClearlyBest, OneFlatIsStroke, OneAtAlphaWidthPoorlyRead, OneWide};

// Order matters: a rule sees only boxes that all earlier ones declined, and some apply without
// changing anything.
constexpr NarrowRule kShapeRules[] = {
    HanziOverNarrowOne,      FlatIsStroke,         TallIsNoStroke,       TallStrokeRunnerUp,
    ThinLongStroke,          ShenOrZhong,          EightAmongDigitsIsRi, SixWithoutHoleIsFive,
    FiveWithHoleIsSix,       WideNineIsHao,        SquareNineIsHanzi,    NineWithTopHolesIsZero,
    ErAgainstGongOrTwo,      ErThreeTwoIsTwo,      ErYiTwoIsTwo,         HanziSizedZero,
    ZeroWithTwoHolesIsEight, ZeroOrEightByTopHole, NarrowZhiIsOne,       NarrowWangIsOne,
};

bool RunFirst(const NarrowRule* rules, std::size_t n, Narrow& box) {
  for (std::size_t i = 0; i < n; ++i)
    if (rules[i](box)) return true;
  return false;
}

bool IsNarrowBox(int W, int H, int A) {
  // Integer division rounds down: with A at 20, a box 11 wide is narrow from 28 rows, since 55 / 2
  // gives 27.
  return (W <= A / 2 + 1 && H > 5 * W / 2) || H >= 7 * W / 2 || (H + 1 >= 3 * W && W < 13);
}

// A narrow box is a "1" unless it reads confidently as a narrow digit.
void NarrowBoxIsOne(Narrow& n) {
  const CharRecord* p = n.P1();
  // The last case keeps a weaker "7" after a "1": at score 110 with the runner-up at 215, it stays
  // if it is at least two columns wider than that "1".
  const bool keep = ((n.c0() == D(3) || n.c0() == D(7)) && n.s0() < 96) ||
                    (n.c0() == D(2) && n.s0() <= 80 && 4 * n.W >= n.H && n.W > 10) ||
                    (n.c0() == D(7) && p != nullptr && p->classes[0] == D(1) && n.s1() - n.s0() > 100 && n.s0() < 130 &&
                     n.W > p->width + 1);
  if (!keep) n.c0() = D(1);
}

// Small boxes narrower than the line's alphanumerics.
void SmallBoxIsOne(Narrow& n) {
  if (n.c0() == D(9) && n.s0() < 130) return;
  if (n.c0() == D(0) && n.s0() < 130) return;
  n.c0() = D(1);
}

}  // namespace

void ResolveNarrowCandidates(const SegmentationContext& ctx, int width, int height, CandidateBlock& candidates,
                             const Glyph& glyph) {
  Narrow n{ctx, candidates, glyph, width, height, ctx.line.stats.alpha_width};
  if (n.c0() == D(1) && RunFirst(kOneRules, std::size(kOneRules), n)) return;
  if (IsNarrowBox(n.W, n.H, n.A)) return NarrowBoxIsOne(n);
  // With A at 20, a box 10 wide and 23 high is small (50 against 50), while 22 high goes to the
  // shape rules. When A is 0 the first test holds for any width, so rules that ask for A == 0 can
  // still run.
  if (n.W > n.A - 5 || n.W > 12 || 2 * n.H + 4 < 5 * n.W) {
    RunFirst(kShapeRules, std::size(kShapeRules), n);
    return;
  }
  SmallBoxIsOne(n);
}

}  // namespace mirrit::idcard
