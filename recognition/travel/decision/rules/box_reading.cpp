/*
 * Runs the shared cell classifier over a chosen box and stores the outcome where the cell rules
 * look for it. A scratch reading reaches the current list only through TakeCandidates. The pair
 * and look-ahead readings overwrite their lists at once, so a rule must use one before it asks for
 * the next.
 */
#include "recognition/travel/decision/rules/box_reading.h"

#include "recognition/travel/decision/cell_classification.h"

namespace mirrit::travel {

BoxReading ReadBox(LineContext& ctx, int first, int last, int left, int top, int right, int bottom) {
  BoxReading r;
  r.ch = ClassifyCellInContext(ctx, first, last, left, top, right, bottom, &r.list, &r.tight);
  r.score = r.list.score[0];
  return r;
}

int ReadLookahead(LineContext& ctx, int k) {
  const CharCell* cell = CellAt(ctx, k);
  LineResult& res = *ctx.result;
  CharBox tight{};
  int ch = 0;
  if (cell != nullptr) {
    ch = ClassifyCellInContext(ctx, k, k, cell->left, cell->top, cell->right, cell->bottom, &res.lookahead, &tight);
  } else {
    // An absent cell still yields a list marked valid, rejected and with character 0, so the flag
    // alone does not prove that a cell was read.
    RejectCandidates(&res.lookahead);
  }
  res.lookahead.extra[2] = static_cast<int16_t>(ch);
  res.lookahead.extra[3] = 1;
  return ch;
}

int ReadPair(LineContext& ctx, int first, int last, int left, int top, int right, int bottom) {
  LineResult& res = *ctx.result;
  CharBox tight{};
  const int ch = ClassifyCellInContext(ctx, first, last, left, top, right, bottom, &res.pair, &tight);
  res.pair.extra[2] = static_cast<int16_t>(ch);
  res.pair.extra[3] = 1;
  return ch;
}

void TakeCandidates(LineContext& ctx, const BoxReading& reading) {
  CandidateList& cur = ctx.result->current;
  for (int k = 0; k < kCandidateCount; ++k) {
    // The extra words of the current list are not copied.
    cur.cls[k] = reading.list.cls[k];
    cur.score[k] = reading.list.score[k];
  }
}

}  // namespace mirrit::travel
