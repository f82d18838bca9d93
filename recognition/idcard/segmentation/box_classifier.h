// The classification step the box routines call once a character box has
// been sampled into a glyph. The engine uses the model's classifiers;
// decision tests install a scripted one that answers by box position.
#pragma once

#include "recognition/idcard/classifier/classifier_context.h"
#include "recognition/idcard/classifier/glyph_memo.h"
#include "recognition/shared/glyph_types.h"
#include "recognition/idcard/segmentation/char_records.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

enum class GlyphClassifierKind {
  kFull,   // hanzi and alphanumerics merged by score, 10 candidates
  kAlnum,  // alphanumerics only, 5 candidates
};

struct GlyphQuery {
  GlyphClassifierKind kind = GlyphClassifierKind::kFull;
  int mode = 0;    // mode of the alphanumeric classifier
  SegmentBox box;  // tight box in the label image (bounds included)
  int first_segment = 0;
  int last_segment = 0;
};

class BoxClassifier {
 public:
  virtual ~BoxClassifier() = default;
  // Fills the candidates of the sampled glyph (the classes the kind does not
  // fill are -1 with kUnclassifiedScore). May thicken the glyph in place;
  // `vector` receives the glyph vector when the classifier makes one.
  virtual void Classify(const GlyphQuery& query, shared::Glyph& glyph, shared::GlyphVector& vector,
                        CandidateBlock& candidates, const ClassifierContext& context) const = 0;
};

// Thickening, features and projection, then ClassifyGlyphFull or
// ClassifyAlnumGlyph over the loaded model.
const BoxClassifier& ModelBoxClassifier();

// What ModelBoxClassifier does, taking a glyph's vector and hanzi shortlist
// from the memo when the glyph was met before in the read, and keeping
// them there when not.
void ClassifyWithModel(const GlyphQuery& query, shared::Glyph& glyph, shared::GlyphVector& vector,
                       CandidateBlock& candidates, const ClassifierContext& context, GlyphMemo& memo);

}  // namespace mirrit::idcard
