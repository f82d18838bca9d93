// Member of the wide-cell group that cuts one typical character width from
// the cell's left, moves the cut onto a better cut an earlier member found
// when there is one, and appends the left character, keeping the rest.
#include <cstdlib>

#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/rules/cell_columns.h"
#include "recognition/travel/decision/rules/head_and_rest.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {
namespace {

using namespace cell_columns;

// The cut under way: its column k, the character c read left of it and the
// score t.
struct TypicalCut {
  Pieces& ps;
  // The reading of the whole cell, 0 when there is none; tw is the line's typical width.
  int ch;
  int tw;
  int k, c, t;
};

// The improvements of the cut, tried in order; the first that changes the
// cut ends them.
bool WidenL(TypicalCut& x) {
  if (x.c != 'L' || x.ch == 'L') return false;
  // The first read stopped at k - 1; this one takes in column k. If the 'L' stays within 10
  // points, 30 against 38 for instance, the column belongs to its foot and the cut moves past it.
  const BoxReading r = x.ps.Read(x.ps.c.left, x.k);
  if (r.ch != 'L' || std::abs(r.score - x.t) > 10) return false;
  ++x.k;
  return true;
}

bool ToFirstGapPiece(TypicalCut& x) {
  const PieceSet& g = x.ps.p;
  // The piece must show the same character and not be a mere fragment: a piece at 10..19 has a
  // span of 9, so a typical width of 17 passes and 18 does not.
  if (!(x.c == g.ch[0] && g.count >= 2 && x.tw < 2 * (g.right[0] - g.left[0]) && x.c != 'B')) return false;
  if (g.score[0] < x.t - 4) {
    x.k = g.right[0];
    x.t = g.score[0];
    return true;
  }
  // A 'P' may even lose up to 4 points if it stays under 25; the cut then goes to the start of the
  // second piece.
  if (x.c == 'P' && g.score[0] < x.t + 5 && g.score[0] < 25) {
    x.k = g.left[1];
    x.t = g.score[0];
    return true;
  }
  return false;
}

bool ToFirstBottomGapPiece(TypicalCut& x) {
  const PieceSet& b = x.ps.ctx.work->bottom_gap_pieces;
  // Same test on the bottom-gap pieces, except that any better score is enough.
  if (!(x.c != 0 && x.c == b.ch[0] && b.count >= 2 && x.tw < 2 * (b.right[0] - b.left[0]) && b.score[0] < x.t)) {
    return false;
  }
  x.k = b.right[0];
  x.t = b.score[0];
  return true;
}

bool ToRememberedCut(TypicalCut& x) {
  const RememberedCut& m = x.ps.ctx.work->cut;
  // Column -1 means that no cut was remembered for this cell.
  if (m.column == -1) return false;
  if (x.c == m.ch && m.score < x.t && x.c != 'B' && x.c != 't') {
    x.k = m.column;
    x.t = m.score;
    return true;
  }
  // A different character may replace the one read, but only with a lead of more than 20 points.
  if (IsCapDS(m.ch) && m.score < x.t - 20) {
    x.k = m.column;
    x.c = m.ch;
    x.t = m.score;
    return true;
  }
  return false;
}

bool ToOtherCuts(TypicalCut& x) {
  const PieceSet& g = x.ps.p;
  if (x.c == '4' && g.ch[0] == '-' && g.score[0] == 0 && x.t >= 56 && g.count >= 4) {
    x.k = g.right[0];
    x.t = 0;
    return true;
  }
  // The cut already sits on the piece's end, so only the character and the score are replaced.
  if (g.score[0] + 5 < x.t && x.k == g.right[0] && IsWideCap(x.c) && IsWideCap(g.ch[0])) {
    x.c = g.ch[0];
    x.t = g.score[0];
    return true;
  }
  const RememberedCut& second = x.ps.ctx.work->second_cut;
  if (x.c == second.ch && second.column != -1 && x.t >= second.score + 8) {
    x.k = second.column;
    x.c = second.ch;
    x.t = second.score;
    return true;
  }
  return false;
}

struct CutImprovement {
  const char* name;
  bool (*run)(TypicalCut& x);
};

// A step has to leave the cut untouched when it returns false, because the next one compares
// against the same character and score.
constexpr CutImprovement kCutImprovements[] = {
    {.name = "wider L", .run = WidenL},
    {.name = "first gap piece", .run = ToFirstGapPiece},
    {.name = "first bottom-gap piece", .run = ToFirstBottomGapPiece},
    {.name = "remembered cut", .run = ToRememberedCut},
    {.name = "other cuts", .run = ToOtherCuts},
};

// Refuses heads that are likely fragments of a larger letter, such as 'A' out of 'N', and those
// whose width does not suit the line: with an 'M' width of 20, a typical width of 16 is too narrow
// and 17 is accepted.
bool Acceptable(const TypicalCut& x, int S) {
  const LineResult& r = *x.ps.ctx.result;
  if (!IsWideCap(x.c)) return false;
  if (x.c == 'A' && x.ch == 'N') return false;
  if (x.c == 'F' && x.ch == 'R' && x.t > 50 && S < 70) return false;
  if (x.c == 'M' && x.tw + 3 < r.m_width) return false;
  if (x.c == 'B' && x.k - x.ps.c.left - r.capital_width > 4) return false;
  return true;
}

// The column the rest starts at, after a head that ends at column k - 1.
int RestStart(const TypicalCut& x) {
  const CellColumns col{x.ps.ctx, x.ps.c.left, x.ps.c.right};
  auto F = [&](int c) { return col.Top(c); };
  auto G = [&](int c) { return col.Gap(c); };
  int u = x.k;
  if (x.c == 'M' && AbsBelow(F(u), F(u - 1), 2) && DiffAbove(F(u), F(u - 2), 5) && AbsBelow(G(u - 1), G(u - 2), 2)) {
    // The rest of an 'M' is judged one column earlier, so it can start inside the head's last
    // column.
    u = x.k - 1;
  }
  const Opt e = F(u), f = F(u + 1), f2 = F(u + 2), g0 = G(u), g1 = G(u + 1);
  // Without measures on both sides of the cut, the default applies: skip the cut column and start
  // after it.
  if (!e || !f || !g0 || !g1) return u + 1;
  const int D = std::abs(*g0 - *g1);
  const PieceSet& p = x.ps.p;
  // A cut on the end of one of the first two pieces is kept as a real boundary and takes the
  // default, unless the head is '6'.
  const bool off_pieces = (u != p.right[0] && u != p.right[1]) || x.c == '6';
  if (!(off_pieces && (*f - *e < 6 || D > 3))) return u + 1;
  // Returning u keeps the cut column in the rest. Top rows 5 and 4 with gaps 10 and 12 give D = 2
  // and return u.
  if ((D <= 4 || *e - *f >= -2) && (D <= 2 || *e - *f > 0)) {
    if (D > 1 || DiffBelow(f2, f, 5)) return u;
    return x.c == '0' ? u + 2 : u;
  }
  if (DiffAbove(f2, f, 5) && AbsAtMost(G(u + 2), g1, 2)) return u + 2;
  return u + 1;
}

bool EndsInC0(const LineResult& r) {
  return r.count > 1 && ToUpperChar(r.text[r.count - 2]) == 'C' && r.text[r.count - 1] == '0';
}

}  // namespace

int SplitAtTypicalWidth(LineContext& ctx, int ch, int) {
  Pieces ps(ctx);
  const LineResult& res = *ctx.result;
  const int L = ps.c.left, R = ps.c.right, w = ps.c.width, i = ps.i;
  const int S = res.current.score[0];
  // An 'M' between "C0" and a cell pre-read as 'P' stays whole. The index test must come before
  // the look at the next cell.
  if (ch == 'M' && EndsInC0(res) && i < ctx.count - 1 && CellAt(ctx, i + 1)->prepass_char == 'P') return 0;
  const int tw = res.typical_width;
  if (!(tw > 0 && tw < w && tw >= 7 && tw < 32)) return 0;
  const int k = RefineSplitColumn(ctx, L + tw, i);
  if (!(L < k && k < R - 2)) return 0;
  if (ch != 0 && S <= 50) return 0;

  const BoxReading first = ps.Read(L, k - 1);
  const int t0 = first.score;
  if (first.ch == 0) return 0;
  const CharBox* last = LastBox(ctx);
  // Two short small letters should sit level; a head starting more than 5 rows above the last
  // character is refused.
  if (IsShortSmall(LastChar(ctx)) != 0 && IsShortSmall(first.ch) != 0 && t0 < 60 && last != nullptr &&
      last->top - first.tight.top > 5) {
    return 0;
  }
  if (first.ch == 'G' && t0 > 65) return 0;

  TypicalCut x{.ps = ps, .ch = ch, .tw = tw, .k = k, .c = first.ch, .t = t0};
  for (const CutImprovement& step : kCutImprovements) {
    if (step.run(x)) break;
  }

  const PieceSet& g = ps.p;
  // A head that reads the same as the whole cell gives no ground for a split. The improved score
  // x.t decides here, while t0 from the first read is what gets recorded.
  if (x.t <= 65 && x.c != ch && x.c != 'Q' && Acceptable(x, S)) {
    return AppendHeadKeepRest(ps, x.c, L, x.k - 1, t0, RestStart(x));
  }
  if (x.c == '-' && x.t == 0 && ch == 0) {
    // If the first gap piece is the same perfect dash, the rest starts at the second piece, which
    // skips the blank between them.
    const int rest = g.ch[0] == '-' && g.score[0] == 0 ? g.left[1] : x.k;
    return AppendHeadKeepRest(ps, '-', L, x.k, t0, rest);
  }
  if (x.c == 'W' && x.t <= 70) {
    const BoxReading r = ps.Read(x.k, R);
    if (r.ch == 'W' && r.score <= 70) return AppendTwo(ps, 'W', L, x.k, x.t, 'W', x.k, R, r.score);
  }
  if (IsLetterChar(x.c) != 0 && x.t > 60) {
    // With a doubtful head the width is measured from the right instead: right 60 and typical
    // width 14 try 47..60 as the tail. Only a good capital there justifies reading all that
    // precedes it as one head.
    const int k2 = RefineSplitColumn(ctx, R - tw + 1, i);
    const BoxReading tail = ps.Read(k2, R);
    if (!(IsWideCap(tail.ch) && tail.score < 60)) return 0;
    const BoxReading d = ps.Read(L, k2 - 1);
    const bool mark = d.ch == ',' || d.ch == '-' || d.ch == '.';
    if (d.ch != 0 && d.score < 70 && (!mark || d.score <= 60)) {
      return AppendHeadKeepRest(ps, d.ch, L, k2, d.score, k2);
    }
  }
  return 0;
}

}  // namespace mirrit::travel
