// Splits of touching characters: a wide segment is cut, the left part
// appended, and the remainder left to the hub as the same segment. Every
// cut must leave a left part and a remainder; a strategy whose cut would
// not move the segment's left edge right answers 0.
#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/line_profile_searches.h"
#include "recognition/idcard/segmentation/second_chain_decisions.h"
#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::IsHanziClass;

namespace {

constexpr int kYi = 3222, kNian = 1953, kRi = 2308, kYue = 3417, kChen = 309, kJiang = 1234, kHang = 967, kYu = 3353,
              kZhe = 3544, kShe = 2414, kSu = 2599, kChu = 367, kShan = 2378, kZhang2 = 285, kGuan = 901, kNan = 1927,
              kGuo = 934, kShui = 2551, kCun = 444, kHao = 976, kSun = 2616, kXiao = 3008, kHeng = 1005;

struct Part {
  BoxResult r;
  SegmentBox tight;
  int cls() const { return r.classes[0]; }
  // Lower is better throughout the strategies. A window that was not classified gets
  // kUnclassifiedScore, so best_score is not consulted for it.
  int score() const { return r.classified ? r.best_score : kUnclassifiedScore; }
};

bool Hanzi(const Part& p) { return IsHanziClass(p.cls()); }
bool Alnum(const Part& p) { return IsAlnumMark(p.cls()); }
bool IsOne(const Part& p) { return p.cls() == DigitClass(1); }
bool Among(const Part& p, int cls, int n) {
  for (int i = 0; i < n && i < kCandidateCount; ++i)
    if (p.r.classes[static_cast<std::size_t>(i)] == cls) return true;
  return false;
}
bool DateWord(int c) { return c == kNian || c == kRi || c == kYue; }

// Segment Q and the cuts made in it.
struct Cut {
  Decision& d;
  int L, R, T, B, w, h;

  // The bounds are copied once. AcceptAt changes the segment table but not these copies, so a Cut
  // describes the segment as it was before the cut and must not be used again after one.
  explicit Cut(Decision& dec) : d(dec), L(dec.L()), R(dec.R()), T(dec.T()), B(dec.B()), w(dec.w()), h(dec.h()) {}

  int Top(int c) const { return d.ctx.profiles.top_gap[Col(c)]; }
  int Bottom(int c) const { return d.ctx.profiles.bottom_gap[Col(c)]; }
  // Strategies look a few columns to either side of a cut, which can run off the profile; clamping
  // makes such a lookup repeat the edge column.
  static std::size_t Col(int c) { return static_cast<std::size_t>(std::clamp(c, 0, kLineProfileSize - 1)); }

  Part Read(int left, int right, int top, int bottom) {
    Part p;
    const SegmentBox window{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                            static_cast<int16_t>(bottom)};
    p.r = d.Classify(0, 0, window);
    // The tight box lives in the shared context, so it is copied straight after its own Classify,
    // before another Read can replace it.
    p.tight = d.ctx.tight_box;
    return p;
  }
  Part Left(int c) { return Read(L, c, T, B); }
  Part Right(int c) { return Read(c + 1, R, T, B); }

  // R itself is refused because the remainder c+1..R would be empty; L is allowed and leaves a
  // left part one column wide.
  bool Movable(int c) const { return c >= L && c < R; }

  // Appends L..c (rows top..bottom) with `reading`, keeps c+1..R as segment
  // Q and steps Q back so that the hub examines the remainder.
  int AcceptAt(int c, const Part& reading, int top, int bottom) {
    if (!Movable(c)) return 0;
    const SegmentBox box{static_cast<int16_t>(L), static_cast<int16_t>(top), static_cast<int16_t>(c),
                         static_cast<int16_t>(bottom)};
    // The reading need not come from exactly L..c: several callers read a window a column or more
    // narrower or wider than the box they append here.
    AppendCharRecord(d.ctx.line, box, reading.r, d.hanzi_width);
    SegmentTable& t = d.ctx.segments;
    const auto i = static_cast<std::size_t>(d.q);
    t.left[i] = static_cast<int16_t>(c + 1);
    // Bounds are inclusive: with R = 179 and c = 139 the remainder is 140..179, and R - c gives
    // its 40 columns.
    t.width[i] = static_cast<int16_t>(R - c);
    d.q -= 1;
    return 1;
  }
  int AcceptAt(int c, const Part& reading) { return AcceptAt(c, reading, T, B); }

  // Appends both parts with their own boxes; the segment is used up.
  int AppendBoth(const Part& left, SegmentBox left_box, const Part& right, SegmentBox right_box) {
    // Both boxes are checked before the first append, so a refusal leaves no half-appended pair.
    // Unlike AcceptAt, the segment table and d.q stay as they are, so the right part is not put up
    // for another cut.
    if (left_box.right < left_box.left || right_box.right < right_box.left) return 0;
    AppendCharRecord(d.ctx.line, left_box, left.r, d.hanzi_width);
    AppendCharRecord(d.ctx.line, right_box, right.r, d.hanzi_width);
    return 1;
  }
  SegmentBox Box(int l, int r) const {
    return {static_cast<int16_t>(l), static_cast<int16_t>(T), static_cast<int16_t>(r), static_cast<int16_t>(B)};
  }
};

// The middle of a run of equal top margins ending at c, when it is long.
int FlatRunMiddle(const Cut& k, int c) {
  // The loop stops at the first column left of the run, so c - n is the run's length. With equal
  // margins in 41..50, c = 50 and n = 40, the length is 10 and the answer is 45; a run shorter
  // than 6 keeps c.
  int n = c - 1;
  while (n >= 0 && k.Top(n) == k.Top(c)) --n;
  return c - n >= 6 ? (c + n) / 2 : c;
}

int SplitByTopValley(Decision& d) {
  Cut k(d);
  const int s0 = d.s0(), hw = d.hanzi_width, A = d.alpha_width();
  // A nearly square, fairly well read segment under 50 wide, with both d.g() and d.g(1) above 50,
  // is left whole.
  if (d.q > 0 && s0 <= 100 && d.g() > 50 && d.g(1) > 50 && std::abs(k.w - k.h) <= 6 && k.w < 50) return 0;
  // The search starts at L + 10 and answers an offset from there, so 10 is added back to make u an
  // offset from L.
  int u = 10 + DeepestTopGapLast(d.ctx.profiles, k.L + 10, k.R);
  if (u > 100) return 0;
  if (std::abs(u - hw) <= 2 && u > 30 && u < 60) {
    // The part is read one column short of the valley, but the valley column still goes into the
    // appended box.
    const Part p = k.Left(k.L + u - 1);
    if (Hanzi(p) && p.score() <= 105) return k.AcceptAt(k.L + u, p);
  }
  u = FlatRunMiddle(k, k.L + u) - k.L;
  if (std::abs(u - hw) <= hw / 8 && u < 100) {
    int c = k.L + u;
    // When the bottom margin stays nearly level for two more columns and jumps at the third, the
    // cut moves to the last level column. The shift is carried into u below for the later width
    // tests.
    if (k.Bottom(c + 3) - k.Bottom(c) > 20 && std::abs(k.Bottom(c + 1) - k.Bottom(c)) <= 5 &&
        std::abs(k.Bottom(c + 2) - k.Bottom(c)) <= 5)
      c += 2;
    const Part m = k.Left(c);
    // A left part that reads worse than the whole and leaves under 10 columns ends this strategy,
    // including its later width tests.
    if (m.score() > s0 && k.R - c < 10 && d.g(1) > 10) return 0;
    if (Hanzi(m) && m.score() <= 125 && c - k.L >= 30) return k.AcceptAt(c, m);
    const int tight_height = m.tight.bottom - m.tight.top;
    // A letter or digit must beat the whole by more than 50 or read below 70 outright: against a
    // whole of 130, a 75 passes by its gain of 55, while an 85 fails both. The height limit keeps
    // out tall shapes read as letters.
    if (Alnum(m) && (s0 - m.score() > 50 || m.score() < 70) &&
        (tight_height < 50 || tight_height < d.alpha_height() + 8))
      return k.AcceptAt(c, m);
    u = c - k.L;
  }
  // The valley is tried as the end of the first of three characters, with a tolerance of about a
  // tenth of u. A width of 150 gives a third of 50, which u = 49 meets exactly.
  if (std::abs(u - k.w / 3 + 1) <= (u + 5) / 10 && u > 30 && u < 80) {
    const Part p = k.Left(k.L + u);
    if (Hanzi(p) && p.score() < 119 && k.w >= 120) return k.AcceptAt(k.L + u, p);
    if (Alnum(p) && (s0 - p.score() > 50 || p.score() < 70)) return k.AcceptAt(k.L + u, p);
  }
  // The same for two characters: with a width of 80 the middle is 40 and the tolerance 4, so u may
  // be 36 to 44.
  if (std::abs(u - k.w / 2) <= (k.w / 2 + 5) / 10 && u < 100 && (d.g() < 50 || d.q == 0 || d.g(1) < 50)) {
    const int c = k.L + u;
    const Part p = k.Left(c), r = k.Right(c);
    const int ps = p.score(), rs = r.score();
    if ((Hanzi(p) && ps < 130 && c - k.L > 20) || (Alnum(p) && (s0 - ps > 50 || ps < 70) && k.w < 60) ||
        (p.cls() == kShui && ps < 150 && std::abs(c - k.L - k.w / 2) <= 2) ||
        (Hanzi(p) && r.cls() == kCun && rs <= 120 && ps < 140) ||
        (Alnum(p) && Alnum(r) && std::max(ps, rs) <= 130 && std::min(ps, rs) <= 90 && s0 >= 135 &&
         std::abs(c - k.L - A) <= 2))
      return k.AcceptAt(c, p);
  }
  if ((std::abs(u - A) <= 3 || std::abs(u - 21) <= 3) && u < k.w - 10) {
    int c = k.L + u;
    Part p = k.Left(c);
    // With both margins level across the last two columns the cut moves back one. The narrower
    // reading replaces p only if it names the same class with a better score, but the cut stays
    // moved either way.
    if (k.Top(c) == k.Top(c - 1) && k.Bottom(c) == k.Bottom(c - 1)) {
      c -= 1;
      const Part q = k.Left(c);
      if (q.cls() == p.cls() && q.score() < p.score()) p = q;
    }
    if (Alnum(p) && (s0 - p.score() > 50 || p.score() < 70)) return k.AcceptAt(c, p);
    const Part r = k.Right(c);
    // A well-read kHao on the right vouches for a digit 1 to 8 on the left whose own score was not
    // good enough above.
    if (d.q == d.s - 1 && r.cls() == kHao && r.score() <= 65 && p.cls() >= DigitClass(1) && p.cls() <= DigitClass(8))
      return k.AcceptAt(c, p);
  }
  // What remains is a left part about as wide as the segment is high, the shape of a square
  // character.
  if (std::abs(k.h - u) > 3) return 0;
  int c = k.L + u;
  if (k.Top(c) == k.Top(c + 1) && k.Top(c + 2) != k.Top(c)) c += 1;
  // The reading window reaches one column into the remainder; the record still ends at c.
  const Part v = k.Left(c + 1);
  if (Hanzi(v) && v.score() < s0 - 40 && v.score() < 120 && d.Exists(1) && d.L(1) < k.R) return k.AcceptAt(c, v);
  if (Hanzi(v) && v.cls() != kYi && v.score() < 70) return k.AcceptAt(c, v);
  return 0;
}

int SplitNearAlphaWidth(Decision& d) {
  Cut k(d);
  const int s0 = d.s0(), hw = d.hanzi_width, A = d.alpha_width();
  const int u = DeepestTopGapFirst(d.ctx.profiles, k.L, k.R);
  // Without a known alpha width (0) the valley must fall 20 to 23 columns in instead.
  if ((u >= A - 4 && u <= A + 3) || (A == 0 && u >= 20 && u <= 23)) {
    const int c = k.L + u;
    const Part m = k.Left(c), r = k.Right(c);
    const int ms = m.score(), rs = r.score();
    const CharRecord* p = d.P(1);
    if (Alnum(m)) {
      if ((s0 - ms > 50 || ms < 70) && k.R - c > 12) return k.AcceptAt(c, m);
      if (p && IsAlnumMark(p->classes[0]) && s0 - ms > 30 && k.R - c > 12) return k.AcceptAt(c, m);
      // The right part can vouch for a letter on the left that is not good enough alone: against a
      // whole of 150, scores of 125 on the left and 120 on the right pass as gains of 25 and 30.
      if (Hanzi(r) && ((s0 - rs >= 30 && s0 - ms >= 25) || s0 - rs > 50 || rs < 70 || DateWord(r.cls())))
        return k.AcceptAt(c, m);
    }
    if (r.cls() == kNian && s0 - rs >= 30 && ms <= s0 + 5 && c - k.L > 20) return k.AcceptAt(c, m);
  }
  if (u >= 18 && u <= 22) {
    int c = k.L + u;
    if (k.Bottom(c) == k.Bottom(c + 1)) c += 1;
    const Part m = k.Left(c), r = k.Right(c);
    if ((Alnum(m) && Alnum(r) && m.score() < s0 - 50 && r.score() < s0 - 50 && std::min(m.score(), r.score()) < 80) ||
        (!Hanzi(r) && DateWord(m.cls())))
      return k.AcceptAt(c, m);
  }
  // Here the remainder must be about one hanzi wide: with a width of 90 and a hanzi width of 45, u
  // may be 42 to 48. Both halves have to read well, as no gain over the whole is asked for.
  if (std::abs(k.w - hw - u) <= 3 && u >= 30 && u <= 60) {
    const int c = k.L + u;
    const Part m = k.Left(c), r = k.Right(c);
    if (Hanzi(m) && Hanzi(r) && m.score() < 75 && r.score() < 75) return k.AcceptAt(c, m);
  }
  const CharRecord* p = d.P(1);
  // The mirror case, a remainder about one alpha width wide: a width of 40 and an alpha width of
  // 20 allow u from 15 up to the cap of 20.
  if (std::abs(k.w - A - u - 1) <= 4 && u >= 10 && u <= 20 && p) {
    const int c = k.L + u;
    const Part m = k.Left(c), r = k.Right(c);
    if (!Hanzi(m) && !Hanzi(r) && m.score() < 100 && r.score() < 100 &&
        (p->classes[0] == kNian || (d.g() > 50 && d.q == d.s - 1)))
      return k.AcceptAt(c, m);
  }
  // A segment read as kSun is tried as the digit 3 followed by kXiao. Only the right part's score
  // is tested, against the whole's.
  if (u >= 20 && u <= 26 && k.w <= 80 && k.w < 2 * hw && hw <= 50 && d.c0() == kSun) {
    const int c = k.L + u - 2;
    const Part m = k.Left(c), r = k.Right(c);
    if (m.cls() == DigitClass(3) && r.cls() == kXiao && r.score() < s0) return k.AcceptAt(c, m);
  }
  return 0;
}

// A name character cut where the top margin rises and falls again.
int TopValleyFallback(Decision& d, Cut& k) {
  const int hw = d.hanzi_width;
  if (!(k.w > 60 && k.w < 80 && d.g(1) > 20 && hw > 30 && hw < 45)) return 0;
  // The cut comes from the hanzi width, not from a valley: the left part is exactly hw columns
  // wide.
  const int c = k.L + hw - 1;
  const Part m = k.Left(c), r = k.Right(c);
  return m.cls() == kHeng && m.score() <= 100 && r.score() < 130 ? k.AcceptAt(c, m) : 0;
}

int SplitByTopValleyFromFive(Decision& d) {
  Cut k(d);
  const int s0 = d.s0(), A = d.alpha_width();
  const int o = 5 + TopBumpEnd(d.ctx.profiles, k.L + 5, k.R);
  if (o < 10 || o > k.w - 10 || o >= 90) return TopValleyFallback(d, k);
  int c = k.L + o;
  // Three columns level in both margins put the cut on the middle one.
  if (k.Top(c - 2) == k.Top(c - 1) && k.Top(c - 1) == k.Top(c) && k.Bottom(c - 2) == k.Bottom(c - 1) &&
      k.Bottom(c - 1) == k.Bottom(c))
    c -= 1;
  const Part f = k.Left(c), r = k.Right(c);
  const int fs = f.score();
  if ((r.cls() == kHang || r.r.classes[1] == kHang) && r.score() <= s0 - 60 && fs <= s0 - 50) return k.AcceptAt(c, f);
  // The record takes the rows of the tight box, not those of the whole segment, so its top and
  // height are the character's own.
  if (Alnum(f) && ((fs < 85 && std::abs(c - k.L - A) <= 2) || (fs < 70 && std::abs(c - k.L - 20) <= 2)))
    return k.AcceptAt(c, f, f.tight.top, f.tight.bottom);
  if (IsOne(f) && fs <= 55 && k.R - c >= 60 && k.R - c <= 65) return k.AcceptAt(c, f);
  if (Hanzi(f) && fs <= 60 && k.w > 150 && c - k.L > 30 && c - k.L <= 60) return k.AcceptAt(c, f);
  if (std::abs(c - k.w / 3 - k.L) <= 2) {
    const Part g = k.Left(c - 1);
    if (Alnum(g) && g.score() < 85) return k.AcceptAt(c - 1, g, g.tight.top, g.tight.bottom);
  }
  return TopValleyFallback(d, k);
}

int SplitByAlphaPitch(Decision& d) {
  Cut k(d);
  const int A = d.alpha_width(), s0 = d.s0();
  // With an alpha width of 20 this covers widths 40 to 59. An alpha width of 0 cannot enter, since
  // the width would have to be below 0.
  if (2 * A <= k.w && k.w < 3 * A && k.w < 60) {
    const int t = k.L + k.w / 2;
    const Part g = k.Left(t), r = k.Right(t);
    if (Alnum(g) && Alnum(r) && g.score() <= s0 - 20 && r.score() < s0 - 30 && std::max(g.score(), r.score()) < 160)
      return k.AcceptAt(t, g);
    const CharRecord* p = d.P(1);
    // Position stands in for a weak left score: the right part lines up with d.T(1) and d.B(1)
    // within 2 rows, while the left part's foot is at least 8 rows higher and level with that of
    // record p.
    if (Alnum(r) && r.score() < 80 && s0 > 180 && MarkSetNotOne(d.mark(1)) && std::abs(r.tight.top - d.T(1)) <= 2 &&
        std::abs(r.tight.bottom - d.B(1)) <= 2 && r.tight.bottom - g.tight.bottom >= 8 && p && g.score() < 120 &&
        std::abs(g.tight.bottom - (p->top + p->height)) <= 2)
      return k.AcceptAt(t, g);
  }
  if (k.w < 75 || k.w > 110) return 0;
  int t = MarginValleyColumn(k.d.ctx.profiles, k.L + k.w / 2);
  // Where the top margin is level and then drops by one in each of the last two columns, the cut
  // goes back to the last level column.
  if (k.Top(t - 3) == k.Top(t - 2) && k.Top(t - 1) == k.Top(t - 2) - 1 && k.Top(t) == k.Top(t - 1) - 1) t -= 2;
  Part g = k.Left(t);
  const Part r = k.Right(t);
  // A well-read right part beside a poor left one prompts a left reading four columns narrower.
  // Only the reading is replaced; the cut stays at t, so r still matches the remainder.
  if (r.score() < 70 && g.score() > 100) {
    const Part narrower = k.Left(t - 4);
    if (Hanzi(narrower) && narrower.cls() != kYi &&
        (narrower.score() < 70 || (narrower.score() <= 85 && narrower.score() < g.score() - 25)))
      g = narrower;
  }
  if (Hanzi(g) && g.score() < 70) return k.AcceptAt(t, g);
  if ((g.cls() == kChen && g.score() > 80) || !Hanzi(g) || !Hanzi(r)) return 0;
  const int better = std::min(g.score(), r.score()), worse = std::max(g.score(), r.score());
  // With the whole at 200, scores of 85 and 125 pass here by the second pair of limits. Scores of
  // 95 and 110 fail both pairs but can pass the next line if the cut lies within 4 columns of the
  // hanzi width.
  if (s0 > 180 && ((better <= 100 && worse <= 100) || (better <= 90 && worse < 130))) return k.AcceptAt(t, g);
  if (s0 > 170 && better <= 110 && worse < 120 && std::abs(t - k.L - d.hanzi_width) < 5) return k.AcceptAt(t, g);
  if (better < 70 && g.score() < s0 && r.score() < s0) return k.AcceptAt(t, g);
  // These pairs are recognised by class, so both readings are appended at once and the right one
  // stands as read here.
  if ((r.cls() == kJiang && r.score() < 105 && s0 > 150 && g.score() < 130) || (r.cls() == kHang && Among(g, kYu, 9)))
    return k.AppendBoth(g, k.Box(k.L, t), r, k.Box(t + 1, k.R));
  return 0;
}

int SplitByBottomValley(Decision& d) {
  Cut k(d);
  int a = k.L + DeepestBottomGapFirst(d.ctx.profiles, k.L, k.R);
  // Four level columns move the cut two columns into the run, away from its edge.
  if (k.Bottom(a) == k.Bottom(a + 1) && k.Bottom(a + 1) == k.Bottom(a + 2) && k.Bottom(a + 2) == k.Bottom(a + 3))
    a += 2;
  if (a - k.L < 14 || a - k.L >= k.w - 5 || a - k.L >= 80) return 0;
  const Part e = k.Left(a);
  const int s0 = d.s0(), es = e.score();
  // Each refusal below that uses this still tries kNian one column narrower, while the cut itself
  // stays at a.
  auto last_chance = [&]() {
    const Part n = k.Left(a - 1);
    return n.cls() == kNian && n.score() < 150 ? k.AcceptAt(a, n) : 0;
  };
  if (Alnum(e) && es <= 134 && (s0 - es > 60 || es < 70)) return k.AcceptAt(a, e);
  // A zero needs a smaller gain but a worse whole: 120 against 165 gains only 45 and fails the
  // rule above, yet is accepted here.
  if (e.cls() == DigitClass(0)) return s0 - es >= 36 && es <= 124 && s0 > 160 ? k.AcceptAt(a, e) : last_chance();
  if (!Hanzi(e) || e.cls() == kYi) return last_chance();
  const bool guan_on_name_line = e.cls() == kGuan && d.line_index() == 0;
  if (es < 70 && !guan_on_name_line) return k.AcceptAt(a, e);
  const int o = a - k.L;
  if ((std::abs(o + 1 - k.h) <= 5 && es <= 84) || (std::abs(o + 1 - k.w / 3) <= 2 && es < 120 && k.w > 110) ||
      (std::abs(o + 1 - k.w / 2) <= 2 && es < 120 && k.w > 45) ||
      (std::abs(o - k.w / 2) <= 5 && std::abs(o - d.hanzi_width) <= 2 && es < 125 && k.w > 45))
    return k.AcceptAt(a, e);
  return last_chance();
}

int SplitByBottomValleyNear(Decision& d) {
  Cut k(d);
  const int o = DeepestBottomGapLast(d.ctx.profiles, k.L, k.R);
  if (o <= 9 || o >= k.w - 5 || o >= 90) return 0;
  const int a = k.L + o;
  // Ink that starts 16 or more rows higher at a than at a - 1 is taken as the start of the right
  // character, so the cut falls before it.
  const int b = k.Top(a - 1) - k.Top(a) >= 16 ? a - 1 : a;
  const Part c = k.Left(b), r = k.Right(b);
  if (c.score() < 160 && Hanzi(c)) {
    if ((r.score() <= 100 && Alnum(r)) || (c.score() < 100 && r.score() <= 100 && Hanzi(r)) ||
        (c.score() <= 90 && k.R - b > 40))
      return k.AcceptAt(b, c);
  }
  if (c.score() > 75 || c.cls() == kYi || IsOne(c) || c.r.classes[1] == kYi ||
      (c.cls() == kGuan && d.line_index() == 0))
    return 0;
  return k.AcceptAt(b, c);
}

// The band rule of the middle cut: a digit whose foot touches the line's
// lower stroke.
int MiddleBandRule(Cut& k, int c, const Part& left) {
  if (k.h <= 50) return 0;
  const SegmentBox rest{static_cast<int16_t>(c + 1), static_cast<int16_t>(k.T), static_cast<int16_t>(k.R),
                        static_cast<int16_t>(k.B)};
  const int band = FindSplitRowFromBottom(k.d.ctx, k.d.q, k.d.q, rest);
  if (band == 0) return 0;
  // The right part is read again without the band rows at its foot. It must then be a well-read
  // letter or digit over 30 rows tall that ends more than 8 rows above the segment's foot; the
  // left reading is not tested here.
  const Part right = k.Read(c + 1, k.R, k.T, k.B - band);
  if (Alnum(right) && right.score() <= 74 && right.tight.bottom - right.tight.top > 30 &&
      k.B - right.tight.bottom > 8) {
    const SegmentBox right_box{static_cast<int16_t>(c + 1), right.tight.top, static_cast<int16_t>(k.R),
                               right.tight.bottom};
    return k.AppendBoth(left, k.Box(k.L, c), right, right_box);
  }
  return 0;
}

int SplitAtMiddle(Decision& d) {
  Cut k(d);
  if (!(k.w > 24 && k.w < 140)) return 0;
  const int m = k.L + k.w / 2;
  const int c = k.Top(m - 1) - k.Top(m) >= 20 ? m - 1 : m;
  const Part g = k.Left(c), r = k.Right(c);
  const int s0 = d.s0(), gs = g.score(), rs = r.score(), hw = d.hanzi_width;
  if (Hanzi(g) && Hanzi(r)) {
    const CharRecord* p = d.P(1);
    // When half the width is close to a hanzi width, one good half is enough. For a hanzi width of
    // 44 the tolerance is 6, so a width of 84, with halves of 42, qualifies.
    if ((gs < 85 || rs < 85) && std::abs(k.w / 2 - hw) <= (hw + 4) / 8) return k.AcceptAt(c, g);
    if (gs < 100 && rs < 100 && std::min(gs, rs) < 80) return k.AcceptAt(c, g);
    if (k.w >= 50 && k.w < 110 && gs < s0 - 5 && rs < s0 - 35 && (rs < 140 || !p || IsHanziClass(p->classes[0])))
      return k.AcceptAt(c, g);
    if (gs <= s0 + 2 && rs < 70 && k.w > 100) return k.AcceptAt(c, g);
    // The left class may sit well down its candidate list because the right class makes the pair
    // likely. The reading is appended unchanged, with its own best class still first.
    if ((r.cls() == kJiang && Among(g, kZhe, 4)) || (r.cls() == kShe && Among(g, kSu, 8))) return k.AcceptAt(c, g);
    if (k.w > 2 * k.h && gs < 150 && k.w >= 2 * d.w(1) && s0 > 120 && std::abs(k.w - 2 * hw) <= 3)
      return k.AcceptAt(c, g);
    return MiddleBandRule(k, c, g);
  }
  if (Alnum(g)) {
    if (r.cls() == kNian || gs < 80) return k.AcceptAt(c, g);
    if (g.cls() == DigitClass(9) && r.cls() == DigitClass(8) && rs <= s0 - 50 && gs < s0 && k.w >= 38 && k.w <= 45)
      return k.AcceptAt(c, g);
  }
  // Also reached by letters refused above and by a left part that is neither hanzi nor letter.
  return MiddleBandRule(k, c, g);
}

int SplitAtHanziWidth(Decision& d) {
  Cut k(d);
  const int hw = d.hanzi_width;
  // The record count is tested first, so d.P(1) is dereferenced only when the line holds exactly
  // one record.
  const bool only_one = d.records() == 1 && d.P(1)->classes[0] == DigitClass(1);
  if (!(hw > 20 && k.w > hw + 5 && hw <= 90) || only_one) return 0;
  const int b = MarginValleyColumn(k.d.ctx.profiles, k.L + hw);
  const Part f = k.Left(b), r = k.Right(b);
  const int fs = f.score(), rs = r.score(), s0 = d.s0();
  const auto yi_or_one = [](const Part& p) { return p.cls() == kYi || IsOne(p); };
  if (Hanzi(f) && fs < 85) return k.AcceptAt(b, f);
  if (fs < 100 && rs < 100 && std::min(fs, rs) < 70 && !yi_or_one(f) && !yi_or_one(r)) return k.AcceptAt(b, f);
  const CharRecord* p = d.P(1);
  if (std::abs(k.w / 2 - hw) <= 3 && fs < 150 && Hanzi(f) && fs < s0 &&
      (b - k.L > 23 || (rs < 70 && Alnum(r) && b - k.L > 20 && p && IsAlnumMark(p->classes[0]))))
    return k.AcceptAt(b, f);
  if (std::abs(k.w / 3 - hw) <= 3 && fs < 150 && Hanzi(f) && fs < s0) return k.AcceptAt(b, f);
  if (DateWord(r.cls()) && rs < 100) return k.AcceptAt(b, f);
  if ((f.cls() == kChu || f.cls() == kShan) && fs < 150 && rs < 135 && k.w < 110) return k.AcceptAt(b, f);
  // Record p touches the segment and ends more than 15 rows above its foot, so the left part is
  // read only down to p's foot and two columns short, to see whether a nine stands there. The
  // record appended still has the segment's full rows.
  if (p && IsAlnumMark(p->classes[0]) && p->left + p->width == k.L && k.B - (p->top + p->height) > 15) {
    const Part nine = k.Read(k.L, b - 2, k.T, p->top + p->height);
    if (nine.cls() == DigitClass(9) && nine.score() < 135 && r.tight.top - f.tight.top > 15 &&
        r.tight.bottom - r.tight.top > 30)
      return k.AcceptAt(b, nine);
  }
  if (k.w <= 120) {
    // The cut is now measured from the right edge: with L = 100, R = 199 and a hanzi width of 45,
    // b2 is 154 and the right part is 155..199. Its score decides, and the left reading is taken
    // as it comes.
    const int b2 = k.R - hw;
    const Part f2 = k.Left(b2), r2 = k.Right(b2);
    if (Hanzi(r2) && r2.score() < 70 && b2 - k.L > 20) return k.AcceptAt(b2, f2);
  }
  return 0;
}

int SplitAtAlphaWidth(Decision& d) {
  Cut k(d);
  const int A = d.alpha_width();
  if (!(A > 0 && k.w > A + 5)) return 0;
  int a = k.L + A;
  if (k.Bottom(a) == k.Bottom(a - 1) && k.Bottom(a - 2) - k.Bottom(a) > 10) a -= 2;
  const Part e = k.Left(a);
  const CharRecord* p = d.P(1);
  if (Alnum(e) && (e.score() < 80 || (e.score() < 95 && p && IsAlnumMark(p->classes[0])))) return k.AcceptAt(a, e);
  if (!(p && IsDigit(p->classes[0]) && p->scores[0] <= 60)) return 0;
  const int digit_bottom = p->top + p->height - 1;
  const Part left = k.Read(k.L, a, k.T, digit_bottom);
  // The right window starts two columns before the left one ends and at the top margin of column
  // a. The boxes overlap in three columns, which a single cut column cannot express, hence
  // AppendBoth.
  const Part right = k.Read(a - 2, k.R, k.Top(a), k.B);
  if (Alnum(left) && Among(right, kRi, 2) && left.score() < d.s0() - 80 && left.score() < 100) {
    const SegmentBox left_box{static_cast<int16_t>(k.L), static_cast<int16_t>(k.T), static_cast<int16_t>(a),
                              static_cast<int16_t>(digit_bottom)};
    const SegmentBox right_box{static_cast<int16_t>(a - 2), static_cast<int16_t>(k.Top(a)), static_cast<int16_t>(k.R),
                               static_cast<int16_t>(k.B)};
    return k.AppendBoth(left, left_box, right, right_box);
  }
  return 0;
}

int SplitSquareHead(Decision& d) {
  Cut k(d);
  if (!(k.h >= 40 && k.h <= 60 && k.w >= 130)) return 0;
  int c = k.L + k.h;
  // If the bottom margin drops by more than 10 just before two level columns, the cut goes to the
  // first of them.
  if (k.Bottom(c - 1) == k.Bottom(c) && k.Bottom(c - 2) - k.Bottom(c - 1) > 10) c -= 1;
  const Part left = k.Left(c);
  if ((Hanzi(left) && left.score() <= 85) || (left.cls() == kZhang2 && left.score() <= 130 && k.w > 200))
    return k.AcceptAt(c, left);
  return 0;
}

int SplitEvenParts(Decision& d) {
  Cut k(d);
  // The width divided by the height plus one, rounded: 150 wide and 48 high gives 174 / 49 = 3
  // parts, so the first cut is tried 50 columns in.
  const int n = (k.w + k.h / 2) / (k.h + 1);
  if (n < 2) return 0;
  int e = k.L + k.w / n;
  if (k.Bottom(e + 1) - k.Bottom(e) >= 16)
    e += 1;
  else if (k.Top(e) == k.Top(e + 1) && k.Top(e + 2) - k.Top(e) > 12)
    e += 2;
  const Part left = k.Left(e);
  const int s = left.score();
  // The wider the segment, the surer it holds several characters, so the limit rises from 80 to
  // 100 above a width of 130 and to 180 from 150 on.
  if (Hanzi(left) && (s < 80 || (s < 100 && k.w > 130) || (s < 180 && k.w >= 150))) return k.AcceptAt(e, left);
  return 0;
}

// Segments that are one character, not touching ones, answer false.
bool MayBeTouching(const Decision& d) {
  const int w = d.w(), h = d.h(), hw = d.hanzi_width, s0 = d.s0(), c0 = d.c0();
  if (h <= 14 || w <= 29) return false;
  if (std::abs(w - hw) <= 3 && w <= 69 && s0 <= 150) return false;
  // A good score needs support from a small width or one like a neighbour's: at 62 wide the
  // tolerance for d.w(-1) is 6, so 56 counts as alike. Below 80 the score suffices alone.
  if (s0 < 100 && (w < 40 || (d.Exists(1) && std::abs(w - d.w(1)) < 4) ||
                   (d.q > 0 && (w + 5) / 10 >= std::abs(w - d.w(-1))) || s0 < 80))
    return false;
  // Proportions of a single character: near the hanzi width and under one and a half heights wide,
  // or nearly square, such as 50 by 44, where 10 covers the difference of 6.
  if ((2 * w < 3 * h && std::abs(w - hw) < 10) || (w / 5 >= std::abs(w - h) && w < 2 * hw && s0 < 150)) return false;
  if ((d.g(1) >= 31 && w <= 39 && c0 == kNan) || ((c0 == kGuo || c0 == kJiang) && s0 <= 119)) return false;
  return true;
}

// Strategies in the order they are tried.
constexpr DecisionMember kSplitStrategies[] = {
    SplitByAlphaPitch,   SplitByTopValley,        SplitNearAlphaWidth, SplitByTopValleyFromFive,
    SplitByBottomValley, SplitByBottomValleyNear, SplitAtMiddle,       SplitAtHanziWidth,
    SplitAtAlphaWidth,   SplitSquareHead,         SplitEvenParts,
};
// Adding or dropping a strategy stops the build until this count is changed with it.
static_assert(std::size(kSplitStrategies) == 11);

}  // namespace

int DecideTouchingSplit(Decision& d) {
  if (!MayBeTouching(d)) return 0;
  // Strategies append and cut only through AcceptAt or AppendBoth, which answer 1 when they do, so
  // a 0 hands the next one the segment uncut. The order therefore decides which cut wins when
  // several would fit.
  return RunDecisionChain(kSplitStrategies, std::size(kSplitStrategies), d);
}

}  // namespace mirrit::idcard
