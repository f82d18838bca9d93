// A wide cell read poorly (or not at all): first a run of digits from its
// gap pieces, otherwise a cut near its middle, deciding from the characters
// read on both sides: two characters, the left one with the rest of the
// cell kept, or nothing.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/cell_cut.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/text_tests.h"

namespace mirrit::travel {
namespace {

// Holds a copy of the cell's box, so cutting the cell later does not change the rows or columns
// used here. Each character appended gets the full cell height.
struct Halves {
  LineContext& ctx;
  int i;
  int left, top, right, bottom;

  void Append(int ch, int l, int r, int score) { AppendLineChar(ctx, ch, l, top, r, bottom, score, i, i); }
  // The left character stands; the cell is taken up again from column x.
  // A rest without ink leaves the cell decided.
  int KeepRestFrom(int x) {
    CutCellAt(ctx, x);
    return 1;
  }
};

// A "1" is no proof of a digit run here: pieces reading 2, 1, 3 are refused by ReadDigitRun.
bool IsDigitNotOne(int c) { return IsDigitChar(c) != 0 && c != '1'; }

// Step 4: every gap piece a confident digit.
int ReadDigitRun(Halves& h, PieceSet& pieces) {
  if (pieces.count == 0) {
    pieces.count = SplitAtGapPeaks(h.ctx, h.left, h.top, h.right, h.bottom, h.i, pieces.left, pieces.right);
  }
  const int n = pieces.count;
  if (n < 2 || n > 8) return 0;
  bool digits = true;
  for (int k = 0; k < n; ++k) {
    const BoxReading r = ReadBox(h.ctx, h.i, h.i, pieces.left[k], h.top, pieces.right[k], h.bottom);
    // Readings go into the shared pieces even when the run fails; the ":/" and "JI" tests in
    // SplitCellInHalves rely on them.
    pieces.ch[k] = r.ch;
    pieces.score[k] = r.score;
    digits = digits && IsDigitNotOne(r.ch) && r.score < 50;
  }
  if (!digits) return 0;
  // Appending waits until every piece has passed, so a failed run leaves the line untouched.
  for (int k = 0; k < n; ++k) h.Append(pieces.ch[k], pieces.left[k], pieces.right[k], pieces.score[k]);
  return 1;
}

}  // namespace

// Runs from the strictest evidence to the loosest: digit run, ":/" from the gap pieces, then one
// cut near the middle. The vetoes come before the accepting rules, so a rule moved above them
// would accept pairs they now refuse. An unread cell (ch 0) skips the score limit of 78.
int SplitCellInHalves(LineContext& ctx, int ch) {
  LineResult& res = *ctx.result;
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const CharCell* next = CellAt(ctx, i + 1);
  const int s = res.current.score[0];
  const int w = c.width;
  if (ch != 0 && s < 78) return 0;
  if (ch == 'T') {
    if (s < 83) return 0;
    // A narrow "T" that follows three capitals and has clear gaps on both sides is kept despite
    // its poor score.
    if (w < 15 && c.gap > 2 && i != ctx.count - 1 && next != nullptr && next->gap > 1 && res.count > 3 &&
        IsCapitalText(res.text + res.count - 3, 3) != 0) {
      return 0;
    }
  }
  if (w <= 10) return 0;
  Halves h{.ctx = ctx, .i = i, .left = c.left, .top = c.top, .right = c.right, .bottom = c.bottom};
  const int L = h.left, R = h.right;
  PieceSet& pieces = ctx.work->gap_pieces;
  if (ReadDigitRun(h, pieces) != 0) return 1;
  if (pieces.count == 2 && pieces.ch[0] == ':' && pieces.score[0] < 30 && pieces.ch[1] == '/' && pieces.score[1] < 55 &&
      s > 85) {
    h.Append(':', pieces.left[0], pieces.right[0], pieces.score[0]);
    h.Append('/', pieces.left[1], pieces.right[1], pieces.score[1]);
    return 1;
  }

  // The search starts at the middle, so w = 21 gives L + 11, and the refined column must lie
  // strictly inside the cell.
  const int cut = RefineSplitColumn(ctx, L + (w + 1) / 2, i);
  if (!(L < cut && cut < R)) return 0;
  res.recut_flag = 0;
  const BoxReading left = ReadBox(ctx, i, i, L, h.top, cut - 1, h.bottom);
  const int a = left.ch, hs = left.score, y1 = left.tight.top;
  if ((a == 'I' || a == '1') && hs > 39) return 0;
  if ((IsCapWithDistinctSmall(a) != 0 && cut - L < 7) || (a == 'J' && y1 > 8)) return 0;
  res.recut_flag = 0;
  const BoxReading right = ReadBox(ctx, i, i, cut, h.top, R, h.bottom);
  const int b = right.ch, g = right.score, y2 = right.tight.top;
  if (a == 0 && b == 0) return 0;
  // Two short small letters should start at about the same height, so tops more than 2 rows apart
  // rule the cut out.
  if (IsShortSmall(a) != 0) {
    if (IsShortSmall(b) != 0 && std::abs(y1 - y2) > 2) return 0;
    const CharBox* last = LastBox(ctx);
    if (IsAlnumChar(LastChar(ctx)) != 0 && last != nullptr && last->top - c.top > 4 && c.top < 4) return 0;
  }
  if (IsCapWithDistinctSmall(a) != 0 && IsSmallWithDistinctCap(b) != 0 && hs > 50 && c.gap <= 2 &&
      cut - L + 1 < res.pair_merge_width) {
    return 0;
  }
  if (b == 'L') return 0;

  // The left reading stopped at cut - 1 and the right one began at cut; the boxes appended give
  // column cut to the left character.
  auto pair = [&](int first, int second) {
    h.Append(first, L, cut, hs);
    h.Append(second, cut + 1, R, g);
    return 1;
  };
  // One side may be weak, but not both: 60 and 40 pass, 60 and 60 fail. The right reading only
  // supports the cut; its columns are taken up again as the rest of the cell.
  if (IsAlnumChar(a) != 0 && IsAlnumChar(b) != 0 && !(hs > 49 && g > 51) && hs <= 78 && g <= 79) {
    if (a == 'J' && b == 'T' && pieces.count == 2 && pieces.ch[0] == 'J' && pieces.score[0] < 35 &&
        pieces.ch[1] == 'I' && pieces.score[1] < 65 && c.gap > 5 && next != nullptr && next->gap > 5) {
      h.Append('J', pieces.left[0], pieces.right[0], pieces.score[0]);
      h.Append('I', pieces.left[1], pieces.right[1], pieces.score[1]);
      return 1;
    }
    h.Append(a, L, cut, hs);
    return h.KeepRestFrom(cut + 1);
  }
  if (a == 'M' && hs < 45) {
    h.Append('M', L, cut, hs);
    return h.KeepRestFrom(cut + 1);
  }
  // Only the left character is placed; the dash just confirms the cut and its columns are taken up
  // again.
  if ((IsDigitNotOne(a) || a == 'B') && b == '-' && g < 25) {
    h.Append(a, L, cut, hs);
    return h.KeepRestFrom(cut + 1);
  }
  if (a == ')' && b == '-' && g < 15 && hs < 25) return pair(')', '-');
  if (a == ')' && hs <= 29 && b >= '2' && b <= '9' && g <= 39) return pair(')', b);
  if (a == '-' && IsWideCapChar(b) != 0 && hs < 15 && g < 50) return pair('-', b);
  if (IsWideCapChar(a) != 0 && b == '-' && ((g < 15 && hs < 50) || (g < 30 && hs <= 29))) {
    h.Append(a, L, cut, hs);
    return h.KeepRestFrom(cut + 1);
  }
  // Digit pairs get this far only if the alphanumeric rule refused them, which leaves hs from 50
  // to 59 and g from 52 to 59. Both are placed at once.
  if (IsDigitNotOne(a) && IsDigitNotOne(b) && hs <= 59 && g <= 59) return pair(a, b);
  if (a == '}' && b == '6' && hs < s - 30 && g < 45) return pair('}', '6');
  if (a == ':' && b == '/' && hs <= 29 && g <= 44) return pair(':', '/');
  if (IsWideCapChar(ch) != 0 && ch == a && b == '.' && hs <= 29 && g <= 29 && s >= 86) return pair(a, '.');
  // With g under 20 the alphanumeric rule refuses only hs above 78, so this rule serves a "P"
  // scoring 79 to 89 in the first cell.
  if (a == 'P' && b == '0' && g < 20 && hs < 90 && i == 0 && s > 84 && res.current.cls[0] == 167) {
    return pair('P', '0');
  }
  // A poor "W" may hold a column of its neighbour: if it reads under 55 with one column less, the
  // cut moves left by one.
  if (a == 'W' && hs > 60) {
    const BoxReading narrower = ReadBox(ctx, i, i, L, h.top, cut - 2, h.bottom);
    if (narrower.ch == 'W' && narrower.score < 55) {
      h.Append('W', L, cut - 1, hs);
      return h.KeepRestFrom(cut);
    }
  }
  return 0;
}

}  // namespace mirrit::travel
