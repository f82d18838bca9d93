/*
 * Reads spans of segments starting at or near Q and turns accepted readings into records. Trials
 * are kept in the hub and reused, while Classify reads its window afresh each time. Merge appends
 * a reading and moves the caller's Q through the reference.
 */
#include "recognition/idcard/segmentation/segment_decision.h"

#include <algorithm>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/char_record_appending.h"

namespace mirrit::idcard {

int Decision::Index(int i) const { return std::clamp(q + i, 0, kSegmentTableSize - 1); }

const BoxResult& Decision::Trial(int k) {
  SpanTrial& trial = ctx.line.hub.trials[Span(k)];
  // A span past the line also counts as made and keeps class -1, so TrialMade does not prove a
  // usable reading.
  if (!trial.made) {
    trial.made = true;
    trial.result = BoxResult{};
    trial.result.classes.fill(-1);
    if (!SpanValid(k)) return trial.result;  // the span runs past the line
    ClassifySegmentRange(ctx, q, q + k - 1, SpanWindow(k), trial.result);
  }
  return trial.result;
}

SegmentBox Decision::SpanWindow(int k) const {
  return {static_cast<int16_t>(L()), static_cast<int16_t>(Tk(k)), static_cast<int16_t>(R(k - 1)),
          static_cast<int16_t>(Bk(k))};
}

BoxResult Decision::Classify(int first, int last, SegmentBox window) {
  BoxResult r;
  r.classes.fill(-1);
  if (q + last >= s) return r;
  ClassifySegmentRange(ctx, q + first, q + last, window, r);
  return r;
}

int Decision::Merge(int k, const BoxResult& result) {
  AppendTightRecord(ctx, q, q + k - 1, result, hanzi_width);
  q += k - 1;
  return 1;
}

int RunDecisionChain(const DecisionMember* members, std::size_t count, Decision& d) {
  // A member answering 0 must leave Q unchanged, because the next one starts from it.
  for (std::size_t i = 0; i < count; ++i)
    if (members[i](d) == 1) return 1;
  return 0;
}

}  // namespace mirrit::idcard
