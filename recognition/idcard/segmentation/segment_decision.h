// The shape every decision of the segmentation hub shares: a member gets the
// current segment Q (in/out), the segment count S and the line's hanzi width
// (in/out), and answers 1 when it appended one or more records and moved Q
// to the last segment it used, 0 when it left Q and the list unchanged.
//
// Decision gives the rules their notation: w, h, g, T, B, L, R of segment
// Q + i, the span statistics W(k), H(k) of segments Q..Q+k-1, the marks,
// the last records P(1), P(2) (nullptr when absent), the single result and
// the trials, each made at most once per segment.
#pragma once

#include <cstdlib>

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

struct Decision {
  SegmentationContext& ctx;
  int& q;
  int s;
  int& hanzi_width;

  // Segment Q + i; indices outside the table read the nearest entry.
  int Index(int i) const;
  int w(int i = 0) const { return ctx.segments.width[Index(i)]; }
  int h(int i = 0) const { return ctx.segments.height[Index(i)]; }
  int g(int i = 0) const { return ctx.segments.gap[Index(i)]; }
  int T(int i = 0) const { return ctx.segments.top[Index(i)]; }
  int B(int i = 0) const { return ctx.segments.bottom[Index(i)]; }
  int L(int i = 0) const { return ctx.segments.left[Index(i)]; }
  int R(int i = 0) const { return ctx.segments.right[Index(i)]; }
  int mark(int i = 0) const { return ctx.segments.code[Index(i)]; }
  bool Exists(int i) const { return q + i >= 0 && q + i < s; }

  int W(int k) const { return ctx.line.hub.spans.width[Span(k)]; }
  int H(int k) const { return ctx.line.hub.spans.height[Span(k)]; }
  int Tk(int k) const { return ctx.line.hub.spans.top[Span(k)]; }
  int Bk(int k) const { return ctx.line.hub.spans.bottom[Span(k)]; }
  int dW(int k) const { return ctx.line.hub.spans.hanzi_diff[Span(k)]; }
  int dP2() const { return ctx.line.hub.spans.pair_pitch_diff; }
  bool SpanValid(int k) const { return ctx.line.hub.spans.valid[Span(k)]; }

  const LineStatistics& stats() const { return ctx.line.stats; }
  int hanzi_height() const { return ctx.line.stats.hanzi_height; }
  int alpha_width() const { return ctx.line.stats.alpha_width; }
  int alpha_height() const { return ctx.line.stats.alpha_height; }
  int pitch() const { return ctx.line.hub.pitch; }
  int line_index() const { return ctx.line.line_index; }
  int label_height() const { return ctx.line.label_height; }
  int records() const { return ctx.line.records.count; }
  const CharRecord* P(int k) const { return ctx.line.records.FromEnd(k); }

  const BoxResult& single() const { return ctx.line.hub.single; }
  int c(int i) const { return ctx.line.hub.single.classes[static_cast<std::size_t>(i)]; }
  int sc(int i) const { return ctx.line.hub.single.scores[static_cast<std::size_t>(i)]; }
  int c0() const { return c(0); }
  int s0() const { return sc(0); }

  // The trial of the span of k segments (2..5), made on first use.
  const BoxResult& Trial(int k);
  bool TrialMade(int k) const { return ctx.line.hub.trials[static_cast<std::size_t>(k)].made; }

  // The window of span k: columns L .. right of Q+k-1, rows of the span.
  SegmentBox SpanWindow(int k) const;
  // Classifies segments Q+first..Q+last inside `window` (not a trial).
  BoxResult Classify(int first, int last, SegmentBox window);

  // Appends segments Q..Q+k-1 with `result` and moves Q to Q+k-1; answers 1.
  int Merge(int k, const BoxResult& result);
  // Appends the trial of k segments.
  int MergeTrial(int k) { return Merge(k, Trial(k)); }

 private:
  static std::size_t Span(int k) { return static_cast<std::size_t>(k < 0 ? 0 : (k > kMaxSpan ? kMaxSpan : k)); }
};

using DecisionMember = int (*)(Decision&);

// First member answering 1 wins; answers 1 then, else 0.
int RunDecisionChain(const DecisionMember* members, std::size_t count, Decision& d);

// Class groups of the rules.
inline bool IsDigit(int c) { return c >= shared::DigitClass(0) && c <= shared::DigitClass(9); }
// "0", "2"-"9", a capital or "-".
inline bool IsAlnumMark(int c) {
  return c == shared::DigitClass(0) || (c >= shared::DigitClass(2) && c <= shared::kDashClass);
}
// Class 6721 or above.
inline bool IsAlnumOrAbove(int c) { return c >= shared::kFirstDigitClass; }
// A mark byte that is a digit other than "1".
inline bool MarkIsDigitNotOne(int m) { return m >= '0' && m <= '9' && m != '1'; }
inline bool MarkSetNotOne(int m) { return m != 0 && m != '1'; }

}  // namespace mirrit::idcard
