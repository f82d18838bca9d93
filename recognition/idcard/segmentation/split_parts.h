// What the split and merge rules of wide segments and date lines share:
// parts of segment Q (and Q+1) classified over column ranges, and the ways
// a rule appends them.
//
// Split at c: the part L..c is appended, Q keeps c+1..R and the walk steps
// back to read it again. Trim at c: the part L..c (pair rows) is appended
// and Q+1 starts at c+1; the walk goes on with Q+1. Both: two parts are
// appended and Q+1 is skipped. A cut that leaves nothing to read, or whose
// append is refused, answers 0 and changes nothing.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/postprocess/line_characters.h"
#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/segment_decision.h"

namespace mirrit::idcard {

struct Part {
  BoxResult r;
  SegmentBox tight{0, 0, -1, -1};
  int cls() const { return r.classes[0]; }
  int cls(int i) const { return r.classes[static_cast<std::size_t>(i)]; }
  int score() const { return r.classified ? r.scores[0] : kUnclassifiedScore; }
  int top() const { return tight.top; }
  int bottom() const { return tight.bottom; }
  bool Is(int c) const { return cls() == c; }
  bool Among(int c, int n) const {
    for (int i = 0; i < n && i < kCandidateCount; ++i)
      if (cls(i) == c) return true;
    return false;
  }
  bool hanzi() const { return shared::IsHanziClass(cls()); }
  bool level1() const { return IsLevel1Class(cls()); }
  // 6721-6755 other than "1".
  bool alnum() const { return IsAlnumNotOne(cls()); }
  bool digit() const { return IsDigitClass(cls()); }
  bool one() const { return cls() == shared::DigitClass(1); }
};

inline int16_t ClampedRow(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

class Parts {
 public:
  explicit Parts(Decision& d) : d_(d) {}

  int Top(int c) const { return d_.ctx.profiles.top_gap[Col(c)]; }
  int Bottom(int c) const { return d_.ctx.profiles.bottom_gap[Col(c)]; }

  // Segments Q+first..Q+last over columns x0..x1 and rows top..bottom.
  Part Read(int first, int last, int x0, int x1, int top, int bottom) {
    Part p;
    if (x1 < x0 || bottom < top) {
      p.r.classes.fill(-1);
      p.r.scores.fill(kUnclassifiedScore);
      return p;
    }
    p.r = d_.Classify(first, last, {ClampedRow(x0), ClampedRow(top), ClampedRow(x1), ClampedRow(bottom)});
    if (p.r.classified) p.tight = d_.ctx.tight_box;
    return p;
  }
  // Q alone over x0..x1, rows T..B.
  Part Own(int x0, int x1) { return Read(0, 0, x0, x1, d_.T(), d_.B()); }
  // Q and Q+1 over x0..x1 with the pair's rows.
  Part Pair(int x0, int x1) { return Read(0, 1, x0, x1, d_.Tk(2), d_.Bk(2)); }
  // Q+1 alone over x0..x1, its own rows.
  Part Next(int x0, int x1) { return Read(1, 1, x0, x1, d_.T(1), d_.B(1)); }

  int SplitAt(int c, const Part& left) {
    const int L = d_.L(), R = d_.R();
    if (c < L || c >= R || !Append(left, L, c, d_.T(), d_.B())) return 0;
    SetLeft(d_.q, c + 1, R);
    d_.q -= 1;
    return 1;
  }
  int TrimAt(int c, const Part& left) {
    const int L = d_.L(), R1 = d_.R(1);
    if (!d_.Exists(1) || c < L || c >= R1 || !Append(left, L, c, d_.Tk(2), d_.Bk(2))) return 0;
    SetLeft(d_.q + 1, c + 1, R1);
    return 1;
  }
  // Appends two parts with their boxes; `skip_next` moves past Q+1.
  int Both(const Part& a, int a0, int a1, const Part& b, int b0, int b1, bool skip_next) {
    if (a1 < a0 || b1 < b0 || !a.r.classified || !b.r.classified) return 0;
    if (!Append(a, a0, a1, d_.T(), d_.B())) return 0;
    Append(b, b0, b1, d_.T(), d_.B());
    if (skip_next) d_.q += 1;
    return 1;
  }
  // Appends one part; Q is used up.
  int Only(const Part& a, int a0, int a1) { return Append(a, a0, a1, d_.T(), d_.B()) ? 1 : 0; }

  // Appends columns x0..x1 with the part's own rows (top..bottom when the
  // part holds no ink).
  bool Append(const Part& p, int x0, int x1, int top, int bottom) {
    if (!p.r.classified) return false;
    const bool inked = p.tight.right >= p.tight.left;
    const SegmentBox box{ClampedRow(x0), ClampedRow(inked ? p.tight.top : top), ClampedRow(x1),
                         ClampedRow(inked ? p.tight.bottom : bottom)};
    return AppendCharRecord(d_.ctx.line, box, p.r, d_.hanzi_width);
  }

 private:
  static std::size_t Col(int c) { return static_cast<std::size_t>(std::clamp(c, 0, kLineProfileSize - 1)); }
  void SetLeft(int segment, int left, int right) {
    SegmentTable& t = d_.ctx.segments;
    const auto i = static_cast<std::size_t>(std::clamp(segment, 0, kSegmentTableSize - 1));
    t.left[i] = ClampedRow(left);
    t.width[i] = ClampedRow(right - left + 1);
  }
  Decision& d_;
};

// Classes the rules name.
struct RuleClasses {
  int yi, nian, yue, ri, cun, lian, ba, sao, lv, zhi, sheng, kou, si;
};
const RuleClasses& SplitRuleClasses();

}  // namespace mirrit::idcard
