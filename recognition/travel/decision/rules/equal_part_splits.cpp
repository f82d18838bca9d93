// A wide cell holding a run of touching glyphs, cut into three, four or
// five parts of equal width; the cut is kept when enough parts read as good
// characters. The last part always ends on the cell's own last column.
#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/two_way_splits.h"

namespace mirrit::travel {
namespace {

// Tries to cut the current cell into three parts, then four, then five, and appends the parts to
// the line once enough of them read well, lower scores being better. Parts carries one attempt
// from step to step: the part count and column bounds must be set before ReadParts fills in the
// characters, scores and tight boxes. An attempt that returns 0 lets the next one run, while any
// other result ends the search. Some attempts append just the leading parts and hand the start of
// the rest to TakeLeftPart.
struct Parts {
  int n = 0;
  int left[5] = {};
  int right[5] = {};
  int ch[5] = {};
  int score[5] = {};
  CharBox tight[5] = {};
};

void ReadParts(LineContext& ctx, Parts* p) {
  for (int k = 0; k < p->n; ++k) {
    const BoxReading r = ReadCellColumns(ctx, p->left[k], p->right[k]);
    p->ch[k] = r.ch;
    p->score[k] = r.score;
    p->tight[k] = r.tight;
  }
}

// Both ends of the range are included. The constant 1 lets a caller return this call directly as
// its own "split done" result.
int AppendParts(LineContext& ctx, const Parts& p, int from, int to) {
  for (int k = from; k <= to; ++k) AppendCellPart(ctx, p.ch[k], p.left[k], p.right[k], p.score[k]);
  return 1;
}

bool IsDigitNotOne(int ch) { return IsDigitChar(ch) && ch != '1'; }

// Quarters and fifths: part k ends at L + ((k + 1) W + 2) / count, one
// column further left at a deep step of both margins; neighbouring parts
// share their cut column.
Parts SharedCutParts(const LineContext& ctx, int count) {
  const CharCell& c = CurrentCell(ctx);
  Parts p;
  p.n = count;
  int left = c.left;
  for (int k = 0; k < count; ++k) {
    int r = c.right;
    if (k < count - 1) {
      // Adding 2 before the division shifts the rounding. With left 10, width 41 and four parts,
      // the cuts fall at 10 + 43/4 = 20, 10 + 84/4 = 31 and 10 + 125/4 = 41.
      r = c.left + ((k + 1) * c.width + 2) / count;
      const std::optional<int> f0 = TopRowAt(ctx, r - 1), f1 = TopRowAt(ctx, r);
      const std::optional<int> m0 = BottomGapAt(ctx, r - 1), m1 = BottomGapAt(ctx, r);
      // The top row must drop by at least 5 and the bottom gap by at least 9 from column r - 1 to
      // r, so a much taller column starts at r. A column with no value leaves the cut where it is.
      if (f0 && f1 && m0 && m1 && *f0 - *f1 > 4 && *m0 - *m1 > 8) --r;
    }
    p.left[k] = left;
    p.right[k] = r;
    left = r;
  }
  return p;
}

int TryThirds(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int s0 = ctx.result->current.score[0];
  // An unread cell qualifies from 27 columns, a weak '!' only from 35.
  if (!((ch == 0 && c.width >= 27) || (ch == '!' && s0 >= 90 && c.width >= 35))) return 0;
  Parts p;
  p.n = 3;
  int left = c.left;
  for (int k = 0; k < 3; ++k) {
    // The even cut is just a proposal that AdjustSplitColumn may move. With left 0 and width 30 it
    // proposes 31/3 = 10 and 61/3 = 20. Unlike in SharedCutParts, the next part starts one column
    // after the cut.
    const int r = k < 2 ? AdjustSplitColumn(ctx, c.left, c.right, c.left + ((k + 1) * c.width + 1) / 3) : c.right;
    p.left[k] = left;
    p.right[k] = r;
    left = r + 1;
  }
  ReadParts(ctx, &p);
  int good = 0;
  bool all_ones = true, all_digits = true;
  for (int k = 0; k < 3; ++k) {
    const int ck = p.ch[k], sk = p.score[k];
    if ((IsWideCapChar(ck) && sk < 70) || (IsAlnumChar(ck) && sk < 60) || (IsDigitNotOne(ck) && sk < 80)) ++good;
    all_ones = all_ones && (ck == 'I' || ck == '1');
    all_digits = all_digits && IsDigitChar(ck);
  }
  // Three bare strokes are refused: with only 'I' and '1' read, clearing the count makes every
  // later test fail too. Otherwise two good parts are enough when all three are digits, so a
  // poorly read '1' does not spoil a number.
  if (all_ones) {
    good = 0;
  } else if (good == 3 || (good == 2 && all_digits)) {
    return AppendParts(ctx, p, 0, 2);
  }
  if (p.ch[0] == 'W') {
    if (p.ch[1] == 'E') {
      AppendParts(ctx, p, 0, 1);
      return TakeLeftPart(ctx, p.left[2]);
    }
    if (p.ch[1] == 'W' && p.ch[2] == 'W') return AppendParts(ctx, p, 0, 2);
  }
  // An unread part before a 'W' is read again from a lower first row, taken from a neighbour that
  // reads as 'W'. If neither neighbour qualifies, m stays at the cell's top and the test for more
  // than 6 rows fails.
  if (p.ch[0] == 0 && p.ch[1] == 'W') {
    const int i = ctx.index;
    auto first_row = [&](int k) {
      return FirstLabelRow(ctx.band, ctx.width, p.left[k], c.top, p.right[k], c.bottom, i, i);
    };
    int m = c.top;
    if (p.score[1] > 55 && p.ch[2] == 'W' && p.score[2] < 50) {
      m = first_row(2);
    } else if (p.score[1] <= 55) {
      m = first_row(1);
    }
    if (m - c.top > 6) {
      const BoxReading w = ReadBox(ctx, i, i, p.left[0], m, p.right[0], c.bottom);
      if (w.ch == 'W' && (w.score < 60 || p.ch[2] == 'W')) {
        AppendLineChar(ctx, 'W', p.left[0], w.tight.top, p.right[0], c.bottom, w.score, i, i);
        AppendParts(ctx, p, 1, 1);
        return TakeLeftPart(ctx, p.left[2]);
      }
    }
  }
  if (IsCapWithDistinctSmall(p.ch[0]) && p.score[0] > 65 && good == 2) {
    // Second try for a weak leading capital, one column narrower and no lower than the third
    // part's ink. Part 1 still starts after the old cut, so column right[0] then belongs to
    // neither part.
    const BoxReading a = ReadBox(ctx, ctx.index, ctx.index, c.left, c.top, p.right[0] - 1, p.tight[2].bottom);
    if (IsCapWithDistinctSmall(a.ch) && a.score < 40) {
      AppendCellPart(ctx, a.ch, c.left, p.right[0] - 1, a.score);
      return AppendParts(ctx, p, 1, 2);
    }
  }
  return 0;
}

int TryQuarters(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  if (ch != 0 || c.width <= 30) return 0;
  Parts p = SharedCutParts(ctx, 4);
  ReadParts(ctx, &p);
  int good = 0;
  for (int k = 0; k < 4; ++k) {
    if (IsDigitNotOne(p.ch[k]) || (IsCapWithDistinctSmall(p.ch[k]) && p.score[k] <= 50)) ++good;
  }
  if (good == 4) return AppendParts(ctx, p, 0, 3);
  // Two leading digits are kept even if the rest reads badly; the remainder goes on from the third
  // part's first column.
  if (good > 1 && IsDigitChar(p.ch[0]) && IsDigitChar(p.ch[1]) &&
      (p.ch[0] != '0' || ctx.work->gap_pieces.score[0] > 40)) {
    AppendParts(ctx, p, 0, 1);
    return TakeLeftPart(ctx, p.left[2]);
  }
  // A 'T' scored 61 to 84 is too weak to be counted itself, so a count of 3 means that the other
  // three parts are all good.
  if (good == 3 && p.ch[2] == 'T' && p.score[2] > 60 && p.score[2] < 85) return AppendParts(ctx, p, 0, 3);
  if (p.ch[0] == 'I' && p.score[0] < 35) {
    const BoxReading m = ReadCellColumns(ctx, p.left[1], c.right);
    if (m.ch == 'M' && m.score <= 64) {
      AppendParts(ctx, p, 0, 0);
      return TakeLeftPart(ctx, p.left[1]);
    }
  }
  return 0;
}

int TryFifths(LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  if (ctx.result->current.score[0] < 90 || c.width <= 50) return 0;
  Parts p = SharedCutParts(ctx, 5);
  ReadParts(ctx, &p);
  int a = 0, b = 0;
  for (int k = 0; k < 5; ++k) {
    if (IsCapWithDistinctSmall(p.ch[k]) && p.score[k] < 50) ++a;
    if (IsWideCapChar(p.ch[k]) && p.score[k] <= 85) ++b;
  }
  // Either all five parts are strong, or four are and the fifth is still a wide capital scored up
  // to 85: scores 30, 40, 45, 20 and 80 pass if all five are such capitals.
  return a == 5 || (a == 4 && b == 5) ? AppendParts(ctx, p, 0, 4) : 0;
}

}  // namespace

int SplitIntoEqualParts(LineContext& ctx, int ch) {
  if (TryThirds(ctx, ch) != 0) return 1;
  if (TryQuarters(ctx, ch) != 0) return 1;
  return TryFifths(ctx);
}

}  // namespace mirrit::travel
