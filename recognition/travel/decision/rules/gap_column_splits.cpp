// Members of the wide-cell group that cut the current cell at one column
// found in its top or bottom gap profile: the deepest bottom gap, the first
// top-gap jump, the first top-gap peak, the drop of the top edge and the
// first bottom-gap jump. Each reads the part left of the cut and appends it
// (keeping the rest), appends both parts, or only remembers the cut.
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/cell_columns.h"
#include "recognition/travel/decision/rules/head_and_rest.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {
namespace {

using namespace cell_columns;

bool IsPOrCapitalP(int c) { return c == 'p' || c == 'P'; }

void RecordSecondCut(LineContext& ctx, int column, int ch, int score) {
  // Replaces the whole remembered cut, so callers must compare against the old one before calling.
  ctx.work->second_cut = RememberedCut{column, ch, score};
}

}  // namespace

// Reads the cell on both sides of the deepest gap and appends the left part, or both, when the
// pair of readings is convincing. Weaker cuts are only stored in the work state, and the function
// then returns 0 unless the last test applies.
int SplitAtDeepestBottomGap(LineContext& ctx, int ch, int) {
  Pieces ps(ctx);
  const int L = ps.c.left, R = ps.c.right;
  const CellColumns col{ctx, L, R};
  // The profile helper returns an offset from L, so L is added to get a column.
  int p = L + DeepestBottomGapColumnFirst(ctx, L, ps.c.top, R, ps.c.bottom, ps.i);
  // Keeps at least five columns left of the cut and leaves room for the looks at p + 1 and p + 2
  // below. For columns 0 to 30, p may be 5 to 24.
  if (!(L + 4 < p && p < R - 5)) return 0;
  // When the gap hardly changes but the top edge jumps by more than 6, column p already belongs to
  // the next character and the cut steps back by one.
  if (AbsBelow(col.Gap(p), col.Gap(p - 1), 3) && DiffAbove(col.Top(p), col.Top(p - 1), 6)) --p;
  const BoxReading left = ps.Read(L, p);
  const int c = left.ch, u = left.score;
  if (c == 0) return 0;
  const BoxReading right = ps.Read(p + 1, R);
  const int d = right.ch, v = right.score;
  const int S = ctx.result->current.score[0];
  auto both = [&](int a, int b) { return AppendTwo(ps, a, L, p, u, b, p + 1, R, v); };
  // Both lambdas use the value p has when they are called. The kept rest starts right after the
  // head, so no column is lost or used twice.
  auto head = [&] { return AppendHeadKeepRest(ps, c, L, p, u, p + 1); };

  if (c == '/' && d == 'T' && v < 25 && u < 50) return both('/', 'T');
  if (((c == ')' && u < 40) || (c == 'E' && u < 50)) && d == '-' && v < 7) return both(c, '-');
  if ((c == '0' || c == 'Y') && u < 30) return head();
  if (IsCapDS(c) && u <= 22) return head();
  // A cell alone in its line gets the looser limit of 35 and is cut as found. This has to come
  // before the next test, which would move the cut for good scores.
  if (IsPOrCapitalP(c) && u <= 35 && ctx.count == 1) return head();
  if (IsPOrCapitalP(c) && u < 25 && ps.i == 0) {
    // A "p" whose bowl ends in a step: the cut moves past the step.
    if (Eq(col.Gap(p), col.Gap(p + 1)) && DiffAbove(col.Gap(p), col.Gap(p + 2), 5) &&
        Less(col.Top(p), col.Top(p + 2)) && Less(col.Top(p), col.Top(p + 1))) {
      p += 2;
    }
    return AppendHeadKeepRest(ps, c, L, p, u, p + 1);
  }
  // A doubtful 'G' for the whole cell is overruled when its parts read well as 'C' and a full
  // stop.
  if (c == 'C' && d == '.' && ch == 'G' && u <= 30 && v <= 30 && S > 70) return both('C', '.');
  if (c == 'D' && d == '.' && u < 50) {
    const BoxReading e = ps.Read(L, p - 1);
    const BoxReading f = ps.Read(p, R);
    // Moving one column to the right part must improve the reading by more than 10: a 'D' at 45
    // gives way only to a '0' below 35.
    if (e.ch == '0' && e.score < u - 10 && (f.ch == '.' || f.ch == '-') && f.score < 40) {
      return AppendTwo(ps, '0', L, p - 1, u, f.ch, p, R, v);
    }
  }
  if (c == 'U' && u < 10) return AppendHeadKeepRest(ps, 'U', L, p - 1, u, p);
  if (c == 'W' && IsCapDS(d) && u <= 45 && v < 40) return both('W', d);

  const RememberedCut& second = ctx.work->second_cut;
  // At most one of these branches stores a cut, and each asks for a weak or missing older one, or
  // for an 'I' or '1' that a wide capital may replace.
  if (IsSmallWithDistinctCap(c) != 0 && u < 40 && second.score > 70) {
    RecordSecondCut(ctx, p, c, u);
  } else if (c == 'W' && u <= 50 && (second.ch == 0 || second.score > 80)) {
    RecordSecondCut(ctx, p, 'W', u);
  } else if ((second.ch == 'I' || second.ch == '1') && IsWideCap(c) && u <= 35) {
    RecordSecondCut(ctx, p, c, u);
  }
  if ((c == 'I' || c == '1') && d == 'N' && u <= 45 && v <= 40) return head();
  return 0;
}

// Works through the left reading from specific shapes to general ones, rereading one column
// shorter where the edge suggests that the cut came late. A cut that is only plausible is
// remembered at the end, and 0 is returned.
int SplitAtTopGapJump(LineContext& ctx, int, int) {
  Pieces ps(ctx);
  const int L = ps.c.left, R = ps.c.right;
  const CellColumns col{ctx, L, R};
  auto F = [&](int x) { return col.Top(x); };
  auto G = [&](int x) { return col.Gap(x); };
  int l = L + FirstTopGapJump(ctx, L, ps.c.top, R, ps.c.bottom, ps.i);
  // A jump of more than 7 onto a level stretch means that the next character starts at l, so the
  // left part must end one column earlier.
  if (DiffAbove(F(l), F(l - 1), 7) && AbsBelow(F(l), F(l + 1), 3)) --l;
  if (!(L + 2 < l && l < R - 4)) return 0;
  const BoxReading left = ps.Read(L, l);
  const int c = left.ch, u = left.score;
  if (c == 0) return 0;
  const int S = ctx.result->current.score[0];
  auto head = [&](int ch) { return AppendHeadKeepRest(ps, ch, L, l, u, l + 1); };

  if (c == ':' && u < 30) {
    const BoxReading r = ps.Read(l + 1, R);
    // A colon is easily seen in stray dots, so the rest must also read well and the whole cell
    // badly, above 90.
    if ((r.ch == '/' || IsWideCap(r.ch)) && r.score < 50 && S > 90 && head(':') != 0) return 1;
  } else if (c == 'I') {
    // Column l must stand out from both neighbours: gaps of 2, 9 and 3 pass, since the outer two
    // differ by 1 and the middle one exceeds them by 7 and 6.
    if (AbsAtMost(G(l + 1), G(l - 1), 1) && DiffAtLeast(G(l), G(l + 1), 6) && DiffAbove(G(l), G(l - 1), 5) &&
        head('I') != 0) {
      return 1;
    }
  } else if ((c == 'M' || c == 'N' || c == 'S' || c == 'X') && u <= 25) {
    if (head(c) != 0) return 1;
  } else if (c == '5' && u <= 40) {
    if (head('5') != 0) return 1;
  }

  if (u < 50 && DiffAbove(F(l), F(l - 1), 4) && l - L > 8 && Eq(F(l), F(l + 1)) && Eq(F(l + 1), F(l + 2))) {
    if (c == '3' || c == 'E') {
      // The top edge steps at l and then stays level for three columns. A step of exactly 5 keeps
      // column l in the head; a larger one gives it to the rest.
      const int end = DiffAbove(F(l), F(l - 1), 5) ? l - 1 : l;
      if (AppendHeadKeepRest(ps, c, L, end, u, end + 1) != 0) return 1;
    } else if (c == 'G') {
      // The last column can turn a 'C' into a 'G', so the part is read again without it.
      const BoxReading g = ps.Read(L, l - 1);
      if (g.ch == 'C' && g.score < 30 && AppendHeadKeepRest(ps, 'C', L, l - 1, u, l) != 0) return 1;
    }
  }
  if (DiffAtLeast(F(l), F(l - 1), 7) && Eq(G(l - 1), G(l)) && AbsAtMost(G(l), G(l + 1), 1) &&
      DiffAbove(G(l - 2), G(l), 10)) {
    const BoxReading h = ps.Read(L, l - 1);
    if (h.ch != 0 && h.score < 30 && AppendHeadKeepRest(ps, h.ch, L, l - 1, u, l) != 0) return 1;
  }
  // These looser limits come after the edge tests above, which may already have cut the same
  // reading one column earlier.
  if ((c == 'C' || c == 'T') && u < 35) {
    if (head(c) != 0) return 1;
  } else if (c == 'S' && Eq(G(l), G(l - 1)) && DiffAtLeast(G(l), G(l - 2), 2)) {
    const BoxReading e = ps.Read(L, l - 1);
    if (e.ch == '8' && e.score <= 50 && u >= 66 && AppendHeadKeepRest(ps, '8', L, l - 1, u, l) != 0) return 1;
  }

  const RememberedCut& second = ctx.work->second_cut;
  // Even with no character remembered the stored score still counts: a cut at 40 is kept only if
  // that score is above 50.
  if (IsCapDS(c) && u < 60 && second.ch == 0 && u + 10 < second.score) {
    RecordSecondCut(ctx, l, c, u);
  } else if (IsSmallWithDistinctCap(c) != 0 && u <= 44 && (second.ch == 0 || second.score >= 76)) {
    RecordSecondCut(ctx, l, c, u);
  }
  return 0;
}

int SplitAtFirstTopGapPeak(LineContext& ctx, int, int) {
  Pieces ps(ctx);
  const int L = ps.c.left, R = ps.c.right;
  const CellColumns col{ctx, L, R};
  auto F = [&](int x) { return col.Top(x); };
  auto G = [&](int x) { return col.Gap(x); };
  // The search starts three columns in, so a peak at the very edge is not found, and the returned
  // offset counts from L + 3.
  int p = L + 3 + FirstTopGapPeak(ctx, L + 3, ps.c.top, R, ps.c.bottom, ps.i);
  if (!(p < R - 4)) return 0;
  const BoxReading left = ps.Read(L, p);
  const int c = left.ch, h = left.score;
  if (c == 0) return 0;
  if (c == '0') {
    if (h < 50 && Less(F(p + 1), F(p)) && Eq(G(p), G(p + 1))) return AppendHeadKeepRest(ps, '0', L, p, h, p + 1);
    return 0;
  }
  if (((c >= '2' && c <= '9') || c == 'T') && h > 50 && h < 85 && L + 4 < p) {
    const Opt g = G(p), g1 = G(p - 1), g2 = G(p - 2);
    // The gap at p is close to that at p - 1 but more than 8 below that at p - 2. With gaps of 20,
    // 11 and 10 and a matching step in the top edge, the cut moves back by one.
    if (g && g1 && g2 && *g >= *g1 - 3 && *g < *g2 - 8 && AbsAtMost(F(p), F(p - 1), 2) &&
        DiffAtLeast(F(p - 1), F(p - 2), 3)) {
      --p;
    }
    // A middling score is confirmed by a second reading trimmed at both ends, which must give the
    // same character at 46 or better.
    const BoxReading again = ps.Read(L + 1, p - 1);
    if (again.ch == c && again.score <= 46) return AppendHeadKeepRest(ps, c, L, p, h, p + 1);
    return 0;
  }
  if (c == 'F' && h <= 30) return AppendHeadKeepRest(ps, 'F', L, p, h, p + 1);
  return 0;
}

int SplitAtTopEdgeRise(LineContext& ctx, int, int) {
  Pieces ps(ctx);
  const int L = ps.c.left, R = ps.c.right;
  const CellColumns col{ctx, L, R};
  // Unlike the profile helpers, this one returns a column and not an offset, so L is not added.
  // The column starts the rest, and the left part ends at p - 1.
  const int p = FindTopEdgeRise(ctx, L, R);
  if (!(L + 4 < p && p < R - 5)) return 0;
  const BoxReading left = ps.Read(L, p - 1);
  const int c = left.ch, g = left.score;
  if (c == '8' && g <= 54) return AppendHeadKeepRest(ps, '8', L, p - 1, g, p);
  if (c == 'L' && g <= 24) {
    // The foot of the "L" runs on flat under the next character: ten
    // columns from the drop, inside the cell, all alike.
    for (int x = p + 1; x <= p + 9; ++x) {
      if (!Eq(col.Top(x), col.Top(p)) || !Eq(col.Gap(x), col.Gap(p))) return 0;
    }
    return AppendHeadKeepRest(ps, 'L', L, p - 1, g, p);
  }
  return 0;
}

int SplitAtBottomGapJump(LineContext& ctx, int, int) {
  Pieces ps(ctx);
  const int L = ps.c.left, R = ps.c.right;
  const int h = L + FirstBottomGapJump(ctx, L, ps.c.top, R, ps.c.bottom, ps.i);
  if (!(L + 4 < h && h < R - 5)) return 0;
  const BoxReading left = ps.Read(L, h - 1);
  PieceSet& gp = ps.p;
  // Corrects a division already held in the piece set: its first piece must be a weak 'C' that the
  // new cut reads better. The count check ensures that a second piece exists to be moved.
  if (left.ch == 'C' && gp.ch[0] == 'C' && gp.score[0] > 45 && gp.count > 1 && left.score < 30) {
    // The new cut must lie to the right of the first piece's start, or that piece would be left
    // with no columns.
    if (h <= gp.left[0]) return 0;
    // The two pieces are kept adjacent, one ending at h - 1 and the other starting at h, before
    // the head is appended from the same set.
    gp.right[0] = h - 1;
    gp.left[1] = h;
    gp.score[0] = left.score;
    return AppendHeadKeepRest(ps, 'C', gp.left[0], h - 1, left.score, h);
  }
  return 0;
}

}  // namespace mirrit::travel
