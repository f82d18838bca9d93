// A current cell touching the next one: from the reading of the two
// together and of the next cell alone, whether they are one character.
// Almost every test ends by merging; a few confirm the current character.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_pair.h"
#include "recognition/travel/decision/text_tests.h"

namespace mirrit::travel {
namespace {

// Decides whether the current cell and the touching one after it are a single character.
// MergeTouchingPair first turns away pairs of unlikely size, then has the two cells classified
// together and the next one alone, which fills r.pair and r.lookahead. The tests after that weigh
// the three characters, cur, P and N, against their scores, lower being better, and against how
// the cells lie. They run in order of precedence, and one of them worsens the pair's score for
// those that follow. A result of 0 means that nothing was decided and nothing appended.
bool IsWideCap(int c) { return IsWideCapChar(c) != 0; }
bool IsAlnum(int c) { return IsAlnumChar(c) != 0; }
bool IsLetter(int c) { return IsLetterChar(c) != 0; }
bool IsTwoToNine(int c) { return c >= '2' && c <= '9'; }

}  // namespace

int MergeTouchingPair(LineContext& ctx, int cur) {
  const int i = ctx.index;
  CharCell& c = CurrentCell(ctx);
  const CharCell* np = CellAt(ctx, i + 1);
  if (np == nullptr || np->gap != 0) return 0;
  const CharCell& n = *np;
  const CharCell* n2 = CellAt(ctx, i + 2);
  const CharCell* prev_cell = CellAt(ctx, i - 1);
  LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int cur_s = r.current.score[0];
  const int pw = w.pair_width;
  const int cw = r.capital_width;
  const int d_cap = std::abs(pw - cw);
  // The size checks come before classification, so a pair refused here leaves r.pair and
  // r.lookahead as they were.
  if (pw > 24 && d_cap > 3 && cur_s < 70 && (IsWideCap(cur) || IsAlnum(cur))) return 0;
  if (pw > 30 && d_cap > 3 && cur_s < 60 && cur != 0) return 0;
  // Rejects a pair much wider than tall: at height 36 the limit is 45, so a width of 46 is too
  // much for one character.
  if ((pw > 40 && pw > 5 * w.pair_height / 4) || pw > 70) return 0;

  const int P = ClassifyPair(ctx);
  const int N = ReadLookahead(ctx, i + 1);
  int ps = r.pair.score[0];
  const int ns = r.lookahead.score[0];
  const int gap2 = n2 != nullptr ? n2->gap : 0;
  const int prev = LastChar(ctx);
  // Captures ps by reference, so a score raised further down is the one passed on with the merge.
  auto merge = [&](int ch) { return MergePairAs(ctx, ch, ps); };
  // Appends the current cell alone, with i as its first and last cell; the next cell stays for its
  // own turn.
  auto confirm = [&] {
    AppendLineChar(ctx, cur, c.left, c.top, c.right, c.bottom, cur_s, i, i);
    return 1;
  };

  // An 'i' before a clear 'j' stays separate, although the two together could read as one letter.
  if (N == 'j' && cur == 'i') {
    if (ns < 50) return confirm();
  } else if ((cur == ',' || cur == '.') && N == P) {
    // The next cell reads the same with or without the mark and reaches more than 3 rows lower, so
    // the mark is a character of its own before a descending 'j' or 'J'.
    if (n.bottom - c.bottom > 3 && (N == 'j' || N == 'J')) return confirm();
  }
  // A pair read this well wins over all the tests below.
  if (ps <= 30) return merge(P);
  if (ns < 30 && IsTwoToNine(N)) {
    if (cur == 0) return 0;
    // A speck level with the bottom of a "3" is the loose end of its lower curve, not a character.
    if (c.bottom == n.bottom && P == '3' && N == '3' && c.width <= 3 && c.height <= 2) return merge(P);
    // The next digit is clear and the pair reads badly, so they are two characters. The current
    // one is confirmed only if it scores 59 or better; otherwise the choice is left open.
    if (ps > 60) return cur_s > 59 ? 0 : confirm();
  }
  if (P == 'E' || P == 'W' || P == 'w') {
    if (ps < 40 && ns > 50 && cur_s > 65 && gap2 > 3) return merge(P);
    if (ps < 50 && ns >= ps - 1 && !IsLetter(N) && cur == 0) return merge(P);
    if (ps < cur_s - 10 && (!IsLetter(N) || cur_s > 79) && ps < 65) return merge(P);
    // Joining must bring the width clearly closer to a capital's. With capitals 20 wide, a pair of
    // 19 and a cell of 12, the distances are 1 and 8, and 1 < 5 holds.
    if (gap2 > 5 && std::abs(cw - pw) < std::abs(cw - c.width) - 3 && P == 'E' && ps <= 45) return merge('E');
    if (gap2 > 10 && (prev == 'w' || prev == 'W')) return merge(P);
    if ((cur_s > 75 || cur == '~') && ns > 80 && ps < 85 && gap2 > 4) return merge(P);
    // After "ww" a further 'w' is expected, as in a web address, so a weaker score is enough. The
    // count check keeps the pointer inside the text.
    if (r.count > 2 && StartsWithTextNoCase(r.text + r.count - 2, "ww") != 0 && ps < 61) return merge(P);
  }
  if (!IsAlnum(cur) && cur == P && n.left >= c.right && ps < 45) return merge(P);
  // A right part under 5 high cannot be the second stem of a 'u'. The score is worsened in r.pair
  // too, where SplitTouchingPair reads it.
  if (P == 'u' && n.height < 5 && c.top == n.top && ps > 45) {
    ps = 80;
    r.pair.score[0] = 80;
  }
  if (P == 'z' || P == 'Z') {
    // The diagonal of a 'z' can read as '/' or '7' by itself, with its remaining strokes left in
    // the next cell.
    if (cur == '/' && cur_s > 40 && !IsAlnum(N) && c.right >= n.left) return merge(P);
    if (cur == '7' && c.right - 1 >= n.left && ps < cur_s - 10 && !IsAlnum(N)) return merge(P);
  }
  // The next cell adds nothing new, so it is taken as a fragment. A pair score of 40 passes even
  // when the cell alone had 35, but 60 passes only if the cell was no better than 60.
  if (cur == P && (IsWideCap(cur) || cur == '/') && ps <= 89 && (ps <= cur_s || ps <= 44) &&
      (ns > 65 || c.right >= n.left)) {
    return merge(P);
  }
  // Letters that look alike in both cases may change case when the fragment is added, so both
  // forms of cur are accepted.
  if ((P == cur || P == ToUpperChar(cur)) && IsSmallLikeCap(cur) != 0 && ps <= 44 && ps <= cur_s + 1) return merge(P);
  if ((P == cur || P == ToLowerChar(cur)) && IsCapLikeSmall(cur) != 0 && ps < 45 &&
      (ps < cur_s - 10 || (c.right >= n.left && c.bottom - n.bottom > c.height / 2))) {
    return merge(P);
  }
  if (IsWideCap(P) && ps < 50 && N == '=' && c.top == n.top && c.top <= 2 && n2 != nullptr && n2->top > 5) {
    return merge(P);
  }
  if (IsCapWithDistinctSmall(P) != 0 && ns > 64 && ps < cur_s - 10) return merge(P);
  // The pair reads the same as the next cell alone, so a current cell that is no letter is only a
  // stray part of it.
  if (P == N && !IsLetter(cur) && P != 0 && P != 'm' && (ns >= ps || c.right - n.left > 1)) return merge(P);
  if (P == 'u' || P == 'U') {
    if (std::abs(n.top - c.top) <= 1 &&
        ((c.width <= 3 && c.height <= 3 && ns > 75) || (c.right - n.left >= 2 && ps <= 42))) {
      return merge(P);
    }
    if (i > 0 && prev_cell != nullptr && c.top - prev_cell->top > 5 && IsAscenderSmall(prev) != 0 && prev != 'l' &&
        cur == 'L' && ps < 40) {
      return merge(P);
    }
  }
  if ((IsCapWithDistinctSmall(P) != 0 || P == 'f') && ps < 45) return merge(P);
  if (P == 'Y' && n.width < 3 && n.height < 3 && std::abs(c.top - n.top) < 2 && cur == 0) return merge('Y');
  // Limits for digits: under 40 for '0', under 45 for the others, and under 60 once the cells
  // overlap or meet. '1' is left out.
  if (IsDigitChar(P) != 0 && P != '1' && (ps < 40 || (ps < 45 && P != '0') || (ps < 60 && c.right >= n.left))) {
    return merge(P);
  }
  // The low circle of a percent sign was read as a zero or an "o" in the next cell, beginning
  // below the top third of the line.
  if (P == '%' && ps <= 50 && (n.prepass_char == '0' || n.prepass_char == 'O' || n.prepass_char == 'o') &&
      n.top > ctx.height / 3) {
    return merge('%');
  }
  if (P == 'E') {
    if (cur == '}') {
      if (N == ':' && d_cap <= 3) return merge('E');
    } else if (cur == 'L' && ps < cur_s && ps <= 60 && n.left < c.right) {
      return merge('E');
    }
    if (ps < 55 && c.right - n.left > 2 && ns > 70) return merge('E');
  }
  if (IsWideCap(P) && cur == 0 && cur_s > 85 && !IsWideCap(N) && n.left >= c.right && ps < 55) return merge(P);
  if (n.width <= 4 && n.height <= 4 && IsWideCap(P) && ps <= 40 && std::abs(c.top - n.top) <= 1 && gap2 >= 9) {
    return merge(P);
  }
  if (P == '/' && !IsWideCap(N) && (ps <= ns || N == ',' || ps <= 65) &&
      (!IsWideCap(cur) || (cur == 'f' && ps <= cur_s + 2))) {
    return merge(P);
  }
  if (IsWideCap(P) && ps <= 70) {
    // Overlap of two or more columns with no strong letter on either side goes straight to the
    // merge in the else branch. The other cases have to pass one of the narrower tests here.
    if (IsWideCap(cur) || (IsWideCap(N) && ns < 91) || c.right - n.left < 2) {
      if ((cur_s > 75 || cur_s - ps > 25) && ps < 45 && (ns > 75 || !IsWideCap(N))) return merge(P);
      if (ps < 50 && c.right - n.left > 1) return merge(P);
      if (n.left < c.right && c.height < 6) return merge(P);
      if (n.width <= 2 && n.height < 6 && cur == '@' && P == '@') return merge('@');
      if (ps <= 34 && !IsAlnum(cur) && !IsAlnum(N)) return merge(P);
    } else {
      return merge(P);
    }
  }
  if (IsWideCap(P) && ps <= 75 && c.right - n.left >= 2 && n.height <= 5) return merge(P);
  if (n.left < c.right && c.height < 4 && c.width < 4) {
    if (P == 'g' && N == 'q') return merge('g');
    if ((P == 's' || P == 'S') && ps <= 84 && ns >= 96) return merge(P);
  }
  // Last chance, for a comma or dot followed by another small mark at the same height and then a
  // wide space: both are pieces of one broken character, so scores up to 84 are accepted.
  if (cur != ',' && cur != '.') return 0;
  if ((N == ',' || N == '-' || N == '.') && gap2 >= 11 && std::abs(c.top - n.top) < 2 && IsWideCap(P) && ps < 85) {
    return merge(P);
  }
  return 0;
}

}  // namespace mirrit::travel
