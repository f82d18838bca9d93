// Test support for the line segmentation: a scripted line of drawn
// segments run through SegmentLine, and one set up for the decisions.
#pragma once

#include <cstddef>
#include <vector>

#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/merge_decisions.h"
#include "recognition/idcard/segmentation/segment_line.h"
#include "recognition/idcard/segmentation/tests/scripted_line.h"

namespace mirrit::idcard::testing {

inline constexpr int kHanzi = 100;  // any level-1 hanzi class

struct Fixture {
  explicit Fixture(int width, int height = 50) : line(width, height) { line.Attach(ctx, classifier); }
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;
  // A segment drawn as a frame (not solid) so that it is classified.
  void Add(int l, int t, int r, int b) {
    line.FramedSegment(ctx, segments++, l, t, r, b);
  }
  int Run() {
    FillLineProfiles(line.px.data(), line.width, 0, 0, line.width, line.height - 1, ctx.profiles);
    SegmentLine(ctx, segments);
    return ctx.line.records.count;
  }
  int Class(int i) const { return ctx.line.records.records[static_cast<std::size_t>(i)].classes[0]; }
};

// The decisions are tried on a line whose segment table and single result
// the test sets, as the hub would.
struct DecisionFixture : Fixture {
  explicit DecisionFixture(int width, int height = 50) : Fixture(width, height) {}
  int q = 0;
  Decision Prepare(int at, int hanzi_width, int hanzi_height) {
    SegmentLine(ctx, 0);
    for (int i = 0; i < segments; ++i) {
      auto k = static_cast<std::size_t>(i);
      ctx.segments.width[k] = static_cast<int16_t>(ctx.segments.right[k] - ctx.segments.left[k] + 1);
      ctx.segments.height[k] = static_cast<int16_t>(ctx.segments.bottom[k] - ctx.segments.top[k] + 1);
      ctx.segments.gap[k] =
          static_cast<int16_t>(i == 0 ? ctx.segments.left[0] : ctx.segments.left[k] - ctx.segments.right[k - 1] - 1);
    }
    for (int i = segments; i < segments + 3; ++i) ctx.segments.gap[static_cast<std::size_t>(i)] = 255;
    ctx.line.stats.hanzi_width = hanzi_width;
    ctx.line.stats.hanzi_height = hanzi_height;
    ctx.line.hub.pitch = hanzi_width;
    q = at;
    ComputeSpans(ctx, q, segments, hanzi_width, hanzi_width);
    return Decision{ctx, q, segments, ctx.line.stats.hanzi_width};
  }
  void Single(std::vector<int> classes, std::vector<int> scores) {
    BoxResult& r = ctx.line.hub.single;
    r.classes.fill(-1);
    r.scores.fill(kUnclassifiedScore);
    for (std::size_t i = 0; i < classes.size(); ++i) r.classes[i] = classes[i];
    for (std::size_t i = 0; i < scores.size(); ++i) r.scores[i] = scores[i];
    r.best_score = r.scores[0];
    r.classified = true;
  }
};

// The pitch of a line: the peak of its segment widths, or the height of its
// characters when the peak counts pieces of characters or is too weak.

}  // namespace mirrit::idcard::testing
