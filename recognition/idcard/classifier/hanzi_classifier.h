// ClassifyCardHanzi: ranks the hanzi classes for a glyph vector.
//
// Three narrowing passes over the prototypes (bytes 0-15 of all classes,
// then 16-47 and 48-63 of the survivors) leave 100 classes; the forced
// classes join them; each is measured against its four sub-prototypes and
// adjusted by the built-in preferences and the line context; the extra
// prototype set adds one candidate for boxes wider than 24 pixels.
// Reads the loaded model and the class prior table.
#pragma once

#include "recognition/idcard/classifier/classifier_context.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

inline constexpr int kSentinelDistance = 10000000;

// Fills the 10 best classes and their scores ((distance + 32) >> 6), best
// first. `width` is the character box's width in pixels.
void ClassifyCardHanzi(const shared::GlyphVector& vector, int classes[10], int scores[10], int width,
                       const ClassifierContext& context);

// Appends each ForcedClassList class that is not among classes[0..99] from
// position 100 on; answers 100 + the number appended. `classes` must have
// room for 100 + the list's 17 entries.
int AddForcedClasses(int* classes);

}  // namespace mirrit::idcard
