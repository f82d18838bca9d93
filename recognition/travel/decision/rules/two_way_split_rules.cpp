// Rules that read one cell as a glyph and a mark, a stroke pair, or a
// character followed by the start of the next one: each finds one cut
// column, reads both sides and appends the parts when the readings hold.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/line_text_view.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/two_way_splits.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// Lower scores mean closer readings, so the tests below set ceilings for accepting a part and
// floors for distrusting the whole cell.
int BestScore(const LineContext& ctx) { return ctx.result->current.score[0]; }

// strchr also matches the closing NUL, so without the zero test an unread character, 0, would
// count as a member of every set.
bool IsOneOf(int ch, const char* set) { return ch != 0 && std::strchr(set, ch) != nullptr; }

// Whether a left part read at the first inner gap is a glyph of its own.
bool LeftPartHolds(int ch, int s0, int w, const BoxReading& left, const BoxReading& right) {
  // The ceiling depends on how easily a glyph is mistaken: wide capitals need a score under 40,
  // the narrow "Xijx" under 60, and anything else that was read passes at 20 or less.
  const int c = left.ch, s = left.score;
  if (IsWideCapChar(c) && s < 40) return true;
  if (IsOneOf(c, "Xijx") && s < 60) return true;
  if (c != 0 && s <= 20) return true;
  // An opening bracket at 50 fails the first arm even when the cell is unread, but passes the
  // second if the right side is a wide capital at 54 or better and the whole cell scores over 90.
  if ((c == '(' || c == '<') &&
      ((s < 45 && ch == 0) || (s < 60 && right.score < 55 && IsWideCapChar(right.ch) && s0 > 90 && !IsAlnumChar(ch)))) {
    return true;
  }
  // Scores up to 89 are tolerated here only because the whole cell is wide and reads worse still,
  // above 110.
  if (((c >= '2' && c <= '9') || c == 't') && s < 90 && w > 25 && s0 > 110) return true;
  return c == 'I' && s < 40 && w >= 36;
}

}  // namespace

// Tries the first inner gap peak, then the next one, for glyphs that have an inner gap of their
// own. Nothing is appended before a reading is accepted, so a return of 0 leaves the line's text
// as it was.
int SplitAtInnerGapPeak(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int L = c.left, R = c.right, T = c.top, B = c.bottom, W = c.width;
  const int s0 = BestScore(ctx);
  // A cell that already has a character is reopened only when it scores 95 or more or is at least
  // 32 columns wide; 't' skips this test and needs just 90 on the next line.
  if (ch != 0 && s0 < 95 && W < 32 && ch != 't') return 0;
  if ((ch == 't' && s0 < 90) || (ch == 'T' && s0 < 75) || ch == 's') return 0;

  // The peak is an offset from the column the search starts at, hence the added L here and the
  // added t in the second search.
  const int t = L + FirstInnerGapPeak(ctx, L, T, R, B);
  if (L + 2 < t && t < R - 2) {
    const BoxReading left = ReadCellColumns(ctx, L, t);
    const BoxReading right = ReadCellColumns(ctx, t + 1, R);
    if (LeftPartHolds(ch, s0, W, left, right)) {
      AppendCellPart(ctx, left.ch, L, t, left.score);
      return TakeLeftPart(ctx, t + 1);
    }
  }

  // When the first peak is too near an edge or its left part fails, the search resumes from that
  // peak, and the new left part still starts at L, so it spans the first peak.
  int w = t + FirstInnerGapPeak(ctx, t, T, R, B);
  if (w < t + 2 || w >= R - 2) return 0;
  const BoxReading f = ReadCellColumns(ctx, L, w);
  if (IsWideCapChar(f.ch) && f.score <= 50 && (s0 > 100 || (s0 >= 90 && W > 35))) {
    // The cut moves one column right when the bottom gap is still climbing past it: gaps 2, 6, 13
    // give steps of 4 and 7, so the left part keeps column w + 1. Without all three measures the
    // cut stays, and the part is appended either way with the score already read.
    const std::optional<int> m0 = BottomGapAt(ctx, w), m1 = BottomGapAt(ctx, w + 1), m2 = BottomGapAt(ctx, w + 2);
    if (m0 && m1 && m2 && *m1 - *m0 > 3 && *m2 - *m1 > 6) ++w;
  } else if (IsAlnumChar(f.ch) && ch == 0 && W > 30 && f.score <= 34) {
    // Here the top edge must stay level for one more column and then drop: rows 5, 5, 12 move the
    // cut, rows 5, 6, 13 do not.
    const std::optional<int> r0 = TopRowAt(ctx, w), r1 = TopRowAt(ctx, w + 1), r2 = TopRowAt(ctx, w + 2);
    if (r0 && r1 && r2 && *r1 == *r0 && *r2 - *r1 > 6) ++w;
  } else {
    LineTextView view(*ctx.result);
    // A weaker 'i' is believed only where the text so far ends in "E-ma". The length test comes
    // first so that the start offset cannot go negative.
    if (!(f.ch == 'i' && f.score < 80 && view.length() >= 4 &&
          StartsWithTextNoCase(view.text_from(view.length() - 4), "E-ma"))) {
      return 0;
    }
  }
  AppendCellPart(ctx, f.ch, L, w, f.score);
  return TakeLeftPart(ctx, w + 1);
}

// Serves unread cells only, and reuses a pair width noted on the line instead of searching for a
// gap.
int SplitAtRememberedWidth(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int m = ctx.result->pair_merge_width;
  if (ch != 0 || m < 6) return 0;
  // Columns are inclusive, so the part is one column narrower than the remembered width: left 100
  // and width 14 give 100..112, and the rest starts at 113.
  const int p = c.left + m - 2;
  if (p >= c.right) return 0;
  CharBox tight{};
  // This reading goes into the line's current result, not a scratch list, so the score fetched
  // next belongs to the part and no longer to the whole cell.
  const int d =
      ClassifyCellInContext(ctx, ctx.index, ctx.index, c.left, c.top, p, c.bottom, &ctx.result->current, &tight);
  const int e = ctx.result->current.score[0];
  if (!IsWideCapChar(d) || e > 64) return 0;
  AppendCellPart(ctx, d, c.left, p, e);
  return TakeLeftPart(ctx, p + 1);
}

// Tries two cut columns, each with its own limits, and needs 'E' on the left and '-' on the right
// at the same cut.
int SplitBIntoEDash(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int L = c.left, R = c.right, T = c.top, B = c.bottom, i = ctx.index;
  const int s0 = BestScore(ctx);
  if (ch != 'B' || s0 < 60 || c.width <= 20) return 0;
  struct Try {
    int x;
    int min_s0;
    int left_below;
    int right_below;
  };
  // The first column asks for a worse whole cell and a cleaner dash but a looser 'E'; the second
  // asks the reverse. A 'B' scoring 70 can therefore be split only by the second.
  const Try tries[] = {
      {L + FirstVerticalGapPeak(ctx, L, T, R, B, i), 81, 50, 15},
      {L + DeepestTopGapColumnFirst(ctx, L, T, R, B, i), 61, 25, 40},
  };
  for (const Try& t : tries) {
    if (!(L + 4 < t.x && t.x < R - 5 && s0 >= t.min_s0)) continue;
    const BoxReading a = ReadCellColumns(ctx, L, t.x);
    const BoxReading b = ReadCellColumns(ctx, t.x + 1, R);
    if (a.ch == 'E' && b.ch == '-' && a.score < t.left_below && b.score < t.right_below) {
      // Both parts together cover the cell, so it is consumed without a cut.
      AppendCellPart(ctx, 'E', L, t.x, a.score);
      AppendCellPart(ctx, '-', t.x + 1, R, b.score);
      return 1;
    }
  }
  return 0;
}

// Looks for a second slash right after a first one, using the first one's box as the measure for
// the cut.
int SplitAfterSlash(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int s0 = BestScore(ctx);
  const CharBox* last = LastBox(ctx);
  if (last == nullptr || LastChar(ctx) != '/' || c.width < 20) return 0;
  if (ch != 0 && !(s0 > 80 || (ch == '~' && s0 >= 66))) return 0;
  // A last slash at 40..48 and a cell starting at 50 give x = 58, so both slashes span nine
  // columns.
  const int x = c.left + (last->right - last->left);
  // The last box can be wider than this cell: a cut past it has no rest.
  if (!CutInsideCell(ctx, x + 1)) return 0;
  const BoxReading a = ReadCellColumns(ctx, c.left, x);
  // The second arm goes by the two leading class slots instead of the character, so the character
  // appended need not be '/'.
  if (!((a.ch == '/' && a.score < 68) || (a.list.cls[0] == 14 && a.list.cls[1] == 14 && a.score < 95))) return 0;
  AppendCellPart(ctx, a.ch, c.left, x, a.score);
  return TakeLeftPart(ctx, x + 1);
}

// A dash more than 9 rows tall is doubted and read again as two halves.
int SplitDashIntoHalves(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  if ((ch != '-' && ch != '~') || c.height <= 9) return 0;
  const int x = (c.left + c.right) / 2;
  const BoxReading a = ReadCellColumns(ctx, c.left, x);
  // The right half is read with the middle column included but appended from x + 1, so the two
  // boxes do not overlap.
  const BoxReading b = ReadCellColumns(ctx, x, c.right);
  const bool two_wide = IsWideCapChar(a.ch) && IsWideCapChar(b.ch) && a.score < 40 && b.score < 40;
  // A true dash is flat: the left half may have at most 4 inked rows while the capital beside it
  // has at least 15.
  const bool dash_then_wide =
      a.ch == '-' && a.tight.height <= 4 && IsWideCapChar(b.ch) && b.tight.height >= 15 && b.score < 40;
  if (!two_wide && !dash_then_wide) return 0;
  AppendCellPart(ctx, a.ch, c.left, x, a.score);
  AppendCellPart(ctx, b.ch, x + 1, c.right, b.score);
  return 1;
}

int ReadSWithoutLeftColumn(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const LineResult& r = *ctx.result;
  const int s0 = BestScore(ctx);
  if (s0 <= 55 || c.width <= 9) return 0;
  const int last = LastChar(ctx);
  if (ch == '6' && s0 <= 70 && c.width == r.digit_width && std::abs(c.top - r.curved_digit_top) <= 1 && last >= '2' &&
      last <= '8') {
    return 0;
  }
  if (s0 <= 75) return 0;
  // Leaves out just the leftmost column. The 'S' box starts one column in, and the cell is
  // consumed with no rest.
  const BoxReading a = ReadCellColumns(ctx, c.left + 1, c.right);
  if (a.ch != 'S' || a.score >= 45) return 0;
  AppendCellPart(ctx, 'S', c.left + 1, c.right, a.score);
  return 1;
}

// Expects one side to repeat the cell's digit below 45 while the other, whatever it is, reads
// below 20.
int SplitAtDigitWidth(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int d = ctx.result->digit_width;
  if (ch < '2' || ch > '9' || BestScore(ctx) < 56 || d < 10 || c.width - d < 5) return 0;
  // With left 30, digit width 12 and right 50 the sides are 30..42 and 43..50.
  const int x = c.left + d;
  if (!CutInsideCell(ctx, x + 1)) return 0;
  const BoxReading a = ReadCellColumns(ctx, c.left, x);
  const BoxReading b = ReadCellColumns(ctx, x + 1, c.right);
  if (!((a.ch == ch && a.score < 45 && b.ch != 0 && b.score < 20) ||
        (b.ch == ch && b.score < 45 && a.ch != 0 && a.score < 20))) {
    return 0;
  }
  AppendCellPart(ctx, a.ch, c.left, x, a.score);
  // The right reading served only as proof; the loop reads that side again as the remaining cell.
  return TakeLeftPart(ctx, x + 1);
}

int SplitZIntoTwoAndMark(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int d = ctx.result->digit_width;
  if (ch != 'Z' || BestScore(ctx) <= 40 || d <= 9 || c.width - d <= 2) return 0;
  const int x = c.left + d;
  if (!CutInsideCell(ctx, x + 1)) return 0;
  const BoxReading a = ReadCellColumns(ctx, c.left, x);
  const BoxReading b = ReadCellColumns(ctx, x + 1, c.right);
  LineTextView view(*ctx.result);
  const int n = view.length();
  // Three signs must agree: a fair '2', an almost perfect mark, and another '2' among the last two
  // characters. The length test guards the index n - 2.
  if (!(a.ch == '2' && a.score < 40 && IsOneOf(b.ch, "-._") && b.score < 5 && n >= 2 &&
        (view.ch(n - 1) == '2' || view.ch(n - 2) == '2'))) {
    return 0;
  }
  AppendCellPart(ctx, '2', c.left, x, a.score);
  return TakeLeftPart(ctx, x + 1);
}

// Takes the cell for a zero with a mark at its foot when the first vertical gap peak leaves at
// least five columns on the left.
int SplitQIntoZeroAndMark(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  if ((ch != 'Q' && ch != '&') || BestScore(ctx) <= 70 || c.width < 20) return 0;
  const int x = c.left + FirstVerticalGapPeak(ctx, c.left, c.top, c.right, c.bottom, ctx.index);
  if (!(c.left + 4 < x && x < c.right - 1)) return 0;
  const BoxReading a = ReadCellColumns(ctx, c.left, x);
  const BoxReading b = ReadCellColumns(ctx, x + 1, c.right);
  if (!(a.ch == '0' && a.score < 40 && (b.ch == '.' || b.ch == '-') && b.score < 30)) return 0;
  AppendCellPart(ctx, '0', c.left, x, a.score);
  AppendCellPart(ctx, b.ch, x + 1, c.right, b.score);
  return 1;
}

int SplitAIntoSlashOne(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  if (ch != 'A' || BestScore(ctx) < 40) return 0;
  const int x = c.left + DeepestBottomGapColumn(ctx, c.left, c.top, c.right, c.bottom, ctx.index);
  if (!(c.left + 2 < x && x < c.right - 1)) return 0;
  const BoxReading a = ReadCellColumns(ctx, c.left, x);
  const BoxReading b = ReadCellColumns(ctx, x + 1, c.right);
  // '1' and 'I' both prove the split, but only the slash is appended, so the loop settles which of
  // them the rest is.
  if (!(a.ch == '/' && a.score < 50 && (b.ch == '1' || b.ch == 'I') && b.score < 20)) return 0;
  AppendCellPart(ctx, '/', c.left, x, a.score);
  return TakeLeftPart(ctx, x + 1);
}

int SplitWAtBottomGap(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  if (ch != 'W' || BestScore(ctx) <= 54) return 0;
  const int x = c.left + DeepestBottomGapColumn(ctx, c.left, c.top, c.right, c.bottom, ctx.index);
  if (!(c.left + 2 < x && x < c.right - 4)) return 0;
  const BoxReading a = ReadCellColumns(ctx, c.left, x);
  const BoxReading b = ReadCellColumns(ctx, x + 1, c.right);
  // The left part must read as 'W' again, and better than the whole cell did: under 50 where the
  // cell scored above 54.
  if (!(a.ch == 'W' && a.score < 50 && IsWideCapChar(b.ch) && b.score <= 45)) return 0;
  AppendCellPart(ctx, 'W', c.left, x, a.score);
  AppendCellPart(ctx, b.ch, x + 1, c.right, b.score);
  return 1;
}

// Reads the cell without its lowest e rows. The '0' box ends above them and the cell is consumed,
// so those rows yield no character.
int ReadPAsZeroAbovePart(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const int s0 = BestScore(ctx);
  if (ch != 'P' || s0 < 60) return 0;
  const int e = FindBottomPartSplit(ctx, ctx.index, ctx.index, c.left, c.top, c.right, c.bottom);
  if (e <= 2) return 0;
  const BoxReading a = ReadBox(ctx, ctx.index, ctx.index, c.left, c.top, c.right, c.bottom - e);
  // The gain must exceed 30 points: a 'P' at 70 gives way to a '0' at 39, not at 40.
  if (a.ch != '0' || a.score >= s0 - 30) return 0;
  AppendLineChar(ctx, '0', c.left, c.top, c.right, c.bottom - e, a.score, ctx.index, ctx.index);
  return 1;
}

}  // namespace mirrit::travel
