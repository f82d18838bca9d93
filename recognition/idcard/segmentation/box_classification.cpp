/*
 * Turns a range of line segments into ranked character candidates: it tightens the box round the
 * ink, turns away empty or oversized boxes, samples a glyph and runs the classifier. The general
 * and digit routes then apply their own candidate rules and copy the outcome into a BoxResult,
 * while the mark route leaves it in the line's candidate block. That block and ctx.tight_box are
 * shared and overwritten by later calls, so a caller must read them before classifying another
 * box.
 */
#include "recognition/idcard/segmentation/box_classification.h"

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/glyph_sampling.h"
#include "recognition/idcard/segmentation/box_classifier.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/shared/ink_count.h"

namespace mirrit::idcard {
using shared::CountInkInWindow;
using shared::Glyph;
using shared::GlyphVector;
using shared::kDashClass;
using shared::kFirstDigitClass;

namespace {

// Index i stands for class kFirstDigitClass + i in both directions, so the order must follow the
// class numbers. I, J and O are absent, which puts K at index 18, straight after H at 17.
constexpr char kMarkCharacters[] = "0123456789ABCDEFGHKLMNPQRSTUVWXYZ";
constexpr int kMarkCount = sizeof(kMarkCharacters) - 1;

int BoxWidth(const SegmentBox& b) { return b.right - b.left + 1; }
int BoxHeight(const SegmentBox& b) { return b.bottom - b.top + 1; }

// Without a label image the box comes out inverted, with width and height 0, which the callers'
// right < left test takes as empty. It is stored even then, so no earlier box lingers in the
// context.
SegmentBox TightBox(SegmentationContext& ctx, int first, int last, SegmentBox window) {
  const LineReadingState& line = ctx.line;
  ctx.tight_box = line.labels == nullptr
                      ? SegmentBox{0, 0, -1, -1}
                      : TightSegmentBox(line.labels, line.label_width, line.label_height, window.left, window.top,
                                        window.right, window.bottom, first, last);
  return ctx.tight_box;
}

// Bounds are inclusive, so the largest box let through is 130 wide and 150 high.
bool TooLarge(const SegmentBox& b) { return BoxWidth(b) - 1 >= 130 || BoxHeight(b) - 1 >= 150; }

bool SampleBox(const LineReadingState& line, int first, int last, const SegmentBox& b, Glyph& glyph) {
  const LabelView view{line.labels, line.label_width, line.label_height};
  return SampleGlyph(view, first, last, b.left, b.top, b.right, b.bottom, glyph) == 1;
}

void RunClassifier(SegmentationContext& ctx, const GlyphQuery& query, Glyph& glyph, GlyphVector& vector) {
  LineReadingState& line = ctx.line;
  ++line.classifications;
  if (line.classifier == nullptr)
    ClassifyWithModel(query, glyph, vector, line.candidates, line.classifier_context, ctx.glyph_memo);
  else
    line.classifier->Classify(query, glyph, vector, line.candidates, line.classifier_context);
  // The model path writes classes and scores only; without this reset the further scores of an
  // earlier box would stay in the shared block.
  if (query.kind == GlyphClassifierKind::kAlnum) line.candidates.further.fill(kUnclassifiedScore);
}

void FillResult(const CandidateBlock& candidates, BoxResult& result) {
  result.best_score = candidates.scores[0];
  result.classes = candidates.classes;
  result.scores = candidates.scores;
  result.classified = true;
}

// Runs before any early return, so a reused result never shows the previous box's candidates.
void MarkUnclassified(BoxResult& result) {
  result = BoxResult{};
  result.classes.fill(-1);
  result.scores.fill(kUnclassifiedScore);
}

// A narrow glyph goes to the full classifier only when it is wide enough
// for a hanzi of the line.
GlyphClassifierKind ChooseClassifier(int w, int h, int hanzi_width) {
  const bool narrow = w <= 14 || 2 * w < h - 3;
  if (!narrow) return GlyphClassifierKind::kFull;
  // The first test can only hold for widths 12 to 14, since a wider narrow glyph has 2w < h - 3.
  // The second takes tall ones: 30 by 70 with a hanzi width of 40 gives 150 >= 140 and 120 >= 119,
  // so it goes to the full classifier; at hanzi width 41 it would not.
  if ((w > 11 && 2 * w >= h - 2 && w > hanzi_width - 5) || (w > 25 && 5 * w >= 2 * h && 4 * w >= 3 * hanzi_width - 1))
    return GlyphClassifierKind::kFull;
  return GlyphClassifierKind::kAlnum;
}

}  // namespace

int ClassifySegmentRange(SegmentationContext& ctx, int first, int last, SegmentBox window, BoxResult& result) {
  MarkUnclassified(result);
  const SegmentBox b = TightBox(ctx, first, last, window);
  if (b.right < b.left || b.bottom < b.top) return -1;
  const int w = BoxWidth(b), h = BoxHeight(b);
  const LineReadingState& line = ctx.line;
  const bool solid = CountInkInWindow(line.labels, line.label_width, b.left, b.top, b.right, b.bottom) == w * h;
  // A solid 12 by 12 block is refused, as is a bar 4 wide and 41 high. A solid 5 by 20 bar or a
  // flat 40 by 4 stroke still goes on, as it may be a real character.
  if (solid && ((w - 1 >= 10 && w < 3 * h) || (w - 1 >= 3 && h - 1 >= 40))) return -1;
  Glyph glyph{};
  if (TooLarge(b) || !SampleBox(line, first, last, b, glyph)) return 0;
  GlyphVector vector{};
  const GlyphQuery query{.kind = ChooseClassifier(w, h, line.stats.hanzi_width),
                         .mode = 0,
                         .box = b,
                         .first_segment = first,
                         .last_segment = last};
  RunClassifier(ctx, query, glyph, vector);
  ResolveNarrowCandidates(ctx, w, h, ctx.line.candidates, glyph);
  // Copied only after the rules have run on the shared block, so the result carries their changes.
  FillResult(ctx.line.candidates, result);
  // An installed classifier need not make a vector, so only the model's full classification offers
  // one.
  result.has_vector = query.kind == GlyphClassifierKind::kFull && ctx.line.classifier == nullptr;
  if (result.has_vector) result.vector = vector;
  return 1;
}

int ClassifyDigitRange(SegmentationContext& ctx, int first, int last, SegmentBox window, BoxResult& result, int mode,
                       GlyphVector* vector_out) {
  MarkUnclassified(result);
  const SegmentBox b = TightBox(ctx, first, last, window);
  if (b.right < b.left || b.bottom < b.top) return 0;
  Glyph glyph{};
  if (TooLarge(b) || !SampleBox(ctx.line, first, last, b, glyph)) return 0;
  GlyphVector vector{};
  const GlyphQuery query{
      .kind = GlyphClassifierKind::kAlnum, .mode = mode, .box = b, .first_segment = first, .last_segment = last};
  RunClassifier(ctx, query, glyph, vector);
  ResolveDigitCandidates(ctx, first, last, BoxWidth(b), BoxHeight(b), ctx.line.candidates, glyph, vector);
  FillResult(ctx.line.candidates, result);
  // Written on success only; after an answer of 0 the caller's vector is untouched.
  if (vector_out != nullptr) *vector_out = vector;
  return 1;
}

int ClassifySegmentCode(SegmentationContext& ctx, int first, int last, SegmentBox window, int mode) {
  CandidateBlock& c = ctx.line.candidates;
  c.classes.fill(-1);
  c.scores.fill(kUnclassifiedScore);
  const SegmentBox b = TightBox(ctx, first, last, window);
  if (b.right < b.left || b.bottom < b.top || TooLarge(b)) return 0;
  const int w = BoxWidth(b), h = BoxHeight(b);
  // At height 4 a stroke must be at least 21 wide to be a dash (20 < 21); one 20 wide goes to the
  // classifier.
  if (5 * h < w && h <= 4) {
    c.classes.fill(0);
    c.scores.fill(10000);
    c.classes[0] = kDashClass;
    c.scores[0] = 100;
    return 0;
  }
  Glyph glyph{};
  if (!SampleBox(ctx.line, first, last, b, glyph)) {
    c.classes[0] = 0;
    return 0;
  }
  GlyphVector vector{};
  const GlyphQuery query{
      .kind = GlyphClassifierKind::kAlnum, .mode = mode, .box = b, .first_segment = first, .last_segment = last};
  RunClassifier(ctx, query, glyph, vector);
  // Lower scores are better: 89 still yields a mark, 90 does not, though the candidates stay
  // filled.
  if (c.scores[0] >= 90) return 0;
  // Only digits and capitals carry a mark; the dash, the empty classes, the
  // comma and the brackets do not.
  const int index = c.classes[0] - kFirstDigitClass;
  return index >= 0 && index < kMarkCount ? kMarkCharacters[index] : 0;
}

// Inverts the mapping of ClassifySegmentCode: 'A' is index 10 and gives kFirstDigitClass + 10, a
// lower-case letter gives -1.
int ClassOfMark(int mark) {
  for (int i = 0; i < kMarkCount; ++i)
    if (mark != 0 && kMarkCharacters[i] == mark) return kFirstDigitClass + i;
  return -1;
}

}  // namespace mirrit::idcard
