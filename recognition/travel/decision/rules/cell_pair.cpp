// The cell-pair group's own tests around its member table.
#include "recognition/travel/decision/rules/cell_pair.h"

#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"

namespace mirrit::travel {

// Decides whether the current cell and the next one form a single character or two characters cut
// in the wrong place. DecideCellPair works through the tests in order and stops at the first
// non-zero answer; the tests written here give one after appending their characters. ClassifyPair
// refreshes the pair candidates in ctx.result and MergePair appends what they hold, so a reading
// has to come before a merge. Entry 0 of this table runs ahead of OverlappingCapital and the other
// entries after it, so reordering changes the outcome.
const CellPairMember kCellPairMembers[kCellPairMemberCount] = {
    {.name = "ResolveRPair", .run = ResolveRPair},
    {.name = "ResolveCharWidthPair", .run = ResolveCharWidthPair},
    {.name = "MergeTouchingPair", .run = MergeTouchingPair},
    {.name = "MergeLowScorePair", .run = MergeLowScorePair},
    {.name = "SplitOverlapPair", .run = SplitOverlapPair},
    {.name = "SplitTouchingPair", .run = SplitTouchingPair},
};

// Precondition: a cell after ctx.index exists, because its right edge closes the box.
// DecideCellPair makes sure of that on entry.
int ClassifyPair(LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  const CharCell* n = CellAt(ctx, ctx.index + 1);
  const LineWorkState& w = *ctx.work;
  return ReadPair(ctx, ctx.index, ctx.index + 1, c.left, w.pair_top, n->right, w.pair_bottom);
}

// The covered range comes from ctx.index, so the append has to precede the increment: at index 4
// the character covers cells 4 to 5 and the index ends at 5.
int MergePairAs(LineContext& ctx, int ch, int score) {
  const CharCell& c = CurrentCell(ctx);
  const CharCell* n = CellAt(ctx, ctx.index + 1);
  const LineWorkState& w = *ctx.work;
  AppendLineChar(ctx, ch, c.left, w.pair_top, n->right, w.pair_bottom, score, ctx.index, ctx.index + 1);
  ++ctx.index;
  return 1;
}

int MergePair(LineContext& ctx) { return MergePairAs(ctx, ctx.result->pair.extra[2], ctx.result->pair.score[0]); }

namespace {

bool Within(int a, int b, int d) { return std::abs(a - b) <= d; }
bool IsTwoToNine(int ch) { return ch >= '2' && ch <= '9'; }

// c and n are references, so a change to them outlasts the test. The accessors read ctx.result and
// ctx.work afresh, whereas cur_s is a copy taken on entry and still holds the single cell's score
// after a pair reading.
struct PairView {
  LineContext& ctx;
  int i;
  CharCell& c;
  CharCell& n;
  const CharCell* n2;
  int cur;
  int cur_s;

  const LineResult& r() const { return *ctx.result; }
  int pw() const { return ctx.work->pair_width; }
  int pt() const { return ctx.work->pair_top; }
  int pb() const { return ctx.work->pair_bottom; }
  int pc() const { return r().pair.extra[2]; }
  int ps() const { return r().pair.score[0]; }
  bool pv() const { return r().pair.extra[3] != 0; }
  int nc() const { return r().lookahead.extra[2]; }
  int ns() const { return r().lookahead.score[0]; }
  bool nv() const { return r().lookahead.extra[3] != 0; }
  // A missing third cell counts as gap 0, which fails a test for a wide gap.
  int gap2() const { return n2 != nullptr ? n2->gap : 0; }
};

// Reads the first typical width of a pair about two characters wide as a character of its own.
// With typical_width 12 the pair must measure 20 to 28, and the current cell must end within those
// first 12 columns.
int DoubleWidthStroke(PairView& p) {
  const int ref = p.r().typical_width;
  const int nc = p.nc();
  if ((p.cur != 'I' && p.cur != '(') || std::abs(p.pw() - 2 * ref) >= 5 || p.n.gap != 0 ||
      (IsDigitChar(nc) != 0 && nc != '1')) {
    return 0;
  }
  const int right = p.c.left + ref - 1;
  const BoxReading x = ReadBox(p.ctx, p.i, p.i + 1, p.c.left, p.pt(), right, p.pb());
  if (x.ch == 0 || x.score >= 50 || p.c.right >= p.c.left + ref) return 0;
  AppendLineChar(p.ctx, x.ch, p.c.left, p.pt(), right, p.pb(), x.score, p.i, p.i + 1);
  // The next cell gives up the columns just used, and ctx.index stays where it is. With left 40
  // and typical width 12 the character ends at 51 and the next cell starts at 52. The left edge is
  // set first because the width is computed from it.
  p.n.left = static_cast<int16_t>(p.c.left + ref);
  p.n.width = static_cast<int16_t>(p.n.right - p.n.left + 1);
  return 1;
}

// Lower scores are better. A pair under 50 merges at once; 50 to 89 also needs a tiny current
// cell, an agreeing prepass character and a gap before the third cell.
int OverlappingCapital(PairView& p) {
  if (!(p.n.left < p.c.right - 2 && p.pw() > 10 && std::abs(p.pw() - p.r().capital_width) < 4)) return 0;
  const int pc = ClassifyPair(p.ctx);
  const int ps = p.ps();
  if (IsCapWithDistinctSmall(pc) == 0) return 0;
  if (ps < 50) return MergePair(p.ctx);
  if (p.c.width < 7 && p.c.height < 7 && p.pw() > 14 && p.n.prepass_char == pc && ps < 90 && p.gap2() > 1) {
    return MergePair(p.ctx);
  }
  return 0;
}

// Cuts the pair box in half when neither the pair nor the next cell has a usable reading; a '1'
// for the next cell counts as unusable.
int SplitInTheMiddle(PairView& p) {
  const bool no_pair = p.pc() == 0 || !p.pv() || p.ps() >= 100;
  const bool no_next = p.nc() == 0 || !p.nv() || p.nc() == '1';
  if (!(p.n.left <= p.c.right - 2 && no_pair && no_next)) return 0;
  // With left 10 and pair width 20, mid is 20: the left half ends there and the right half starts
  // at 21.
  const int mid = p.c.left + (p.pw() + 1) / 2;
  const BoxReading a = ReadBox(p.ctx, p.i, p.i + 1, p.c.left, p.pt(), mid, p.pb());
  const BoxReading b = ReadBox(p.ctx, p.i, p.i + 1, mid + 1, p.pt(), p.n.right, p.pb());
  const int c1 = a.ch, c2 = b.ch, s1 = a.score, s2 = b.score;
  const bool zs = c1 == 'Z' && c2 == 'S' && s1 < 55 && s2 < 55 && (s1 < 40 || s2 < 40) && p.cur == '7';
  const bool caps = IsCapWithDistinctSmall(c1) != 0 && IsCapWithDistinctSmall(c2) != 0 && s1 <= 29 && s2 <= 29;
  const bool digits = IsTwoToNine(c1) && IsTwoToNine(c2) && s1 < 55 && s2 < 55;
  // The right half must beat the next cell's own reading by more than 10: if that scored 60, s2
  // may be 49 at most.
  const bool fl = c1 == 'f' && (c2 == 'l' || c2 == 'I' || c2 == '1') && s1 < 51 && s2 < p.ns() - 10;
  if (!(zs || caps || digits || fl)) return 0;
  AppendLineChar(p.ctx, c1, p.c.left, p.pt(), mid, p.pb(), s1, p.i, p.i + 1);
  AppendLineChar(p.ctx, c2, mid + 1, p.pt(), p.n.right, p.pb(), s2, p.i + 1, p.i + 1);
  ++p.ctx.index;
  return 1;
}

int NarrowPair(PairView& p) {
  if (p.pw() >= 25 || !Within(p.c.top, p.n.top, 1)) return 0;
  if (p.cur == 'A' && p.cur_s > 55 && std::abs(p.c.bottom - p.n.bottom) < 2 && p.n.gap < 5) {
    const int pc = ClassifyPair(p.ctx);
    const int ps = p.ps();
    const CharCell* n2 = p.n2;
    // A gap of 3 or 4 needs more proof than a smaller one: the M must also beat the next cell's
    // score, and an 'a' must follow.
    if (pc == 'M' && ps < p.cur_s &&
        (p.n.gap < 3 || (ps < p.n.best_score && n2 != nullptr && n2->prepass_char == 'a'))) {
      return MergePair(p.ctx);
    }
  }
  if ((p.cur == 'w' || p.cur == 'W') && p.n.gap <= 2 && p.n.width <= 4) {
    const int pc = ClassifyPair(p.ctx);
    if ((pc == 'w' || pc == 'W') && p.ps() < p.cur_s) return MergePair(p.ctx);
  }
  return 0;
}

int AtSign(PairView& p) {
  if (!(p.n.left < p.c.right - 2 && p.pw() < 34 && p.cur_s > 80)) return 0;
  return ClassifyPair(p.ctx) == '@' && p.ps() < p.cur_s - 25 ? MergePair(p.ctx) : 0;
}

// Steps 9 to 12: a small cell level with the current one.
int SmallLevelNeighbour(PairView& p) {
  const CharCell& c = p.c;
  const CharCell& n = p.n;
  if (!(n.gap <= 1 && Within(n.top, c.top, 1) && Within(n.bottom, c.bottom, 1) && c.gap >= 2 && p.n2 != nullptr &&
        p.n2->gap >= 2 && n.width <= 7)) {
    return 0;
  }
  const int cur = p.cur;
  // Called for its side effect: the u test at the end looks at the pair candidates, which could
  // otherwise stem from an earlier step.
  if ((cur == ':' || cur == 'i' || cur == '=' || cur == ';' || (cur == '\\' && p.cur_s > 67)) && c.top > 5) {
    ClassifyPair(p.ctx);
  }
  const LineResult& r = p.r();
  if (cur == 'c' && IsWideCapChar(p.nc()) == 0 && p.pt() - r.capital_top > 5 && r.capital_top > 0) {
    if (ClassifyPair(p.ctx) == 'a' && p.ps() < 70) return MergePairAs(p.ctx, 'a', p.ps());
  } else if ((cur == ':' || cur == ';') && c.top == r.band_top) {
    if (IsDigitChar(ClassifyPair(p.ctx)) != 0 && p.ps() < 55) return MergePair(p.ctx);
  }
  const int pc = p.pc();
  const CharBox* last = LastBox(p.ctx);
  if ((pc == 'u' || pc == 'U') && p.pv() && p.pt() >= 5 && IsWideCapChar(LastChar(p.ctx)) != 0 && last != nullptr &&
      Within(p.pt(), last->top, 1)) {
    return MergePair(p.ctx);
  }
  return 0;
}

}  // namespace

int DecideCellPair(LineContext& ctx, int ch) {
  const int i = ctx.index;
  if (i + 1 >= ctx.count) return 0;
  PairView p{.ctx = ctx,
             .i = i,
             .c = CurrentCell(ctx),
             .n = *CellAt(ctx, i + 1),
             .n2 = CellAt(ctx, i + 2),
             .cur = ch,
             .cur_s = ctx.result->current.score[0]};
  // A well scored 'a' beside a tall cell, or a well scored capital followed by a gap, keeps its
  // own reading and skips the pair tests.
  if (ch == 'a' && p.cur_s < 52 && p.n.height > 9) return 0;
  if (IsCapWithDistinctSmall(ch) != 0 && p.cur_s < 35 && p.n.gap > 2) return 0;
  if (DoubleWidthStroke(p) != 0) return 1;
  if (kCellPairMembers[0].run(ctx, ch) != 0) return 1;
  if (OverlappingCapital(p) != 0) return 1;
  for (int k = 1; k < kCellPairMemberCount; ++k) {
    if (kCellPairMembers[k].run(ctx, ch) != 0) return 1;
  }
  if (SplitInTheMiddle(p) != 0) return 1;
  if (NarrowPair(p) != 0) return 1;
  if (AtSign(p) != 0) return 1;
  return SmallLevelNeighbour(p);
}

}  // namespace mirrit::travel
