// Rules that cut one cell at a column into two characters, or peel its
// first character off: at a fixed fraction of its width, at a multiple of a
// line width, between its gap pieces, or at a peak or jump of its gap
// profiles.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/confident_cell_screening.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_text_view.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/split_support.h"

namespace mirrit::travel {
namespace {

bool Wide(int c) { return IsWideCapChar(c) != 0; }
bool CapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Step 3 of SplitCellAtProfilePeaks: the parts either side of the first
// bottom-gap peak.
int SplitAtBottomGapPeakParts(CellSplit& s, int h) {
  LineContext& ctx = s.ctx;
  const int L = s.L, R = s.R;
  BoxReading c = s.Read(L, h);
  // Class 14 counts as a slash whatever character the reading gave, which opens the slash cut
  // further down to it.
  if (c.list.cls[0] == 14) c.ch = '/';
  const BoxReading d = s.Read(h + 1, R);
  if ((Wide(c.ch) && Wide(d.ch) && c.score < 50 && d.score < 50) ||
      (c.ch != 0 && CapDS(d.ch) && c.score < 35 && d.score < 40 && s.S0 > 90)) {
    return s.Two(c, L, h, d, h + 1, R);
  }
  const int t = h + 1 + FirstBottomGapPeak(ctx, h + 1, s.T, R, s.B, s.i);
  if (c.ch == 'I') {
    if (c.score <= 60 && t >= h + 3 && t <= R - 6) {
      const BoxReading at = s.Read(h + 1, t);
      if (at.ch == '@' && at.score < 50) {
        s.Append('I', L, h, c.score);
        s.Append('@', h + 1, t, at.score);
        return s.CutAt(t + 1);
      }
      const BoxReading e = s.Read(L, t);
      if (Wide(e.ch) && e.score <= 45) {
        s.Append(e.ch, L, t, e.score);
        return s.CutAt(t + 1);
      }
    }
  } else if (c.ch == 'F' && t > h + 4 && t < R - 6 && s.S0 >= 86) {
    const BoxReading e = s.Read(L, t);
    if (CapDS(e.ch) && e.score < 30) {
      s.Append(e.ch, L, t, e.score);
      return s.CutAt(t + 1);
    }
  }
  const PieceSet& gp = ctx.work->gap_pieces;
  // With fewer than two pieces r1 is 0, which makes h < r1 below fail, so right[1] is used only
  // when it exists.
  const int r1 = gp.count >= 2 ? gp.right[1] : 0;
  if (IsLetterChar(c.ch) && c.ch != 'I' && c.ch != 'J' && c.score <= 55 && h < r1) {
    const int f1 = s.FirstInkRow(L, h), f2 = s.FirstInkRow(h, h + 1), f3 = s.FirstInkRow(h + 2, r1);
    int cut = h;
    // If ink starts at the same row in the letter and at the cut, and more than 5 rows lower
    // beyond, column h + 1 still belongs to the letter. First rows 4, 4 and 10 move the cut one
    // column right.
    if (f1 == f2 && f3 - f1 > 5) ++cut;
    s.Append(c.ch, L, cut, c.score);
    return s.CutAt(cut + 1);
  }
  if (c.ch == '/' && (c.score < 70 || (LastChar(ctx) == '/' && c.score < 75))) {
    s.Append('/', L, h, c.score);
    return s.CutAt(h + 1);
  }
  // The window starts one column right of the peak; its offset is added to
  // the peak column itself.
  const int v = h + FirstTopGapPeak(ctx, h + 1, s.T, R, s.B, s.i);
  const BoxReading x = s.Read(L, v);
  if (x.ch == 'X' && x.score < 45) {
    s.Append('X', L, v, x.score);
    return s.CutAt(v + 1);
  }
  return 0;
}

}  // namespace

int SplitAtTwoFifths(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  if (ch != 0 || s.W < 26 || s.W > 29) return 0;
  // Integer division: a width of 28 puts m at L + 11, so the left part has 12 columns.
  const int m = s.L + (2 * s.W) / 5;
  const BoxReading a = s.Read(s.L, m), b = s.Read(m + 1, s.R);
  const bool both = a.ch != 0 && b.ch != 0 && a.score < 60 && b.score < 60;
  // After a t, the parts t and p are accepted with a p of up to 69, as in "http".
  const bool tp = LastChar(ctx) == 't' && a.ch == 't' && (b.ch == 'p' || b.ch == 'P') && a.score < 60 && b.score < 70;
  return both || tp ? s.Two(a, s.L, m, b, m + 1, s.R) : 0;
}

int PeelWideM(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  if (s.S0 <= 90 || ch != 0 || s.W <= 50) return 0;
  // A typical_width of 18 gives 24. The M then takes columns L to L + 24, and the rest starts at L
  // + 25; a cell no wider than w has nothing to peel.
  const int w = (4 * ctx.result->typical_width) / 3;
  if (w >= s.W) return 0;
  const BoxReading m = s.Read(s.L, s.L + w);
  if (m.ch != 'M' || m.score >= 40) return 0;
  s.Append('M', s.L, s.L + w, m.score);
  return s.CutAt(s.L + w + 1);
}

int SplitPercentIntoDigits(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  if (ch != '%' || s.W <= 15 || s.S0 <= 80) return 0;
  const int n = FillPiecesWhenEmpty(ctx, PieceKind::kGap, 2, 7);
  const PieceSet& p = ctx.work->gap_pieces;
  if (n != 2 || !IsDigitChar(p.ch[0]) || !IsDigitChar(p.ch[1]) || p.score[0] > 70 || p.score[1] >= 70) return 0;
  s.Append(p.ch[0], p.left[0], p.right[0], p.score[0]);
  s.Append(p.ch[1], p.left[1], p.right[1], p.score[1]);
  return 1;
}

int SplitCellAtProfilePeaks(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  if (s.W <= 5) return 0;
  // A cell read below 80 is left whole, except an M at 75 to 79.
  if (ch != 0 && s.S0 < 80 && !(ch == 'M' && s.S0 >= 75)) return 0;

  const PieceSet& gp = ctx.work->gap_pieces;
  if (ch == 0 && gp.count == 2 && gp.ch[0] == 'I' && gp.ch[1] == 0) {
    const int r = gp.right[0];
    const BoxReading a = s.Read(gp.left[0], r + 1);
    ctx.result->recut_flag = 0;
    const BoxReading b = s.Read(r + 1, R);
    if (Wide(a.ch) && Wide(b.ch) && a.score < 45 && b.score < 40 && a.ch != b.ch) {
      // Both readings took in column r + 1, but the boxes must not overlap, so the second one
      // starts at r + 2.
      return s.Two(a, L, r + 1, b, r + 2, R);
    }
  }

  const int h = L + FirstBottomGapPeak(ctx, L, s.T, R, s.B, s.i);
  // The peak must leave at least 3 columns on the left and 6 on the right. If the parts give 0,
  // the search goes on with the gap jump.
  if (h >= L + 2 && h < R - 5 && SplitAtBottomGapPeakParts(s, h) != 0) return 1;

  const int o = L + FirstBottomGapJump(ctx, L, s.T, R, s.B, s.i);
  if (o > L + 4 && o < R - 5) {
    const BoxReading e = s.Read(L, o), f = s.Read(o + 1, R);
    if (Wide(e.ch) && Wide(f.ch) && e.score < 50 && f.score < 50) return s.Two(e, L, o, f, o + 1, R);
    if (e.ch == 'N' && e.score < 35 && o - L > 14 && o - L < 18) {
      s.Append('N', L, o, e.score);
      return s.CutAt(o + 1);
    }
  }

  if (gp.count < 2) return 0;
  if (gp.ch[0] == '.' && gp.score[0] <= 34 && gp.right[0] - gp.left[0] <= 6 && ch != 'T') {
    s.Append('.', gp.left[0], gp.right[0], gp.score[0]);
    // The rest starts at the second piece, so the blank columns after the period go to neither
    // character.
    return s.CutAt(gp.left[1]);
  }
  if (gp.count < 3) return 0;
  const BoxReading w = s.Read(gp.left[0], gp.right[1]);
  if (!Wide(w.ch) || w.score >= 50) return 0;
  s.Append(w.ch, gp.left[0], gp.right[1], w.score);
  return s.CutAt(gp.left[2]);
}

int SplitByLearnedWidth(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  LineResult& r = *ctx.result;
  if (ch == 0 && r.current.cls[0] == 134 && s.S0 < 60) {
    const int m = (L + R) / 2;
    s.Append('I', L, m, 100);
    s.Append('V', m + 1, R, 100);
    return 1;
  }
  const LineWorkState& w = *ctx.work;
  // Three specks close together count as one dash when their common box is at most 3 high and over
  // 5 times as wide: a height of 2 needs a width of 11.
  if (s.W <= 2 && s.H <= 2 && GapOf(ctx, s.i + 1) <= 2 && GapOf(ctx, s.i + 2) <= 2 && w.triple_height <= 3 &&
      w.triple_width > 5 * w.triple_height) {
    return AppendGroup(ctx, '-', 2, 100);
  }
  // From here on the cell is either rejected or scores 60 or more.
  if (ch != 0 && s.S0 < 60) {
    ScreenAndAppendCell(ctx, ch);
    return 1;
  }

  bool to_word_end = false;
  if (ch == 'I' && s.W > 14) {
    const int m = L + FirstBottomGapPeak(ctx, L, s.T, R, s.B, s.i);
    if (L < m && m < R) {
      const BoxReading a = s.Read(L, m), b = s.Read(m + 1, R);
      if (a.ch == 'J' && b.ch == 'I' && a.score < 30 && b.score < 15 && m - L > 4 && m - L < 9) {
        return s.Two(a, L, m, b, m + 1, R);
      }
    }
  }
  // A character scoring 60 to 80 skips the width cuts and goes straight to the "ma" test at the
  // end.
  if (ch != 0 && s.S0 <= 80) to_word_end = true;

  const int u = r.pair_merge_width;
  if (!to_word_end && u != 0 && (3 * u) / 2 < s.W) {
    const RememberedCut& x2 = w.second_cut;
    // An M is tried at one and a half times the learned width: u of 12 puts the cut at L + 18. The
    // remembered M cut replaces it below only if it lies within 3 columns and scores no worse.
    const int l = L + (3 * u) / 2;
    const BoxReading a = s.Read(L, l);
    const int x = x2.ch == 'M' && a.score >= x2.score && std::abs(l - x2.column) <= 3 ? x2.column : l;
    if (a.ch == 'M' && a.score <= 64) {
      s.Append('M', L, x, a.score);
      return s.CutAt(x + 1);
    }
    if (x2.ch == 'M' && x2.score <= 50 && a.ch == 0) {
      s.Append('M', L, x2.column, x2.score);
      return s.CutAt(x2.column + 1);
    }
    int d = L + u;
    const BoxReading e = s.Read(L, d);
    const PieceSet& gp = w.gap_pieces;
    if (gp.count > 0 && e.ch == gp.ch[0] && gp.score[0] < 60) d = gp.right[0];
    if (Wide(e.ch) && e.score < 60) {
      s.Append(e.ch, L, d, e.score);
      return s.CutAt(d + 1);
    }
  }

  LineTextView view(r);
  const int n = view.length();
  // Takes a poor i or j after "ma" when the next cell reads as a stroke, as in "email". The length
  // of 3 asks for at least one character before the "ma".
  if (n >= 3 && (ch == 'i' || ch == 'j') && std::strncmp(view.text_from(n - 2), "ma", 2) == 0) {
    if (OneOf(ReadLookahead(ctx, s.i + 1), "1Il")) {
      s.Append(ch, L, R, 80);
      return 1;
    }
  }
  return 0;
}

int SplitLComma(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  if (s.S0 <= 64 || s.W < 6 || s.W > 25 || IsAlnumChar(ch)) return 0;
  // Must run before second_cut is read below. It also runs for cells of 10 to 25 columns, which
  // are never split here; SplitByLearnedWidth looks at the same second_cut for an M.
  const int x = RememberDeepestTopGapCut(ctx);
  if (!(s.L < x && x < s.R)) return 0;
  const RememberedCut& cut = ctx.work->second_cut;
  const BoxReading b = s.Read(x + 1, s.R);
  if (cut.ch != 'L' || cut.score >= 25 || b.ch != ',' || s.W >= 10 || b.score >= 70 || ch != 0) return 0;
  s.Append('L', s.L, x, cut.score);
  return s.CutAt(x + 1);
}

int SplitCellAtBottomPeak(LineContext& ctx, int ch) {
  CellSplit s(ctx);
  const int L = s.L, R = s.R;
  const LineResult& r = *ctx.result;
  const int cw = r.capital_width;
  if (ch != 0 && s.S0 <= 81 && ch != '~') return 0;
  if ((ch == '1' || ch == '6') && s.W <= 12 && s.S0 < 90) return 0;
  if (ch == 'N' && s.S0 < 90 && s.W < 20 && std::abs(cw - s.W) <= 1) return 0;

  BoxReading a{}, b{};
  // The N test further down reads a even when no peak lies inside the cell; 0 makes it fail then.
  a.ch = 0;
  const int h = L + FirstBottomGapPeak(ctx, L, s.T, R, s.B, s.i);
  if (L < h && h < R) {
    a = s.Read(L, h);
    b = s.Read(h + 1, R);
    // A left part level with the right at the top and ending in its upper half is taken for the
    // flag of a 1, so the cell stays whole: with b's bottom at 30, a must end by row 15.
    if (ch == '1' && std::abs(a.tight.top - b.tight.top) <= 1 && a.tight.bottom <= b.tight.bottom / 2 &&
        (b.ch == 'I' || b.ch == '1')) {
      return 0;
    }
    if (ch == 0 && Wide(a.ch) && Wide(b.ch) && a.score < 75 && b.score < 60 && std::min(a.score, b.score) < 45) {
      return s.Two(a, L, h, b, h + 1, R);
    }
    if (Wide(a.ch) && a.score < 50) {
      s.Append(a.ch, L, h, a.score);
      return s.CutAt(h + 1);
    }
    const LineWorkState& w = *ctx.work;
    // When the parts and all three piece sets read poorly, the cut is tried once more, one column
    // further left.
    if (ch == 0 && a.ch == 0 && b.ch == 0 && FirstPieceScore(w.gap_pieces) > 80 &&
        FirstPieceScore(w.bottom_gap_pieces) > 80 && FirstPieceScore(w.top_gap_pieces) > 80) {
      const BoxReading c = s.Read(L, h - 1);
      if (Wide(c.ch) && c.score < 50) {
        s.Append(c.ch, L, h - 1, c.score);
        return s.CutAt(h);
      }
    }
  }

  const int n = FillPiecesWhenEmpty(ctx, PieceKind::kGap, 2, 7);
  const PieceSet& p = ctx.work->gap_pieces;
  if (n == 2 && a.ch == 'N' && ch == 'M') {
    // The M is tried at one and a half times the first piece's width: a piece of 12 columns gives
    // 18. It must also beat the score of the N.
    const int k = (3 * (p.right[0] - p.left[0] + 1)) / 2;
    const BoxReading e = s.Read(p.left[0], p.left[0] + k - 1), f = s.Read(p.left[0] + k, p.right[1]);
    if (e.ch == 'M' && IsAlnumChar(f.ch) && e.score < a.score && e.score < 60 && f.score < 50) {
      return s.Two(e, p.left[0], p.left[0] + k - 1, f, p.left[0] + k, p.right[1]);
    }
  }

  if (cw > 0 && ch == 0 && s.W > cw + 3) {
    const int l = R - cw;
    const BoxReading x = s.Read(L, l - 1), y = s.Read(l, R);
    if ((x.ch == 'I' && y.ch == 'N' && x.score < 40 && y.score < 40) || (x.ch == 'M' && y.ch == 'E' && x.score < 60)) {
      return s.Two(x, L, l - 1, y, l, R);
    }
  }

  const int m = FlatRightGapStart(ctx, L, s.T, R, s.B, s.i);
  if (m <= 1 || m >= s.W - 1) return 0;
  const int x = L + m;
  const BoxReading c = s.Read(L, x - 1), d = s.Read(x, R);
  const int ink = LastLabelRow(ctx.band, ctx.width, x, s.T, R, s.B, s.i, s.i) - s.FirstInkRow(x, R) + 1;
  if (c.ch == 'I' && (x - 1 - L == 1 || x - 1 - L == 2) && ink <= 4 && s.W > 10 && GapOf(ctx, s.i + 2) > 3) {
    s.Append('I', L, x - 1, c.score);
    s.Append('-', x, R, d.score);
    return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
