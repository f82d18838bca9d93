// A cell holding a run of touching glyphs, split at the pieces its gap
// profiles give: the first piece or two are appended and the rest of the
// cell goes back to the chain.
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/split_support.h"

namespace mirrit::travel {
namespace {

bool Wide(int c) { return IsWideCapChar(c) != 0; }
bool CapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }
bool OneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
bool DigitNotOne(int c) { return IsDigitChar(c) != 0 && c != '1'; }

inline constexpr int kCircledTenClass = 121;
inline constexpr int kSmallVClass = 85;

// gp refers to the work state itself, so bounds and readings changed through it outlast the rule.
// bp is the bottom-gap set and is only read.
struct GapPieceSplit {
  CellSplit s;
  PieceSet& gp;
  const PieceSet& bp;
  int last_score = 0;  // score of this rule's latest reading, 0 before any

  explicit GapPieceSplit(LineContext& ctx)
      : s(ctx), gp(ctx.work->gap_pieces), bp(ctx.work->bottom_gap_pieces) {}

  // Readings have to go through this method and not through s.Read, or last_score does not follow
  // them.
  BoxReading Read(int a, int b) {
    BoxReading r = s.Read(a, b);
    last_score = r.score;
    return r;
  }
  int AppendPiece(int k) {
    s.Append(gp.ch[k], gp.left[k], gp.right[k], gp.score[k]);
    return 1;
  }
  // The first gap piece appended; the rest of the cell from x.
  int FirstPieceThenCut(int x) {
    // The piece is appended before the cell is cut, and the answer of CutAt becomes the answer of
    // the rule.
    AppendPiece(0);
    return s.CutAt(x);
  }
};

// The two-piece readings of the gap pieces (step 6.4, second item).
int TwoGapPieces(GapPieceSplit& g, int ch) {
  LineContext& ctx = g.s.ctx;
  PieceSet& gp = g.gp;
  FillPiecesWhenEmpty(ctx, PieceKind::kGap, 2, kMaxPieces);
  if (gp.count != 2) return 0;
  const int r0 = gp.right[0];
  // Ink falls and the margin grows sharply at the last column of the first piece, so that column
  // goes to the second piece. Both bounds move together to keep the pieces adjoining: a border at
  // 24 and 25 becomes one at 23 and 24.
  if (Gt(Minus(g.s.Ink(r0 - 1), g.s.Ink(r0)), 2) && Gt(Minus(g.s.Margin(r0), g.s.Margin(r0 - 1)), 2)) {
    --gp.right[0];
    --gp.left[1];
  }
  // Both pieces are read again, since the stored characters may belong to the bounds before the
  // shift.
  for (int k = 0; k < 2; ++k) {
    const BoxReading r = g.Read(gp.left[k], gp.right[k]);
    gp.ch[k] = r.ch;
    gp.score[k] = r.score;
  }
  if (gp.ch[0] == '/' && gp.ch[1] == '1' && ch == 'A' && g.s.S0 > 65 && gp.score[0] < 45) {
    g.AppendPiece(0);
    return g.AppendPiece(1);
  }
  // A nearly perfect first piece is not enough: the second must beat the whole cell by more than
  // 20, so with S0 = 60 it has to score under 40.
  if (!Wide(ch) && gp.ch[0] != 0 && gp.score[0] <= 5 && Wide(gp.ch[1]) && gp.score[1] < g.s.S0 - 20) {
    g.AppendPiece(0);
    return g.AppendPiece(1);
  }
  return 0;
}

// Step 6.4: the readings left when the first gap piece alone decides
// nothing.
int LaterReadings(GapPieceSplit& g, int ch) {
  CellSplit& s = g.s;
  LineContext& ctx = s.ctx;
  const PieceSet &gp = g.gp, &bp = g.bp;
  const int L = s.L, R = s.R;
  if (s.S0 > 90 && ch == 'L' && gp.count >= 2 && gp.ch[1] == ':' && gp.score[0] <= 64 && gp.score[1] <= 34 &&
      OneOf(gp.ch[0], "1I")) {
    return g.FirstPieceThenCut(gp.left[1]);
  }
  if (TwoGapPieces(g, ch) != 0) return 1;
  if (bp.count == 2) {
    // Both bottom-gap pieces are unreadable, so the border between them is probably wrong. A new
    // cut is sought inside the second piece, and the first reading then covers the first piece and
    // the columns up to x.
    if (bp.score[0] > 90 && bp.score[1] > 90) {
      const int x = bp.left[1] + FirstBottomGapPeak(ctx, bp.left[1], s.T, R, s.B, s.i);
      // The bounds leave columns on both sides of the cut, so that neither reading gets an empty
      // or very thin box.
      if (bp.left[1] + 1 < x && x < R - 4) {
        const BoxReading a = g.Read(L, x), b = g.Read(x + 1, R);
        if (Wide(a.ch) && Wide(b.ch) && a.score < 45 && b.score < 40 && a.ch != b.ch) return s.Two(a, L, x, b, x + 1, R);
      }
    }
    if (bp.score[0] < 45 && bp.score[1] <= 20 && CapDS(bp.ch[0]) && bp.ch[1] == 'I') {
      s.Append(bp.ch[0], L, bp.right[0], bp.score[0]);
      s.Append('I', bp.left[1], bp.right[1], bp.score[1]);
      return 1;
    }
  }
  // A very wide cell with at least six pieces: two are settled now and the rest goes back from the
  // third piece, so a long run is worked off in several passes.
  if (s.W > 80 && gp.count > 5 && gp.ch[0] != 0 && DigitNotOne(gp.ch[1]) && DigitNotOne(gp.ch[2])) {
    g.AppendPiece(0);
    g.AppendPiece(1);
    return s.CutAt(gp.left[2]);
  }
  if (s.S0 > 75 && gp.count == 3 && gp.score[0] < 30 && gp.score[1] < 45 && gp.score[2] < 45 && Wide(gp.ch[1]) &&
      Wide(gp.ch[2]) && IsLetterChar(gp.ch[0])) {
    return g.FirstPieceThenCut(gp.left[1]);
  }
  return 0;
}

}  // namespace

// The tests run from the stored piece readings to those that need new readings, and the first that
// fits decides. Digits from 2 to 9 pass at once, and "R" and "Q" do so unless they score above 76.
int SplitByGapPieces(LineContext& ctx, int ch) {
  GapPieceSplit g(ctx);
  CellSplit& s = g.s;
  const PieceSet &gp = g.gp, &bp = g.bp;
  const int L = s.L, R = s.R;
  if (ch >= '2' && ch <= '9') return 0;
  if ((ch == 'R' || ch == 'Q') && s.S0 <= 76) return 0;

  if ((ch == 0 || (ch == ',' && s.S0 > 75)) && gp.count == 2 && gp.score[0] < 75 && gp.score[1] < 45 &&
      Wide(gp.ch[1]) && gp.ch[0] != 0) {
    g.AppendPiece(0);
    return g.AppendPiece(1);
  }
  // The first two pieces are joined and halved again. With left[0] = 10 and right[1] = 49, m is 30
  // and the halves cover 10 to 30 and 31 to 49. More than three pieces are required, so left[2]
  // exists for the cut.
  if (gp.count > 3 && gp.score[0] > 100 && s.S0 > 100) {
    const int m = (gp.left[0] + gp.right[1] + 1) / 2;
    const BoxReading a = g.Read(L, m), b = g.Read(m + 1, gp.right[1]);
    if (Wide(a.ch) && Wide(b.ch) && a.score < 45 && b.score < 45) {
      s.Append(a.ch, L, m, a.score);
      s.Append(b.ch, m + 1, gp.right[1], b.score);
      return s.CutAt(gp.left[2]);
    }
  }
  // The pair reading counts only when it was read for this cell.
  CandidateList& pair = ctx.result->pair;
  // Null for the last cell of the line; the test below has to check it before it looks at
  // next->left.
  const CharCell* next = s.i + 1 < ctx.count ? &ctx.cells[s.i + 1] : nullptr;
  if (next != nullptr && PairValid(ctx) && pair.cls[0] == kCircledTenClass && pair.score[0] < 80 && next->left < R) {
    // The stored pair reading is changed to match the character and score appended below. The
    // merge takes the next cell too, so the index moves by one.
    pair.extra[2] = '@';
    pair.score[0] = 100;
    const LineWorkState& w = *ctx.work;
    AppendLineChar(ctx, '@', L, w.pair_top, next->right, w.pair_bottom, 100, s.i, s.i + 1);
    ++ctx.index;
    return 1;
  }
  if (bp.count == 2 && gp.count == 2 && ch == 0 && gp.ch[0] == ',' && Wide(bp.ch[0]) && bp.ch[1] == '.' &&
      bp.score[1] == 0 && gp.ch[1] == 'L') {
    s.Append(bp.ch[0], bp.left[0], bp.right[0], g.last_score);
    return s.CutAt(bp.left[1]);
  }

  if (bp.count >= 2 && bp.ch[0] == 'W' && bp.score[0] < 60 && ch == 0) {
    s.Append('W', bp.left[0], bp.right[0], g.last_score);
    return s.CutAt(bp.left[1]);
  }
  if (ch == 0) {
    if (gp.count > 1 && gp.ch[0] != 0 && gp.score[0] < 75 && ctx.result->current.cls[0] != kSmallVClass) {
      const LineWorkState& w = *ctx.work;
      if (OneOf(gp.ch[0], "I1") && w.narrow_valid != 0) {
        const int first = FirstLabelRow(ctx.band, ctx.width, gp.left[0], s.T, gp.right[0], s.B, s.i, s.i);
        const int last = LastLabelRow(ctx.band, ctx.width, gp.left[0], s.T, gp.right[0], s.B, s.i, s.i);
        // The inked rows must fill at least two thirds of the cell's height for a true stroke.
        // With H = 30 a span of 19 rows gives 57 < 60 and ends the whole rule, while 20 rows go
        // on.
        if (3 * (last - first + 1) < 2 * s.H) return 0;
        // The memo left by SplitAtMiddleColumn wins over the stroke when it names a capital with
        // the better score; the cell is then cut at the memo's column and not at the gap piece.
        if (Wide(w.narrow_first_ch) && w.narrow_first_score < 45 && w.narrow_first_score < gp.score[0]) {
          s.Append(w.narrow_first_ch, L, w.narrow_cut, 100);
          return s.CutAt(w.narrow_cut + 1);
        }
      }
      return g.FirstPieceThenCut(gp.left[1]);
    }
    // Widens the limit from 74 to 84 for a capital in the first piece, and also serves the class
    // shut out of the branch above.
    if (Wide(gp.ch[0]) && gp.score[0] <= 84 && gp.count >= 2) return g.FirstPieceThenCut(gp.left[1]);
  }
  return LaterReadings(g, ch);
}

}  // namespace mirrit::travel
