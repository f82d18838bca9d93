/*
 * Gives a poorly read cell a second chance by splitting it at a blank row and classifying the
 * larger side alone. The gap is found first, then the chosen part is shrunk to its own labels and
 * read into a separate list. Lower scores are better. The caller's list and box stay as they were
 * until one of the acceptance tests at the end holds, so each early return keeps the old reading.
 */
#include "recognition/travel/decision/main_part_reclassification.h"

#include <utility>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/latin_class_chars.h"

namespace mirrit::travel {
namespace {

bool IsOneOf(int c, std::initializer_list<int> set) {
  for (int v : set) {
    if (c == v) return true;
  }
  return false;
}

bool LeftAlone(const CandidateList& old, const CharBox& tight) {
  const int c = old.cls[0], s = old.score[0];
  const int w = tight.width, h = tight.height;
  if (c == 26 && h <= 30) return true;
  if (IsOneOf(c, {72, 73, 25, 145, 141, 67}) && s < 100) return true;
  if (c == 43 && s < 90) return true;
  if (IsOneOf(c, {40, 91, 75, 16}) && w < 15 && s < 95) return true;
  return w < 8 && h < 8;
}

// A label of any cell counts as ink, so a neighbour reaching into these columns can hide the gap.
bool RowBlank(const LineContext& ctx, int y, int left, int right) {
  for (int x = left; x <= right; ++x) {
    if (ctx.band[static_cast<long>(y) * ctx.width + x] != 0) return false;
  }
  return true;
}

}  // namespace

void ReclassifyMainPart(LineContext& ctx, int first, int last, CandidateList* list, CharBox* tight) {
  if (first != last || LeftAlone(*list, *tight)) return;
  const int L = tight->left, T = tight->top, R = tight->right, B = tight->bottom;
  if (L < 0 || T < 0 || R >= ctx.width || B >= ctx.height || L > R || T > B) return;

  int g = T;
  while (g <= B && !RowBlank(ctx, g, L, R)) ++g;
  if (g >= B) return;
  int k = g;
  const int16_t* px = ctx.band;
  // Rows after the gap may hold other cells' labels; the lower part starts at the first row with
  // the cell's own label, its index plus one. Without one, k ends at B + 1 and the upper part
  // wins.
  while (k <= B) {
    bool own = false;
    for (int x = L; x <= R && !own; ++x) own = px[static_cast<long>(k) * ctx.width + x] == first + 1;
    if (own) break;
    ++k;
  }

  // With T = 0, B = 19, g = 14 and k = 16, 14 > 6 keeps the upper part; with g = 5 and k = 7, 5 >
  // 24 fails and rows 7 to 19 are kept.
  const bool upper = g - T > 2 * (B - k);
  const int top = upper ? T : k, bottom = upper ? g : B;
  CharBox part;
  part.left = FirstLabelColumn(px, ctx.width, L, top, R, bottom, first, last);
  part.right = LastLabelColumn(px, ctx.width, L, top, R, bottom, first, last);
  part.top = FirstLabelRow(px, ctx.width, L, top, R, bottom, first, last);
  part.bottom = LastLabelRow(px, ctx.width, L, top, R, bottom, first, last);

  uint8_t glyph[kGlyphBytes];
  int w = 0, h = 0;
  if (NormaliseCellGlyph(ctx, glyph, first, last, part.left, part.top, part.right, part.bottom, &w, &h) == 0) {
    return;
  }
  CandidateList fresh;
  if (ClassifyGlyph(ctx, glyph, first, last, part.left, part.top, part.right, part.bottom, w, h, &fresh) == 0) {
    return;
  }

  const int s = list->score[0];
  const int ns = fresh.score[0];
  int nc = LatinClassChar(fresh.cls[0]);
  auto accept = [&] {
    *list = fresh;
    ctx.result->recut_flag = 1;
    tight->left = part.left;
    tight->top = part.top;
    tight->right = part.right;
    tight->bottom = part.bottom;
  };

  if (nc == 'm' && part.top > T + 8 && ns <= 25 && s > 130) {
    accept();
    return;
  }
  if (nc == 'm' || nc == 'n') {
    if (!upper) {
      // Clearing the class makes the tests below fail for an m or n found under the gap.
      fresh.cls[0] = 0;
      nc = 0;
    }
  } else if (nc == 'e' && list->cls[0] == 31 && s <= 60) {
    return;
  }
  if (IsAlnumChar(nc) && !IsOneOf(nc, {'i', 'I', '1', 'l', 'j', 'J'})) {
    // An old score of 130 and a new one of 75 pass by 55; 100 against 60 does not.
    if (ns < 50 || s - ns > 50) {
      const bool drops_mark =
          ns < 30 && (fresh.cls[0] == 68 || fresh.cls[0] == 64) && part.left < ctx.cells[first].left + 5;
      accept();
      if (drops_mark) {
        CharCell& cell = ctx.cells[first];
        cell.top = part.top;
        cell.height = static_cast<int16_t>(cell.bottom - cell.top + 1);
      }
      return;
    }
  }
  if ((nc == '(' && ns < 20 && s > 90 && LatinClassChar(list->cls[0]) == 0) || (nc == 'J' && ns < 30)) {
    accept();
    return;
  }
  if (fresh.cls[0] == 87 && list->cls[1] == 87 && list->cls[0] == 74 && s > 90) {
    // Only the two classes trade places: the scores keep their order and the re-cut flag is not
    // raised.
    std::swap(list->cls[0], list->cls[1]);
    tight->left = part.left;
    tight->top = part.top;
    tight->right = part.right;
    tight->bottom = part.bottom;
    return;
  }
  if ((fresh.cls[0] == 56 || fresh.cls[0] == 88) && s >= 90 && ns <= 80) accept();
}

}  // namespace mirrit::travel
