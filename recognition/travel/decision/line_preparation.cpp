/*
 * Sets up a line before its characters are decided: clears the running statistics, measures a
 * typical cell width, then tightens and classifies the cells. Cells and the labelled band are
 * joined by index, as the pixels of cell k carry the value k + 1. The statistics have to be reset
 * before the pre-pass, which adds to the code character count and fills the class cache. The
 * per-cell functions then fill scratch state or move an edge of one box, and the two trims judge a
 * cell against the last decided character.
 */
#include "recognition/travel/decision/line_preparation.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/class_cache.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

constexpr int kHistogramWidths = 300;
constexpr int kMinPrepassHeight = 8;
constexpr int kLookaheadStartScore = 200;

void Recompute(CharCell& c) {
  c.width = static_cast<int16_t>(c.right - c.left + 1);
  c.height = static_cast<int16_t>(c.bottom - c.top + 1);
}

}  // namespace

void ResetLineStatistics(LineResult& r, LineWorkState& work) {
  r.count = 0;
  r.text[0] = '\0';
  r.code_char_count = 0;
  r.f_width = 0;
  r.m_width = 0;
  r.pair_merge_width = 0;
  r.one_width = 0;
  r.capital_width = 0;
  r.digit_width = 0;
  r.paren_width = 0;
  r.paren_seen = 0;
  r.one_top = -1;
  r.capital_top = -1;
  r.capital_bottom = -1;
  r.curved_digit_top = -1;
  r.paren_top = -1;
  r.paren_bottom = -1;
  r.curved_digit_bottom = 1;
  EmptyClassCache(work);
}

void EstimateTypicalWidth(const CharCell* cells, int count, LineResult& result) {
  int largest = 0;
  std::vector<int> h(kHistogramWidths, 0);
  for (int i = 0; i < count; ++i) {
    largest = std::max<int>(largest, cells[i].width);
    if (cells[i].width >= 0 && cells[i].width < kHistogramWidths) ++h[cells[i].width];
  }
  result.largest_cell_width = largest;

  std::vector<int> s(kHistogramWidths, 0);
  // Each width that occurs sums the counts within a fifth of itself, so width 20 gathers 16 to 24.
  // Widths that no cell has keep a sum of 0, and the test on v stops the reach of 294 + 58 at 299.
  for (int w = 5; w <= 294; ++w) {
    if (h[w] == 0) continue;
    const int a = w / 5;
    for (int v = w - a; v <= w + a && v < kHistogramWidths; ++v) s[w] += h[v];
  }
  int t = 5;
  // A tie goes to the wider width; when no width from 5 to 294 occurs, all sums tie at 0 and t
  // ends at 299.
  for (int w = 5; w < kHistogramWidths; ++w) {
    if (s[w] >= s[t]) t = w;
  }
  // A narrow peak gives way to the best sum above it only when that sum exceeds 10 and its width
  // is below 12: from t = 6, a best sum of 14 at width 10 makes t 10.
  if (t <= 8) {
    int best = 0, at = t;
    for (int w = t + 1; w < kHistogramWidths; ++w) {
      if (s[w] >= best) best = s[w], at = w;
    }
    if (best > 10 && at < 12) t = at;
  }
  if (t <= 6 && largest < 32) t = largest;
  result.typical_width = t;
}

int PreclassifyCell(LineContext& ctx, int k, CandidateList* list) {
  CharCell& c = ctx.cells[k];
  int left = c.left, top = c.top, right = c.right, bottom = c.bottom;
  if (!ClipToBand(ctx, &left, &top, &right, &bottom)) {
    RejectCandidates(list);
    return 0;
  }
  const int16_t* px = ctx.band;
  // Each scan searches within the edges already found, so the row scans see only columns l to r.
  // The tight edges are written back before classification and stay even if that fails.
  const int l = FirstLabelColumn(px, ctx.width, left, top, right, bottom, k, k);
  const int r = LastLabelColumn(px, ctx.width, l, top, right, bottom, k, k);
  const int t = FirstLabelRow(px, ctx.width, l, top, r, bottom, k, k);
  const int b = LastLabelRow(px, ctx.width, l, t, r, bottom, k, k);
  c.left = static_cast<int16_t>(l);
  c.right = static_cast<int16_t>(r);
  c.top = static_cast<int16_t>(t);
  c.bottom = static_cast<int16_t>(b);

  uint8_t glyph[kGlyphBytes];
  int w = 0, h = 0;
  if (NormaliseCellGlyph(ctx, glyph, k, k, l, t, r, b, &w, &h) == 0) {
    RejectCandidates(list);
    return 0;
  }
  c.width = static_cast<int16_t>(w);
  c.height = static_cast<int16_t>(h);
  int16_t classes[kCandidateCount], scores[kCandidateCount];
  if (ClassifyGlyphRaw(ctx, glyph, k, k, l, t, r, b, w, h, classes, scores) == 0) {
    RejectCandidates(list);
    return 0;
  }
  StoreClassCache(*ctx.work, classes, scores, l, t, r, b);
  ReduceRawCandidates(classes, scores, list);
  return LatinClassChar(list->cls[0]);
}

int PreclassifyCells(LineContext& ctx) {
  LineResult& r = *ctx.result;
  for (int i = 0; i < ctx.count; ++i) {
    CharCell& c = ctx.cells[i];
    if (c.height < kMinPrepassHeight) {
      c.prepass_char = 0;
    } else {
      CandidateList list;
      c.prepass_char = static_cast<int16_t>(PreclassifyCell(ctx, i, &list));
      c.best_score = list.score[0];
    }
    if (IsDigitChar(c.prepass_char) || IsUpperChar(c.prepass_char) || c.prepass_char == '<') {
      ++r.code_char_count;
    }
  }
  return 1;
}

// Each wider box extends the one before it, so pair, triple and quad are built in this order. Near
// the line's end, boxes with too few neighbours keep what they held, so a reader has to know that
// the neighbours exist.
void PrepareCellState(LineContext& ctx, int k) {
  LineResult& r = *ctx.result;
  r.current.extra[3] = 0;
  r.pair.extra[2] = 0;
  r.pair.extra[3] = 0;
  r.lookahead.extra[2] = 0;
  r.lookahead.extra[3] = 0;
  r.lookahead.score[0] = kLookaheadStartScore;
  r.cell_start = 1;
  r.recut_flag = 0;

  LineWorkState& w = *ctx.work;
  w.gap_pieces = PieceSet{};
  w.bottom_gap_pieces = PieceSet{};
  w.top_gap_pieces = PieceSet{};
  w.narrow_valid = 0;
  w.cut = RememberedCut{-1, -1, kMixedRejectScore};
  w.second_cut = RememberedCut{-1, -1, kMixedRejectScore};

  const CharCell* c = ctx.cells;
  const int n = ctx.count;
  if (k + 1 < n) {
    w.pair_top = std::min(c[k].top, c[k + 1].top);
    w.pair_bottom = std::max(c[k].bottom, c[k + 1].bottom);
    w.pair_width = c[k + 1].right - c[k].left + 1;
    w.pair_height = w.pair_bottom - w.pair_top + 1;
  }
  if (k + 2 < n) {
    w.triple_top = std::min<int>(w.pair_top, c[k + 2].top);
    w.triple_bottom = std::max<int>(w.pair_bottom, c[k + 2].bottom);
    w.triple_width = c[k + 2].right - c[k].left + 1;
    w.triple_height = w.triple_bottom - w.triple_top + 1;
  }
  if (k + 3 < n) {
    w.quad_top = std::min<int>(w.triple_top, c[k + 3].top);
    w.quad_bottom = std::max<int>(w.triple_bottom, c[k + 3].bottom);
    w.quad_width = c[k + 3].right - c[k].left + 1;
  }
}

void CutBelowBaseline(LineContext& ctx, int k) {
  const CharBox* p = LastBox(ctx);
  CharCell* c = CellAt(ctx, k);
  const CharCell* c3 = CellAt(ctx, k + 3);
  if (p == nullptr || c == nullptr || c3 == nullptr) return;
  const int last_ch = LastChar(ctx);
  // Only a cell ending 3 or more rows below the last decided character is cut, and not when cell k
  // + 3 ends within a row of it.
  if (c->bottom < p->bottom + 3 || c->width < 5 || c->height < 8 || c->height > 120 ||
      std::abs(c->bottom - c3->bottom) < 2 || !(IsLetterChar(last_ch) || IsDigitChar(last_ch) || last_ch == '#')) {
    return;
  }
  int left = c->left, top = c->top, right = c->right, bottom = c->bottom;
  if (!ClipToBand(ctx, &left, &top, &right, &bottom)) return;
  const int rows = bottom - top + 1;
  // The spare rows of 0 keep n[r + 2] in range when r is the last row but one.
  std::vector<int> n(rows + 2, 0);
  for (int r = 0; r < rows; ++r) {
    for (int x = left; x <= right; ++x) {
      n[r] += ctx.band[static_cast<long>(top + r) * ctx.width + x] == k + 1 ? 1 : 0;
    }
  }
  int r = -1;
  for (int y = 0; y + 1 < rows; ++y) {
    if (n[y] != 0 && n[y + 1] == 0) {
      r = y;
      break;
    }
  }
  if (r < 0 || r == rows - 1) return;
  // A gap of one row is no separation when the cell ends at most 7 rows below the last character.
  if (n[r + 2] != 0 && c->bottom - p->bottom <= 7) return;
  // With c->top 10, r 30 and a last bottom of 40, the cut falls at row 40. The sides are scanned
  // again because the part cut off may have reached further out.
  if (std::abs(c->top + r - p->bottom) <= 1 && r > 12) {
    c->bottom = static_cast<int16_t>(c->top + r);
    const int16_t* px = ctx.band;
    c->left = FirstLabelColumn(px, ctx.width, left, c->top, right, c->bottom, k, k);
    c->right = LastLabelColumn(px, ctx.width, c->left, c->top, right, c->bottom, k, k);
  }
  Recompute(*c);
}

void DropRaisedTop(LineContext& ctx, int k) {
  CharCell* c = CellAt(ctx, k);
  const CharCell* before = CellAt(ctx, k - 1);
  const CharCell* after = CellAt(ctx, k + 1);
  if (ctx.result->count <= 0 || c == nullptr || before == nullptr || after == nullptr) return;
  if (IsWideCapChar(LastChar(ctx)) == 0) return;
  const bool big = c->width >= 60 && c->height >= 25;
  const bool tall = c->height >= 2 * before->height && c->height >= 2 * after->height;
  if (!(big || tall) || before->top - c->top < 9 || after->top - c->top < 9) return;
  // The split is a row offset from the cell's own top; the side edges and the width stay as they
  // were.
  c->top = static_cast<int16_t>(c->top + FindTopPartSplit(ctx, k, k, c->left, c->top, c->right, c->bottom));
  c->height = static_cast<int16_t>(c->bottom - c->top + 1);
}

}  // namespace mirrit::travel
