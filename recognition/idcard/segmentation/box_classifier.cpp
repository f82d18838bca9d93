/*
 * Classifies a sampled glyph with the loaded model: the glyph is thickened, reduced to a vector
 * and ranked by the alphanumeric or the full classifier. A memo slot, when there is one, spares
 * the feature work and the hanzi shortlist for a glyph already met.
 */
#include "recognition/idcard/segmentation/box_classifier.h"

#include "recognition/idcard/classifier/alnum_classifier.h"
#include "recognition/idcard/classifier/feature_projection.h"
#include "recognition/idcard/classifier/glyph_memo.h"
#include "recognition/shared/glyph_features.h"
#include "recognition/idcard/classifier/glyph_thickening.h"

namespace mirrit::idcard {
using shared::ExtractGlyphFeatures;
using shared::FeatureBlock;
using shared::Glyph;
using shared::GlyphVector;

namespace {

class ModelClassifier final : public BoxClassifier {
 public:
  void Classify(const GlyphQuery& query, Glyph& glyph, GlyphVector& vector, CandidateBlock& out,
                const ClassifierContext& context) const override {
    // Local to the call, so nothing is remembered from one glyph to the next.
    GlyphMemo no_memo;
    ClassifyWithModel(query, glyph, vector, out, context, no_memo);
  }
};

}  // namespace

void ClassifyWithModel(const GlyphQuery& query, Glyph& glyph, GlyphVector& vector, CandidateBlock& out,
                       const ClassifierContext& context, GlyphMemo& memo) {
  // The key must be taken before thickening alters the glyph in place, or lookups would not match
  // the sampled form. Thickening runs on a memo hit too, because the caller goes on using the
  // glyph.
  const GlyphKey key = memo.enabled ? KeyOfGlyph(glyph) : GlyphKey{};
  GlyphMemo::Slot* slot = memo.enabled ? FindGlyph(memo, key) : nullptr;
  ThickenThinGlyph(glyph);
  if (slot != nullptr) {
    vector = slot->vector;
  } else {
    FeatureBlock features{};
    ExtractGlyphFeatures(glyph, features);
    ProjectFeatures(features, vector);
    slot = KeepGlyph(memo, key, vector);
  }
  const int width = query.box.right - query.box.left + 1;
  out.classes.fill(-1);
  out.scores.fill(kUnclassifiedScore);
  if (query.kind != GlyphClassifierKind::kFull) {
    ClassifyAlnumGlyph(vector, out.classes.data(), out.scores.data(), query.mode, width, context);
    return;
  }
  if (slot == nullptr) {
    ClassifyGlyphFull(vector, out.classes.data(), out.scores.data(), width, context);
    return;
  }
  // Alphanumeric queries return before this point, so a slot can hold a vector without a
  // shortlist; the first full query adds it.
  if (!slot->shortlisted) {
    ShortlistCardHanzi(vector, slot->shortlist);
    slot->shortlisted = true;
  }
  ClassifyGlyphFull(slot->shortlist, vector, out.classes.data(), out.scores.data(), width, context);
}

const BoxClassifier& ModelBoxClassifier() {
  static const ModelClassifier classifier;
  return classifier;
}

}  // namespace mirrit::idcard
