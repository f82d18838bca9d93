// The digit rules of the number line: confusions among digits settled by
// the box shape, the line's alpha width, glyph tests and the templates of
// digits already read on the line. Each rule answers whether it applied;
// the first that applies ends the call.
#include <cstdlib>
#include <utility>

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/glyph_shape_tests.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::Glyph;
using shared::GlyphVector;
using shared::kFirstDigitClass;
using shared::kFirstLetterClass;
using shared::kGlyphSide;

namespace {

constexpr int D(int digit) { return DigitClass(digit); }
constexpr int kY = kFirstLetterClass + 21;  // A-H, K-N, P-Z: Y is the 22nd

// The candidate block is held by reference, so each change made through c0, c1 or Swap lands
// directly in the caller's list.
struct Digit {
  const SegmentationContext& ctx;
  CandidateBlock& c;
  const Glyph& glyph;
  const GlyphVector& vector;
  int first, last, W, H, A;

  int& c0() { return c.classes[0]; }
  int& c1() { return c.classes[1]; }
  int c2() const { return c.classes[2]; }
  int s0() const { return c.scores[0]; }
  int s1() const { return c.scores[1]; }
  int s2() const { return c.scores[2]; }
  int gap() const { return c.scores[1] - c.scores[0]; }
  // Only the classes change places. The scores stay where they are, so s0, s1 and gap give the
  // same values after a swap.
  void Swap() { std::swap(c.classes[0], c.classes[1]); }
  // Template distance to the digit of class cls; -1 when none.
  int T(int cls) const { return DigitTemplateDistance(ctx.line.templates, vector, cls - kFirstDigitClass); }
  // The count runs on a copy, which leaves the caller's glyph untouched whatever happens to the
  // buffer.
  int Holes() const {
    Glyph g = glyph;
    return CountHoles(g.data(), kGlyphSide, kGlyphSide, 4);
  }
  bool TwoSegments() const { return last == first + 1; }
  // An index outside the segment table gives 0 instead of reading past the arrays.
  int SegmentHeight(int i) const {
    return i >= 0 && i < kSegmentTableSize
               ? ctx.segments.bottom[static_cast<std::size_t>(i)] - ctx.segments.top[static_cast<std::size_t>(i)] + 1
               : 0;
  }
  int SegmentWidth(int i) const {
    return i >= 0 && i < kSegmentTableSize
               ? ctx.segments.right[static_cast<std::size_t>(i)] - ctx.segments.left[static_cast<std::size_t>(i)] + 1
               : 0;
  }
};

// --- a "1" that may be a wider digit ---
bool OneIsZeroBesideFour(Digit& d) {
  // A 0 broken into two strokes can look like a "1", so a tall, thin first segment with 0 and 4 as
  // the next candidates is taken as 0. If 4 ranks before 0, the stroke must be thinner still, 4
  // columns instead of 6.
  if (!(d.TwoSegments() && d.SegmentHeight(d.first) >= 20)) return false;
  const int r1 = d.T(d.c1()), r2 = d.T(d.c2()), fw = d.SegmentWidth(d.first);
  const bool zero_four = d.c1() == D(0) && d.c2() == D(4) && fw <= 6 && r1 > 0 && r2 > 0;
  const bool four_zero = d.c1() == D(4) && d.c2() == D(0) && fw <= 4 && r1 > 0 && r2 > 0;
  if (!(zero_four || four_zero)) return false;
  d.c0() = D(0);
  return true;
}
// Changes nothing but answers true, which keeps the "1" and stops the later rules: a box of 13 x
// 40 qualifies, since 39 < 40.
bool OneOverY(Digit& d) { return d.c1() == kY && 3 * d.W < d.H && d.W < 14; }
bool OneThirdByTemplate(Digit& d) {
  const int r1 = d.T(d.c1()), r2 = d.T(d.c2());
  if (!(r1 > 0 && r2 > 0 && r1 - r2 >= 1000 && r2 <= 11999 && d.W >= d.A - 4)) return false;
  d.c0() = d.c2();
  return true;
}
bool OneIsFourByTemplate(Digit& d) {
  const int r1 = d.T(d.c1());
  // The template limit follows the classifier's score: s0 = 150 gives 9600 - 1000 = 8600. The test
  // for 0 or more rules out a missing template, which is -1.
  if (!(r1 >= 0 && r1 < 64 * d.s0() - 1000 && d.W >= d.A - 5 && d.W >= 15 && d.c1() == D(4))) return false;
  d.c0() = D(4);
  return true;
}
bool OneTooWide(Digit& d) {
  // A box this wide cannot stay a "1", so each branch below replaces it with the second or third
  // candidate.
  if (!(d.W > d.A - 4 && 3 * d.W >= d.H)) return false;
  if (d.c2() == D(3) && d.s2() - d.s1() <= 1 && d.T(d.c2()) < 12000 && d.T(d.c1()) == -1)
    d.c0() = D(3);
  else if (d.TwoSegments() && d.SegmentHeight(d.first) == d.SegmentHeight(d.last) && d.s2() - d.s1() <= 20)
    d.c0() = d.c2();
  else
    d.c0() = d.c1();
  return true;
}
bool OneByGap(Digit& d) {
  const int D0 = d.gap();
  if (D0 < 50 && ((d.W >= 15 && d.W >= d.A - 4 && d.c1() == D(0)) || (d.W >= 19 && d.W >= d.A - 4 && d.c1() == D(4)))) {
    d.c0() = d.c1();
  } else if (!(D0 > 30 || d.W < 14) && d.c1() == D(4) && 3 * d.W >= 2 * d.A) {
    d.c0() = D(4);
  }
  // True even when the "1" stands, so the table for ones ends here in any case.
  return true;
}

// --- boxes as wide as the line's digits ---
bool NarrowCloseToOne(Digit& d) {
  // This table is entered with W of at least A - 6 or above 21, so a W below 12 means exactly A -
  // 6, for example 10 against 16.
  if (!(d.W <= d.A - 6 && d.W < 12 && d.gap() < 10 && d.c1() == D(1))) return false;
  d.c0() = D(1);
  return true;
}
bool ThinPoorIsOne(Digit& d) {
  if (!((d.W <= 10 && d.A > 13 && d.s0() > 150 && 5 * d.W < 2 * d.H) ||
        (d.W <= 8 && d.A >= 13 && d.s0() > 150 && 3 * d.W < d.H)))
    return false;
  d.c0() = D(1);
  return true;
}
bool NarrowIsOne(Digit& d) {
  if (!(d.W <= 12 && d.A >= 15 && d.c0() != D(4) && (d.W <= 21 || d.A < 30))) return false;
  // A 2, 7 or 3 that was read well enough survives the narrow box. The rule still answers true, so
  // the confusion rules below do not run for it.
  const bool keep =
      (d.c0() == D(2) && d.s0() < 90) || (d.c0() == D(7) && d.s0() < 70) || (d.c0() == D(3) && d.gap() > 20);
  if (!keep) d.c0() = D(1);
  return true;
}
bool EightOrOther(Digit& d) {
  if (d.c0() != D(8)) return false;
  const int t8 = d.T(D(8)), t = d.T(d.c1());
  if (d.c1() == D(3) && d.gap() < 20) {
    // The 8 stays if its template is nearer by more than 1000, if it has no template and that of
    // the 3 is far off, or if the glyph has more than one hole. The holes are counted last, only
    // when the templates have not decided.
    const bool keep = (t8 > 0 && t > 0 && t8 < t - 1000) ||
                      (t8 == -1 && ((t > 9200 && d.s0() <= 90) || (t > 11000 && d.s0() <= 110))) || d.Holes() > 1;
    if (!keep) d.Swap();
  } else if (d.c1() == D(0) && d.gap() < 15) {
    if (t >= 0 && t < t8 && t < 10000)
      d.Swap();
    else if (!(t > 14000 && t8 == -1) && d.Holes() == 1)
      d.Swap();
  } else if ((d.c1() == D(2) || d.c1() == D(4)) && d.gap() < 15 && t > 0 && t8 > 0 && t < t8 - 2000) {
    d.Swap();
  } else if (d.c1() == D(1) && d.s0() > 240 && t8 > 16000 && d.W <= d.A - 5 && d.W < 14) {
    d.Swap();
  }
  return true;
}
bool ThreeOrEight(Digit& d) {
  // The comparison of 3 and 8 comes last in the condition, so it runs only for a close pair in
  // this order.
  if (!(d.c0() == D(3) && d.c1() == D(8) && d.gap() < 15 && ChooseThreeOrEight(d.ctx.line.templates, d.vector) == 8))
    return false;
  d.Swap();
  return true;
}
bool ZeroOrOther(Digit& d) {
  if (d.c0() != D(0)) return false;
  const int t0 = d.T(D(0)), t = d.T(d.c1()), t6 = d.T(D(6)), g = d.gap();
  // These cases need both templates: with t0 at -1, no positive t can be below t0 - 500.
  if ((d.c1() == D(8) && g < 25 && t < t0 - 500 && t > 0 && t < 8000) ||
      (d.c1() == D(9) && g < 35 && t < t0 - 3000 && t > 0 && t < 8000) ||
      (d.c1() == D(6) && g < 40 && t < t0 - 4000 && t > 0 && t < 11000)) {
    d.Swap();
  } else if (t6 > 11000 && t0 + 25 >= t6) {
    d.c0() = D(6);
    d.c1() = D(0);
  } else if ((d.Holes() > 5 && t0 > 15000 && d.c1() == D(8) && g < 60) ||
             (d.c1() == D(8) && g < 3 && RightMarginPlateau(d.glyph.data(), kGlyphSide, kGlyphSide) == 1)) {
    d.Swap();
  }
  return true;
}
bool SixWithoutTemplate(Digit& d) {
  const int t0 = d.T(D(0));
  if (!(d.c0() == D(6) && d.c1() == D(0) && d.gap() < 5 && t0 > 0 && t0 < 3000 && d.T(D(6)) == -1)) return false;
  d.Swap();
  return true;
}
bool NineOrOther(Digit& d) {
  if (!(d.c0() == D(9) && d.gap() < 15)) return false;
  const int t9 = d.T(D(9)), t = d.T(d.c1()), n = d.Holes();
  if (n == 2 && d.gap() < 10 && d.c1() == D(8)) {
    d.Swap();
  } else if (d.c1() == D(0) && t >= 0 && t <= 9499 && (n == 2 || t + 1000 < t9)) {
    d.Swap();
  } else if (d.c2() == D(0) && d.c1() == D(1) && d.T(D(0)) < 7200 && t9 == -1 && d.s2() - d.s0() < 10) {
    d.c0() = D(0);
    d.c1() = D(9);
  } else if (d.c1() == D(0) && d.c2() == D(0) && LowerHalfLeftEmpty(d.glyph.data(), kGlyphSide, kGlyphSide) == 0) {
    d.Swap();
  }
  return true;
}
bool FourOrZero(Digit& d) {
  const int t4 = d.T(D(4)), t0 = d.T(D(0));
  // Both templates must exist, and the 0 must be nearer by more than 1000: 9000 against 7500
  // swaps, 9000 against 8000 does not.
  if (!(d.c0() == D(4) && d.c1() == D(0) && d.gap() <= 50 && t4 > 0 && t0 > 0 && t4 - t0 > 1000)) return false;
  d.Swap();
  return true;
}
bool FiveOrSix(Digit& d) {
  if (!(d.c0() == D(5) && d.c1() == D(6) && d.gap() <= 15)) return false;
  const int t5 = d.T(D(5)), t6 = d.T(D(6));
  // Without templates for both digits, only a practical tie of at most 1 swaps here; otherwise the
  // shape of the glyph decides below.
  if ((t5 > 0 && t6 > 0 && t5 - t6 > 2000) || (t5 == -1 && t6 == -1 && d.gap() <= 1)) {
    d.Swap();
  } else if (LowerHalfLeftEmpty(d.glyph.data(), kGlyphSide, kGlyphSide) == 0 &&
             RowSum(d.glyph.data(), kGlyphSide, 1) < 40) {
    d.Swap();
  }
  return true;
}

using DigitRule = bool (*)(Digit&);
constexpr DigitRule kOneRules[] = {OneIsZeroBesideFour, OneOverY,   OneThirdByTemplate,
                                   OneIsFourByTemplate, OneTooWide, OneByGap};
// The tests for a narrow "1" come first, because a rule for a leading 8, 0 or 9 can end the pass
// without changing anything.
constexpr DigitRule kWideRules[] = {NarrowCloseToOne, ThinPoorIsOne,      NarrowIsOne, EightOrOther, ThreeOrEight,
                                    ZeroOrOther,      SixWithoutTemplate, NineOrOther, FourOrZero,   FiveOrSix};

bool RunFirst(const DigitRule* rules, std::size_t n, Digit& d) {
  for (std::size_t i = 0; i < n; ++i)
    if (rules[i](d)) return true;
  return false;
}

// Boxes narrower than the line's digits are a "1" unless read well.
void NarrowBoxIsOne(Digit& d) {
  // With A = 24, a box 15 wide keeps its digit at a score of 105 or less; a 4 or 5 can also stay
  // by leading its runner-up clearly.
  const bool keep = (d.s0() <= 105 && d.W >= 14) || (d.c0() == D(3) && d.s0() < 120) ||
                    ((d.c0() == D(4) || d.c0() == D(5)) && ((d.gap() >= 50 && d.W > 8) || (d.gap() >= 30 && d.W > 12)));
  if (!keep) d.c0() = D(1);
}

}  // namespace

void ResolveDigitCandidates(const SegmentationContext& ctx, int first, int last, int width, int height,
                            CandidateBlock& candidates, const Glyph& glyph, const GlyphVector& vector) {
  Digit d{ctx, candidates, glyph, vector, first, last, width, height, ctx.line.stats.alpha_width};
  // Only one group of rules runs per call. A "1" that leads by 100 or more, or is at most 10 wide,
  // skips the rules that would doubt it.
  if (d.c0() == D(1) && d.A > 0 && d.gap() < 100 && d.W > 10) {
    RunFirst(kOneRules, std::size(kOneRules), d);
    return;
  }
  // With A = 20, boxes from 14 columns on go here and narrower ones to NarrowBoxIsOne. An A of 0
  // lets every real width in, so a line without an alpha width yet is not judged as narrow.
  if (d.W >= d.A - 6 || (d.W > 21 && d.A >= 30)) {
    RunFirst(kWideRules, std::size(kWideRules), d);
    return;
  }
  NarrowBoxIsOne(d);
}

}  // namespace mirrit::idcard
