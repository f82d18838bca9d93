// Reordering the candidates of a classified box by its shape, the line
// statistics and glyph shape tests: the stroke and narrow-character rules of
// every box, the digit rules of the number line, and the digit templates
// learned on the line.
#pragma once

#include "recognition/shared/glyph_types.h"
#include "recognition/idcard/segmentation/char_records.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Settles "1" against 一 and narrow or look-alike characters; may rewrite
// the first three classes and scores. `glyph` is the sampled 64 x 64 glyph.
void ResolveNarrowCandidates(const SegmentationContext& ctx, int width, int height, CandidateBlock& candidates,
                             const shared::Glyph& glyph);

// Settles digit confusions of the number line, partly with the templates.
void ResolveDigitCandidates(const SegmentationContext& ctx, int first, int last, int width, int height,
                            CandidateBlock& candidates, const shared::Glyph& glyph, const shared::GlyphVector& vector);

// Folds the vector of a single segment read as a digit into that digit's
// template.
void LearnDigitTemplate(DigitTemplates& templates, int first, int last, int best_class,
                        const shared::GlyphVector& vector);
// Distance to digit d's template; -1 for d outside 0-9 or without samples.
int DigitTemplateDistance(const DigitTemplates& templates, const shared::GlyphVector& vector, int digit);
// 8 or 3 when that template is the nearer and closer than 8000; -1 when
// either template has no samples or neither is near.
int ChooseThreeOrEight(const DigitTemplates& templates, const shared::GlyphVector& vector);

// Class of a hanzi given as UTF-8 (one character); -1 when it has none.
int HanziClassOf(const char* utf8);

}  // namespace mirrit::idcard
