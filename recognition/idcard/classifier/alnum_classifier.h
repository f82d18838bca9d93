// ClassifyAlnumGlyph and ClassifyGlyphFull.
#pragma once

#include "recognition/idcard/classifier/classifier_context.h"
#include "recognition/idcard/classifier/hanzi_classifier.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

// Ranks the ten digits, plus X and Y in mode 1, or C in mode 0 outside
// number-line mode, by their 8 sub-prototypes; boxes 13 to 27 pixels wide
// also get the nearest extra digit prototype. Fills the 5 best classes and
// scores (distance >> 6), best first.
void ClassifyAlnumGlyph(const shared::GlyphVector& vector, int classes[5], int scores[5], int mode, int width,
                        const ClassifierContext& context);

// ClassifyCardHanzi (10) and ClassifyAlnumGlyph in mode 0 (5) merged by
// score; fills the 10 best. Answers 1.
int ClassifyGlyphFull(const shared::GlyphVector& vector, int classes[10], int scores[10], int width,
                      const ClassifierContext& context);
// The same from the vector's hanzi shortlist (ShortlistCardHanzi).
int ClassifyGlyphFull(const HanziShortlist& shortlist, const shared::GlyphVector& vector, int classes[10],
                      int scores[10], int width, const ClassifierContext& context);

}  // namespace mirrit::idcard
