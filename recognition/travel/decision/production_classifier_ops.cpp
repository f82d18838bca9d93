#include "recognition/travel/decision/production_classifier_ops.h"

#include <algorithm>
#include <cstdint>

#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

// The engine's classifiers, in the model's own distances. Until they are
// built each one rejects: these are the only functions the binding
// replaces; the wrappers below put the distances into decision units.
int LatinGlyphClassifier(const LatinGlyphRequest&, int16_t*, int16_t*) { return 0; }

int LatinCellClassifier(const int16_t*, int, int, int, int, int, int, CandidateList* out, int) {
  *out = CandidateList{};
  out->score[0] = kLatinRejectScore;
  return 0;
}

void MixedCellClassifier(const int16_t*, int, int, int, int, int, int, int, int, const FieldState*, SpanResult* out,
                         int) {
  out->norm_score = kMixedRejectScore;
  out->raw_score[0] = kMixedRejectScore;
  out->valid = 1;
}

int StackedSplitFinder(const int16_t*, int, int, int, int, int, int, int) { return 0; }

int GlyphHoleCounter(const uint8_t*, int, int, int) { return 0; }

int ClassifyLatinGlyphScaled(const LatinGlyphRequest& request, int16_t* classes, int16_t* distances) {
  if (LatinGlyphClassifier(request, classes, distances) == 0) return 0;
  ScaleCandidateDistances(classes, distances, kCandidateCount, ModelScale());
  return 1;
}

int RecogLatinCellScaled(const int16_t* pixels, int stride, int label, int left, int top, int right, int bottom,
                         CandidateList* out, int option) {
  const int ch = LatinCellClassifier(pixels, stride, label, left, top, right, bottom, out, option);
  ScaleCandidateDistances(out->cls, out->score, kCandidateCount, ModelScale());
  return ch;
}

void RecogMixedCellScaled(const int16_t* pixels, int stride, int height, int first, int last, int left, int top,
                          int right, int bottom, const FieldState* state, SpanResult* out, int option) {
  MixedCellClassifier(pixels, stride, height, first, last, left, top, right, bottom, state, out, option);
  ScaleCandidateDistances(out->cls, out->raw_score, kCandidateCount, ModelScale());
  if (out->norm_score != kMixedRejectScore) {
    out->norm_score = ScaleModelDistance(out->norm_score, ModelScale());
  }
}

}  // namespace

const ClassifierOps kProductionClassifierOps = {
    .classify_latin_glyph = ClassifyLatinGlyphScaled,
    .recog_latin_cell = RecogLatinCellScaled,
    .recog_mixed_cell = RecogMixedCellScaled,
    .find_stacked_split = StackedSplitFinder,
    .count_glyph_holes = GlyphHoleCounter,
};

const ClassifierOps& ActiveClassifierOps() {
  const ClassifierOps* ops = TravelEngine().classifier_ops;
  return ops != nullptr ? *ops : kProductionClassifierOps;
}

uint32_t ModelScale() {
  const uint32_t scale = Tables().trained.model_scale;
  return scale == 0 ? kModelScaleUnit : scale;
}

int16_t ScaleModelDistance(int raw, uint32_t scale_thousandths) {
  const int64_t product = static_cast<int64_t>(raw) * scale_thousandths;
  const int64_t rounded = product >= 0 ? (product + kModelScaleUnit / 2) / kModelScaleUnit
                                       : -((-product + kModelScaleUnit / 2) / kModelScaleUnit);
  return static_cast<int16_t>(std::clamp<int64_t>(rounded, 0, INT16_MAX));
}

void ScaleCandidateDistances(const int16_t* classes, int16_t* distances, int n, uint32_t scale_thousandths) {
  const bool all_zero = std::all_of(classes, classes + n, [](int16_t c) { return c == 0; });
  for (int k = 0; k < n; ++k) {
    if (distances[k] == kMixedRejectScore) continue;
    if (distances[k] == kLatinRejectScore && all_zero) continue;
    distances[k] = ScaleModelDistance(distances[k], scale_thousandths);
  }
}

}  // namespace mirrit::travel
