// The hanzi-path rule for touching Latin letters and digits read as one wide
// cell: the cell is cut into two to eight pieces, each read with the Latin
// classifier, and pieces that read as capitals or digits become ASCII field
// cells.
#include <cstdlib>
#include <vector>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

// Latin classes by their character (class = character - 33).
constexpr int kLatinHash = '#' - 33;
// Subtracting 33 gives '(' class 7, '-' 12, '/' 14 and 'D' 35. Mixed classes are these plus
// kLatinClassBase, so the literal 8838 used further down is '(' (8831 + 7).
constexpr int kLatinParen = '(' - 33;
constexpr int kLatinDash = '-' - 33;
constexpr int kLatinSlash = '/' - 33;
constexpr int kLatinD = 'D' - 33;
constexpr int kLatinCaret = '^' - 33;
constexpr int kLatinSmallZ = 'z' - 33;
constexpr int16_t kInfinity = GbkCharCode(0xA1, 0xDE);

bool WideCap(int ch) { return IsWideCapChar(ch) != 0; }
bool DigitButOne(int ch) { return IsDigitChar(ch) != 0 && ch != '1'; }
// '2' is 50 - 33 = 17 and '9' is 57 - 33 = 24; '0' (15) and '1' (16) fall outside.
bool DigitClassTwoToNine(int k) { return k >= 17 && k <= 24; }

// k and score come from the first candidate even when ch is 0, so a rejected piece can still be
// accepted by its class. An empty column range leaves all three at 0, and 0 is also the class of
// '!'.
struct Piece {
  int left = 0;
  int right = 0;
  int ch = 0;     // 0 when the classifier rejects the piece
  int k = 0;      // Latin class
  int score = 0;  // raw score
};

// The box of the current cell, copied once, with inclusive edges. L to B keep their old values
// after TrimAt has moved the cell's left edge, so a Cutter must not be used for further cuts after
// that.
struct Cutter {
  FieldContext& ctx;
  int L, T, R, B, W;
  explicit Cutter(FieldContext& c)
      : ctx(c),
        L(CurrentFieldCell(c).left),
        T(CurrentFieldCell(c).top),
        R(CurrentFieldCell(c).right),
        B(CurrentFieldCell(c).bottom),
        W(CurrentFieldCell(c).width) {}

  Piece Read(int left, int right) const {
    Piece p;
    p.left = left;
    p.right = right;
    if (right < left) return p;
    CandidateList out{};
    p.ch = ctx.ops->recog_latin_cell(ctx.strip, ctx.width, ctx.index, left, T, right, B, &out, ctx.option);
    p.k = out.cls[0];
    p.score = out.score[0];
    return p;
  }
  // The class is built from k, not from ch: setting ch only steers the tests, and a rejected piece
  // is stored under its first candidate. A cls of 0 or more is taken as a finished mixed class
  // instead.
  void Emit(const Piece& p, int cls = -1) const {
    StoreFixedClassCell(ctx, cls >= 0 ? cls : kLatinClassBase + p.k, p.left, T, p.right, B, 0);
  }
  // InkRowSpan returns a difference of row numbers, so a limit of 7 lets through ink up to 8 rows
  // tall. A reversed column range does not count as flat.
  bool Flat(int left, int right, int rows) const { return right >= left && InkRowSpan(ctx, left, T, right, B) <= rows; }
  int Top(int x) const { return TopGapAt(ctx, x).value_or(0); }
  // The gap sum holds the top and bottom gaps together, so taking off the top one leaves the
  // bottom one. A missing value counts as 0.
  int Bottom(int x) const { return GapSumAt(ctx, x).value_or(0) - Top(x); }
  // Cuts the emitted part off: the cell starts at x and is read again.
  int TrimAt(int x) const {
    // Outside L + 1..R there is no rest to read again and the cell is finished as it is. The
    // answer is 1 either way because the callers have emitted a part before they get here.
    if (x <= L || x > R) return 1;
    TrimCellK(ctx, 0, x);
    --ctx.index;
    return 1;
  }
};

// Higher scores are worse readings. Above 75 any class is doubtful, and some classes have lower
// limits: 71 is doubtful for 1209 (limit 70) but not for 1276 (limit 72). At exactly 75 the raw
// scores decide, and a runner-up within 10 of the first candidate makes the reading doubtful.
bool Doubtful(const FieldContext& ctx, const SpanResult& r) {
  const int s = r.norm_score;
  const int c = r.cls[0];
  return s > 75 || c == 8998 || c == 8993 || (s > 72 && (c == 8907 || c == 1276)) ||
         (CurrentFieldCell(ctx).prepass_char == kInfinity && s > 65) || (s > 70 && c == 1209) ||
         ((c == 3756 || c == 4530) && s > 60) || (s == 75 && r.raw_score[1] - r.raw_score[0] <= 10);
}

// Stage 1: two pieces; 1 after emitting, 0 to go on.
int TwoPieces(Cutter& cut, const SpanResult& r) {
  FieldContext& ctx = cut.ctx;
  const int mid = cut.L + cut.W / 2;
  const int t = RefineFieldSplitColumn(ctx, cut.L, cut.R, mid);
  // t is the first column of the right piece, so it must lie in L + 1..R to leave a column on both
  // sides.
  if (t <= cut.L || t > cut.R) return 0;
  Piece p1 = cut.Read(cut.L, t - 1);
  Piece p2 = cut.Read(t, cut.R);
  // A slash or hash with a low enough raw score counts even when the classifier rejected the
  // piece. Only ch needs setting, since k already holds the class that Emit stores.
  if (p1.k == kLatinSlash && p1.score < 350) p1.ch = '/';
  if (p2.k == kLatinHash && p2.score < 360) p2.ch = '#';
  const int c1 = p1.ch;
  const int c2 = p2.ch;
  const auto first_two = [&](int cls) { return r.cls[0] == cls || r.cls[1] == cls; };
  // distinct goes false when the two letters may be parts of one character: two equal strokes, or
  // a pair for which the whole cell's first two candidates name a certain class (540 or 218).
  bool distinct = !((c1 == '-' && c2 == '-') || (c1 == 'l' && c2 == 'l'));
  if (c1 == 'E' && first_two(540)) distinct = false;
  if (c1 == '8' && c2 == 'B' && first_two(218)) distinct = false;
  const FieldCell* last = LastOutput(ctx);
  if (AnyOf(c1, {'a', 'e', 'm', 'n', 'r'}) && AnyOf(c2, {'a', 'e', 'm', 'n', 'r', 't'}) && last != nullptr &&
      IsHanziClass(last->cls[0]) && last->top >= cut.T - 1) {
    distinct = false;
  }
  const auto both = [&]() {
    cut.Emit(p1);
    cut.Emit(p2);
    return 1;
  };
  if ((WideCap(c1) || c1 == '/' || c1 == 'j') && WideCap(c2) && distinct) return both();
  if (c1 == '0' && p2.k == kLatinParen && p2.score < 330) {
    cut.Emit(p1);
    cut.Emit(p2, 8838);
    return 1;
  }
  if (DigitButOne(c1) && distinct && AnyOf(c2, {'(', ',', '-', '.', '1', '<'})) return both();
  // The digit is kept and the right part dropped when its ink is flat and more than 6 columns lie
  // beyond t. The check starts at t + 1, so ink in the cut column does not count.
  if (DigitButOne(c1) && distinct && p1.score <= 350 && EngineFlags().FieldRegionFlag != 0 &&
      cut.Flat(t + 1, cut.R, 6) && cut.R - t > 6) {
    cut.Emit(p1);
    return 1;
  }
  // '1' and '-' are weak evidence on the left, so the whole cell must also read badly: above 105,
  // or above 90 with a class over 3755. A score of 95 passes with class 8907 but not with 1209.
  if ((c1 == '1' || c1 == '-') && DigitButOne(c2) && (r.norm_score > 105 || (r.norm_score > 90 && r.cls[0] > 3755))) {
    return both();
  }
  if ((IsCapWithDistinctSmall(c1) != 0 || c1 == '0') && c2 == 0) {
    // The right piece was rejected, so it is read again without the cut column. If that succeeds
    // it is stored from t after all, which leaves no column between the two cells.
    const Piece again = cut.Read(t + 1, cut.R);
    if (IsCapWithDistinctSmall(again.ch) != 0 && !(c1 == 'E' && again.ch == 'B')) {
      cut.Emit(p1);
      Piece wide = again;
      wide.left = t;
      cut.Emit(wide);
      return 1;
    }
    // A '0' read this well after another digit is trusted alone; the rest becomes the current cell
    // again and goes through the rules from the start.
    if (c1 == '0' && p1.score < 180 && last != nullptr && IsDigitClassNoOne(last->cls[0])) {
      cut.Emit(p1);
      return cut.TrimAt(t + 1);
    }
  }
  if (DigitButOne(c2) && cut.Flat(cut.L, t - 1, 7)) {
    cut.Emit(p2);
    return 1;
  }
  // The refined column gave a rejected piece, so the plain middle is tried. With t == mid the same
  // cut would only be read a second time.
  if (t != mid && (c1 == 0 || c2 == 0) && mid > cut.L) {
    const Piece n1 = cut.Read(cut.L, mid - 1);
    const Piece n2 = cut.Read(mid, cut.R);
    if (n1.ch == 'T' && n2.ch == 'T') {
      cut.Emit(n1, 8882);
      cut.Emit(n2, 8882);
      return 1;
    }
    if (DigitButOne(n1.ch) && (DigitButOne(n2.ch) || DigitButOne(c2))) {
      cut.Emit(n1);
      cut.Emit(n2);
      return 1;
    }
    if (cut.Flat(cut.L, mid - 2, 7) && (DigitButOne(n2.ch) || n2.k == kLatinD)) {
      cut.Emit(n2);
      return 1;
    }
  }
  return 0;
}

// The class tests look at k, so a piece with ch 0 can still be good if its raw score is low
// enough: up to 479 for '2' to '9', 374 for '^' and 'z', but only 49 for '-'.
bool GoodOfThree(const Piece& p) {
  return WideCap(p.ch) || (DigitClassTwoToNine(p.k) && p.score <= 479) || (p.k == kLatinDash && p.score <= 49) ||
         ((p.k == kLatinCaret || p.k == kLatinSmallZ) && p.score <= 374);
}

// Stage 2: three pieces.
int ThreePieces(Cutter& cut) {
  Piece p[3];
  int left = cut.L;
  for (int j = 0; j < 3; ++j) {
    // The thirds do not overlap, unlike the pieces of ReadBetween. With L = 0 and W = 30 the right
    // edges are 31 / 3 = 10 and 61 / 3 = 20, giving 0..10, 11..20 and 21..29.
    const int right = j < 2 ? cut.L + ((j + 1) * cut.W + 1) / 3 : cut.R;
    p[j] = cut.Read(left, std::min(right, cut.R));
    left = right + 1;
  }
  const int good = GoodOfThree(p[0]) + GoodOfThree(p[1]) + GoodOfThree(p[2]);
  const auto all = [&]() {
    for (const Piece& q : p) cut.Emit(q);
    return 1;
  };
  if (good == 3) return all();
  // The first piece may have failed because of a column belonging to its neighbour. It is read
  // again without its last column, and on a digit that column goes to the second piece, which
  // keeps its earlier reading.
  if (good == 2 && p[0].ch == 0) {
    const Piece again = cut.Read(p[0].left, p[0].right - 1);
    if (IsDigitChar(again.ch) != 0) {
      cut.Emit(again);
      Piece widened = p[1];
      widened.left -= 1;
      cut.Emit(widened);
      cut.Emit(p[2]);
      return 1;
    }
  }
  if (good == 2 && p[0].ch != 0 && p[1].ch != 0 && p[2].ch != 0) return all();
  // Two clear outer pieces around a rejected middle: the middle is read again two columns narrower
  // and stored one column narrower. If it is no digit but flat, it is dropped and the outer two
  // are kept.
  if (p[0].ch >= '2' && p[0].ch <= '9' && p[1].ch == 0 && (p[2].ch == '-' || p[2].ch == 'D' || DigitButOne(p[2].ch))) {
    const Piece again = cut.Read(p[1].left, p[1].right - 2);
    if (DigitClassTwoToNine(again.k) && again.score < 480) {
      cut.Emit(p[0]);
      Piece widened = again;
      widened.right = p[1].right - 1;
      cut.Emit(widened);
      cut.Emit(p[2]);
      return 1;
    }
    if (cut.Flat(p[1].left + 1, p[1].right - 1, 7)) {
      cut.Emit(p[0]);
      cut.Emit(p[2]);
      return 1;
    }
  }
  return 0;
}

// Pieces between the cuts; neighbouring pieces share the cut column.
std::vector<Piece> ReadBetween(const Cutter& cut, const std::vector<int>& cuts) {
  std::vector<Piece> pieces;
  int left = cut.L;
  for (std::size_t k = 0; k <= cuts.size(); ++k) {
    const int right = k < cuts.size() ? cuts[k] : cut.R;
    pieces.push_back(cut.Read(left, std::min(right, cut.R)));
    left = right;
  }
  return pieces;
}

struct Counts {
  int read = 0;
  int wide = 0;
};

Counts Count(const std::vector<Piece>& pieces, bool digits_only) {
  Counts n;
  for (const Piece& p : pieces) {
    if (digits_only && IsDigitChar(p.ch) == 0) continue;
    if (p.ch != 0) ++n.read;
    if (WideCap(p.ch)) ++n.wide;
  }
  return n;
}

int FourPieces(Cutter& cut) {
  std::vector<int> cuts;
  for (int k = 1; k <= 3; ++k) {
    int c = cut.L + (k * cut.W + 2) / 4;
    // The cut moves two columns left when the ink there starts clearly lower than around it. Top
    // gaps of 2, 10, 4, 3 at c - 3..c qualify: 10 is 7 more than 3, 6 more than 4 and 8 more than
    // 2.
    if (cut.Top(c - 2) - cut.Top(c) > 6 && cut.Top(c - 2) - cut.Top(c - 1) > 4 && cut.Top(c - 2) - cut.Top(c - 3) > 6) {
      c -= 2;
    }
    cuts.push_back(c);
  }
  const std::vector<Piece> p = ReadBetween(cut, cuts);
  const Counts n = Count(p, false);
  const auto digit_or = [](const Piece& q, int extra) {
    return q.ch == '0' || DigitButOne(q.ch) || (extra != 0 && q.ch == extra);
  };
  // Four digits in a row are enough without the count of wide characters, with 'Z' allowed in the
  // first place and 'S' in the second. '1' does not fit the pattern.
  const bool pattern =
      n.read > 0 && digit_or(p[0], 'Z') && digit_or(p[1], 'S') && digit_or(p[2], 0) && digit_or(p[3], 0);
  if (!((n.read >= 3 && n.wide >= 2 && p[0].ch != 0) || pattern)) return 0;
  if (p[2].ch != 0) {
    for (const Piece& q : p) cut.Emit(q);
    return 1;
  }
  // Only the third piece was rejected, since three of the four had to read. The first two are
  // stored and the rest of the cell is read again from the column after them.
  cut.Emit(p[0]);
  cut.Emit(p[1]);
  return cut.TrimAt(p[1].right + 1);
}

int FivePieces(Cutter& cut) {
  std::vector<int> cuts;
  for (int k = 1; k <= 4; ++k) {
    int c = cut.L + (k * cut.W + 3) / 5;
    if (cut.Top(c - 1) - cut.Top(c) > 2 && cut.Top(c - 1) - cut.Top(c - 2) > 1 && cut.Bottom(c - 1) >= cut.Bottom(c) &&
        cut.Bottom(c - 1) >= cut.Bottom(c - 2)) {
      c -= 1;
    } else if (cut.Top(c - 1) >= cut.Top(c) && cut.Top(c - 2) - cut.Top(c - 1) > 2 &&
               cut.Top(c - 2) - cut.Top(c - 3) > 1) {
      c -= 2;
    }
    cuts.push_back(c);
  }
  const std::vector<Piece> p = ReadBetween(cut, cuts);
  // With the region flag set only digits count, so at least three of the five pieces must be
  // digits.
  const Counts n = Count(p, EngineFlags().FieldRegionFlag != 0);
  if (!(n.read > 2 && n.wide > 2)) return 0;
  for (const Piece& q : p) {
    // The shared cut columns are left out of the check, so a neighbour's ink there does not make a
    // flat piece look tall. Flat pieces are dropped while the others are kept.
    if (!cut.Flat(q.left + 1, q.right - 1, 7)) cut.Emit(q);
  }
  return 1;
}

// Stages 5 to 7: n even pieces, emitted all when enough read.
int EvenPieces(Cutter& cut, int n, int round, int min_read, int min_wide) {
  std::vector<int> cuts;
  for (int k = 1; k < n; ++k) cuts.push_back(cut.L + (k * cut.W + round) / n);
  const std::vector<Piece> p = ReadBetween(cut, cuts);
  const Counts c = Count(p, false);
  if (!(c.read > min_read && c.wide > min_wide)) return 0;
  for (const Piece& q : p) cut.Emit(q);
  return 1;
}

}  // namespace

// Stages run from few pieces to many and the first that emits wins. A stage that answers 0 has
// stored nothing, so the next starts from the same cell. The width ranges overlap: with e = 20 and
// w = 70 the three- and four-piece stages are skipped, while five, six, seven and eight pieces may
// all be tried. The cell's single reading must already be in the record of span 0.
int SplitWideCellIntoLatin(FieldContext& ctx) {
  const SpanRecord* single = SpanAt(ctx, 0);
  if (single == nullptr) return 0;
  const SpanResult& r = single->result;
  if (r.cls[0] == 803 && single->measures.last_width_diff <= 2 && GapK(ctx, 1) > 4) return 0;
  Cutter cut(ctx);
  const int w = cut.W;
  const int e = ctx.state->estimated_width;
  const int lw = ctx.state->last_width;
  const int s = r.norm_score;
  const CharCell* prev = FieldCellAt(ctx, ctx.index - 1);
  if (w >= 13 && (w <= lw * 17 / 10 + 1 || (prev != nullptr && w <= 2 * prev->width + 4)) && Doubtful(ctx, r)) {
    if (TwoPieces(cut, r) != 0) return 1;
  }
  if ((w >= e - 3 || w >= lw + 8) && (w < 3 * e || w < 70) && r.cls[0] != 3331 &&
      (s > 79 || (s > 70 && r.cls[0] == 8907)) && w > 20) {
    if (ThreePieces(cut) != 0) return 1;
  }
  if (e + 3 < w && w < 3 * e && s > 80 && w > 30) {
    if (FourPieces(cut) != 0) return 1;
  }
  if (2 * e < w && w < 4 * e) {
    if (FivePieces(cut) != 0) return 1;
  }
  if ((2 * e < w || w > 90) && w < 4 * e) {
    if (EvenPieces(cut, 6, 3, 4, 3) != 0) return 1;
  }
  if (3 * e < w || w > 65) {
    if (EvenPieces(cut, 7, 3, 4, 3) != 0) return 1;
  }
  if (3 * e >= w && w <= 75) return 0;
  return EvenPieces(cut, 8, 4, 5, 4);
}

}  // namespace mirrit::travel
