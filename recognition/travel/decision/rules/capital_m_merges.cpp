// A capital "M" (or a digit, "n" or "L") broken into the cell under way and
// the strokes or specks after it, read back as one glyph.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"

namespace mirrit::travel {
namespace {

// Pre-pass character of cell k; 0 outside the cells and their copies.
int Pre(const LineContext& ctx, int k) {
  const CharCell* c = CellAt(ctx, k);
  return c != nullptr ? static_cast<uint8_t>(c->prepass_char) : 0;
}

bool IsOneOf(int ch, const char* set) { return ch != 0 && std::strchr(set, ch) != nullptr; }

}  // namespace

int MergeIntoCapitalM(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int s0 = r.current.score[0];
  const int T = c.top, B = c.bottom, R = c.right;

  if (s0 > 60 && next.left < R && T < next.top - 4 && i + 1 < n) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (IsDigitChar(p) && s < 70) return AppendGroup(ctx, p, 1, s);
    if (p == 'n' && next.height < 5 && s < 50) return AppendGroup(ctx, 'n', 1, s);
  }
  if (IsOneOf(ch, "1Il") && next.height <= 5 && next.width <= 5 && i > 2 && GapOf(ctx, i + 1) < 6 &&
      IsOneOf(Pre(ctx, i + 1), ",-.J") && Pre(ctx, i - 1) == '.' && Pre(ctx, i - 2) == '0' &&
      IsOneOf(Pre(ctx, i - 3), "cC")) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (p == 'L' && s < 30) return AppendGroup(ctx, 'L', 1, s);
  }
  // The triple box is only set while cell i+2 is a cell of the line.
  if (i + 2 >= n) return 0;
  const int largest = r.largest_cell_width;
  if (s0 > 80 && next.width <= 3 && next.height <= 3 && next.top - T > 10 && B - next.bottom > 10 &&
      Pre(ctx, i + 2) == '1' && std::abs(w.triple_width - largest) <= 4 && GapOf(ctx, i + 1) < GapOf(ctx, i + 3)) {
    const BoxReading t = ReadGroup(ctx, 2, c.left, UnionOf(ctx, 2).right);
    if (t.ch == 'M' && t.score <= s0) {
      const int above = w.triple_top - r.band_top;
      if (above <= 2) return AppendGroup(ctx, 'M', 2, t.score);
      if (i == 0 && IsCapWithDistinctSmall(Pre(ctx, 3)) && (IsUpperChar(Pre(ctx, 4)) || Pre(ctx, 4) == 'l') &&
          above <= 3) {
        return AppendGroup(ctx, 'M', 2, t.score);
      }
    }
  }
  if (s0 > 70 && c.width <= 4 && c.height <= 5 && next.best_score > 60 && !IsWideCapChar(Pre(ctx, i + 1)) &&
      !IsWideCapChar(Pre(ctx, i + 2)) && Pre(ctx, i + 3) == 'a' && std::abs(w.triple_width - largest) <= 4) {
    const BoxReading t = ReadGroup(ctx, 2, c.left, UnionOf(ctx, 2).right);
    if (t.ch == 'M' && t.score <= s0 && w.pair_top - r.band_top <= 2) return AppendGroup(ctx, 'M', 2, t.score);
  }
  return 0;
}

}  // namespace mirrit::travel
