// Capitals that are really two glyphs: an "R" joined to the next cell, a
// wide cell led by a capital of the line's capital width, a "U" that is
// "IJ" or "L/", an "M" that is "W", "N1", "X", "IM" or "IE", an "H" that is
// a capital and a stroke, two pieces or a "W", and a "J" that is ":/",
// "JI" or ".I".
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/line_text_view.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/split_support.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

bool Wide(int c) { return IsWideCapChar(c) != 0; }
bool CapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }
// strchr also matches the terminating zero of the set, so without the first test a 0 (no
// character) would belong to every set.
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Cells i and i+1 read as one glyph into the pair reading; its score.
int ReadPairReading(CellSplit& s, int* ch) {
  const CharCell* next = CellAt(s.ctx, s.i + 1);
  // Without a next cell *ch is left alone and 1000 fails the callers' limits; they start their
  // character at 0, so their 'W' test fails too.
  if (next == nullptr) return 1000;
  const LineWorkState& w = *s.ctx.work;
  *ch = ReadPair(s.ctx, s.i, s.i + 1, s.L, w.pair_top, next->right, w.pair_bottom);
  return s.ctx.result->pair.score[0];
}

bool EndsWith(const LineContext& ctx, const char* tail) {
  const LineResult& r = *ctx.result;
  const int n = static_cast<int>(std::strlen(tail));
  return r.count >= n && std::strncmp(r.text + r.count - n, tail, n) == 0;
}

}  // namespace

// Cuts the "R" at its deepest top gap and reads the right part together with cell i+1. Both
// readings must pass CapDS. The second character then covers cell i+1, so the index steps onto it
// and that cell is not read again.
int SplitRAndJoinNext(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  if (ch != 'R' || s.S0 <= 64 || s.i + 1 >= ctx.count) return 0;
  const CharCell& next = ctx.cells[s.i + 1];
  const LineWorkState& w = *ctx.work;
  const int g = s.L + DeepestTopGapColumnFirst(ctx, s.L, s.T, s.R, s.B, s.i);
  const BoxReading a = s.Read(s.L, g);
  const BoxReading b = ReadBox(ctx, s.i, s.i + 1, g + 1, w.pair_top, next.right, w.pair_bottom);
  if (!CapDS(a.ch) || !CapDS(b.ch)) return 0;
  const CandidateList& ahead = ctx.result->lookahead;
  // The lookahead can veto: if its extra[2] and extra[3] are both set, extra[2] must be the
  // character just read. The left part must beat the whole cell by more than 10: with S0 = 70, 59
  // passes and 60 fails.
  if ((ahead.extra[3] != 0 && ahead.extra[2] != 0 && ahead.extra[2] != b.ch) || a.score >= s.S0 - 10 ||
      b.score >= 40) {
    return 0;
  }
  s.Append(a.ch, s.L, g, a.score);
  AppendLineChar(ctx, b.ch, g + 1, w.pair_top, next.right, w.pair_bottom, b.score, s.i, s.i + 1);
  ++ctx.index;
  return 1;
}

// Tries cuts in a fixed order and takes the first that fits: near one capital width, then, for
// cells of at least two widths, an "M" or "W" at one and a half, one width less two columns, and
// last the gap pieces. Only the gap-piece branch places the whole cell; the others append the left
// glyph and cut behind it.
int SplitAtCapitalWidth(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, cw = ctx.result->capital_width;
  if (cw == 0 || s.W - cw < 6) return 0;
  const int x = L + cw;
  const BoxReading m = s.Read(L, x);
  const int l = m.score;
  if ((IsSmallLikeCap(m.ch) || IsCapLikeSmall(m.ch)) && l < 40) {
    s.Append(m.ch, L, x, l);
    return s.CutAt(x + 1);
  }
  const LineWorkState& w = *ctx.work;
  if (CapDS(m.ch)) {
    if (l < 50) {
      s.Append(m.ch, L, x, l);
      return s.CutAt(x + 1);
    }
    // A weak reading at x still stands when two columns fewer give the same character under 52.
    // The cut then falls between the two widths tried.
    const BoxReading d = s.Read(L, x - 2);
    if (d.ch == m.ch && d.score < 52) {
      s.Append(m.ch, L, x - 1, l);
      return s.CutAt(x);
    }
    // The wider box reads "B", the narrower one "E": a few columns of the next glyph can close an
    // "E" into a "B". The "E" needs the further evidence gathered below.
    if (d.ch == 'E' && m.ch == 'B') {
      int e = x - 2;
      bool take = Ge(Minus(s.Ink(x - 1), s.Ink(x - 2)), 4) && d.score < 50;
      if (!take) {
        const PieceSet &gp = w.gap_pieces, &tp = w.top_gap_pieces;
        const bool signs = (gp.ch[0] != 0 && gp.count > 1) || (tp.ch[0] != 0 && tp.count > 1) || w.second_cut.ch != 0;
        if (s.W > 50 && !signs) {
          take = true;
        } else if (s.W > 100 && FirstPieceScore(gp) >= 80 && w.cut.column == -1 && w.second_cut.column > 0 &&
                   w.second_cut.score >= 80 && l >= 80 && gp.count >= 4) {
          // W > 100 implies W > 50, so this point is reached only when signs holds; one column
          // less must then still read "E", at 40 or better.
          const BoxReading e3 = s.Read(L, x - 3);
          if (e3.ch == 'E' && e3.score <= 40) {
            take = true;
            e = x - 3;
          }
        }
      }
      if (take) {
        s.Append('E', L, e, l);
        return s.CutAt(e + 1);
      }
    }
    const BoxReading wider = s.Read(L, x + 1);
    if (wider.ch == m.ch && wider.score < 60 && s.S0 >= 90 && s.W >= 46) {
      s.Append(m.ch, L, x, l);
      return s.CutAt(x + 1);
    }
  }

  if (s.W < 2 * cw) return 0;
  int e = RefineSplitColumn(ctx, L + (3 * cw) / 2, s.i);
  BoxReading c = s.Read(L, e);
  if ((c.ch == 'M' || c.ch == 'W') && c.score < 60) {
    s.Append(c.ch, L, e, c.score);
    return s.CutAt(e + 1);
  }
  e = L + cw - 2;
  c = s.Read(L, e);
  if (CapDS(c.ch) && ((c.score < 35 && s.S0 > 90 && ch == 0) || (c.score < 50 && s.S0 > 100 && s.W > 60))) {
    s.Append(c.ch, L, e, c.score);
    return s.CutAt(e + 1);
  }
  if (c.ch == 'L' && Ge(Minus(s.Ink(e), s.Ink(e + 1)), 11)) {
    s.Append('L', L, e, c.score);
    return s.CutAt(e + 1);
  }
  const PieceSet& gp = w.gap_pieces;
  if (s.W > 2 * cw + 2 && gp.count == 3 && CapDS(gp.ch[2]) && gp.score[2] <= 45) {
    // The third piece stands as read, and the first two are cut anew to give the middle capital
    // about one capital width. With cw = 20 and gp.left[2] = 60, d is 40: the stroke ends at 40
    // and the capital starts at 41.
    const int d = gp.left[2] - cw;
    const BoxReading p = s.Read(L, d), q = s.Read(d + 1, gp.right[1]);
    if (OneOf(p.ch, "I1") && CapDS(q.ch) && p.score < 40 && q.score < 45) {
      s.Append(p.ch, L, d, p.score);
      s.Append(q.ch, d + 1, gp.right[1], q.score);
      s.Append(gp.ch[2], gp.left[2], gp.right[2], gp.score[2]);
      return 1;
    }
  }
  return 0;
}

int SplitUIntoIJ(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  if (ch != 'U' || s.S0 <= 38) return 0;
  RememberedCut& cut = ctx.work->second_cut;
  // A column already remembered on entry blocks the attempt: it is cleared to -1, and a later call
  // can try again.
  if (cut.column != -1) {
    cut.column = -1;
    return 0;
  }
  int l = L + DeepestTopGapColumn(ctx, L, s.T, R, s.B, s.i);
  cut.column = l;
  if (l < L + 2 || l > R - 3) {
    cut.column = -1;
    return 0;
  }
  // Column l, the gap itself, is left out of both readings, but the left box that is appended
  // includes it.
  BoxReading a = s.Read(L, l - 1), b = s.Read(l + 1, R);
  if ((a.ch == 'I' && b.ch == 'J' && a.score < 20 && b.score < 20) ||
      (a.ch == 'L' && b.ch == '/' && a.score < 20 && b.score <= 45 && s.S0 > 50)) {
    return s.Two(a, L, l, b, l + 1, R);
  }
  // Second try, with the cut moved left and only after text ending in "BE". The stroke may read as
  // "(" or "l" and is still written as "I".
  const BoxReading c = s.Read(L, l - 2), j = s.Read(l - 1, R);
  if (EndsWith(ctx, "BE") && j.ch == 'J' &&
      ((OneOf(c.ch, "(l") && j.score <= 42 && c.score <= 40) || (c.ch == 'I' && j.score <= 30 && c.score <= 55))) {
    s.Append('I', L, l - 1, c.score);
    s.Append('J', l, R, j.score);
    return 1;
  }
  cut.column = -1;
  l = L + FirstBottomGapPeak(ctx, L, s.T, R, s.B, s.i);
  if (!(L + 1 < l && l < R - 1)) return 0;
  a = s.Read(L, l);
  b = s.Read(l + 1, R);
  // Column l has to be a peak of the margin: neighbouring values 2, 6, 4 pass, since 6 - 2 > 3 and
  // 6 - 4 > 1.
  if (Gt(Minus(s.Margin(l), s.Margin(l - 1)), 3) && Gt(Minus(s.Margin(l), s.Margin(l + 1)), 1) && a.ch == 'I' &&
      b.ch == 'J' && b.score <= s.S0 - 15 && a.score <= s.S0 - 5) {
    return s.Two(a, L, l, b, l + 1, R);
  }
  return 0;
}

// Tries "W" with the next cell, "N" and a stroke, "X", then a stroke before "M" or "E". The bottom
// gap pieces and the second cut are shared work state, filled here only when unset; a piece count
// that does not fit goes back to 0, so the next user splits again.
int SplitCapitalM(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R, cw = ctx.result->capital_width;
  if (ch != 'M' || s.S0 < 40) return 0;
  const CharCell* next = s.i + 1 < ctx.count ? &ctx.cells[s.i + 1] : nullptr;
  if (next != nullptr && s.S0 > 65 && next->width < 6 && next->height < s.H / 2 && next->gap <= 1 &&
      std::abs(next->top - s.T) <= 1) {
    int w = 0;
    const int score = ReadPairReading(s, &w);
    if (w == 'W' && score <= 40) return AppendGroup(ctx, 'W', 1, score);
  }

  int last_column = 0;
  PieceSet& bp = ctx.work->bottom_gap_pieces;
  if (s.S0 > 60 && s.W > 25) {
    if (bp.count == 0) SplitCellIntoPieces(ctx, PieceKind::kBottomGap);
    if (bp.count == 3) {
      const BoxReading a = s.Read(bp.left[0], bp.right[1]), b = s.Read(bp.left[2], bp.right[2]);
      last_column = bp.right[1];
      if (a.ch == 'N' && OneOf(b.ch, "I1") && a.score < 40 && b.score < 40) {
        return s.Two(a, L, bp.right[1], b, bp.right[1] + 1, R);
      }
    } else {
      bp.count = 0;
    }
  }
  RememberedCut& cut = ctx.work->second_cut;
  if (s.S0 >= 70 && s.W > 9 && cut.column == -1) {
    const int x = L + DeepestTopGapColumn(ctx, L, s.T, R, s.B, s.i);
    cut.column = x;
    last_column = x;
    if (L < x && x < R) {
      const BoxReading left = s.Read(L, x);
      cut.ch = left.ch;
      cut.score = left.score;
      s.Read(x + 1, R);
    } else {
      // Records that there was no left part to read; SplitAtCapitalWidth takes ch 0 as no sign of
      // a cut.
      cut.ch = 0;
      cut.score = 255;
    }
    if (bp.count == 0) SplitCellIntoPieces(ctx, PieceKind::kBottomGap);
    if (bp.count == 2) {
      ReadEveryPiece(ctx, bp);
      if (bp.ch[0] == 'X' && bp.score[0] < 60) {
        s.Append('X', bp.left[0], bp.right[0], bp.score[1]);
        return s.CutAt(bp.left[1]);
      }
    } else {
      bp.count = 0;
    }
  }
  if (s.S0 > 60 && s.W > 25 && cw > 10 && last_column < R) {
    // Four thirds of cw, rounded up, measured from the right edge: cw = 20 leaves the "M" 27
    // columns, x + 1 to R.
    const int x = R - (4 * cw + 2) / 3;
    const BoxReading a = s.Read(L, x), b = s.Read(x + 1, R);
    if (a.ch == 'I' && b.ch == 'M' && a.score < 30 && b.score < 45) return s.Two(a, L, x, b, x + 1, R);
  }
  if (s.S0 <= 50 || s.W <= 25 || cw <= 15) return 0;
  const int x = R - cw;
  const BoxReading a = s.Read(L, x), b = s.Read(x + 1, R);
  if (a.ch == 'I' && b.ch == 'E' && a.score < 30 && b.score < 35) return s.Two(a, L, x, b, x + 1, R);
  return 0;
}

int ResolveCapitalH(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R, cw = ctx.result->capital_width;
  LineResult& r = *ctx.result;
  if (ch != 'H' || s.S0 < 30) return 0;
  const int p = LastChar(ctx);
  const CharCell* next = CellAt(ctx, s.i + 1);

  // At the line start the next cell, itself a capital, serves as the ruler: if this cell is more
  // than 8 columns wider, the surplus on the right may be a separate stroke.
  if (s.i == 0 && next != nullptr && s.W - next->width > 8 && CapDS(next->prepass_char) && s.W > 25) {
    const int f = L + next->width;
    if (CountColumnsWithThreeRuns(ctx, f, s.T, R, s.B) == 0) {
      const BoxReading a = s.Read(L, f - 1), b = s.Read(f, R);
      if (CapDS(a.ch) && a.ch != 'E' && OneOf(b.ch, "I1") && a.score < 35 && b.score < 35) {
        return s.Two(a, L, f, b, f + 1, R);
      }
    }
  }
  const CharBox* last = LastBox(ctx);
  if (IsSmallWithDistinctCap(p) && last != nullptr && last->right + 1 >= L && last->top - s.T > 3) {
    // A small letter touching the cell, with its top more than 3 rows lower, discredits the "H".
    // 300 is written to both the result and the local copy because the tests below read s.S0; it
    // passes the early exit and lets the left half alone justify a split.
    r.current.score[0] = 300;
    s.S0 = 300;
  }
  // A fairly well read "H" of normal height and width stays whole, unless the character before it
  // is "H" or "0".
  if (p != 'H' && p != '0' && s.S0 < 70 && (r.capital_top == -1 || s.T - r.capital_top < 3) && s.W > cw - 8) return 0;

  const int f = FindBottomPartSplit(ctx, s.i, s.i, L, s.T, R, s.B);
  // The halves meet at the middle: W = 21 reads L to L + 9 and L + 10 to R, both without the
  // bottom f rows.
  const int h = L + s.W / 2;
  const BoxReading a = ReadBox(ctx, s.i, s.i, L, s.T, h - 1, s.B - f);
  const BoxReading b = ReadBox(ctx, s.i, s.i, h, s.T, R, s.B - f);
  if ((OneOf(a.ch, "l1") && s.S0 == 300) || (OneOf(b.ch, "I1") && b.score <= 56 && a.tight.top - b.tight.top >= 5 &&
                                             OneOf(a.ch, "I1") && a.score <= 44)) {
    return s.Two(a, L, h, b, h + 1, R);
  }
  const PieceSet& gp = ctx.work->gap_pieces;
  if (gp.count == 2 && OneOf(gp.ch[0], "I1") &&
      ((IsSmallWithDistinctCap(gp.ch[1]) && gp.score[0] < 30 && gp.score[1] < 30 && s.S0 > 70) ||
       (s.S0 > 70 && Wide(gp.ch[1]) && gp.score[1] < 40))) {
    s.Append(gp.ch[0], gp.left[0], gp.right[0], gp.score[0]);
    s.Append(gp.ch[1], gp.left[1], gp.right[1], gp.score[1]);
    return 1;
  }
  const CharCell& c = CurrentCell(ctx);
  // A "W" broken in two: the next cell touches this one, starts at the same height and ends at
  // least 7 rows higher, and only the pair has about the capital width. With cw = 30, a cell of 20
  // and a pair of 28 qualify.
  if (next == nullptr || std::abs(s.W - cw) < 5 || s.S0 < 80 || next->gap != 0 || c.gap <= 10 ||
      s.B - next->bottom < 7 || std::abs(s.T - next->top) > 1 || std::abs(ctx.work->pair_width - cw) > 4) {
    return 0;
  }
  int w = 0;
  const int score = ReadPairReading(s, &w);
  return w == 'W' ? AppendGroup(ctx, 'W', 1, score) : 0;
}

int SplitCapitalJ(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  if (ch != 'J') return 0;
  if (s.W < 8 || s.S0 < 50) {
    int found = -1;
    for (int x = L + 1; x < R && found < 0; ++x) {
      // A narrow or well read "J" is split only if some column's margin spikes above both
      // neighbours: 2, 10, 3 passes with differences of 8 and 7. A spike at L + 1 does not count.
      if (Ge(Minus(s.Margin(x), s.Margin(x - 1)), 7) && Gt(Minus(s.Margin(x), s.Margin(x + 1)), 6)) found = x;
    }
    if (found < 0 || found == L + 1) return 0;
  }
  const int x = RememberDeepestTopGapCut(ctx);
  const RememberedCut& cut = ctx.work->second_cut;
  if (L < x && x < R) {
    const BoxReading b = s.Read(x + 1, R);
    // The left reading comes from the remembered cut, so the call that sets x has to run first.
    if (cut.ch == ':' && (cut.score < 46 || cut.score < s.S0 - 20) && b.ch == '/' && b.score <= 65 &&
        HasBlankRowInUpperPart(ctx, L, s.T, x, s.B) != 0) {
      s.Append(':', L, x, cut.score);
      s.Append('/', x + 1, R, b.score);
      return 1;
    }
  }
  const int c = L + DeepestBottomGapColumnFirst(ctx, L, s.T, R, s.B, s.i);
  if (L + 2 < c && c < R - 1) {
    const BoxReading a = s.Read(L, c), b = s.Read(c + 1, R);
    if ((a.ch == 'J' && b.ch == 'I' && a.score < s.S0 - 15 && b.score < 20) ||
        (a.ch == '.' && b.ch == 'I' && a.score < 20 && b.score <= 20 && s.S0 > 50)) {
      return s.Two(a, L, c, b, c + 1, R);
    }
  }
  int k = 0;
  Opt deepest = s.Ink(L);
  for (int o = 1; o < s.W; ++o) {
    if (Gt(s.Ink(L + o), deepest)) {
      deepest = s.Ink(L + o);
      k = o;
    }
  }
  // The first two columns must be level and the third at least 11 lower, as in 20, 20, 9. The dot
  // then runs to one column past the first maximum of Ink.
  if (!(Eq(s.Ink(L), s.Ink(L + 1)) && Ge(Minus(s.Ink(L), s.Ink(L + 2)), 11))) return 0;
  const BoxReading a = s.Read(L, L + k + 1), b = s.Read(L + k + 2, R);
  if (a.ch != '.' || b.ch != 'I' || a.score != 0 || b.score > 19 || s.S0 < 61) return 0;
  s.Append('.', L, L + k + 1, 0);
  s.Append('I', L + k + 2, R, b.score);
  return 1;
}

}  // namespace mirrit::travel
