// The first wide-cell member: the cell cut into column pieces at the peaks
// of its ink-gap profile, decided from the readings of the pieces.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/cell_cut.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/gap_piece_reading.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {
namespace {

// The column profile at x (first-ink row, bottom gap); a column outside the
// band has no value and every comparison naming it fails.
struct ColumnProfile {
  const Pieces& ps;
  // Writes the values to `out` in the order of `xs` and stops at the first column without one, so
  // `out` may be partly filled on false. The caller sizes `out` to the list and reads it only
  // after true.
  bool Tops(std::initializer_list<int> xs, int* out) const {
    int k = 0;
    for (const int x : xs) {
      const auto v = ps.Top(x);
      if (!v) return false;
      out[k++] = *v;
    }
    return true;
  }
  bool Gaps(std::initializer_list<int> xs, int* out) const {
    int k = 0;
    for (const int x : xs) {
      const auto v = ps.BottomGap(x);
      if (!v) return false;
      out[k++] = *v;
    }
    return true;
  }
};

// The middle column of pieces 0 and 1 moved one column right onto a
// bottom-gap peak under a level top, or (with `rise`) onto a top peak over
// a level bottom gap.
int PairMiddle(const Pieces& ps, bool rise) {
  const int o = (ps.p.left[0] + ps.p.right[1]) / 2;
  const ColumnProfile prof{ps};
  int t[4], b[4];
  // The arrays hold columns o-1 to o+2, so index 2 is the candidate o+1. If one of the four has no
  // value, the plain middle stands. Example: with o = 20, level tops and bottom gaps 2, 2, 5, 3 at
  // columns 19 to 22, the result is 21.
  if (!prof.Tops({o - 1, o, o + 1, o + 2}, t) || !prof.Gaps({o - 1, o, o + 1, o + 2}, b)) return o;
  const bool gap_peak = b[0] == b[1] && b[2] > b[1] && b[2] > b[3] && t[0] == t[1] && t[1] == t[2] && t[2] == t[3];
  const bool top_peak = b[0] == b[1] && b[1] == b[2] && b[2] == b[3] && t[0] < t[1] && t[1] < t[2] && t[2] > t[3];
  // `||` binds tighter than `?:`, so either peak selects o + 1.
  return gap_peak || (rise && top_peak) ? o + 1 : o;
}

// Step 2.2: a "0" before a wide capital that is a "C" once its last column
// goes to the next piece.
void ZeroBeforeCapital(Pieces& ps, int k) {
  PieceSet& p = ps.p;
  // Two trial readings around the shared border: the "0" without its last column, and the capital
  // with that column added. Lower scores are better throughout.
  const BoxReading o = ps.Read(p.left[k - 1], p.right[k - 1] - 1);
  const BoxReading a = ps.Read(p.right[k - 1], p.right[k]);
  const int t = o.score, w = a.score;
  const LineResult& r = *ps.ctx.result;
  // A line ending in "DI" relaxes the limit for the "C" to any score under 40. The count must
  // exceed 2, so a line holding just "DI" does not qualify.
  const bool after_di = r.count > 2 && r.text[r.count - 2] == 'D' && r.text[r.count - 1] == 'I';
  auto move_left = [&] {
    --p.right[k - 1];
    --p.left[k];
  };
  // The capital must keep its character and may not become both 5 or more worse and worse than 30.
  // Example: a "0" scored 45 yields to a "C" scored 38, since 38 is at most 45 - 5 and at most 40;
  // against a "0" scored 42 it needs the "DI" case. The capital keeps its old score although its
  // box grows.
  if (o.ch == 'C' && a.ch == p.ch[k] && !(w >= p.score[k] + 5 && w > 30) &&
      (t <= 32 || (t <= p.score[k - 1] - 5 && t <= 40) || (after_di && t < 40))) {
    p.ch[k - 1] = 'C';
    p.score[k - 1] = t;
    // Both edges move together, so the column changes owner without leaving a gap or an overlap.
    move_left();
  } else if (a.ch == '0' && o.ch == 'C' && (w <= p.score[k] - 5 || w <= 30) && p.ch[k] == 'D' &&
             ((t <= p.score[k - 1] - 5 && t <= 40) || t < 30)) {
    p.ch[k - 1] = 'C';
    p.ch[k] = '0';
    p.score[k - 1] = t;
    move_left();
  }
}

}  // namespace

// Works in the shared piece set: edges are corrected while the pieces are read from left to right,
// and the corrected set is what DecideWideCellFromPieces goes on with when this returns 0.
int ReadPiecesAsDigits(LineContext& ctx) {
  Pieces ps(ctx);
  PieceSet& p = ps.p;
  const CharCell& c = ps.c;
  const int n = SplitAtGapPeaks(ctx, c.left, c.top, c.right, c.bottom, ps.i, p.left, p.right);
  p.count = n;
  if (n < 2 || n > 9) return 0;
  int digits = 0;
  for (int k = 0; k < n; ++k) {
    BoxReading r = ps.Read(p.left[k], p.right[k]);
    int last_cls = r.list.cls[0];
    p.ch[k] = r.ch;
    p.score[k] = r.score;
    // A dash at most three columns wide is treated as unread; if it is piece 0, the sign test near
    // the end can still recover it.
    if (p.ch[k] == '-' && p.right[k] - p.left[k] <= 2) p.ch[k] = 0;
    if (k >= 1 && p.ch[k - 1] == '0' && IsWideCap(p.ch[k]) && p.score[k] <= 50) {
      ZeroBeforeCapital(ps, k);
      // -1 lies outside the range 17 to 24 tested below, so the class fallback cannot act on a
      // reading that the border move has made stale.
      last_cls = -1;
    }
    if (k >= 1 && p.score[k] < 60) {
      const int x = p.right[k - 1];
      const auto top_in = ps.Top(x - 1), top_at = ps.Top(x);
      const auto gap_in = ps.BottomGap(x - 1), gap_at = ps.BottomGap(x);
      // At the last column of the previous piece the ink both starts more than 3 rows higher and
      // ends more than 4 rows higher than one column before, which marks it as part of another
      // stroke. It is cut off only if the remainder reads as a "0" under 30.
      if (top_in && top_at && gap_in && gap_at && *top_in - *top_at > 3 && *gap_at - *gap_in > 4) {
        r = ps.Read(p.left[k - 1], x - 1);
        last_cls = r.list.cls[0];
        if (r.ch == '0' && r.score < 30) {
          p.ch[k - 1] = '0';
          p.score[k - 1] = r.score;
          --p.right[k - 1];
        }
      }
    }
    // A very poor "0" may be a capital with a column of its neighbour attached. The column goes to
    // piece k + 1 before the loop reads that piece, so its reading already includes it; the last
    // piece has no neighbour to take it.
    if (p.ch[k] == '0' && p.score[k] >= 90) {
      r = ps.Read(p.left[k], p.right[k] - 1);
      last_cls = r.list.cls[0];
      if (IsWideCap(r.ch) && r.score < 45) {
        p.ch[k] = r.ch;
        p.score[k] = r.score;
        --p.right[k];
        if (k + 1 < n) --p.left[k + 1];
      }
    }
    if (p.ch[k] == 0 && last_cls >= 17 && last_cls <= 24) p.ch[k] = LatinClassChar(last_cls);
    // A poor digit much wider than the digit before it probably holds more than one glyph.
    // Example: after a piece with right - left of 10 the limit is 2 * 10 - 4 = 16, so a span of 17
    // is cleared. This must precede the count below.
    if (k >= 1 && IsDigitNotOne(p.ch[k - 1]) && IsDigitNotOne(p.ch[k]) && p.score[k] > 90 &&
        2 * (p.right[k - 1] - p.left[k - 1]) - 4 < p.right[k] - p.left[k]) {
      p.ch[k] = 0;
    }
    if (IsDigitNotOne(p.ch[k])) ++digits;
  }
  if (digits == n && n > 2) {
    ps.AppendPieces(0, n - 1);
    return 1;
  }
  // Two digits are weaker evidence than three, so equal digits and pairs with an "8" are left to
  // the later readings.
  if (digits == n && n == 2 && p.ch[0] != p.ch[1] && p.ch[0] != '8' && p.ch[1] != '8') {
    ps.AppendPieces(0, 1);
    return 1;
  }
  // One piece failed the digit test. The run is still taken if that piece is a leading "." or "-"
  // whose right edge has its first ink at least 4 rows below the cell top.
  if (n >= 3 && digits == n - 1) {
    const auto top = ps.Top(p.right[0]);
    if ((p.ch[0] == '.' || p.ch[0] == '-') && top && *top - c.top >= 4) {
      ps.AppendPieces(0, n - 1);
      return 1;
    }
    if (p.ch[0] == 0) {
      const BoxReading r = ps.Read(p.left[0], p.right[0] - 1);
      if ((r.ch == '.' || r.ch == '-') && r.score < 20) {
        p.ch[0] = r.ch;
        ps.AppendPieces(0, n - 1);
        return 1;
      }
    }
  }
  return 0;
}

// Tries the digit run first, then a "G" recut, the readers by piece count, and last the splits of
// longer cells. An accepted split appends the leading glyphs and hands the remaining columns on; 0
// means that none was accepted.
int DecideWideCellFromPieces(LineContext& ctx, int ch, int last_ch) {
  if (ReadPiecesAsDigits(ctx) != 0) return 1;
  Pieces ps(ctx);
  PieceSet& p = ps.p;
  const CharCell& c = ps.c;
  const int n = p.count;
  if (n < 2) return 0;
  // These point into the shared set, so a later change through `p` shows in them at once.
  const int* l = p.left;
  const int* r = p.right;
  const int* cc = p.ch;
  const int* s = p.score;

  if (n <= 6 && cc[0] == 'G' && IsWideCap(cc[1])) {
    const BoxReading c0 = ps.Read(l[0], r[0] - 1);
    const BoxReading c1 = ps.Read(r[0], r[1]);
    // The "C" is refused only when it is no better than the "G" and also above 20. On success the
    // column taken from the "G" starts the rest.
    if (c0.ch == 'C' && c1.ch == cc[1] && !(c0.score >= s[0] && c0.score > 20) &&
        (c1.score < s[1] + 4 || c1.score < 25)) {
      ps.Append('C', l[0], r[0] - 1, c0.score);
      return ps.KeepRestFrom(l[1] - 1);
    }
  }
  // The order counts: once one reader has appended, the `||` keeps the next from appending the
  // same cell again.
  if (ReadTwoPieces(ctx, ch) != 0 || ReadThreePieces(ctx, ch, last_ch) != 0 || ReadFourPieces(ctx, ch, last_ch) != 0) {
    return 1;
  }
  if (n > 3 && c.width > 30) {
    if (cc[0] == ':' && IsDigitNotOne(cc[1]) && IsDigitNotOne(cc[2]) && s[0] < 40 && s[1] < 40 && s[2] < 40) {
      ps.AppendPieces(0, 2);
      return ps.KeepRestFromPiece(3);
    }
    if (IsWideCap(cc[0]) && IsWideCap(cc[1]) && s[0] < 55 && s[1] < 50) {
      // The longest prefix is tested first, since a shorter one would otherwise win. Requiring n >
      // 5 guarantees that piece 5 exists as the start of the rest.
      if (n > 5 && IsWideCap(cc[2]) && IsWideCap(cc[3]) && IsWideCap(cc[4]) && s[2] < 45 && s[3] < 45 && s[4] < 55) {
        ps.AppendPieces(0, 4);
        return ps.KeepRestFromPiece(5);
      }
      if (n > 4 && IsDigitNotOne(cc[0]) && IsDigitNotOne(cc[1]) && IsDigitNotOne(cc[2]) && s[2] < 70) {
        ps.AppendPieces(0, 2);
        return ps.KeepRestFromPiece(3);
      }
      if (IsCapDS(cc[0]) && cc[1] == 'L' && s[0] < 25 && s[1] < 5) {
        ps.AppendPieces(0, 1);
        return ps.KeepRestFromPiece(2);
      }
      ps.Read(l[2], c.right);
      if ((s[0] < 35 || s[1] < 35) && cc[0] != 'L' && (cc[1] == '0' || cc[1] == 'C' || cc[1] == 'E')) {
        ps.AppendPieces(0, 0);
        return ps.KeepRestFromPiece(1);
      }
      // Both capitals are committed only if their widths differ by less than 8 columns; spans of
      // 20 and 13 pass, 20 and 12 do not.
      if (IsCapDS(cc[0]) && IsCapDS(cc[1]) && s[1] < 45 && std::abs((r[0] - l[0]) - (r[1] - l[1])) < 8) {
        ps.AppendPieces(0, 1);
        return ps.KeepRestFromPiece(2);
      }
    }
    if ((cc[1] == '1' || cc[1] == 'I' || cc[1] == 'L') && IsWideCap(cc[0]) && s[0] < 50) {
      if ((cc[0] == 'C' || cc[0] == '0') && ps.last_scratch <= 45 && s[0] < 30) {
        ps.AppendPieces(0, 0);
        return ps.KeepRestFromPiece(1);
      }
      // A capital followed by a thin stroke may be the two sides of one "U", so both pieces are
      // read again as one box.
      const BoxReading u = ps.Read(l[0], r[1]);
      if (u.ch == 'U' && u.score < 40 && IsWideCap(cc[2])) {
        ps.Append('U', l[0], r[1], u.score);
        return ps.KeepRestFromPiece(2);
      }
    }
  }
  if (cc[0] == 'G' && s[0] < 68) {
    if (r[0] - 1 >= 0) {
      const int16_t* px = ctx.band;
      const int label = ps.i;
      const int lower_in = LastLabelRow(px, ctx.width, r[0] - 1, c.top, r[0] - 1, c.bottom, label, label);
      const int lower_at = LastLabelRow(px, ctx.width, r[0], c.top, r[0], c.bottom, label, label);
      // The ink of this label ends at least two rows lower just before the last column than in it,
      // so that column may be a neighbour's stroke that turned a "C" into a "G".
      if (lower_in - lower_at > 1) {
        const BoxReading g = ps.Read(l[0], r[0] - 1);
        if (g.ch == 'C' && (g.score < s[0] - 10 || g.score <= 5)) {
          p.ch[0] = 'C';
          --p.right[0];
          --p.left[1];
        }
      }
    }
    // Appends the "C" with its trimmed edge if the step above changed the piece, otherwise the
    // "G". The score is that of the "G" in both cases.
    ps.Append(cc[0], l[0], r[0], s[0]);
    return ps.KeepRestFromPiece(1);
  }
  if (n < 3) return 0;
  const int best = ctx.result->current.score[0];
  // A poor first piece may itself hold two glyphs, so it is cut at its middle. Example: edges 10
  // and 31 give k = 20 and the boxes 10 to 19 and 20 to 31.
  if (s[0] >= 65 && IsWideCap(cc[1]) && cc[1] != 'L') {
    const int k = (l[0] + r[0]) / 2;
    const BoxReading v = ps.Read(l[0], k - 1);
    const BoxReading t = ps.Read(k, r[0]);
    if (v.ch == 'E') {
      const bool e_cap = t.score < 30 && IsCapDS(t.ch) && v.score < best - 20 && v.score < 65;
      const bool e_l = v.score < 20 && t.ch == 'L' && IsCapDS(cc[1]) && s[1] < 55 && t.score < 45;
      if (e_cap || e_l) {
        ps.Append('E', l[0], k - 1, v.score);
        ps.Append(t.ch, k, r[0], t.score);
        return ps.KeepRestFromPiece(1);
      }
    }
    if (IsCapDS(cc[0]) && s[1] < 35) {
      const BoxReading x = ps.Read(l[0], r[0] - 1);
      // The narrower reading serves as a check on the score alone; the piece's own character and
      // score are what is appended.
      if (x.score < 60 && x.score < s[0] - 20) {
        ps.Append(cc[0], l[0], r[0] - 1, s[0]);
        return ps.KeepRestFromPiece(1);
      }
    }
  }
  // Pieces 0 and 1 read badly before a good capital, so their border is probably wrong: their
  // joint span is cut afresh near its middle. Two equal characters are refused. For small letters,
  // scores 50 and 28 pass, but 50 and 35 fail because both exceed 30.
  if (IsWideCap(cc[2]) && s[2] <= 47 && ((s[0] > 95 && !IsWideCap(cc[1])) || (cc[0] == 'I' && s[1] > 73))) {
    const int o = PairMiddle(ps, true);
    const BoxReading m = ps.Read(l[0], o - 1);
    const BoxReading nn = ps.Read(o, r[1]);
    const int a = m.score, b = nn.score;
    const bool small = (IsSmallWithDistinctCap(m.ch) != 0 || m.ch == '0') && IsSmallWithDistinctCap(nn.ch) != 0 &&
                       a <= 60 && b <= 45 && !(a > 30 && b > 30) && m.ch != nn.ch;
    const bool caps = IsWideCap(m.ch) && IsWideCap(nn.ch) && (a < 30 || b < 30) && m.ch != nn.ch && a < 40 && b < 40;
    if (small || caps) {
      ps.Append(m.ch, l[0], o - 1, a);
      ps.Append(nn.ch, o, r[1], b);
      if (!small && cc[2] == 'P' && n > 3) {
        ps.Append('P', l[2], r[2], s[2]);
        return ps.KeepRestFromPiece(3);
      }
      return ps.KeepRestFromPiece(2);
    }
  }
  if (cc[0] == 'L' && s[1] > 65 && IsWideCap(cc[2]) && s[2] < 40) {
    const int o = PairMiddle(ps, false);
    const BoxReading a = ps.Read(l[0], o - 1);
    const BoxReading b = ps.Read(o, r[1]);
    if (a.ch == 'L' && a.score < s[0] && IsWideCap(b.ch) && b.score < 40) {
      ps.Append('L', l[0], o - 1, a.score);
      ps.Append(b.ch, o, r[1], b.score);
      return ps.KeepRestFromPiece(2);
    }
  }
  const ColumnProfile prof{ps};
  if (cc[0] == 'I' && IsWideCap(cc[1]) && s[0] < 25 && s[1] < 30 && r[0] > 1) {
    int t[3], b[2];
    // At the border the ink starts more than 10 rows lower than before it and more than 6 lower
    // than after it, and it also ends higher than before. Such a thin bridge confirms the cut
    // between the "I" and the capital.
    if (prof.Tops({r[0] - 1, r[0], r[0] + 1}, t) && prof.Gaps({r[0] - 1, r[0]}, b) && t[1] - t[0] > 10 &&
        t[1] - t[2] > 6 && b[1] - b[0] > 4) {
      ps.AppendPieces(0, 1);
      return ps.KeepRestFromPiece(2);
    }
  }
  if (n < 5 || !IsWideCap(cc[3]) || s[3] > 40 || IsWideCap(cc[0]) || IsWideCap(cc[1]) || IsWideCap(cc[2])) return 0;
  int z = (l[0] + r[2]) / 2;
  int t[4];
  // The top edge jumps up by more than 5 rows at z - 1 and then stays level, so an upright starts
  // there. Example: z = 40 with tops 12, 5, 5, 5 at columns 38 to 41 moves the cut to 39.
  if (prof.Tops({z - 2, z - 1, z, z + 1}, t) && t[0] - t[1] > 5 && std::abs(t[1] - t[2]) <= 1 && t[2] == t[3] &&
      z > 1) {
    --z;
  }
  const BoxReading j = ps.Read(l[0], z - 1);
  const BoxReading i = ps.Read(z, r[2] - 1);
  // Three unread pieces are accepted as "JI" only before a well-read "A"; the "A" itself stays in
  // the rest.
  if (j.ch == 'J' && j.score <= 54 && i.ch == 'I' && i.score <= 29 && cc[3] == 'A' && s[3] <= 29) {
    ps.Append('J', l[0], z - 1, j.score);
    ps.Append('I', z, r[2], i.score);
    return ps.KeepRestFromPiece(3);
  }
  return 0;
}

}  // namespace mirrit::travel
