// Rules that join the cell under way with the next one or two cells when
// the segmentation broke one glyph into pieces: dots of "i", "j" and ":",
// the pieces of "T", "A", "W", "H", "E", "@" and of digits.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/two_way_splits.h"

namespace mirrit::travel {
namespace {

// Joins the current cell with the next one or two when the box over them reads as a single
// character. The rules screen sizes and gaps, then weigh the joined reading, from ReadPairScore,
// ReadTriple or the pair already held in ctx.result, often against the cell's own score; lower is
// better. Joins go out through AppendGroup, whose third argument is the number of extra cells.
// Several tests use the look-ahead and pair readings as earlier calls left them, so the order of
// calls matters. A rule that finds nothing returns 0.
bool IsOneOf(int ch, const char* set) { return ch != 0 && std::strchr(set, ch) != nullptr; }
bool IsDigit2To9(int ch) { return ch >= '2' && ch <= '9'; }

int BestScore(const LineContext& ctx) { return ctx.result->current.score[0]; }

// Cells i..i+2 read over the triple box.
BoxReading ReadTriple(LineContext& ctx) { return ReadGroup(ctx, 2, CurrentCell(ctx).left, UnionOf(ctx, 2).right); }

// The cell alone over its own box, covering only it; the index stays.
int AppendCellAlone(LineContext& ctx, int ch, int score) {
  const CharCell& c = CurrentCell(ctx);
  AppendCellPart(ctx, ch, c.left, c.right, score);
  return 1;
}

}  // namespace

int MergeTopFragment(LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  // Only a speck under 6 by 6 in the top three rows, with no gap to the next cell, is considered.
  // The pair must then be within one column of the digit width: 13 to 15 for a width of 14.
  if (c.width >= 6 || c.height >= 6 || GapOf(ctx, ctx.index + 1) > 0 || c.top >= 3) return 0;
  if (std::abs(ctx.work->pair_width - ctx.result->digit_width) >= 2) return 0;
  int p = 0;
  const int s = ReadPairScore(ctx, &p);
  return p != 0 && s < 60 ? AppendGroup(ctx, p, 1, s) : 0;
}

int MergeSmallFragments(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  if (i + 1 >= n) return 0;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const CharCell& third = ctx.cells[i + 2];
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int s0 = BestScore(ctx), g1 = GapOf(ctx, i + 1), g2 = GapOf(ctx, i + 2);

  // Keeps a ')' apart from a following ':' before the pair tests below can join them. It must read
  // well itself, or beat a pair that reads as neither sign while the ':' is very clear.
  if (r.lookahead.extra[2] == ':' && r.lookahead.score[0] < 55 && ch == ')' && g1 > 1) {
    const int pc = r.pair.extra[2];
    if (s0 <= 64 || (s0 < r.pair.score[0] && pc != ')' && pc != ':' && r.lookahead.score[0] < 20)) {
      return AppendCellAlone(ctx, ')', s0);
    }
  }
  if (IsAlnumChar(ch)) return 0;
  // A '~' escapes the general limits on gap and width. It is refused only when the gap is 2 or
  // more and the pair is also wider than 30.
  if (ch != '~' && (g1 > 2 || w.pair_width >= 25)) return 0;
  if (ch == '~' && g1 >= 2 && w.pair_width > 30) return 0;

  if (i + 2 < n && c.height <= 2 && c.width <= 3 && w.triple_width < 24 && next.width <= 4 && g1 == 0 && g2 <= 1) {
    const BoxReading t = ReadTriple(ctx);
    if (t.ch == 'A' && t.score < 75) return AppendGroup(ctx, 'A', 2, t.score);
  }
  // Two neighbours with nearly the same top and bottom may be the halves of one glyph, each
  // misread as ':' or ';'. A capital needs more proof than a digit: a clear gap after the pair and
  // a third cell about as wide as the pair.
  if (g1 <= 2 && std::abs(next.top - c.top) < 2 && std::abs(next.bottom - c.bottom) <= 1 && (ch == ':' || ch == ';')) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    const bool near_top = std::abs(next.top - r.band_top) < 2;
    if (IsDigit2To9(p) && s < 40 && near_top) return AppendGroup(ctx, p, 1, s);
    if (IsWideCapChar(p) && s < 45 && g2 > 2 && std::abs(third.width - w.pair_width) < 2 && near_top) {
      return AppendGroup(ctx, p, 1, s);
    }
  }
  // A cell that reads well alone is left alone. An unread one goes on whatever its score.
  if (s0 <= 30 && ch != 0) return 0;

  if (i + 2 < n && third.height <= 9 && third.width <= 7 && w.triple_width < 28 && std::abs(c.top - third.top) < 2 &&
      c.top - next.top < 2) {
    const BoxReading t = ReadTriple(ctx);
    // A 'W' passes below 70, or below 90 when the cell's own score is above 100: 85 is accepted
    // against 110 but refused against 95.
    if (t.ch == 'W' && !(t.score >= 70 && (s0 <= 100 || t.score >= 90))) return AppendGroup(ctx, 'W', 2, t.score);
    if (IsCapWithDistinctSmall(t.ch) && t.score < 35 && s0 > 60) return AppendGroup(ctx, t.ch, 2, t.score);
    if (t.ch == 'T' && t.score < s0 - 10 && std::abs(c.height - third.height) <= 1) {
      return AppendGroup(ctx, 'T', 2, t.score);
    }
  }

  // The remaining tests share this one pair reading.
  int p = 0;
  const int s = ReadPairScore(ctx, &p);
  if (IsWideCapChar(p) && next.height < 5 && g2 > 2 && s <= 64 && std::abs(c.top - next.top) < 2) {
    return AppendGroup(ctx, p, 1, s);
  }
  if ((p == 'W' && s <= 64) || (p == 'T' && s < 40)) return AppendGroup(ctx, p, 1, s);
  if (p == 'E' && g1 <= 1 && ch == '}' && (s < 70 || next.left < c.right)) return AppendGroup(ctx, p, 1, s);
  if (p == '@' && r.lookahead.score[0] > 60 && s < 80) return AppendGroup(ctx, p, 1, s);
  // A '1' or ')' has little shape to go by, so the pair must also be narrow and tall. Other digits
  // need only a score under 50.
  if (((p == '1' || p == ')') && s < 60 && w.pair_width <= 13 && w.pair_height > 18) ||
      (IsDigitChar(p) && p != '1' && s < 50)) {
    return AppendGroup(ctx, p, 1, s);
  }
  if (p == '/' && w.pair_width <= 8 && w.pair_height > 16) {
    // The second way in lets the pair score up to 3 worse than a short cell that is itself read as
    // '/': 53 passes against 50.
    if (s < 40 || (s0 + 3 >= s && ch == '/' && c.height <= 12)) return AppendGroup(ctx, p, 1, s);
    // Otherwise the slash is joined only if it scores under 80 and the look-ahead character is
    // neither letter nor digit.
    if (!(IsAlnumChar(r.lookahead.extra[2]) || s >= 80)) return AppendGroup(ctx, p, 1, s);
  }
  if (p == 'H' && g1 <= 1 && s < 40 && s0 > 40 && w.pair_width >= 19) return AppendGroup(ctx, 'H', 1, s);
  return 0;
}

int MergeStackedDots(LineContext& ctx, int ch) {
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const CharCell* next = CellAt(ctx, i + 1);
  if (next == nullptr || GapOf(ctx, i + 1) > 0 || ctx.work->pair_width > 6) return 0;
  // A very clear '.' ending level with the capital before it is taken as a full stop, even though
  // another cell lies below it.
  if (c.bottom < next->top) {
    const CharBox* last = LastBox(ctx);
    if (last != nullptr && std::abs(c.bottom - last->bottom) <= 1 && IsWideCapChar(LastChar(ctx)) && ch == '.' &&
        BestScore(ctx) < 5) {
      return AppendCellAlone(ctx, '.', BestScore(ctx));
    }
  }
  // The two cells must not share a row, as a dot and its stem or two dots lie one above the other.
  if (c.bottom >= next->top && next->bottom >= c.top) return 0;
  int p = 0;
  const int s = ReadPairScore(ctx, &p);
  return IsOneOf(p, ":ij") ? AppendGroup(ctx, p, 1, s) : 0;
}

int MergeColonOrSmallPair(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const CharCell& third = ctx.cells[i + 2];
  LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int s0 = BestScore(ctx), g1 = GapOf(ctx, i + 1);

  // A 'T' broken into the left end of its bar, its stem and the right end: two specks near the top
  // around a cell at least 20 high.
  if (i + 2 < n && c.width <= 4 && c.height <= 4 && c.top <= 4 && next.width <= 6 && next.height >= 20 &&
      third.width <= 4 && third.height <= 5 && third.top <= 4 && w.triple_width < 24) {
    const BoxReading t = ReadTriple(ctx);
    if (t.ch == 'T' && t.score < 60) return AppendGroup(ctx, 'T', 2, t.score);
  }
  if (ch == ':' && g1 < 3) {
    const int d = ReadLookahead(ctx, i + 1);
    if (!(IsAlnumChar(d) || d == '#' || d == '@') && r.lookahead.score[0] > 70) {
      // Called for the pair reading it leaves in ctx.result, which the next test uses; the
      // character it hands back is not needed.
      int unused = 0;
      ReadPairScore(ctx, &unused);
    }
    if (PairValid(ctx) && IsDigit2To9(r.pair.extra[2]) && r.pair.score[0] < r.lookahead.score[0]) {
      return AppendGroup(ctx, r.pair.extra[2], 1, r.pair.score[0]);
    }
  }
  if (!PairValid(ctx)) return 0;
  // If the next cell already reads as 'i' or 'j' by itself, nothing is joined to it.
  if (r.lookahead.extra[2] == 'i' || r.lookahead.extra[2] == 'j') return 0;
  const int p = r.pair.extra[2], s = r.pair.score[0];
  if (w.pair_width <= 15) {
    if (IsOneOf(ch, ",.;Il") && IsOneOf(p, "0an") && s <= 65) return AppendGroup(ctx, p, 1, s);
    // The pair must beat the cell by more than 20 and start at least 5 rows below the capitals'
    // top, so that it has the height of a small letter.
    if (IsOneOf(ch, ";Zz") && s + 20 < s0 && !IsWideCapChar(next.prepass_char) && std::abs(c.top - next.top) <= 2 &&
        g1 <= 2 && s <= 75 && IsShortSmall(p) && w.pair_top - r.capital_top > 4 &&
        std::abs(r.capital_top - r.band_top) < 2) {
      return AppendGroup(ctx, p, 1, s);
    }
  }
  if (p == ':' && s < 40 && (next.bottom < c.top || c.bottom < next.top)) return AppendGroup(ctx, ':', 1, s);
  if (ch == '.' && p == 'g' && s <= 64 && g1 <= 1 &&
      !(r.lookahead.score[0] <= 30 && r.lookahead.extra[2] >= '2' && r.lookahead.extra[2] <= '8')) {
    return AppendGroup(ctx, 'g', 1, s);
  }
  return 0;
}

int MergeByPairOrTriple(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int s0 = BestScore(ctx), g1 = GapOf(ctx, i + 1);

  if (g1 == 0 && w.pair_width < 20 && i + 1 < n) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    const int d = ReadLookahead(ctx, i + 1);
    // An unread next cell lets the pair win by 5 points. A '~' followed by a cell that does read
    // needs a capital better by more than 20.
    if ((d == 0 && (IsCapWithDistinctSmall(p) || p == '@') && s < s0 - 4) ||
        (IsWideCapChar(p) && ch == '~' && s < s0 - 20)) {
      return AppendGroup(ctx, p, 1, s);
    }
  }
  // Three touching slivers, the first two at most 6 columns wide together, may make up one digit
  // if their whole width is within one column of the digit width.
  if (g1 == 0 && w.pair_width <= 6 && std::abs(w.triple_width - r.digit_width) <= 1 && GapOf(ctx, i + 2) == 0 &&
      i + 2 < n) {
    const BoxReading t = ReadTriple(ctx);
    if (IsDigit2To9(t.ch) && t.score <= 74) return AppendGroup(ctx, t.ch, 2, t.score);
  }
  if (g1 > 3 || w.pair_width > 24 || i + 1 >= n || s0 <= 64) return 0;
  int p = 0;
  const int s = ReadPairScore(ctx, &p);
  const int d = ReadLookahead(ctx, i + 1);
  // A pair scored up to 40 is enough unless the next cell is a wide capital itself; then it must
  // win by more than 30. Against a cell score of 80, 45 passes in both cases.
  if ((!IsWideCapChar(d) && IsWideCapChar(p) && s <= 40) || (IsWideCapChar(p) && s < s0 - 30)) {
    return AppendGroup(ctx, p, 1, s);
  }
  return 0;
}

int MergeWithNextCell(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  if (i >= n - 1) return 0;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int s0 = BestScore(ctx), g1 = GapOf(ctx, i + 1);

  // Where the columns overlap, the pair has to confirm the capital already read, with a score more
  // than 5 better.
  if (next.left < c.right && w.pair_width < 45) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (p == ch && IsWideCapChar(ch) && s < s0 - 5) return AppendGroup(ctx, ch, 1, s);
  }
  // With no pair reading the rule splits the cell instead of joining it, and only if its own score
  // is above 100: first at a clear leading 'I' piece, otherwise at the remembered cut.
  if (!PairValid(ctx)) {
    const PieceSet& pieces = w.bottom_gap_pieces;
    if (pieces.count > 3 && pieces.ch[0] == 'I' && pieces.score[0] < 25) {
      if (s0 <= 100) return 0;
      AppendCellPart(ctx, 'I', pieces.left[0], pieces.right[0], pieces.score[0]);
      return TakeLeftPart(ctx, pieces.left[1]);
    }
    if (s0 <= 100) return 0;
    const RememberedCut& cut = w.second_cut;
    // SplitAtDeepestTopGap stores character 0 when its cut is not inside the cell, so the digit
    // test rejects such a cut. The left part is appended with a fixed score of 100, not the one
    // remembered.
    if (IsDigit2To9(cut.ch) && cut.score <= 70 && CutInsideCell(ctx, cut.column + 1)) {
      AppendCellPart(ctx, cut.ch, c.left, cut.column, 100);
      return TakeLeftPart(ctx, cut.column + 1);
    }
    return 0;
  }

  const int p = r.pair.extra[2], s = r.pair.score[0];
  const int d = r.lookahead.extra[2], sd = r.lookahead.score[0];
  if (p == 'C' && s < s0 && s < 80 && g1 <= 1 && sd > 110 && GapOf(ctx, i + 2) >= 2) return AppendGroup(ctx, 'C', 1, s);
  // No score limit applies here; the touching cells and the pair's width, within one column of a
  // digit's, carry the decision.
  if (p == '6' && g1 == 0 && std::abs(w.pair_width - r.digit_width) <= 1) return AppendGroup(ctx, '6', 1, s);
  if (p == 'N' && s < 70 && s0 > 80 && g1 == 0 && std::abs(r.capital_width - w.pair_width) <= 1 &&
      2 * next.height < c.height && next.width <= 4) {
    return AppendGroup(ctx, 'N', 1, s);
  }
  // The next cell stands on its own as a distant ':' or a clear capital, so the joins below are
  // barred.
  if ((d == ':' && sd <= 64 && g1 > 5) || (IsWideCapChar(d) && sd < 36)) return 0;
  if (ch == 0 && g1 == 0 && std::abs(r.capital_width - w.pair_width) <= 1 && next.width < 3 && next.height < 3 &&
      r.pair.cls[0] == 93 && r.pair.cls[1] == 45 && r.pair.score[1] - r.pair.score[0] < 4) {
    // Overwrites the stored pair character so that it agrees with the 'N' appended.
    r.pair.extra[2] = 'N';
    return AppendGroup(ctx, 'N', 1, s);
  }
  // From here on only an unread cell, a ')' or a ',' can be joined.
  if (ch != 0 && ch != ')' && ch != ',') return 0;
  if ((d == '/' && sd < 20) || (ch == ')' && d == '-')) return 0;
  if (p == 'H' && s > 70 && g1 > 3) return 0;
  // A weak capital over a cell marked '-' is refused once the pair is 1.5 times the capital width,
  // such as 30 columns for a width of 20.
  if (next.prepass_char == '-' && g1 > 2 && IsCapWithDistinctSmall(p) && s > 75 &&
      2 * w.pair_width >= 3 * r.capital_width) {
    return 0;
  }
  if (IsWideCapChar(p) && s < 85 && (!IsWideCapChar(d) || sd > 60)) return AppendGroup(ctx, p, 1, s);
  // A 'W' that passed the refusals above is joined whatever its score.
  if (p == 'W') return AppendGroup(ctx, 'W', 1, s);
  return 0;
}

}  // namespace mirrit::travel
