// Runs of two to seven small or narrow cells read as one glyph: a letter
// broken into strokes, a symbol broken into dots and bars, or a wide glyph
// whose cells overlap; and the peel of an "F" or a dash off a wide cell.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/split_support.h"

namespace mirrit::travel {
namespace {

bool Wide(int c) { return IsWideCapChar(c) != 0; }
bool Alnum(int c) { return IsAlnumChar(c) != 0; }
// The zero check is needed because strchr also finds the terminating null: without it a cell with
// no reading would count as a member of any set.
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
bool OneOf(Opt c, const char* set) { return c && OneOf(*c, set); }

// These are class numbers as found in list.cls, not character codes: 86 taken as a character would
// be 'V'.
inline constexpr int kSmallWClass = 86;
inline constexpr int kCapitalWClass = 54;

// The cell under way and the cells after it: every field of a cell past
// the copies after the last one is absent, so that a test naming it fails.
struct Run {
  LineContext& ctx;
  CellSplit s;
  // w and r refer into the context, so tests made after an append or a new lookahead see the
  // changed state. The context must have both work and result set, since the constructor
  // dereferences them.
  const LineWorkState& w;
  const LineResult& r;
  int ch;

  Run(LineContext& context, int c) : ctx(context), s(context), w(*context.work), r(*context.result), ch(c) {}

  // k counts from the current cell and may be negative: at(-1) is the cell before it, which a
  // caller may ask for only when i is at least 1.
  const CharCell* at(int k) const { return CellAt(ctx, s.i + k); }
  Opt field(int k, int16_t CharCell::* f) const {
    const CharCell* c = at(k);
    return c != nullptr ? Opt(c->*f) : std::nullopt;
  }
  // The rules use gap(k) as the space in front of cell i+k. For a triple, gap(1) and gap(2) lie
  // inside it and gap(3) sets it apart from what follows.
  Opt gap(int k) const { return field(k, &CharCell::gap); }
  Opt width(int k) const { return field(k, &CharCell::width); }
  Opt height(int k) const { return field(k, &CharCell::height); }
  Opt top(int k) const { return field(k, &CharCell::top); }
  Opt bottom(int k) const { return field(k, &CharCell::bottom); }
  Opt left(int k) const { return field(k, &CharCell::left); }
  Opt right(int k) const { return field(k, &CharCell::right); }
  Opt pre(int k) const { return field(k, &CharCell::prepass_char); }
  Opt prescore(int k) const;
  // Whether cell i+k is a cell of the line (not a copy after the last).
  bool inLine(int k) const { return s.i + k < ctx.count; }

  // Cells i..i+n-1 read over columns L..right(i+n-1) and rows top..bottom.
  BoxReading ReadCells(int n, int top_row, int bottom_row) {
    const CharCell* last = at(n - 1);
    // With no last cell the empty reading is returned, so there is no right edge to take from a
    // null pointer.
    if (last == nullptr) return BoxReading{};
    return ReadBox(ctx, s.i, s.i + n - 1, s.L, top_row, last->right, bottom_row);
  }
  BoxReading Triple() { return ReadCells(3, w.triple_top, w.triple_bottom); }
  BoxReading Quad() { return ReadCells(4, w.quad_top, w.quad_bottom); }
  BoxReading Band(int n) { return ReadCells(n, r.band_top, r.band_bottom); }

  // Cells i..i+n-1 become one character over columns L..right(i+n-1) and
  // rows top..bottom; the index moves to the last of them.
  int Merge(int n, int c, int score, int top_row, int bottom_row) {
    const CharCell* last = at(n - 1);
    if (last == nullptr) return 0;
    // The box starts at the current cell's left edge and the cell range is passed inclusively. For
    // n = 3 at cell 4, cells 4 to 6 are recorded and the index goes up by 2.
    AppendLineChar(ctx, c, s.L, top_row, last->right, bottom_row, score, s.i, s.i + n - 1);
    ctx.index += n - 1;
    return 1;
  }
  int MergeTriple(int c, int score) { return Merge(3, c, score, w.triple_top, w.triple_bottom); }
  int MergeQuad(int c, int score) { return Merge(4, c, score, w.quad_top, w.quad_bottom); }
  int MergePair(int c, int score) { return Merge(2, c, score, w.pair_top, w.pair_bottom); }
};

Opt Run::prescore(int k) const { return field(k, &CharCell::best_score); }

// Takes the top-ranked class instead of the reading's own ch. It serves the merges decided by
// geometry alone, where no score limit is applied.
int BestClassChar(const BoxReading& b) { return LatinClassChar(b.list.cls[0]); }

// Attempts 12 and 13: an overlapping triple, then a small one.
int OverlappingTriple(Run& run) {
  // The helpers for single attempts share one protocol: -1 means undecided, so the caller tries
  // its next rule; 0 ends the whole search without a merge; 1 means the cells were merged.
  const CellSplit& s = run.s;
  const LineWorkState& w = run.w;
  const int tw = w.triple_width, cw = run.r.capital_width, ch = run.ch;
  // Three ways to qualify: cells 1 and 2 share columns, cells 0 and 1 share columns with the
  // second not ending far above the first's top, or a tight, narrower triple starts with a
  // backslash or 'A'. A missing field makes its test fail.
  const bool overlapping = (Le(run.gap(1), 1) && Ge(run.right(1), run.left(2)) && tw <= 31) ||
                           (Le(run.gap(2), 1) && Ge(s.R, run.left(1)) && tw <= 31 && Le(Minus(s.T, run.bottom(1)), 2)) ||
                           (Le(run.gap(1), 1) && Le(run.gap(2), 2) && tw <= 23 && (ch == '\\' || ch == 'A'));
  if (!overlapping) return -1;
  const BoxReading t = run.Triple();
  const int c = t.ch, sc = t.score;
  bool other = false;
  if (c == '%') {
    const int bh = run.ctx.height;
    // The two rings must sit diagonally: with a height of 30 the first cell ends at row 20 or
    // above and the third starts at row 10 or below. Failing that, '%' still goes on to the
    // general limits below.
    if (s.B <= (2 * bh) / 3 && Ge(run.top(2), bh / 3) && sc <= 50 && OneOf(run.pre(2), "0Oo")) {
      return run.MergeTriple('%', sc);
    }
  } else if (c == ')' || c == 'A') {
    return run.MergeTriple(c, sc);
  } else if (c == 'M') {
    if (sc <= 50) return run.MergeTriple('M', sc);
  } else if (c == 'W' || c == 'w') {
    // Scores act as distances, so lower is better. Below 40 a 'W' is accepted outright, from 40 to
    // 79 it needs a leading backslash or a loose first or second cell, and above 79 it is not
    // accepted here.
    if (sc > 79) {
      other = true;
    } else if (sc < 40 || ch == '\\') {
      return run.MergeTriple(c, sc);
    } else {
      // Loose means that the cell exists and its earlier reading is neither a wide capital nor
      // alphanumeric, so merging it does not destroy a plausible letter.
      const auto loose = [](Opt p) { return p && !Wide(*p) && !Alnum(*p); };
      if (loose(run.pre(0)) || loose(run.pre(1))) return run.MergeTriple(c, sc);
      other = true;
    }
  } else if (c == 'm') {
    // A poor 'm' returns 0 and not -1, which also keeps the caller from trying its later rules on
    // this cell.
    if (sc > 79) return 0;
    return run.MergeTriple('m', sc);
  } else {
    other = true;
  }
  if (other && c == '@' && sc < 95) return run.MergeTriple('@', sc);
  // At nine columns or fewer, a non-zero reading up to 49 is enough. Wider triples must pass the
  // tighter limits that follow.
  if (tw <= 9 && sc <= 49 && c != 0) return run.MergeTriple(c, sc);
  // 'u' and 'U' get ten more points than other wide readings, but only at capital width: with a
  // capital width of 18 the triple must be 17 to 19 wide.
  if ((Wide(c) && sc <= 29) || ((c == 'u' || c == 'U') && sc <= 39 && std::abs(tw - cw) <= 1)) {
    return run.MergeTriple(c, sc);
  }
  return -1;
}

// Attempt 14: a shape with a small middle cell.
int SmallMiddleCell(Run& run) {
  const CellSplit& s = run.s;
  const LineWorkState& w = run.w;
  const int tw = w.triple_width, ch = run.ch, S0 = s.S0;
  // The outer cells must start within two rows of each other, while the middle one is at most 5
  // wide and 3 high, like the bar of an 'H'.
  if (!(Le(run.gap(1), 2) && tw < 24 && Le(run.width(1), 5) && Le(run.height(1), 3) && Near(s.T, run.top(2), 2))) {
    return -1;
  }
  const BoxReading t = run.Triple();
  const int c = t.ch, sc = t.score;
  // The triple may score slightly worse than the first cell alone: with S0 = 40, up to 43 passes.
  // A first cell that is neither wide nor alphanumeric allows up to 50 whatever S0 is.
  if (c == '0' && tw <= 15 && (sc <= S0 + 3 || (sc <= 50 && !Wide(ch) && !Alnum(ch)))) {
    return run.MergeTriple('0', sc);
  }
  // 'D' and 'E' are accepted only at the first cell of the line, and only with a clear gap after
  // the third cell.
  if (c == 'D' && tw <= 24 && Ge(run.gap(3), 5) && sc <= 34 && s.i == 0) return run.MergeTriple('D', sc);
  if (c == 'E' && tw <= 15 && Ge(run.gap(3), 4) && sc <= 59 && s.i == 0) return run.MergeTriple('E', sc);
  if (c == 'H' && (sc <= 34 || (sc <= 49 && sc < S0)) && Near(s.B, run.bottom(2), 4) &&
      Lt(Minus(run.bottom(1), 5), s.B) && Lt(s.T, Minus(run.top(1), 5))) {
    return run.MergeTriple('H', sc);
  }
  if ((c == 'w' || c == 'W') && (ch == 'w' || ch == 'W') && sc < S0) return run.MergeTriple(c, sc);
  const int cap_top = run.r.capital_top;
  // The top must lie at least five rows below the capital top, which marks a small letter. A
  // capital top of 0 turns the rule off.
  if (c == 'n' && sc < S0 - 5 && sc <= 29 && w.triple_top - cap_top >= 5 && cap_top >= 1) {
    return run.MergeTriple('n', sc);
  }
  return -1;
}

// Attempt 20: four cells.
int FourCells(Run& run) {
  const CellSplit& s = run.s;
  const int qw = run.w.quad_width, cw = run.r.capital_width;
  // From here on cells 1 to 3 belong to the line. Cell 4 may still be absent or a copy, so its
  // tests go through the optional fields.
  if (!(run.inLine(3) && qw < 32)) return -1;
  // A following cell about as wide as all four together suggests that the four make one letter of
  // the same size: for a quad of 20 it must be 18 to 22 wide.
  if (Near(run.width(4), qw, 2) && std::abs(cw - qw) <= 3) {
    const BoxReading q = run.Quad();
    if (q.ch == 'H' && q.score < 50) return run.MergeQuad('H', q.score);
  }
  if (((Le(run.width(3), 4) && Lt(run.height(3), 6)) || (Lt(run.width(1), 4) && Lt(run.height(1), 4))) &&
      ((Le(run.gap(1), 1) && Eq(run.gap(2), 0)) || (Eq(run.gap(1), 0) && Le(run.gap(2), 1))) && Le(run.gap(3), 1)) {
    const BoxReading q = run.Quad();
    if (OneOf(q.ch, "Wmw") && q.score < 55) return run.MergeQuad(q.ch, q.score);
    // Reached when the stricter set above did not match. It adds 'E' and lets 'W' and 'w' go up to
    // 59, but only if the last two gaps are zero.
    if (OneOf(q.ch, "EWw") && q.score < 60 && Eq(run.gap(2), 0) && Eq(run.gap(3), 0)) return run.MergeQuad(q.ch, q.score);
  }
  // Each neighbouring pair must overlap or meet. The outer two pairs may merely touch, so left(1)
  // = 20 accepts R = 19, while the middle pair has to share a column.
  if (Ge(s.R, Minus(run.left(1), 1)) && Ge(run.right(1), run.left(2)) && Ge(run.right(2), Minus(run.left(3), 1))) {
    const BoxReading q = run.Quad();
    if (Wide(q.ch) && q.score < 40) return run.MergeQuad(q.ch, q.score);
  }
  if (Eq(run.gap(1), 0) && Le(run.gap(2), 1) && Eq(run.gap(3), 0) && Gt(run.gap(4), 2)) {
    const BoxReading q = run.Quad();
    if (Wide(q.ch) && q.score < 40) return run.MergeQuad(q.ch, q.score);
  }
  // The second cell is the stem of a 'T', taller than 15 rows, and the others are pieces of its
  // bar at the same top. The summed width is empty if either cell is missing, which makes the test
  // fail.
  if (s.i == 0 && Le(run.gap(1), 2) && Le(run.gap(2), 1) && Le(run.gap(3), 1) && s.H < 7 && s.W <= 6 &&
      Le(run.width(2) && run.width(3) ? Opt(*run.width(2) + *run.width(3)) : std::nullopt, 8) &&
      Near(s.T, run.top(1), 2) && Near(run.top(2), run.top(1), 2) && Near(run.top(2), run.top(3), 2) &&
      Gt(run.height(1), 15) && Lt(run.height(2), 4) && Lt(run.height(3), 6)) {
    const BoxReading q = run.Quad();
    if (q.ch == 'T' && q.score < 40) return run.MergeQuad('T', q.score);
  }
  return -1;
}

bool EndsWith(const LineResult& r, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  // The count is compared first, so a tail longer than the line fails before the start offset
  // could become negative.
  return r.count >= n && std::strncmp(r.text + r.count - n, tail, n) == 0;
}

}  // namespace

// Tries the runs from special to general and stops at the first that decides. Returns 1 once a
// character has been appended and 0 to leave the cell to other rules. The order matters, because
// early rules take or shield cells that looser ones below would merge.
int MergeFragmentRun(LineContext& ctx, int ch) {
  Run run(ctx, ch);
  CellSplit& s = run.s;
  const LineWorkState& w = run.w;
  const LineResult& r = run.r;
  const int i = s.i, S0 = s.S0, L = s.L;
  const int tw = w.triple_width, cw = r.capital_width;
  // At least three cells must remain, so cells 0 to 2 are present in every rule below. With ten
  // cells, i = 7 is the last start that passes.
  if (i + 2 >= ctx.count) return 0;
  const auto small_or_ij = [](Opt p) { return p && (IsSmallWithDistinctCap(*p) || *p == 'i' || *p == 'j'); };
  // Three small letters in a row are a plausible stretch of text and are left unmerged. 'i' and
  // 'j' count only as the second and third.
  if (IsSmallWithDistinctCap(ch) && small_or_ij(run.pre(1)) && small_or_ij(run.pre(2))) return 0;
  // A good first cell together with a good, wide third cell means separate characters, so no merge
  // is tried.
  if (S0 < 20 && Lt(run.prescore(2), 15) && run.pre(2) && Wide(*run.pre(2))) return 0;

  // Two specks stacked one above the other, with no row in common, look like a sign of their own.
  // The current cell is therefore appended alone, before a triple can swallow them.
  if (Lt(run.width(1), 4) && Lt(run.height(1), 4) && Lt(run.width(2), 4) && Lt(run.height(2), 4) &&
      Lt(run.left(2), run.right(1)) && S0 < 50 && (Lt(run.bottom(2), run.top(1)) || Lt(run.bottom(1), run.top(2)))) {
    s.Append(ch, L, s.R, S0);
    return 1;
  }
  // The check on the seventh cell also guarantees the gaps that are dereferenced in the loop
  // below. Together the six inner gaps may add up to 2 at most.
  if (run.inLine(6) && Lt(Minus(run.right(6), L), 20) && Gt(run.gap(7), 3) && (ch == 0 || !Wide(ch))) {
    int gaps = 0;
    for (int k = 1; k <= 6; ++k) gaps += *run.gap(k);
    if (gaps <= 2) {
      // No joint rows are kept for seven or six cells, so these runs are read and appended over
      // the full height of the band.
      const BoxReading v = run.Band(7);
      if ((v.ch == 'V' || v.ch == 'v') && v.score < 85) return run.Merge(7, v.ch, v.score, r.band_top, r.band_bottom);
    }
  }
  if (run.inLine(5) && Lt(Minus(run.right(5), L), 8) && Gt(run.gap(6), 4)) {
    const BoxReading v = run.Band(6);
    if (v.ch == '/' && v.score < 50) return run.Merge(6, '/', v.score, r.band_top, r.band_bottom);
  }
  const int typical = r.typical_width;
  // The triple must be near the typical width: for a typical width of 18 it may be 15 to 20 wide.
  if (ch == 't' && tw - typical <= 2 && typical - tw < 4 && Le(run.gap(2), 1) && tw < 30) {
    const BoxReading t = run.Triple();
    if (Wide(t.ch) && t.score < 60) return run.MergeTriple(t.ch, t.score);
    if ((t.ch == '0' || t.ch == 'a') && Lt(run.left(1), s.R) && Ge(run.right(1), run.left(2)) && tw <= 15) {
      return run.MergeTriple(t.ch, t.score);
    }
    if (t.ch == 'h' && t.score < 45) return run.MergeTriple('h', t.score);
  }
  const int qw = w.quad_width;
  // Four touching cells that stand apart are tried before the triples below, which could otherwise
  // take the first three and strand the fourth.
  if (Eq(run.gap(1), 0) && Eq(run.gap(2), 0) && Le(run.gap(3), 1) && Gt(run.gap(4), 2) && run.inLine(3) && qw < 32) {
    const BoxReading q = run.Quad();
    if ((q.ch == '@' && q.score < 65) || (Wide(q.ch) && q.score < 40 && qw < 20) ||
        ((q.ch == 'w' || q.ch == 'W') && q.score < 65 && qw < 21)) {
      return run.MergeQuad(q.ch, q.score);
    }
  }
  // Only a badly read first cell (S0 of 79 or more) with tight gaps goes on. Above 20 columns the
  // triple must also stay under 1.3 capital widths: with a capital width of 20, 25 passes and 26
  // does not.
  if (!(Gt(run.gap(1), 1) || Gt(run.gap(2), 1) || S0 < 79 || tw > 31 || (tw > 20 && 10 * tw >= 13 * cw))) {
    const BoxReading t = run.Triple();
    if (Wide(t.ch) && t.score < 55) return run.MergeTriple(t.ch, t.score);
    if (Wide(t.ch) && t.score < 75 && Gt(run.gap(3), 8) && Lt(run.width(1), 3) && Lt(run.width(2), 3) &&
        Lt(run.height(1), 3)) {
      return run.MergeTriple(t.ch, t.score);
    }
    // At capital width, give or take one column, the merge goes through whatever the score,
    // because the stricter readings above have had their chance.
    if (std::abs(tw - cw) <= 1) return run.MergeTriple(BestClassChar(t), t.score);
  }
  if (Eq(run.gap(1), 0) && Eq(run.gap(2), 0) && tw <= 20 && !Wide(ch)) {
    if (tw > cw - 2) {
      const BoxReading t = run.Triple();
      return run.MergeTriple(BestClassChar(t), t.score);
    }
    // A touching triple still narrower than a capital may be part of five touching cells. Their
    // joint rows are gathered here, and the joint width, counted inclusively, may reach 21:
    // columns 10 to 30 just fit.
    if (s.i + 4 < ctx.count && Eq(run.gap(3), 0) && Eq(run.gap(4), 0)) {
      int top = s.T, bottom = s.B;
      for (int k = 1; k <= 4; ++k) {
        top = std::min(top, static_cast<int>(*run.top(k)));
        bottom = std::max(bottom, static_cast<int>(*run.bottom(k)));
      }
      if (*run.right(4) - L + 1 <= 21) {
        const BoxReading f = run.ReadCells(5, top, bottom);
        return run.Merge(5, BestClassChar(f), f.score, top, bottom);
      }
    }
  }
  if (Eq(run.gap(1), 0) && Le(run.gap(2), 2) && tw < 40 && (ch == 0 || (S0 > 79 && (ch == 'N' || !Wide(ch))))) {
    const BoxReading t = run.Triple();
    if ((t.ch == 'M' && t.score <= 54) || ((t.ch == 'W' || t.ch == 'w') && t.score < 71)) {
      return run.MergeTriple(t.ch, t.score);
    }
  }
  // Both helpers run only after the rules above have declined. A 0 from them ends the search as
  // much as a 1 does.
  if (const int a = OverlappingTriple(run); a >= 0) return a;
  if (const int a = SmallMiddleCell(run); a >= 0) return a;
  // An '@' can be misread as a poor 'e'. It must start at least five rows above the previous cell,
  // so tops of 3 and 8 pass.
  if (Eq(run.gap(1), 0) && Eq(run.gap(2), 0) && tw < 26 && Lt(run.width(1), 4) && Le(run.width(2), 2) && s.W > 5 &&
      ch == 'e' && S0 > 80) {
    const BoxReading t = run.Triple();
    if (t.ch == '@' && i >= 1 && Lt(Minus(s.T, run.top(-1)), -4) && t.score < 85) return run.MergeTriple('@', t.score);
  }
  const Opt h1 = run.height(1);
  // h1 is tested before it is dereferenced. The outer cells may be at most two fifths as high as
  // the middle stem: for a stem of 20 rows, 8.
  if (Le(run.gap(1), 3) && Le(run.gap(2), 3) && h1 && s.H <= (2 * *h1) / 5 && Le(run.height(2), (2 * *h1) / 5) &&
      s.W <= 5 && Le(run.width(2), 8) && Near(s.T, run.top(1), 2) && Near(run.top(1), run.top(2), 2) && tw < 28 &&
      (*h1 > 15 || std::abs(*h1 - r.capital_bottom) < 2)) {
    const BoxReading t = run.Triple();
    if (t.ch == 'T' && t.score <= 60) return run.MergeTriple('T', t.score);
  }
  if ((ch == 'f' || ch == 't') && Near(s.T, run.top(1), 2) && Near(run.top(1), run.top(2), 2) &&
      Near(s.H, h1, 2) && Near(run.height(2), h1, 2) && w.triple_top == 0 && tw < 24) {
    const BoxReading t = run.Triple();
    if (t.ch == 'm' && t.score < 50) return run.MergeTriple('m', t.score);
  }
  if (tw <= 7 && Eq(run.gap(1), 0) && Eq(run.gap(2), 0) && Ge(run.gap(3), 2)) {
    const BoxReading t = run.Triple();
    if (t.ch == '/' && t.score <= 49) return run.MergeTriple('/', t.score);
  }
  // Either the four cells touch and stand apart, or the next cell is about as wide as the four
  // together, as a second slash would be.
  if (run.inLine(3) && qw <= 9 &&
      ((Eq(run.gap(1), 0) && Eq(run.gap(2), 0) && Eq(run.gap(3), 0) && Ge(run.gap(4), 3)) ||
       Near(run.width(4), qw, 2))) {
    const BoxReading q = run.Quad();
    if (q.ch == '/' && q.score <= 49) return run.MergeQuad('/', q.score);
  }
  if (const int a = FourCells(run); a >= 0) return a;
  const int cap_top = r.capital_top;
  // After an 'n', a low 'r' with two narrow neighbours is read as one letter. The tops must be
  // level and more than four rows below the capital top.
  if (ch == 'r' && LastChar(ctx) == 'n' && s.W <= 5 && Le(run.width(1), 5) && Le(run.width(2), 8) && tw <= 25 &&
      tw < 2 * r.pair_merge_width && cap_top > 0 && s.T - cap_top > 4 && Near(s.T, run.top(1), 2) &&
      Near(s.T, run.top(2), 2)) {
    const BoxReading t = run.Triple();
    if (t.score < 30) return run.MergeTriple(t.ch, t.score);
  }
  // This weak 'm' is trusted only in context: right after "E-", or when the three cells are the
  // last of the line.
  if (r.count > 1 && (EndsWith(r, "E-") || i + 3 == ctx.count) && Le(run.gap(1), 4) && Le(run.gap(2), 3) &&
      tw <= 25 && s.W <= 6 && Le(run.width(1), 7) && Le(run.width(2), 6) && s.T > 5 && s.T - cap_top > 4 &&
      Near(s.T, run.top(1), 2) && Near(run.top(1), run.top(2), 2) && Near(s.H, h1, 2) &&
      Near(h1, run.height(2), 2)) {
    const BoxReading t = run.Triple();
    if (t.ch == 'm' && t.score < 60) return run.MergeTriple('m', t.score);
  }
  return 0;
}

// First joins a narrow cell with the one overlapping it, then peels an 'F' or a dash off a wide,
// badly read cell, and last joins strokes into 'w', 'T', 'm', 'u' or 'n'. Returns 0 when no shape
// fits.
int MergeOrSplitByShape(LineContext& ctx, int ch) {
  Run run(ctx, ch);
  CellSplit& s = run.s;
  const LineWorkState& w = run.w;
  const LineResult& r = run.r;
  const int L = s.L, R = s.R, S0 = s.S0;
  if (s.W < 8 && w.pair_width <= 25 && Ge(R, run.left(1)) && run.inLine(1)) {
    int p = 0;
    const int ps = ReadPairScore(ctx, &p);
    // The lookahead score is taken only after this call. An 'M' pair is accepted only if the next
    // cell cannot stand alone, having no reading or one above 90.
    const int d = ReadLookahead(ctx, s.i + 1);
    const int ds = r.lookahead.score[0];
    if (p == 'M' && ps < 50 && (d == 0 || ds > 90)) return run.MergePair('M', ps);
    if ((p == '@' || p == 'x') && ps < 90 && s.W <= 4 && !(d != 0 && ds < 91)) return run.MergePair(p, ps);
    if (p == ')' && ps <= 60 && w.pair_width < 6) return run.MergePair(')', ps);
  }
  const int q = r.f_width;
  // An unset width of 0 turns the peel off. The cell must be more than twice as wide as an 'F':
  // for a width of 9, at least 19 columns.
  if (q >= 1 && 2 * q < s.W && (ch == 0 || S0 >= 86)) {
    const BoxReading f = s.Read(L, L + q);
    if (f.ch == 'F' && f.score <= 44) {
      s.Append('F', L, L + q, f.score);
      // Columns are inclusive, so with L = 10 and q = 9 the 'F' takes columns 10 to 19 and the cut
      // falls at 20.
      return s.CutAt(L + q + 1);
    }
  }
  if (s.W >= 26 && (ch == 0 || S0 >= 86)) {
    int first[kMaxPieces] = {}, last[kMaxPieces] = {};
    // At least two pieces are required because the cut below uses the start of the second one.
    if (SplitAtBottomGapPeaks(ctx, L, s.T, R, s.B, s.i, first, last) >= 2) {
      const BoxReading d = s.Read(first[0], last[0]);
      if (d.ch == '-' && d.score <= 14 && last[0] - first[0] >= 7 && last[0] - first[0] <= 12) {
        s.Append('-', first[0], last[0], d.score);
        return s.CutAt(first[1]);
      }
    }
  }
  const int tw = w.triple_width;
  if (tw <= 23 && Le(run.gap(1), 2) && Le(run.gap(2), 2) && Le(run.width(2), 3) && Le(run.height(2), 2) &&
      Eq(run.top(1), s.T) && Eq(run.top(2), s.T) && Gt(run.gap(3), 10) && !Alnum(ch)) {
    // The first and second ranked classes must both point to a 'w', which makes up for the
    // generous score limit of 79.
    const BoxReading t = run.Triple();
    if ((t.ch == 'w' || t.ch == 'W') && (t.list.cls[1] == kSmallWClass || t.list.cls[1] == kCapitalWClass) &&
        t.score < 80) {
      return run.MergeTriple(t.ch, t.score);
    }
  }
  if (tw <= 24 && w.triple_height > 20 && OneOf(run.pre(2), ".,") && (ch == ',' || ch == '.') &&
      Near(s.T, run.top(1), 2) && Near(run.top(2), run.top(1), 2) && OneOf(run.pre(1), "lI")) {
    const BoxReading t = run.Triple();
    if (t.ch == 'T' && t.score < 55) return run.MergeTriple('T', t.score);
  }
  // After an 'h', a 't' in this cell or the next is kept as a letter. Without this exit it would
  // count as a stroke below and could be merged into an 'm' or 'u'.
  if (LastChar(ctx) == 'h' && (Eq(run.pre(0), 't') || Eq(run.pre(1), 't'))) return 0;
  const bool strokes = OneOf(run.pre(0), "1Ilrt") || (Eq(run.pre(0), 'J') && S0 >= 81);
  if (strokes && w.triple_top - r.band_top > 5 && tw <= 30 && (OneOf(run.pre(1), "1Il") || Le(run.width(1), 5)) &&
      OneOf(run.pre(2), "1Iilt")) {
    const BoxReading t = run.Triple();
    // Null while the line has no characters yet, so the second way to accept an 'm' is closed for
    // the first character.
    const CharBox* first_box = r.count > 0 ? &r.box[0] : nullptr;
    const int cap_top = r.capital_top;
    // A small letter must start at least six rows below a reference: the capital top, or the first
    // character of the line if that is alphanumeric. The second way allows a worse score, 39
    // against 29.
    if (t.ch == 'm' &&
        ((t.score <= 29 && cap_top >= 1 && w.triple_top - cap_top >= 6 && tw <= 22) ||
         (t.score <= 39 && first_box != nullptr && w.triple_top - first_box->top >= 6 && Alnum(r.text[0])))) {
      return run.MergeTriple('m', t.score);
    }
  }
  if (strokes && w.pair_top - r.band_top >= 4 && w.pair_width <= 19 && OneOf(run.pre(1), "1Il") &&
      Near(s.T, run.top(1), 2)) {
    int p = 0;
    const int ps = ReadPairScore(ctx, &p);
    if ((p == 'u' || p == 'n') && ps <= 45) return run.MergePair(p, ps);
    // After "Dep" a 'u' is likely enough to be accepted up to 54 instead of 45.
    if (r.count > 2 && EndsWith(r, "Dep") && p == 'u' && ps < 55) return run.MergePair('u', ps);
  }
  return 0;
}

}  // namespace mirrit::travel
