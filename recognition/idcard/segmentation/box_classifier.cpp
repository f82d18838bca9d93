#include "recognition/idcard/segmentation/box_classifier.h"

#include "recognition/idcard/classifier/alnum_classifier.h"
#include "recognition/idcard/classifier/feature_projection.h"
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
    ThickenThinGlyph(glyph);
    FeatureBlock features{};
    ExtractGlyphFeatures(glyph, features);
    ProjectFeatures(features, vector);
    const int width = query.box.right - query.box.left + 1;
    out.classes.fill(-1);
    out.scores.fill(kUnclassifiedScore);
    if (query.kind == GlyphClassifierKind::kFull) {
      ClassifyGlyphFull(vector, out.classes.data(), out.scores.data(), width, context);
    } else {
      ClassifyAlnumGlyph(vector, out.classes.data(), out.scores.data(), query.mode, width, context);
    }
  }
};

}  // namespace

const BoxClassifier& ModelBoxClassifier() {
  static const ModelClassifier classifier;
  return classifier;
}

}  // namespace mirrit::idcard
