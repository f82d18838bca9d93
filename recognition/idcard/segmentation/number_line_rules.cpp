// The number rules: fragments of one digit merged, touching digits split
// at the gap profile, the top bump or the top valley of the segment, and a
// wide digit read without the stray rows beside it.
//
// A split appends the left part L..c with its reading, moves the segment's
// left edge to c + 1 and steps the walk back so that the rest is read
// next; a cut that would not move the left edge right answers 0.
#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/line_profile_searches.h"
#include "recognition/idcard/segmentation/number_line_segmentation.h"

namespace mirrit::idcard {
using shared::DigitClass;

namespace {

// The class of the X that may end a number (A-H, K-N, P-Z: the 21st letter).
constexpr int kNumberX = shared::kFirstLetterClass + 20;

struct Part {
  BoxResult r;
  SegmentBox tight{0, 0, -1, -1};
  int cls() const { return r.classes[0]; }
  int score() const { return r.classified ? r.scores[0] : kUnclassifiedScore; }
  bool one() const { return cls() == DigitClass(1); }
  bool digit_not_one() const { return IsDigit(cls()) && !one(); }
};

int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

std::size_t Col(int c) { return static_cast<std::size_t>(std::clamp(c, 0, kLineProfileSize - 1)); }
int Top(const Decision& d, int c) { return d.ctx.profiles.top_gap[Col(c)]; }
int Bottom(const Decision& d, int c) { return d.ctx.profiles.bottom_gap[Col(c)]; }
int Own(const Decision& d) { return d.s0(); }

// Segments q+first..q+last read with the digit classifier over the window;
// mode 1 lets X and Y in (the number's last character).
Part ReadDigits(Decision& d, int first, int last, int x0, int x1, int top, int bottom, int mode = 0) {
  Part p;
  p.r.classes.fill(-1);
  p.r.scores.fill(kUnclassifiedScore);
  if (x1 < x0 || bottom < top || d.q + last >= d.s) return p;
  ClassifyDigitRange(d.ctx, d.q + first, d.q + last, {S16(x0), S16(top), S16(x1), S16(bottom)}, p.r, mode);
  p.tight = d.ctx.tight_box;
  return p;
}
Part ReadColumns(Decision& d, int x0, int x1) { return ReadDigits(d, 0, 0, x0, x1, d.T(), d.B()); }

// Appends `part` as the columns x0..x1 (its own rows when it has ink).
bool AppendPart(Decision& d, const Part& part, int x0, int x1, int top, int bottom) {
  const bool inked = part.tight.right >= part.tight.left;
  const SegmentBox box{S16(x0), S16(inked ? part.tight.top : top), S16(x1), S16(inked ? part.tight.bottom : bottom)};
  return AppendCharRecord(d.ctx.line, box, part.r, d.hanzi_width);
}

int SplitAt(Decision& d, int c, const Part& left) {
  const int L = d.L(), R = d.R();
  if (c < L || c >= R || !AppendPart(d, left, L, c, d.T(), d.B())) return 0;
  SegmentTable& t = d.ctx.segments;
  const auto i = static_cast<std::size_t>(d.q);
  t.left[i] = S16(c + 1);
  t.width[i] = S16(R - c);
  d.q -= 1;
  return 1;
}

int MergeSpan(Decision& d, int k, const Part& part) {
  if (!AppendTightRecord(d.ctx, d.q, d.q + k - 1, part.r, d.hanzi_width)) return 0;
  d.q += k - 1;
  return 1;
}

Part ReadSpan(Decision& d, int k) { return ReadDigits(d, 0, k - 1, d.L(), d.R(k - 1), d.Tk(k), d.Bk(k)); }

bool Near(int value, int target, int tolerance) { return std::abs(value - target) <= tolerance; }

// Cuts of SplitDigitsAtGapProfile at the gap profile.
int GapProfileCut(Decision& d, int L, int R, int W, int aw) {
  const LineReadingState& line = d.ctx.line;
  const int m = GapProfileSplit(line.labels, line.label_width, L + 10, d.T(), R, d.B(), d.q + 1);
  int c = L + 10 + m;
  if (m <= 0 || !(Near(c - L, aw, 4) || Near(c - L, W / 2, 4))) return 0;
  if (Top(d, c) == Top(d, c - 1) && Top(d, c) == Top(d, c - 2)) c = L + m + 7 + (Top(d, c - 3) != Top(d, c) ? 1 : 0);
  const Part x = ReadColumns(d, L, c), y = ReadColumns(d, c + 1, R);
  const int own = Own(d);
  const bool split = (x.score() < 80 && !x.one()) || (!x.one() && x.score() < 100 && x.score() < own - 50) ||
                     (!y.one() && y.score() < 85 && y.score() < own - 100) ||
                     (!y.one() && y.score() <= 79 && Near(aw + c, R, 4)) ||
                     (x.score() < own - 50 && y.score() < own - 30 && !x.one() && !y.one());
  return split ? SplitAt(d, c, x) : 0;
}

}  // namespace

int MergeThreeIntoDigit(Decision& d) {
  if (!(d.q + 2 < d.s && d.W(3) <= 30)) return 0;
  const int g1 = d.g(1), g2 = d.g(2), g3 = d.g(3), pw3 = d.W(3), aw = d.alpha_width();
  const Part x = ReadSpan(d, 3);
  bool accept = false;
  if (g1 <= 1 && g2 <= 1 && g3 >= 5) {
    accept = true;
  } else if (Near(pw3, aw, 4) && g3 + d.w(3) > 10 && g1 <= 1) {
    const bool small = d.w(1) <= 6 && d.h(1) <= 6 && d.w(2) <= 8;
    if (g2 <= 1)
      accept = true;
    else if (small && g3 >= 2 * g2 && g2 <= 5)
      accept = !x.one() && (x.score() <= 90 || (d.g() > 10 && g3 > 10 && x.score() <= 120));
  } else if (Near(pw3, aw, 2) && d.w(3) + g3 >= 11 && g1 + g2 <= 5) {
    const bool four = x.cls() == DigitClass(4) && x.score() <= 170 && x.score() < Own(d);
    accept = !(x.one() || x.score() > 110) || four;
  }
  return accept ? MergeSpan(d, 3, x) : 0;
}

// Margins chosen within the given limits: the pair must read a digit other
// than "1" below 90, 110 or 130 as the segment alone read well, fairly or
// poorly, and at least 20 better than it; a segment read as "1" merges when
// the pair is digit-wide. The parts must stand within 6 columns, a flat
// fragment beside a clear gap (8 or more) and a "3" between gaps above 10
// stay alone, and the 17th character merges only below 90.
int MergeTwoIntoDigit(Decision& d) {
  if (!(d.q + 1 < d.s && d.W(2) <= 30 && (d.c0() == DigitClass(1) || d.s0() >= 60))) return 0;
  const int aw = d.alpha_width(), own = Own(d);
  if (d.g(1) > 6) return 0;
  if (d.h() <= 4 && (d.g() >= 8 || d.g(2) >= 8)) return 0;
  if (d.c0() == DigitClass(3) && d.g() > 10 && d.g(1) > 10) return 0;
  int limit = own >= 150 ? 130 : own >= 100 ? 110 : 90;
  if (d.records() == 16) limit = std::min(limit, 90);
  Part x = ReadSpan(d, 2);
  int k = 2;
  const int zero = d.stats().zero_width;
  if (d.q + 2 < d.s && d.g(2) <= 2 && !Near(d.W(2), aw, 4) && d.W(3) <= aw + 2 &&
      (zero == 0 || Near(d.W(3), zero, 2))) {
    const Part three = ReadSpan(d, 3);
    if (three.digit_not_one() && three.score() < x.score()) {
      x = three;
      k = 3;
    }
  }
  if (!x.digit_not_one() || x.score() >= limit) return 0;
  const bool better = d.c0() == DigitClass(1) ? Near(d.W(k), aw, 3) || aw == 0 : x.score() + 20 <= own;
  return better ? MergeSpan(d, k, x) : 0;
}

// Two or more touching digits in one block that reads poorly as a whole:
// among the cuts from five columns short of the line's digit width to three
// beyond it, the one where the left digit and the digit-wide piece after it
// read best together. Taken when the left part reads more than 50 and the
// piece after it more than 30 better than the block (the margins of the
// gap-profile split). The left digit may be a 1: the block is two digits
// wide, no single digit, and the number's digits keep one pitch whatever
// they are (12 read 2 and 11 read 1 in spread ink, 56-57 columns beside
// digits of 27-28, varied print, documents 24001-25000). Where the
// number's last block holds one character after the cut, the piece after
// it is all the rest, read as the last character is, X included: a serif
// 1 whose foot touched the X after it read as one "1" 55 columns wide and
// the X was lost (the rest reads X at 59, where a digit-wide piece of it
// read no digit better than 567; bold serif, tuning document 30069).
int SplitFusedDigitsAtPitch(Decision& d) {
  const int dw = LineDigitWidth(d.ctx, d.s), L = d.L(), R = d.R(), W = d.w(), own = Own(d);
  if (dw < 10 || W < 2 * dw - 4 || own <= 100) return 0;
  const bool last = d.q == d.s - 1;
  Part best, best_next;
  int best_cut = -1, best_cost = 0;
  for (int c = L + dw - 5; c <= L + dw + 3; ++c) {
    const Part x = ReadColumns(d, L, c);
    if (!IsDigit(x.cls())) continue;
    // One character left in the number's last block: it may be the X.
    const bool one_left = last && R - c < 2 * dw;
    const Part y =
        one_left ? ReadDigits(d, 0, 0, c + 1, R, d.T(), d.B(), 1) : ReadColumns(d, c + 1, std::min(R, c + dw));
    if (!IsDigit(y.cls()) && !(one_left && y.cls() == kNumberX)) continue;
    // The piece after the cut only shows where the next digit starts: the
    // left digit's reading counts twice.
    const int cost = 2 * x.score() + y.score();
    if (best_cut < 0 || cost < best_cost) {
      best = x;
      best_next = y;
      best_cut = c;
      best_cost = cost;
    }
  }
  if (best_cut < 0 || best.score() >= own - 50 || best_next.score() >= own - 30) return 0;
  return SplitAt(d, best_cut, best);
}

int SplitDigitsAtGapProfile(Decision& d) {
  const int aw = d.alpha_width(), L = d.L(), R = d.R(), W = d.w(), own = Own(d);
  if (!(W >= 32 && W >= aw + 5)) return 0;
  if (GapProfileCut(d, L, R, W, aw) == 1) return 1;
  if (const int o = TopBumpEnd(d.ctx.profiles, L + 5, R); o > 0 && (Near(o, aw, 5) || Near(o, W / 2, 4))) {
    int c = L + 5 + o;
    if (Top(d, c) == Top(d, c - 1) && Top(d, c) == Top(d, c - 2) && Top(d, c) == Top(d, c - 3)) c -= 3;
    const Part x = ReadColumns(d, L, c);
    if (!x.one() &&
        (x.score() < 80 || (x.score() <= 100 && (Near(c, L + aw, 3) || R - c > 50 || Near(R - c, aw - 1, 2)))))
      return SplitAt(d, c, x);
  }
  if (const int o = DeepestTopGapLast(d.ctx.profiles, L, R); o > 0 && (Near(o, aw, 5) || Near(o, W / 2, 4))) {
    const int c = L + o;
    const Part x = ReadColumns(d, L, c);
    if (!x.one() && (x.score() < 80 || (x.score() <= 110 && (Near(c, L + aw, 3) || Near(R - c, aw - 1, 2)))))
      return SplitAt(d, c, x);
  }
  if (W >= 36 && W <= 59) {
    const int c = (L + R) / 2;
    const Part x = ReadColumns(d, L, c), y = ReadColumns(d, c + 1, R);
    if (x.one()) return 0;
    if (!y.one() && x.score() < own - 50 && y.score() < own - 50) return SplitAt(d, c, x);
    if (!y.one() && x.score() < own && y.score() < own - 50 && W <= 39) return SplitAt(d, c, x);
  }
  return 0;
}

namespace {

// Takes left(t)..c - 1 of a touching pair as a digit; segment t + 1 then
// starts at c, and so does segment t when c lies inside it.
int TakeLeftOfPair(Decision& d, int c, const Part& x) {
  const int L0 = d.L(), R0 = d.R(), R1 = d.R(1);
  if (c <= L0 || c > R1 || !AppendPart(d, x, L0, c - 1, d.Tk(2), d.Bk(2))) return 0;
  SegmentTable& t = d.ctx.segments;
  const auto next = static_cast<std::size_t>(d.q + 1);
  t.left[next] = S16(c);
  t.width[next] = S16(R1 - c + 1);
  if (c < R0) {
    const auto self = static_cast<std::size_t>(d.q);
    t.left[self] = S16(c);
    t.width[self] = S16(R0 - c + 1);
    d.q -= 1;
  }
  return 1;
}

}  // namespace

int SplitPairAtGapProfile(Decision& d) {
  const int aw = d.alpha_width();
  if (!(d.q + 1 < d.s && d.g(1) == 0 && 2 * d.W(2) >= 3 * aw)) return 0;
  const int L0 = d.L(), L1 = d.L(1), R1 = d.R(1), own = Own(d);
  const auto placed = [&](int c) { return Near(c, L0 + aw, 4) || Near(c, (L0 + R1) / 2, 4); };
  const auto read = [&](int c, Part& x, Part& y) {
    x = ReadDigits(d, 0, 1, L0, c, d.Tk(2), d.Bk(2));
    y = ReadDigits(d, 1, 1, c + 1, R1, d.T(1), d.B(1));
  };
  const LineReadingState& line = d.ctx.line;
  const int m = GapProfileSplit(line.labels, line.label_width, L1, d.T(1), R1, d.B(1), d.q + 2);
  Part x, y;
  if (int c = L1 + m; m > 0 && placed(c)) {
    read(c, x, y);
    if ((x.score() < 80 && !x.one()) || (y.score() < 80 && !y.one() && Near(aw + c, R1, 4)))
      return TakeLeftOfPair(d, c, x);
    return 0;
  }
  const int o = TopBumpEnd(d.ctx.profiles, L1, R1);
  const int c = L1 + o;
  if (o <= 0 || !placed(c)) return 0;
  read(c, x, y);
  if ((x.score() <= 79 && !x.one()) || (y.score() <= 79 && !y.one() && Near(aw + c, R1, 4)) ||
      (x.score() < own - 50 && y.score() < own - 50 && !x.one() && !y.one()))
    return TakeLeftOfPair(d, c, x);
  return 0;
}

namespace {

void ReplaceOwn(Decision& d, const Part& x) { d.ctx.line.hub.single = x.r; }

void SetRows(Decision& d, int top, int bottom) {
  SegmentTable& t = d.ctx.segments;
  const auto i = static_cast<std::size_t>(d.q);
  t.top[i] = S16(top);
  t.bottom[i] = S16(bottom);
  t.height[i] = S16(bottom - top + 1);
}

}  // namespace

int SplitWideDigit(Decision& d) {
  const int aw = d.alpha_width(), L = d.L(), R = d.R(), W = d.w(), T = d.T(), B = d.B(), own = Own(d);
  if (own > 150 && W > 25 && W > aw && d.q < d.s - 2 && d.g(1) > 0) {
    const Part x = ReadColumns(d, L, R - 4);
    if ((x.cls() == DigitClass(0) || x.cls() == DigitClass(9)) && x.score() < own - 50)
      return AppendPart(d, x, L, R - 4, T, B) ? 1 : 0;
  }
  if (W > aw + 10) {
    const int o = DeepestTopGapFirst(d.ctx.profiles, L, R);
    if (o > 0 && Near(o, aw, 3)) {
      const Part x = ReadColumns(d, L, L + o);
      if (!x.one() && x.score() < own - 50 && x.score() < 130) return SplitAt(d, L + o, x);
    }
  }
  const CharRecord* p = d.P(1);
  if (p == nullptr) return 0;
  const int p_bottom = p->top + p->height - 1;
  if (p->classes[0] == DigitClass(3) && p->scores[0] < 80 && own > 150 && d.c0() == DigitClass(8) &&
      B >= p_bottom + 3) {
    const Part x = ReadDigits(d, 0, 0, L, R, T, p_bottom - 1);
    if (x.cls() == DigitClass(3) && x.score() < own - 80) {
      ReplaceOwn(d, x);
      SetRows(d, T, p_bottom);
      return 0;
    }
  }
  if (IsAlnumMark(p->classes[0]) && p->scores[0] <= 60 && own > 150 && p->top >= T + 11 && Near(p_bottom, B, 3)) {
    int x1 = R;
    if (W > 30 && aw < 22) {
      x1 = L + aw - 1;
      if (Bottom(d, x1 - 1) - Bottom(d, x1) >= 4 && Top(d, x1 - 1) == Top(d, x1)) x1 = L + aw - 2;
    }
    const Part x = ReadDigits(d, 0, 0, L, x1, p->top, B);
    if (x.score() < own - 80) {
      ReplaceOwn(d, x);
      SetRows(d, p->top, B);
      return 0;
    }
  }
  const int n = d.records();
  if (n >= 2 && n <= 9 && B > p->top + p->height + 2 && d.c0() == DigitClass(9) && d.Exists(1) &&
      d.B(1) == p->top + p->height) {
    const Part x = ReadDigits(d, 0, 0, L, R, T, d.B(1));
    if (x.cls() == DigitClass(0) && x.score() < 80 && x.score() < own - 20) {
      ReplaceOwn(d, x);
      SetRows(d, T, d.B(1));
    }
  }
  return 0;
}

}  // namespace mirrit::idcard
