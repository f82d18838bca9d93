// The production table of classifier operations (production_classifier_ops.h):
// it binds the readers of this folder, so it is defined here, not with the
// decision that calls it.
#include "recognition/travel/decision/production_classifier_ops.h"

#include <algorithm>
#include <cstdint>

#include "recognition/travel/ocr/glyph_holes.h"
#include "recognition/travel/ocr/latin_cell_reader.h"
#include "recognition/travel/ocr/latin_classifier.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "recognition/travel/ocr/mixed_cell_reader.h"

namespace mirrit::travel {
namespace {

// The engine's classifiers, in the model's own distances; the wrappers
// below put the distances into decision units.
int LatinGlyphClassifier(const LatinGlyphRequest& request, int16_t* classes, int16_t* distances) {
  uint8_t vector[kLatinVectorSize];
  ExtractGlyphFeatures(request.glyph, vector);
  ClassifyLatinGlyph(vector, classes, distances, request.width, request.height, request.option);
  return 1;
}

// The decision code hands windows inside its band; the band's rows below a
// window are not needed to read it.
LabelImage BandView(const int16_t* pixels, int stride, int bottom) {
  return LabelImage{const_cast<int16_t*>(pixels), stride, bottom + 1};
}

int LatinCellClassifier(const int16_t* pixels, int stride, int label, int left, int top, int right, int bottom,
                        CandidateList* out, int option) {
  return RecogLatinCell(BandView(pixels, stride, bottom), label, left, top, right, bottom, out, option);
}

int StackedSplitFinder(const int16_t* pixels, int stride, int lo, int hi, int left, int top, int right, int bottom) {
  return FindStackedSplit(BandView(pixels, stride, bottom), lo, hi, left, top, right, bottom);
}

// Scales a Latin list like any candidate list, except its own marks: the
// Chinese look-alike (class 0 at 10,000 in first place) and saturated
// entries.
void ScaleLatinList(const int16_t* classes, int16_t* distances) {
  const bool look_alike = classes[0] == 0 && distances[0] == kLatinJunkScore;
  int16_t marks[kCandidateCount];
  std::copy_n(distances, kCandidateCount, marks);
  ScaleCandidateDistances(classes, distances, kCandidateCount, ModelScale());
  for (int k = 0; k < kCandidateCount; ++k) {
    if (marks[k] == INT16_MAX) distances[k] = INT16_MAX;
  }
  if (look_alike) distances[0] = static_cast<int16_t>(kLatinJunkScore);
}

int ClassifyLatinGlyphScaled(const LatinGlyphRequest& request, int16_t* classes, int16_t* distances) {
  if (LatinGlyphClassifier(request, classes, distances) == 0) return 0;
  ScaleLatinList(classes, distances);
  return 1;
}

int RecogLatinCellScaled(const int16_t* pixels, int stride, int label, int left, int top, int right, int bottom,
                         CandidateList* out, int option) {
  const int ch = LatinCellClassifier(pixels, stride, label, left, top, right, bottom, out, option);
  ScaleLatinList(out->cls, out->score);
  return ch;
}

// The mixed cell reader compares its own scores with limits in decision
// units, so it hands them out already scaled.
void RecogMixedCellScaled(const int16_t* pixels, int stride, int height, int first, int last, int left, int top,
                          int right, int bottom, const FieldState* state, SpanResult* out, int option) {
  RecogMixedCell(pixels, stride, height, first, last, left, top, right, bottom, state, out, option);
}

}  // namespace

const ClassifierOps kProductionClassifierOps = {
    .classify_latin_glyph = ClassifyLatinGlyphScaled,
    .recog_latin_cell = RecogLatinCellScaled,
    .recog_mixed_cell = RecogMixedCellScaled,
    .find_stacked_split = StackedSplitFinder,
    .count_glyph_holes = CountGlyphHoles,
};

}  // namespace mirrit::travel
