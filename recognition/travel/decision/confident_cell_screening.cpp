/*
 * Decides what a cell that was read as a character adds to the line. ScreenAndAppendCell tries in
 * a fixed order to join it to the last character, merge it with the next cell or drop it as a
 * speck, and the first step that settles the cell ends the work. What is left may change its
 * character or box before it is appended. The current, pair and lookahead readings in the line
 * result must be filled in beforehand.
 */
#include "recognition/travel/decision/confident_cell_screening.h"

#include <cstdlib>
#include <cstring>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// The cell under way and its neighbours; null where absent (before the
// first cell), and every test naming an absent cell fails.
struct Neighbours {
  // Only the cell under way is writable, because its top, bottom and height may be corrected
  // before the append.
  CharCell* c;
  const CharCell* p;
  const CharCell* pp;
  const CharCell* n;
  const CharCell* nn;
};

// Copies taken once at the start: the pair values read this cell and the next together, the look
// values the next cell alone, and the rest are this cell's own best score and runners-up. In the
// result lists the character sits in extra[2] and its validity in extra[3].
struct Readings {
  int pair_ch;
  int pair_score;
  int pair_valid;
  int look_ch;
  int look_score;
  int look_valid;
  int s0, c1, s1, c2, s2;
};

bool WideCapLetter(int c) { return IsWideCapChar(c) != 0 && IsLetterChar(c) != 0; }

// Rewrites the last character in place and stretches its box to the right; the count and the box's
// top and bottom stay. The line must not be empty, which holds because both callers have just
// matched the last character.
void JoinToLast(LineContext& ctx, int ch, int right) {
  LineResult& r = *ctx.result;
  r.text[r.count - 1] = static_cast<char>(ch);
  CharBox& b = r.box[r.count - 1];
  b.right = static_cast<int16_t>(right);
  b.width = static_cast<int16_t>(b.right - b.left + 1);
}

void PairMerge(LineContext& ctx, const Neighbours& nb, int ch, int score) {
  const LineWorkState& w = *ctx.work;
  AppendLineChar(ctx, ch, nb.c->left, w.pair_top, nb.n->right, w.pair_bottom, score, ctx.index, ctx.index + 1);
  // Moves on only after the append, which names both cells by the old index. The step marks the
  // next cell as used up.
  ++ctx.index;
}

// Step 2: the merges with the next cell, in order; true when one merged.
bool TryPairMerges(LineContext& ctx, const Neighbours& nb, int ch, const Readings& rd) {
  const CharCell& c = *nb.c;
  const CharCell* n = nb.n;
  if (n == nullptr) return false;
  const LineWorkState& w = *ctx.work;
  const LineResult& r = *ctx.result;
  const int ps = rd.pair_score, pc = rd.pair_ch;
  auto merge = [&](int to) {
    PairMerge(ctx, nb, to, ps);
    return true;
  };
  if (n->gap == 0 && c.top == n->top && n->width <= 5 && n->height <= 3 && pc == 'r' && ps <= 45) {
    return merge('r');
  }
  // The joint reading has to beat the next cell's own by more than 5: a pair score of 40 passes
  // against 46 but not against 45.
  if (c.top <= 2 && pc == 'N' && n->gap == 0 && ps < rd.look_score - 5 && w.pair_width < 20 && rd.s0 > 55 &&
      rd.look_ch == '4') {
    return merge('N');
  }
  // Starting level with the previous cell but reaching more than 4 rows lower, the ")" is the
  // right stroke of a "y" with its tail.
  if (nb.p != nullptr && ch == ')' && pc == 'y' && n->gap == 0 && ps < 85 && c.top == nb.p->top &&
      c.bottom - nb.p->bottom > 4) {
    return merge('y');
  }
  if (pc == '(' && (n->width <= 2 || c.width <= 2) && n->gap == 0 &&
      ((ch == '(' && ps < 30) ||
       (w.pair_width < 8 && ps < 60 && (ch == 'I' || ch == 'l') && c.height < 10 && n->left <= c.right))) {
    return merge('(');
  }
  // A tall stroke followed by a lower "(" on the same bottom row is a "k" cut in two.
  if (ch == 'l' && pc == 'k' && n->gap <= 1 && c.bottom == n->bottom && n->top - c.top > 4 && rd.look_ch == '(' &&
      ps < 45) {
    return merge('k');
  }
  if ((ch == 'l' || ch == 'I') && pc == 'e' && c.right > n->left && !IsWideCapChar(rd.look_ch) && ps < 65 &&
      w.pair_width < 15) {
    return merge('e');
  }
  if (ch == 't' && n->gap == 0 && rd.look_score > 110 && nb.nn != nullptr && nb.nn->gap > 1 && w.pair_width <= 1 &&
      ps < 90) {
    ctx.result->pair.extra[2] = 'e';
    return merge('e');
  }
  if (!IsWideCapChar(ch) && pc == '@' && n->gap == 0 && rd.look_ch == 0 && ps < 70) {
    return merge('@');
  }
  // Shared by the next two merges. The top row tells them apart: "n" must start below row 4 while
  // the capitals start at row 2 or above, and "H" must start on the capitals' own row.
  const bool thin_pair = (ch == 'l' || ch == 'I') && ps < 70 && std::abs(c.top - n->top) <= 1 && w.pair_width < 14;
  if (thin_pair && rd.look_ch == 'L' && 2 * n->width <= r.capital_width && pc == 'n' && w.pair_top > 4 &&
      r.capital_top <= 2) {
    return merge('n');
  }
  if (thin_pair && rd.look_score - ps > 25 && n->gap <= 1 && pc == 'H' && w.pair_top == r.capital_top) {
    return merge('H');
  }
  return false;
}

// Steps 3 and 4: specks without a character of their own.
bool IsSpeck(const LineContext& ctx, const Neighbours& nb, const Readings& rd) {
  const CharCell& c = *nb.c;
  const CharCell* p = nb.p;
  const CharCell* n = nb.n;
  // A speck is judged against both neighbours, so the first and last cells of a line are kept.
  if (p == nullptr || n == nullptr) return false;
  const LineResult& r = *ctx.result;
  const int bb = r.band_bottom;
  const int last = LastChar(ctx);
  const CharBox* last_box = LastBox(ctx);
  if (c.height <= 3 && c.width <= 3) {
    // Rows count downwards, so this holds for a speck that starts lower than both neighbours. With
    // a band bottom of 60 it is dropped if it ends above row 20; from 20 to 29 it needs one of the
    // further signs.
    if (c.top > p->top && c.top > n->top) {
      if (c.bottom < bb / 3) return true;
      // The pair reads the same capital as the next cell alone, so the speck adds nothing to it.
      if (c.bottom < bb / 2 && rd.pair_ch == rd.look_ch && IsWideCapChar(rd.pair_ch)) return true;
      if (c.bottom < bb / 2 && c.gap >= 8 && rd.pair_valid == 0) return true;
      if (p->bottom - c.bottom > 10 && n->bottom - c.bottom > 10 && c.top - p->top > 10 && c.top - n->top > 10 &&
          WideCapLetter(last) && WideCapLetter(n->prepass_char)) {
        return true;
      }
      if (last_box != nullptr && last_box->right > c.left && n->gap > 0 && p->bottom - c.bottom > 5 &&
          n->bottom - c.bottom > 5 && c.top - p->top > 6 && c.top - n->top > 6) {
        return true;
      }
    }
    // Lies clearly below both neighbours.
    if (c.top - n->bottom > 3 && c.top - p->bottom > 2) return true;
    if (c.top == r.band_top) {
      if (c.width == 1 && n->gap > 2 && c.gap > 3) return true;
      if (p->top - c.bottom > 2 && n->top - c.bottom > 2) return true;
    }
    if (n->top - c.bottom > 7 && IsLetterChar(n->prepass_char)) return true;
  }
  // A flat mark after a capital, more than 5 rows under two neighbours of nearly equal height.
  return IsWideCapChar(last) && c.height <= 2 && c.width <= 3 && c.bottom > p->bottom + 5 && c.bottom > n->bottom + 5 &&
         std::abs(p->height - n->height) <= 2;
}

// The length test comes first, so the comparison cannot start before the text; the text needs no
// terminating zero.
bool EndsWith(const LineResult& r, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return r.count >= n && std::memcmp(r.text + r.count - n, tail, n) == 0;
}

// Step 7: character changes from the neighbours.
int ChangeCharacter(const LineContext& ctx, const Neighbours& nb, int ch, const Readings& rd) {
  const CharCell& c = *nb.c;
  const CharCell* p = nb.p;
  const CharCell* n = nb.n;
  const int last = LastChar(ctx);
  auto within = [](int a, int b) { return std::abs(a - b) <= 1; };
  switch (ch) {
    case 'g':
      if ((rd.c1 == 82 || rd.c2 == 82) && p != nullptr && c.bottom == 0 && within(c.bottom, p->bottom) &&
          IsSmallLikeCap(last) && within(c.top, p->top)) {
        return 's';
      }
      return ch;
    case 't':
      // After an "i", a "t" that starts higher and is at least five times as high as wide, such as
      // 4 by 20, has no room for a crossbar and becomes "l".
      if (p != nullptr && last == 'i' && c.top < p->top && 5 * c.width <= c.height && c.width < 5) {
        return 'l';
      }
      // Between a "1" and a digit from 2 to 9, with the same top and bottom rows to within one,
      // the stroke becomes a "1" if class 16 is second and at most 10 behind.
      if (p != nullptr && n != nullptr && rd.c1 == 16 && last == '1' && rd.look_ch >= '2' && rd.look_ch <= '9' &&
          rd.s1 - rd.s0 <= 10 && within(c.top, p->top) && within(c.top, n->top) && within(c.bottom, p->bottom) &&
          within(c.bottom, n->bottom)) {
        return '1';
      }
      return ch;
    case 'J':
      // Touching a small letter with an ascender and reaching more than 5 rows below it, the hook
      // is a small "j".
      if (p != nullptr && c.bottom - p->bottom > 5 && IsAscenderSmall(last) && c.gap == 0) {
        return 'j';
      }
      return ch;
    case 'n':
      if (rd.c1 == 35 && c.top <= 2 && ctx.result->capital_top >= c.top) return 'D';
      return ch;
    case 'e':
    case 's': {
      const int c1 = LatinClassChar(rd.c1);
      // Standing more than 100 columns from both neighbours, a mark whose second reading is a dot
      // or comma is no letter.
      if ((c1 == ',' || c1 == '.') && n != nullptr && c.gap > 100 && n->gap > 100) return '.';
      return ch;
    }
    case '(':
      // A "(" as wide as the capital after it is the left part of a "C".
      // Other characters keep their reading: a confidently read letter
      // before a capital of its own width is no "C".
      if (n != nullptr && IsCapWithDistinctSmall(rd.look_ch) && rd.look_valid > 0 && std::abs(c.width - n->width) < 2) {
        return 'C';
      }
      return ch;
    default:
      return ch;
  }
}

}  // namespace

void ScreenAndAppendCell(LineContext& ctx, int ch) {
  const int i = ctx.index;
  Neighbours nb{CellAt(ctx, i), CellAt(ctx, i - 1), CellAt(ctx, i - 2), CellAt(ctx, i + 1), CellAt(ctx, i + 2)};
  if (nb.c == nullptr) return;
  CharCell& c = *nb.c;
  LineResult& r = *ctx.result;
  const CandidateList& cur = r.current;
  const Readings rd{r.pair.extra[2],      r.pair.score[0],      r.pair.extra[3], r.lookahead.extra[2],
                    r.lookahead.score[0], r.lookahead.extra[3], cur.score[0],    cur.cls[1],
                    cur.score[1],         cur.cls[2],           cur.score[2]};
  const int last = LastChar(ctx);
  const CharBox* last_box = LastBox(ctx);
  const int bb = r.band_bottom;

  // Two brackets at most 2 columns apart are the halves of one "0". This comes before the pair
  // merges, which could otherwise join the ")" to the next cell.
  if (ch == ')' && last == '(' && c.gap <= 2) return JoinToLast(ctx, '0', c.right);
  if (TryPairMerges(ctx, nb, ch, rd)) return;
  if (i > 0 && IsSpeck(ctx, nb, rd)) return;
  // Two commas on the same rows in the upper half of the band are the strokes of one quotation
  // mark, which replaces the first comma.
  if (i > 1 && nb.p != nullptr && nb.pp != nullptr && nb.n != nullptr && last == ',' && ch == ',' &&
      c.top == nb.p->top && c.gap <= 2 && c.bottom == nb.p->bottom && c.bottom < bb / 2 && c.width < 10 &&
      (nb.p->bottom <= nb.pp->bottom / 2 || c.bottom <= nb.n->bottom / 2)) {
    return JoinToLast(ctx, '"', c.right);
  }

  const CharCell* n = nb.n;
  // A tiny comma that begins on the last column of an "m" is a remnant of that letter and adds
  // nothing.
  if (last_box != nullptr && n != nullptr && ch == ',' && c.width < 4 && c.height < 4 && c.bottom < last_box->bottom &&
      c.bottom < n->bottom && last == 'm' && c.left == last_box->right) {
    return;
  }
  // At the start of the line a small dot far from the first character is dropped; the dash below
  // is treated likewise with a wider gap.
  if (last_box == nullptr && n != nullptr && ch == '.' && c.width < 5 && c.height < 5 && n->gap > 30) {
    return;
  }
  if (last_box == nullptr && n != nullptr && ch == '-' && c.height < 5 && n->gap > 35) return;
  const bool colon = ch == ':';
  if (colon && last_box != nullptr && IsCapWithDistinctSmall(last) && last_box->top - c.top > 5) {
    return;
  }
  if (!colon) ch = ChangeCharacter(ctx, nb, ch, rd);

  if (IsShortSmall(ch) && cur.extra[1] == 1 && IsShortSmall(last) && nb.p != nullptr &&
      std::abs(c.top - nb.p->top) <= 1 && c.bottom - nb.p->bottom > 8) {
    // Ink hanging more than 8 rows below a short neighbour does not belong to a short letter, so
    // the box ends where the neighbour's does. The cell itself is changed, and the append below
    // uses the new rows.
    c.bottom = nb.p->bottom;
    c.height = static_cast<int16_t>(c.bottom - c.top + 1);
  }
  if (r.count >= 6 && EndsWith(r, "calif0") && ch == 'm') {
    // Here the "m" is really "rn", so the cell is cut at its middle: columns 100 to 111 give "r"
    // on 100 to 105 and "n" on 106 to 111. Both name the same cell.
    const int m = (c.left + c.right) / 2;
    AppendLineChar(ctx, 'r', c.left, c.top, m, c.bottom, 100, i, i);
    AppendLineChar(ctx, 'n', m + 1, c.top, c.right, c.bottom, 100, i, i);
    return;
  }
  bool became_t = false;
  // Between ".s" and a dot or comma, a stroke starting more than 3 rows below the top of the "s"
  // becomes "t", provided class 83 is a runner-up scoring under 50.
  if (r.count >= 3 && EndsWith(r, ".s") && last_box != nullptr && c.top - last_box->top > 3 &&
      (ch == 'l' || ch == 'I' || ch == '1') && rd.look_valid > 0 && (rd.look_ch == '.' || rd.look_ch == ',') &&
      ((rd.c1 == 83 && rd.s1 < 50) || (rd.c2 == 83 && rd.s2 < 50))) {
    ch = 't';
    became_t = true;
  }
  if (!became_t && (ch == 'c' || ch == 'u')) {
    // The split is an offset from the cell's top, so 0 keeps the box. The height is recomputed to
    // stay in step with the new top.
    c.top = static_cast<int16_t>(c.top + FindTopPartSplit(ctx, i, i, c.left, c.top, c.right, c.bottom));
    c.height = static_cast<int16_t>(c.bottom - c.top + 1);
  }
  // The score is this cell's own best even where the character was changed above, and unlike a
  // merge the index stays.
  AppendLineChar(ctx, ch, c.left, c.top, c.right, c.bottom, rd.s0, i, i);
}

}  // namespace mirrit::travel
