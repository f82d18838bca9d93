// DecideLineCells: the per-cell loop of a Latin or code line.
#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/class_cache.h"
#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/line_chain.h"
#include "recognition/travel/decision/line_context.h"
#include "recognition/travel/decision/line_preparation.h"
#include "recognition/travel/decision/window_measures.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

constexpr int kMaxLineCells = 70;
constexpr int kMaxTouchingCells = 20;
constexpr int kMaxTouchingSpan = 400;
constexpr int kMaxBandHeight = 255;  // column margins are bytes
constexpr int kRestartGap = 25;
constexpr int kWideGap = 100;

// kDecide passes the cell on to the next stage, kNextCell means it is finished, whether appended
// or dropped, and kEndLine stops the line with the text decided so far.
enum class Step { kDecide, kNextCell, kEndLine };

bool GivesUp(const LineContext& ctx) {
  if (ctx.count < 1 || ctx.count > kMaxLineCells) return true;
  if (ctx.height > kMaxBandHeight) return true;
  // A lone cell needs some width to count as a line: in a band 30 rows high, 37 columns give up
  // and 38 go on; at 15 rows, 30 columns are enough.
  return ctx.count == 1 && ctx.width < 2 * ctx.height && ctx.width < 38;
}

// Gaps of every cell; answers whether the line is a long run of touching
// cells.
bool WriteGaps(LineContext& ctx) {
  CharCell* c = ctx.cells;
  // The first cell has no predecessor, so its gap is its distance from the band's left edge.
  c[0].gap = c[0].left;
  int touching = 0;
  for (int i = 1; i < ctx.count; ++i) {
    // A right edge at 20 and a next left edge at 22 give a gap of 1. Overlapping cells come out
    // negative and are stored as 0, so they count as touching.
    const int gap = c[i].left - c[i - 1].right - 1;
    c[i].gap = static_cast<int16_t>(gap < 0 ? 0 : gap);
    touching += c[i].gap == 0 ? 1 : 0;
    ctx.current.one_pixel_gaps += c[i].gap == 1 ? 1 : 0;
  }
  return ctx.count > kMaxTouchingCells && touching == ctx.count - 1 &&
         c[ctx.count - 1].right - c[0].left > kMaxTouchingSpan;
}

// The three entries after the last cell: copies of the last with gap 255.
void WriteSentinels(LineContext& ctx) {
  // The cell array must have room for these entries beyond count. They let the loop read cell i +
  // 1 without a range test, and their large gap makes the last cell look like one followed by
  // blank space.
  for (int k = 0; k < kLineSentinelCells; ++k) {
    ctx.cells[ctx.count + k] = ctx.cells[ctx.count - 1];
    ctx.cells[ctx.count + k].gap = kGapSentinel;
  }
}

void AppendCell(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  AppendLineChar(ctx, ch, c.left, c.top, c.right, c.bottom, ctx.result->current.score[0], ctx.index, ctx.index);
}

bool TextHolds(const LineResult& r, char ch) {
  return std::memchr(r.text, ch, strnlen(r.text, kLineTextRoom)) != nullptr;
}

// Steps for code lines before the cell is classified.
Step CodeLineOpening(LineContext& ctx) {
  LineResult& r = *ctx.result;
  const RecogFlags& flags = EngineFlags();
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  // Looks for a low mark before a character about twice its height: 10 rows need a neighbour of at
  // least 17. The first two and last three cells are excluded, and one comma in the text is enough
  // to end the search.
  if (i > 1 && i < ctx.count - 3 && !TextHolds(r, ',') && next.height >= 2 * c.height - 3 &&
      next.bottom <= c.bottom + 1 && next.gap >= 3 && flags.CommaFlag != 0) {
    AppendCell(ctx, ',');
    return Step::kNextCell;
  }
  // Has to follow the comma test, because a comma may be this narrow too.
  if (c.width <= 2 && next.gap > 0) return Step::kNextCell;
  // Setting count to 0 discards the few characters before a wide gap; the next append starts again
  // at the first entry.
  if (r.count < 10 && c.gap >= kRestartGap && flags.MixedCaseFlag == 0 && flags.WideGapFlag == 0) {
    r.count = 0;
  }
  if (flags.WideGapFlag != 0 && c.gap > kWideGap) {
    // A very wide gap before one of the last four cells ends the line, an earlier one restarts it.
    // With 40 cells, cell 36 ends it and cell 35 restarts it.
    if (i > ctx.count - 5) return Step::kEndLine;
    r.count = 0;
  }
  return Step::kDecide;
}

bool SkipsCell(const LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  const int typical = ctx.result->typical_width;
  if (c.width < 1 || c.height < 1 || c.width > 280) return true;
  // With a typical width of 12, a cell 60 columns wide and 7 rows high is skipped as a flat
  // streak.
  if ((c.width >= 5 * typical || c.width > 210) && c.height < 8) return true;
  return c.width > 210 && c.height > 50 && ctx.count < 5;
}

Step CodeLineMode2(LineContext& ctx, int ch) {
  LineResult& r = *ctx.result;
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  if (ch == 'F' && r.count == 20) {
    AppendCell(ctx, 'F');
    return Step::kNextCell;
  }
  // Class 38 is "G" (38 + 33 = 71), so a leading "6" with "G" as its second choice becomes "G"
  // when the preliminary characters ten to twelve cells on are "C", "H" and "N".
  if (ch == '6' && r.count == 0 && r.current.cls[1] == 38) {
    const CharCell* a = CellAt(ctx, i + 10);
    const CharCell* b = CellAt(ctx, i + 11);
    const CharCell* d = CellAt(ctx, i + 12);
    if (a != nullptr && b != nullptr && d != nullptr && a->prepass_char == 'C' && b->prepass_char == 'H' &&
        d->prepass_char == 'N') {
      ctx.current.ch = 'G';
      AppendCell(ctx, 'G');
      return Step::kNextCell;
    }
  }
  // Adds the characters decided to the cells still to come, this one included. Thin slivers close
  // to their predecessor are dropped only while that sum exceeds the room of the line.
  if (r.count + ctx.count - i > kCodeLineMaxChars && c.width <= 1 && c.gap <= 2) {
    return Step::kNextCell;
  }
  // With 43 characters decided, box 42 is the last one. A piece within 2 columns of it is dropped
  // so that the digit in the last cell can become the 44th.
  if (i == ctx.count - 2 && r.count == 43 && IsDigitChar(ctx.cells[i + 1].prepass_char) &&
      ctx.cells[i + 1].prepass_char != '1' && c.left - r.box[42].right <= 2) {
    return Step::kNextCell;
  }
  return Step::kDecide;
}

// A cell of about the typical width followed by a gap takes its best class.
bool TypicalWidthShortcut(LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  const LineResult& r = *ctx.result;
  // A typical width of 20 admits widths 16 to 24. The last cell can qualify too, since the
  // sentinel after it has a nonzero gap.
  if (c.width > 30 || std::abs(c.width - r.typical_width) > 4 || ctx.cells[ctx.index + 1].gap <= 0) {
    return false;
  }
  const int d = LatinClassChar(r.current.cls[0]);
  // A leading "I" beside a very low neighbour may be only part of a character, so it is left to
  // the later stages.
  if (d == 'I' && ctx.index == 0 && ctx.cells[1].height < 6) return false;
  AppendCell(ctx, d);
  return true;
}

// The first four cells are the possible pieces and the fifth must be a tall character after them.
// Near the line's end CellAt answers null for a missing one and the test fails.
bool StartsBrokenT(LineContext& ctx) {
  const int i = ctx.index;
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const CharCell* c[5];
  for (int k = 0; k < 5; ++k) {
    c[k] = CellAt(ctx, i + k);
    if (c[k] == nullptr) return false;
  }
  if (EngineFlags().CommaFlag == 0 || r.count != 0) return false;
  if (w.quad_width < r.typical_width - 3 || w.quad_width > r.typical_width + 1) return false;
  if (c[2]->height > 8 || c[3]->height > 8 || c[4]->height < 20) return false;
  if (c[0]->top > c[1]->top + 1 || c[0]->top > c[2]->top + 1 || c[0]->top > c[3]->top + 1) {
    return false;
  }
  // The second piece has to be upright like a stem: at 5 columns wide it needs at least 25 / 2 =
  // 12 rows.
  return c[1]->height >= (5 * c[1]->width) / 2;
}

// Narrow cells: dropped, passed on to the chain, or the start of a "T"
// broken into four pieces.
Step NarrowCell(LineContext& ctx) {
  const CharCell& c = CurrentCell(ctx);
  const int pre = c.prepass_char;
  // The halving rounds down: with one_width at 7, a cell up to 3 columns wide is dropped unless
  // its preliminary character is a letter or digit.
  if (c.width <= ctx.result->one_width / 2 && IsAlnumChar(pre) == 0) return Step::kNextCell;
  if (pre == ';' || pre == ':' || pre == '=') return Step::kNextCell;
  if (c.height > 8) return Step::kDecide;
  if (!StartsBrokenT(ctx)) return Step::kNextCell;
  const int i = ctx.index;
  LineWorkState& w = *ctx.work;
  LineResult& r = *ctx.result;
  const int right = ctx.cells[i + 3].right;
  CharBox tight;
  const int ch = ClassifyCellInContext(ctx, i, i + 3, c.left, w.quad_top, right, w.quad_bottom, &r.current, &tight);
  if (ch == 'T' && r.current.score[0] <= 70) {
    AppendLineChar(ctx, LatinClassChar(r.current.cls[0]), c.left, w.quad_top, right, w.quad_bottom, r.current.score[0],
                   i, i);
    // The loop's own increment then moves on to cell i + 4. When the four pieces do not read as
    // "T", only cell i is dropped and the other three are looked at one by one.
    ctx.index = i + 3;
  }
  return Step::kNextCell;
}

// Takes one cell through the stages from cheap to costly; each stage may finish it, and only what
// is left reaches the rule chain.
Step DecideCell(LineContext& ctx) {
  LineResult& r = *ctx.result;
  EvictClassCache(*ctx.work, CurrentCell(ctx).left);
  if (r.line_mode > 0) {
    const Step step = CodeLineOpening(ctx);
    if (step != Step::kDecide) return step;
  }
  // Both steps wait until a character has been decided, and they come before SkipsCell so that its
  // size tests see the cell as they leave it.
  if (r.count > 0) {
    CutBelowBaseline(ctx, ctx.index);
    DropRaisedTop(ctx, ctx.index);
  }
  if (SkipsCell(ctx)) return Step::kNextCell;
  PrepareCellState(ctx, ctx.index);

  const CharCell& c = CurrentCell(ctx);
  ctx.current.ch = ClassifyCellInContext(ctx, ctx.index, ctx.index, c.left, c.top, c.right, c.bottom, &r.current,
                                         &ctx.current.tight);
  if (r.line_mode == 2) {
    const Step step = CodeLineMode2(ctx, ctx.current.ch);
    if (step != Step::kDecide) return step;
  }
  if (TypicalWidthShortcut(ctx)) return Step::kNextCell;
  if (CurrentCell(ctx).width <= 4) {
    const Step step = NarrowCell(ctx);
    if (step != Step::kDecide) return step;
  }
  r.current.extra[1] = r.recut_flag != 0 ? 1 : 0;
  r.current.extra[3] = 1;
  // A nonzero answer means that an entry has already appended or dropped the cell, so appending
  // here as well would double it. Otherwise the character comes from ctx.current, where the
  // entries leave their replacements.
  if (RunLineChain(ctx) != 0) return Step::kNextCell;
  AppendCell(ctx, ctx.current.ch);
  return Step::kNextCell;
}

}  // namespace

void DecideLineCells(int16_t* band, int band_width, int band_height, CharCell* cells, int cell_count,
                     LineResult* result, LineWorkState* work, int option) {
  if (band == nullptr || cells == nullptr || result == nullptr || work == nullptr) return;
  LineContext ctx = MakeLineContext(band, band_width, band_height, cells, cell_count, result, work, option);
  // Runs ahead of the early returns, so a line that is given up does not keep the statistics of
  // the line before.
  ResetLineStatistics(*result, *work);
  if (GivesUp(ctx) || WriteGaps(ctx)) return;
  if (work->top_row == nullptr || work->bottom_gap == nullptr) return;

  EstimateTypicalWidth(cells, cell_count, *result);
  FillColumnMargins(ctx, result->band_top, result->band_bottom);
  PreclassifyCells(ctx);
  // Follows PreclassifyCells so that the copies carry what it left in the last cell, and precedes
  // the loop, which reads the entry after the current cell unchecked.
  WriteSentinels(ctx);

  // The index lives in the context because rules move it past the cells they have used up; the
  // increment then steps to the first unused cell.
  for (ctx.index = 0; ctx.index < ctx.count && result->count < kCodeLineMaxChars; ++ctx.index) {
    if (DecideCell(ctx) == Step::kEndLine) break;
  }
}

}  // namespace mirrit::travel
