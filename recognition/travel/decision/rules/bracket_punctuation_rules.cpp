// Rules for a cell read as an opening bracket or as punctuation that may be
// the left part of a broken glyph: a bracket followed by a character, or
// the left half of a "0", "@", "C" or "6"; a mark that belongs to the next
// cell, or one too low to be anything.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// strchr also finds the terminating zero, so a rejected character 0 has to be refused first.
bool IsOneOf(int ch, const char* set) { return ch != 0 && std::strchr(set, ch) != nullptr; }

// The bracket over cell i and the look-ahead character over cell i+1, as
// two characters.
int BracketPair(LineContext& ctx, int ch, int c, int sc) {
  const CharCell& a = CurrentCell(ctx);
  const CharCell& b = ctx.cells[ctx.index + 1];
  AppendLineChar(ctx, ch, a.left, a.top, a.right, a.bottom, ctx.result->current.score[0], ctx.index, ctx.index);
  AppendLineChar(ctx, c, b.left, b.top, b.right, b.bottom, sc, ctx.index + 1, ctx.index + 1);
  // The look-ahead cell is used up too, so the index steps onto it; answering 1 says the cell is
  // settled.
  ++ctx.index;
  return 1;
}

// Cells i..i+2 read as "0" (or "@") under a score limit.
bool GroupReads(LineContext& ctx, int k, int ch, int right, int below, BoxReading* out) {
  *out = ReadGroup(ctx, k, CurrentCell(ctx).left, right);
  return out->ch == ch && out->score < below;
}

}  // namespace

// Tries the plain answer first: a well-read next cell stays a character of its own. Only then are
// two or three cells merged, or a neighbour cut so that its left part completes the glyph. Moving
// the merges up would let them swallow a well-read character. Answer 0 means that no test took the
// cell.
int ResolveOpeningBracket(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  if (i >= n - 1 || (ch != '(' && ch != '<')) return 0;
  const CharCell& cur = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int L = cur.left, R = cur.right, T = cur.top, B = cur.bottom, W = cur.width, H = cur.height;
  const int s0 = r.current.score[0];

  // r refers to the live result, so the look-ahead score can be taken only after this reading.
  const int c = ReadLookahead(ctx, i + 1);
  const int sc = r.lookahead.score[0];
  const int g1 = GapOf(ctx, i + 1), g2 = GapOf(ctx, i + 2);
  // A gap of more than 3 normally separates the cells; the characters in the set can still be a
  // fragment of the same glyph, so they go on.
  if (g1 > 3 && !IsOneOf(c, "),1Il")) return 0;

  // 0 and 1 are missing here because either can come from a broken 0: 0 has a stricter limit below
  // and 1 goes on to the later tests.
  if (c >= '2' && c <= '9' && sc <= 49 && g1 >= 1) return BracketPair(ctx, ch, c, sc);
  if (c == '(' && sc <= 39 && s0 <= 49) {
    if (ch == '(' && std::abs(T - next.top) <= 1 && B > next.bottom + 3) return 0;
    return BracketPair(ctx, ch, c, sc);
  }
  if (c == '0' && sc <= 24) return BracketPair(ctx, ch, c, sc);
  if (IsCapWithDistinctSmall(c) && sc < 45 && g1 > 0) return BracketPair(ctx, ch, c, sc);
  if (IsWideCapChar(c) && sc <= 29 && g1 >= 1 && s0 <= 29) return BracketPair(ctx, ch, c, sc);

  const bool third = i + 2 < n;
  const CharCell& after = ctx.cells[i + 2];  // a copy of the last cell when there is no third
  BoxReading g;
  if (third && g1 <= 1 && g2 <= 1) {
    // The merged reading must also beat the bracket itself: at s0 = 25 the limit is 25, at s0 = 70
    // it is 40.
    if (w.triple_width < 16 && std::abs(next.height - H) <= 2 && std::abs(after.height - H) <= 2 &&
        GroupReads(ctx, 2, '0', after.right, std::min(s0, 40), &g)) {
      return AppendGroup(ctx, '0', 2, g.score);
    }
    const bool inside = IsOneOf(c, ",.") && T < after.top && after.bottom < B && w.triple_width <= 14;
    // With H = 20 the middle height must differ by more than 17, so a piece of 2 rows passes and
    // one of 3 does not.
    const bool short_middle =
        w.triple_width <= 29 && H - 3 < std::abs(H - next.height) && std::abs(H - after.height) <= 1;
    if ((inside || short_middle) && GroupReads(ctx, 2, '0', after.right, 40, &g)) {
      return AppendGroup(ctx, '0', 2, g.score);
    }
  }
  if (third && w.triple_width <= 29 && R >= next.left && next.right >= after.left &&
      GroupReads(ctx, 2, '@', after.right, 76, &g)) {
    return AppendGroup(ctx, '@', 2, g.score);
  }

  const int wp = w.pair_width;
  if (wp < 18 && std::abs(W - next.width) <= 3 && H > 10 && next.height > 10 && std::abs(H - next.height) <= 3) {
    int p = 0;
    const int sp = ReadPairScore(ctx, &p);
    // A pair that looks like ( ) is merged at whatever score it has, and a D from the two curved
    // halves becomes 0.
    if (c == ')') return AppendGroup(ctx, p == 'D' ? '0' : p, 1, sp);
    const CandidateList& pair = r.pair;
    if (((p == '0' && sp < 54) || (pair.cls[0] == 77 && pair.cls[1] == 15 && pair.score[1] < 60)) &&
        (sp < 40 || c == 'I' || c == '1')) {
      return AppendGroup(ctx, p, 1, sp);
    }
    if (p == '6' && sp < 50 && sc > 60) return AppendGroup(ctx, '6', 1, sp);
    if (p == '0' && std::abs(H - next.height) <= 1 && c == ',' && sc > 65) return AppendGroup(ctx, '0', 1, sp);
  }
  if (third && std::abs(W - after.width) <= 2 && H > 10 && next.height < 3 && next.width < 3 && after.height > 10 &&
      std::abs(H - after.height) <= 3 && w.triple_width < 15 && GroupReads(ctx, 2, '0', after.right, 60, &g)) {
    return AppendGroup(ctx, '0', 2, g.score);
  }
  if (third && w.triple_width <= 30 && g1 == 0 && g2 == 0 && GroupReads(ctx, 2, '@', after.right, 65, &g)) {
    return AppendGroup(ctx, '@', 2, g.score);
  }
  // Scores up to 24 were paired above, so this keeps a 0 scoring 25 to 44 from being cut or merged
  // below.
  if (c == '0' && sc < 45) return 0;

  // The merged glyph is assumed to be one digit wide. With L = 100 and d = 12 the cut is at 112,
  // so the next cell must start before it and end at 115 or later; d = 0 means no width is known.
  const int d = r.digit_width, x = L + d;
  if (!((wp >= 24 && wp >= 2 * d) || d == 0 || next.left >= x || x >= next.right - 2) &&
      GroupReads(ctx, 1, '0', x, 45, &g)) {
    return HalfMerge(ctx, '0', x, 1, g.score);
  }
  if (wp <= 27 && g1 <= 3 && std::abs(wp - d) <= 1) {
    int p = 0;
    const int sp = ReadPairScore(ctx, &p);
    if (p == '0' && sp <= 54 && !IsWideCapChar(c)) return AppendGroup(ctx, '0', 1, sp);
    if (T >= next.top + 6 && std::abs(B - next.bottom) <= 1 && sp < sc) return AppendGroup(ctx, p, 1, sp);
  }
  if (!(!third || (w.triple_width >= 24 && w.triple_width >= 2 * d) || d == 0 || after.left >= x ||
        x >= after.right - 2 || g2 >= 2 || g1 >= 2) &&
      GroupReads(ctx, 2, '0', x, 50, &g)) {
    return HalfMerge(ctx, '0', x, 2, g.score);
  }
  if (g1 <= 1 && wp < 30 && (c == '@' || sc > 95)) {
    int p = 0;
    const int sp = ReadPairScore(ctx, &p);
    if ((p == '@' || p == 'C') && sp < sc - 20) return AppendGroup(ctx, p, 1, sp);
  }
  if (g1 <= 2 && wp > 18 && (!PairValid(ctx) || r.pair.extra[2] == 0) && sc > 60 && (c == 0 || c == 'H')) {
    // The peak is an offset within the cell, hence the added left edge. It supplies a cut that
    // does not depend on the digit width.
    const int top_x = next.left + FirstTopGapPeak(ctx, next.left, next.top, next.right, next.bottom, i + 1);
    if (next.left < top_x && top_x < next.right - 4 && GroupReads(ctx, 1, '0', top_x, 36, &g)) {
      return HalfMerge(ctx, '0', top_x, 1, g.score);
    }
    const int bottom_x = next.left + FirstBottomGapPeak(ctx, next.left, next.top, next.right, next.bottom, i + 1);
    // Here the character alone decides, whatever its score, and 25 is recorded in place of the
    // measured score.
    if (next.left < bottom_x && bottom_x < next.right - 4 && GroupReads(ctx, 1, '0', bottom_x, 1 << 20, &g)) {
      return HalfMerge(ctx, '0', bottom_x, 1, 25);
    }
  }
  if (wp >= d || g1 > 3 || g2 != 0 || w.triple_width < d + 3 || !third) return 0;
  const int x2 = after.left + FirstTopGapPeak(ctx, after.left, after.top, after.right, after.bottom, i + 2);
  if (!(after.left < x2 && x2 < after.right - 4)) return 0;
  return GroupReads(ctx, 2, '0', x2, 55, &g) ? HalfMerge(ctx, '0', x2, 2, g.score) : 0;
}

// Only weakly read marks are treated. The merged pair is weighed against the next cell alone; if
// that settles nothing, the next cell is split at its gap peaks and the mark joined to the first
// piece. Triples and stacked dots come last. Answer 1 without an append drops the mark.
int MergePunctuationFragment(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  if (!(ch == 0 || IsOneOf(ch, ",-.~")) || r.current.score[0] <= 60) return 0;
  const int g1 = GapOf(ctx, i + 1);
  if (g1 > 1 || w.pair_width > 105 || i + 1 >= n) return 0;
  const CharCell& cur = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const int L = cur.left, R = cur.right, T = cur.top, B = cur.bottom, W = cur.width, H = cur.height;
  const int wp = w.pair_width;

  // Too short for the line: dropped.
  if (H < 3 * ctx.height / 5) return 1;

  // Fresh readings are made for a pair under 25 wide, up to 32 with no gap, or up to 50 when R is
  // 3 or more past next.left; other pairs use what the two lists already hold.
  if (!(wp >= 25 && (wp > 32 || g1 != 0) && (wp > 50 || R - next.left < 3))) {
    int unused = 0;
    ReadPairScore(ctx, &unused);
    ReadLookahead(ctx, i + 1);
  }
  const int p = r.pair.extra[2], sp = r.pair.score[0];
  const int c = r.lookahead.extra[2], sc = r.lookahead.score[0];

  const CharCell* before = CellAt(ctx, i - 1);
  if (ch == '-' && p == 'J' && r.current.score[0] <= 20 && i > 0 && before != nullptr && T > before->bottom + 1 &&
      T > next.bottom + 1) {
    return 0;
  }
  // A well-read character that merging would change is kept apart, so this must come before the
  // merges.
  if (c != p && IsWideCapChar(c) && sc < 30) return 0;

  if (IsAlnumChar(p) && sp <= 35) return AppendGroup(ctx, p, 1, sp);
  if (c == p && sp < 65 && (p == ')' || p == '(') && B + 1 < next.top) return AppendGroup(ctx, p, 1, sp);
  if (IsWideCapChar(p) && sp < 60 && H > 10 && wp < 15) return AppendGroup(ctx, p, 1, sp);
  if (c == p && sp <= 80 && sc > 75 && p != 0) return AppendGroup(ctx, p, 1, sp);
  if ((p == '6' && sp <= 80) || (p == '4' && sp <= 80 && R >= next.left)) return AppendGroup(ctx, p, 1, sp);
  if (c == 'I' && IsCapWithDistinctSmall(p) && 2 * next.width < W && sp < 45 && wp > 27) {
    return AppendGroup(ctx, p, 1, sp);
  }

  int first[kMaxPieces] = {}, last[kMaxPieces] = {};
  // first and last hold band columns, not offsets, so they go straight into boxes.
  const int pieces = SplitAtGapPeaks(ctx, next.left, next.top, next.right, next.bottom, i + 1, first, last);
  const int top = w.pair_top, bottom = w.pair_bottom;
  // Two characters over the pair's rows: a over L..x (covering i..i+1) and
  // b over x+1..right(i+1).
  auto append_two = [&](int a, int sa, int x, int b, int sb) {
    AppendLineChar(ctx, a, L, top, x, bottom, sa, i, i + 1);
    AppendLineChar(ctx, b, x + 1, top, next.right, bottom, sb, i + 1, i + 1);
    ++ctx.index;
    return 1;
  };
  if (IsOneOf(ch, ",-.") && pieces == 2 && last[0] - first[0] < next.width / 2) {
    const BoxReading a = ReadGroup(ctx, 1, L, last[0]);
    const BoxReading b = ReadBox(ctx, i + 1, i + 1, last[0] + 1, next.top, next.right, next.bottom);
    if (a.ch == ':' && b.ch == '/' && b.score < 50 && a.score <= 50)
      return append_two(':', a.score, last[0], '/', b.score);
    if (IsCapWithDistinctSmall(a.ch) && IsWideCapChar(b.ch) && next.left < R && a.score < 35 && b.score < 60) {
      // Reading b only confirms the cut; it is not appended here.
      return HalfMerge(ctx, a.ch, last[0], 1, a.score);
    }
  }
  if (p == 0 && c == 0 && IsOneOf(ch, ",.~") && pieces == 2) {
    const BoxReading a = ReadGroup(ctx, 1, L, last[0]);
    const BoxReading b = ReadBox(ctx, i + 1, i + 1, last[0] + 1, next.top, last[1], next.bottom);
    if (IsDigitChar(a.ch) && a.ch != '1' && IsDigitChar(b.ch) && b.ch != '1' && a.score < 55 && b.score < 50) {
      return append_two(a.ch, a.score, last[0], b.ch, b.score);
    }
    if (a.ch == 'W' && a.score < 40) {
      AppendLineChar(ctx, 'W', L, top, last[0], bottom, a.score, i, i + 1);
      // The index is not advanced, so the second piece from first[1] on is left to be read as the
      // next cell.
      RetightenCell(ctx, i + 1, first[1]);
      return 1;
    }
  }

  BoxReading g;
  const CharCell& after = ctx.cells[i + 2];
  if (w.triple_width <= 12 && (i + 3 == n || (g1 == 0 && GapOf(ctx, i + 2) <= 1))) {
    g = ReadGroup(ctx, 2, L, after.right);
    if (IsWideCapChar(g.ch) && g.score < 80 && g.score < sp) return AppendGroup(ctx, g.ch, 2, g.score);
  }
  // The cell before the first one is absent: after a peel at cell 0 this
  // test fails.
  if (w.triple_width <= 12 && LastChar(ctx) == '/' && before != nullptr &&
      std::abs(before->width - w.triple_width) <= 1) {
    g = ReadGroup(ctx, 2, L, after.right);
    if (g.ch == '/' && g.score < 70 && g.score < sp) return AppendGroup(ctx, '/', 2, g.score);
  }
  if (ch == '.' && (c == '-' || c == '.') && T >= next.bottom + 7 && wp <= 4) {
    // Two specks with at least 6 rows between them form a colon; the pair's character is set to
    // match what is appended, with the pair's score kept.
    r.pair.extra[2] = ':';
    return AppendGroup(ctx, ':', 1, sp);
  }
  return 0;
}

}  // namespace mirrit::travel
