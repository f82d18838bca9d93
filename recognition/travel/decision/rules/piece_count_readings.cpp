// The readings of a wide cell by the number of its gap pieces: which
// characters two, three or four pieces hold, from their own readings and
// from re-readings of merged pieces.
#include <cstring>

#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/rules/gap_piece_reading.h"
#include "recognition/travel/decision/rules/wide_cells.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

bool IsTwoToNine(int c) { return c >= '2' && c <= '9'; }
// strchr also finds the terminating zero, so without the first test a missing reading (0) would
// match every set.
bool IsOneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
bool IsUpper(int c) { return IsUpperChar(c) != 0; }

// The decided text ends with `tail` before its last `skip` characters.
bool TextEndsWith(const LineResult& r, const char* tail, int skip = 0) {
  // With text "ABEI", tail "BE" and skip 1, the comparison starts at 4 - 1 - 2 = 1 and matches.
  // The length check keeps that start from going negative.
  const int n = static_cast<int>(std::strlen(tail));
  if (r.count < n + skip) return false;
  return std::strncmp(r.text + r.count - skip - n, tail, n) == 0;
}

}  // namespace

// The first rule that matches decides, so the order of the tests matters; 0 means none did and
// nothing was appended. Lower scores are better, and S is the score of the whole cell read as one
// character, which several rules require to be poor before they split it.
int ReadTwoPieces(LineContext& ctx, int ch) {
  Pieces ps(ctx);
  PieceSet& p = ps.p;
  if (p.count != 2) return 0;
  const CharCell& c = ps.c;
  const LineResult& r = *ctx.result;
  const int S = r.current.score[0];
  int c0 = p.ch[0], s0 = p.score[0];
  const int c1 = p.ch[1], s1 = p.score[1];
  auto both = [&] {
    ps.AppendPieces(0, 1);
    return 1;
  };
  // Settles only the first piece and passes the second to KeepRestFromPiece, whose result becomes
  // the result of the rule.
  auto first_and_rest = [&] {
    ps.AppendPieces(0, 0);
    return ps.KeepRestFromPiece(1);
  };
  // A badly read second piece in a cell hardly wider than a capital suggests a cut through one G,
  // so the cell stays whole with its own best score.
  if (ch == 'G' && s1 >= 60 && c.width <= r.capital_width + 3) {
    ps.Append('G', c.left, c.right, c.best_score);
    return 1;
  }
  // Tests whether the D is really a 0 by moving the cut one column left. The first piece must read
  // the same with a better score, and the 0 may score at most 3 worse than the D unless it is
  // under 25: with s1 = 20, a 23 passes and a 25 fails. The appended boxes keep the original cut.
  if (c1 == 'D' && IsWideCap(c0)) {
    const BoxReading a = ps.Read(p.left[0], p.right[0] - 1);
    const BoxReading b = ps.Read(p.right[0], p.right[1]);
    if (a.ch == c0 && b.ch == '0' && a.score < s0 && (b.score < s1 + 4 || b.score < 25)) {
      ps.Append(a.ch, p.left[0], p.right[0], a.score);
      ps.Append('0', p.left[1], p.right[1], b.score);
      return 1;
    }
    if (c0 == 'L' && s0 < 30) return both();
  }
  if (IsWideCap(c0) && IsWideCap(c1) && s0 < 58 && s1 < 57) return first_and_rest();
  if (IsDigitNotOne(c0) && IsDigitNotOne(c1) && s0 < 60 && s1 < 60) return both();
  if (c0 == '(' && ((IsDigitNotOne(c1) && s0 <= 34 && s1 < 40) ||
                    (IsWideCap(c1) && IsUpper(c1) && s0 <= 24 && s1 <= 24) || (c1 == 'T' && s1 < 20 && s0 <= 45))) {
    return both();
  }
  if (c0 == '-' && s0 <= 64 && ch != 'T' && IsDigitNotOne(c1) && s1 < 30) return both();
  if (c0 == '-' && s0 < 10 && ch != 'T' && IsWideCap(c1) && s1 < 60) return first_and_rest();
  if (ch == 'L' && (c0 == ',' || c0 == '.') && c1 == 'L' && S > 80 && s0 < 45 && s1 < 20) return both();
  // A stroke before P is split off when both pieces score at most 40, or when both are under 50
  // and beat the whole cell by more than 30. With S = 85, scores of 48 and 45 pass the second way,
  // since both are below 55.
  if ((c0 == 'I' || c0 == '1') && S > 50 &&
      ((c1 == 'P' && ((s0 <= 40 && s1 <= 40) || (s0 < S - 30 && s1 < S - 30 && s0 < 50 && s1 < 50))) ||
       ((c1 == ':' || c1 == 'L') && s1 < 30 && s0 < S - 30))) {
    return both();
  }
  if (c0 == 'J' && c1 == 'I' && s0 < 40 && s1 <= 40 && S > 50) return both();
  if ((c0 == '7' || c0 == '2') && (c1 == '7' || c1 == '2') && s0 <= 64 && s1 <= 70 && S >= 86) return both();
  if (c0 == '/' && c1 == 'F' && s1 < 45 && s0 < S - 10) return both();
  // A good letter after a poor first piece gives that piece a second reading without its last
  // column. The result is written back into the piece set because AppendPieces is given only piece
  // indexes.
  if (s0 > 60 && s1 < 40 && IsLetterChar(c1) != 0) {
    const BoxReading a = ps.Read(p.left[0], p.right[0] - 1);
    if ((a.score < 40 && IsAlnumChar(a.ch) != 0) || (a.ch == '/' && c1 == 'F' && s1 < 20 && a.score < s0)) {
      p.ch[0] = c0 = a.ch;
      p.score[0] = s0 = a.score;
      return both();
    }
  }
  // Pairs of well-read digits have already returned, so this catches a sound first digit whose
  // neighbour is still unsettled and leaves that neighbour open.
  if (IsTwoToNine(c0) && s0 < 55) return first_and_rest();
  if (c0 == '0' && s0 <= 54 && IsTwoToNine(c1) && s1 <= 60) return both();
  if (c0 == 'W' && s0 < 45) return first_and_rest();
  if (c.top <= r.capital_top && S >= 70 && IsCapDS(c0) && (IsUpper(c1) || c1 == '1') && s0 < 45 && s1 < 50) {
    return both();
  }
  if (s0 < 60 && s1 < 35 && IsTwoToNine(c1) && !IsWideCap(ch) && S > 85) return both();
  if (r.code_char_count == 43 && IsUpper(c1) && c0 == 'P' && s1 <= 65 && c.width >= 45 && c.width <= 65) {
    return both();
  }
  return 0;
}

// Works on the pieces as they were read, without merging any. Most rules append all three at once;
// a leading E settles only itself. A leading L is turned away before any rule runs.
int ReadThreePieces(LineContext& ctx, int, int) {
  Pieces ps(ctx);
  PieceSet& p = ps.p;
  if (p.count != 3 || p.ch[0] == 'L') return 0;
  const int c0 = p.ch[0], c1 = p.ch[1], c2 = p.ch[2];
  const int s0 = p.score[0], s1 = p.score[1], s2 = p.score[2];
  const LineResult& r = *ctx.result;
  auto all = [&] {
    ps.AppendPieces(0, 2);
    return 1;
  };
  // Scores count here only when a 1 is among the pieces: 5, 1, 7 with a first score of 45 is
  // refused, while 5, 3, 7 passes whatever its scores.
  const bool has_one = c0 == '1' || c1 == '1' || c2 == '1';
  if ((IsDigitChar(c1) != 0 || c1 == 'D' || c1 == 'B') && IsDigitChar(c0) != 0 && IsDigitChar(c2) != 0 &&
      !(has_one && (s0 >= 40 || s1 >= 70 || s2 >= 50))) {
    return all();
  }
  // The first piece must be wide enough for a capital: a right minus left of 20 gives 3 * 20 / 2 =
  // 30, so capital_width must be below 30.
  if (IsCapDS(c0) && IsWideCap(c0) && r.capital_width < 3 * (p.right[0] - p.left[0]) / 2 && IsWideCap(c2) && s0 <= 55 &&
      s2 < 55) {
    if (c0 == 'E') {
      ps.AppendPieces(0, 0);
      return ps.KeepRestFromPiece(1);
    }
    if (IsWideCap(c1) && !IsCapDS(c1) && c1 != 'V' && s1 <= 52) return all();
    if (c0 == 'A' && c1 == 'I' && (c2 == '0' || c2 == 'L') && s1 < 55) return all();
  }
  if (c0 == 'J' && c1 == 'I' && IsWideCap(c2) && s2 < 50) {
    const auto top_end = ps.Top(p.right[0]);
    const auto top_next = ps.Top(p.left[1]);
    // Good scores are enough alone. Weaker ones also need both top profile values, at the end of
    // the J and the start of the I, to exist and be under 2; they are tested before being
    // dereferenced.
    if ((s0 < 10 && s1 < 25) || (s0 < 25 && s1 < 30 && top_end && top_next && *top_end < 2 && *top_next < 2)) {
      return all();
    }
  }
  if (c0 == 'I') {
    if (c1 == 'J' && c2 == 'I' && s0 < 15 && s1 < 30 && s2 < 15) return all();
    if (IsCapDS(c1) && IsCapDS(c2) && ((s0 <= 54 && s1 <= 34 && s2 <= 34) || (s0 <= 29 && s1 <= 54 && s2 <= 39))) {
      return all();
    }
    if (c1 == '0' && IsWideCap(c2) && s1 < 55 && s2 < 40) return all();
  }
  if (r.count > 2 && TextEndsWith(r, "DI") && c0 == 'S' && c1 == 'C' && c2 == '0') return all();
  const CharCell& c = ps.c;
  // A colon reading is believed only if the upper part of the first piece has a blank row.
  if (c0 == ':' && s0 <= 59 && HasBlankRowInUpperPart(ctx, c.left, c.top, p.right[0], c.bottom) != 0 && IsWideCap(c1) &&
      IsWideCap(c2) && s1 <= 39 && s2 <= 39) {
    return all();
  }
  if ((c0 == ')' || c0 == '(') && IsDigitNotOne(c1) && IsDigitNotOne(c2)) return all();
  if (c2 == ')' && IsDigitNotOne(c0) && IsDigitNotOne(c1)) return all();
  return 0;
}

// Tries the pieces as read, then the first three merged, then the two halves, then the middle two
// merged. Each stage runs only if the earlier ones did not return, so moving a rule can change
// which reading wins.
int ReadFourPieces(LineContext& ctx, int, int last_ch) {
  Pieces ps(ctx);
  PieceSet& p = ps.p;
  if (p.count != 4) return 0;
  const CharCell& c = ps.c;
  const LineResult& r = *ctx.result;
  const int* l = p.left;
  const int* rt = p.right;
  const int c1 = p.ch[1], c2 = p.ch[2], c3 = p.ch[3];
  const int s0 = p.score[0], s1 = p.score[1], s2 = p.score[2], s3 = p.score[3];
  int c0 = p.ch[0];
  auto two_and_rest = [&] {
    ps.AppendPieces(0, 1);
    return ps.KeepRestFromPiece(2);
  };
  if (IsDigitNotOne(c0) && IsDigitNotOne(c1) && s0 < 45 && s1 < 40 && (s0 < 30 || s1 < 30)) return two_and_rest();
  // The last character is checked through last_ch, so the text test skips it and looks for the B
  // before it.
  if (c0 == 'I' && c1 == 'J' && s0 < 35 && s1 < 30 && last_ch == 'E' && TextEndsWith(r, "B", 1)) {
    return two_and_rest();
  }
  const BoxReading x = ps.Read(l[0], rt[2]);
  if (x.ch == 'W' && x.score < 45) {
    ps.Append('W', l[0], rt[2], x.score);
    return ps.KeepRestFromPiece(3);
  }
  if (x.ch == 'M' && IsWideCap(c3) && x.score < 55 && s3 < 30) {
    const int16_t* px = ctx.band;
    const int top_m = FirstLabelRow(px, ctx.width, l[0], c.top, rt[2], c.bottom, ps.i, ps.i);
    const int top_3 = FirstLabelRow(px, ctx.width, l[3], c.top, rt[3], c.bottom, ps.i, ps.i);
    // The last piece must start more than 3 rows below the M: with the M at row 10, row 14 passes
    // and row 13 does not.
    if (top_3 - top_m > 3) {
      ps.Append('M', l[0], rt[2], x.score);
      ps.Append(c3, l[3], c.right, 100);
      return 1;
    }
  }
  // From here v with score t is the left half, pieces 0 and 1 merged, and w with score u is the
  // right half, pieces 2 and 3.
  const BoxReading vr = ps.Read(l[0], rt[1]);
  const BoxReading wr = ps.Read(l[2], c.right);
  const int v = vr.ch, t = vr.score, w = wr.ch, u = wr.score;
  if (IsOneOf(v, "+1I") && IsDigitNotOne(c2) && IsDigitNotOne(c3) && s2 < 40 && s3 < 40 && t < 55) {
    ps.Append(v, l[0], rt[1], t);
    ps.AppendPieces(2, 3);
    return 1;
  }
  if (v == 'H' && t <= 39) {
    ps.Append('H', l[0], rt[1], t);
    return ps.KeepRestFromPiece(2);
  }
  if (v == 'W' && w == 'W' && t <= 70 && u <= 70 && last_ch == 'W') {
    ps.Append('W', l[0], rt[1], t);
    ps.Append('W', l[2], c.right, u);
    return 1;
  }
  auto two_and_w = [&](int third) {
    ps.AppendPieces(0, 1);
    ps.Append(third, l[2], c.right, u);
    return 1;
  };
  auto v_then_pieces = [&](int first) {
    ps.Append(first, l[0], rt[1], t);
    ps.AppendPieces(2, 3);
    return 1;
  };
  if (r.count > 2 && TextEndsWith(r, "BE", 1) && IsOneOf(last_ch, "I1") && (c0 == ')' || c0 == 'J') && c1 == 'I' &&
      w == 'N') {
    // The first piece may have been read as ')', so the J is stored in the piece set before
    // two_and_rest appends from it.
    p.ch[0] = c0 = 'J';
    return two_and_rest();
  }
  // One half may be weak if the other is sound: 70 with 50 passes, 60 with 60 does not.
  if (IsDigitNotOne(v) && IsDigitNotOne(w) && t <= 75 && u < 75 && (t < 58 || u < 58)) {
    ps.Append(v, l[0], rt[1], t);
    ps.Append(w, l[2], c.right, u);
    return 1;
  }
  if (IsWideCap(c0) && IsWideCap(c1) && IsWideCap(w) && w != c1 && c1 != c0 && s0 < 30 && s1 < 30 && u < 30) {
    return two_and_w(w);
  }
  // The right half serves only as evidence here; its pieces go on to KeepRestFromPiece instead of
  // being appended as w.
  if (IsCapDS(c0) && IsCapDS(c1) && IsCapDS(w) && s0 <= 20 && s1 < 20 && u < 55) return two_and_rest();
  if (c0 == 'L' && IsCapDS(c1) && w == 'M') return two_and_w('M');
  if (c0 == 'J' && c1 == 'I' && IsCapDS(w) && u < 45 && s0 < 50 && s1 < 40) return two_and_w(w);
  if ((IsCapDS(c0) || c0 == 'J') && c1 == 'I' && IsUpper(w) && w != 'I' && w != 'J' && s0 < 40 && s1 < 40 && u < 40 &&
      (s0 < 20 || s1 < 20 || u < 30)) {
    return two_and_w(w);
  }
  if (IsCapDS(v) && t < 25 && c2 == 'I' && c3 == '0' && s2 < 40 && s3 < 40) return v_then_pieces(v);
  if (v == 'N' && (IsCapDS(c2) || c2 == '0') && IsWideCap(c3) && IsUpper(c3) && t < 80 && s2 < 30 && s3 < 35) {
    return v_then_pieces('N');
  }
  if (v == '0' && (IsDigitChar(c2) != 0 || c2 == 'D') && IsDigitChar(c3) != 0 && t <= 49 && s2 <= 50 && s3 <= 49) {
    return v_then_pieces('0');
  }
  // Appends the outer pieces around the merged middle. The scores are parameters because some
  // callers record a fixed 100 in place of the measured ones.
  auto first_y_last = [&](int y, int sc0, int sy, int sc3) {
    ps.Append(c0, l[0], rt[0], sc0);
    ps.Append(y, l[1], rt[2], sy);
    ps.Append(c3, l[3], rt[3], sc3);
    return 1;
  };
  if (IsCapDS(c0) && IsCapDS(c3) && s0 <= 44 && s3 <= 44) {
    const BoxReading y = ps.Read(l[1], rt[2]);
    if (IsCapDS(y.ch) && y.score <= 59) return first_y_last(y.ch, 100, 100, 100);
  }
  // Every path in this block returns. It is skipped only when neither of the first two pieces is
  // alphanumeric but together they read as a digit other than 1 scoring at most 54; that digit is
  // then appended below and the rest passed on.
  if (IsAlnumChar(c0) != 0 || IsAlnumChar(c1) != 0 || IsDigitChar(v) == 0 || t > 54 || v == '1') {
    const BoxReading yr = ps.Read(l[1], rt[2]);
    const int y = yr.ch, z = yr.score;
    // The merged middle must beat at least one of the two pieces it replaces.
    const bool caps = IsWideCap(c0) && IsWideCap(y) && IsWideCap(c3) && (z < s1 || z < s2);
    if (caps && z < 70 && s0 < 45 && s3 <= 45) return first_y_last(y, 100, 100, 100);
    // Allows weaker outer pieces in return for a better middle: 50, 50, 46 fails the rule above on
    // its first score but passes here, and keeps its measured scores.
    if (caps && z < 55 && s0 < 55 && s3 < 48) return first_y_last(y, s0, z, s3);
    if (caps && s0 < 20 && c3 == 'A' && y == 'M' && z <= 60) {
      ps.AppendPieces(0, 0);
      ps.Append('M', l[1], rt[2], z);
      return ps.KeepRestFromPiece(3);
    }
    if (c0 == 'I' && s0 <= 40 && (IsCapDS(y) || IsSmallLikeCap(y) != 0) && IsCapDS(c3) && z < 40 && s3 < 40) {
      return first_y_last(y, s0, z, s3);
    }
    if (c0 == '-' && s0 < 10 && IsWideCap(y) && IsWideCap(c3) && z < 45 && s3 < 45) {
      return first_y_last(y, 100, 100, 100);
    }
    if (IsWideCap(c0) && c0 != 'U' && IsWideCap(c3) && c3 != 'U' && y == 'U' && s0 < 30 && z < 40 && s3 < 30) {
      ps.Append(c0, l[0], rt[0], 100);
      ps.Append('U', l[1], rt[2], 100);
      return ps.KeepRestFromPiece(3);
    }
    return 0;
  }
  ps.Append(v, l[0], rt[1], t);
  return ps.KeepRestFromPiece(2);
}

}  // namespace mirrit::travel
