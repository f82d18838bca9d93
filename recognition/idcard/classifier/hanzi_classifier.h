// ClassifyCardHanzi: ranks the hanzi classes for a glyph vector.
//
// Three narrowing passes over the prototypes (bytes 0-15 of all classes,
// then 16-47 and 48-63 of the survivors) leave 100 classes; the forced
// classes join them; each is measured against its four sub-prototypes and
// adjusted by the built-in preferences and the line context; the extra
// prototype set adds one candidate for boxes wider than 24 pixels.
// Reads the loaded model and the class prior table.
#pragma once

#include <array>

#include "recognition/idcard/classifier/classifier_context.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

inline constexpr int kSentinelDistance = 10000000;

// The coarse passes keep 100 classes; up to 17 forced classes join them.
inline constexpr int kHanziFinalCount = 100;
inline constexpr int kHanziForcedRoom = 17;
inline constexpr int kHanziShortlistRoom = kHanziFinalCount + kHanziForcedRoom;

// The classes the narrowing passes keep for a glyph vector, in the order
// they leave them, each with its distance to the nearest of its
// sub-prototypes before any adjustment. They depend on the vector and the
// loaded model alone, not on the line, so a glyph met again within a read
// may reuse them.
struct HanziShortlist {
  int count = 0;
  std::array<int, kHanziShortlistRoom> classes{};
  std::array<int, kHanziShortlistRoom> distances{};
};

void ShortlistCardHanzi(const shared::GlyphVector& vector, HanziShortlist& shortlist);

// Fills the 10 best classes and their scores ((distance + 32) >> 6), best
// first. `width` is the character box's width in pixels.
void ClassifyCardHanzi(const shared::GlyphVector& vector, int classes[10], int scores[10], int width,
                       const ClassifierContext& context);

// ClassifyCardHanzi from the vector's shortlist (ShortlistCardHanzi).
void ClassifyShortlistedHanzi(const HanziShortlist& shortlist, const shared::GlyphVector& vector, int classes[10],
                              int scores[10], int width, const ClassifierContext& context);

// The distance of a glyph vector to hanzi class `cls` before any
// adjustment: the nearest of its sub-prototypes and (weighed a little
// farther) its serif prototypes.
int HanziClassDistance(const shared::GlyphVector& vector, int cls);

// Of the n entries (distances and classes), keeps the `keep` nearest in
// their order at the front (of equal distances the first ones) when there
// are more. The last narrowing pass keeps whole distance buckets, and the
// classes past the 100th would otherwise be cut in class order: a
// second-level hanzi (鑫) nearest of all lost to the first-level ones
// sharing its bucket.
void KeepNearest(int* distances, int* classes, int n, int keep);

// Appends each ForcedClassList class that is not among classes[0..99] from
// position 100 on; answers 100 + the number appended. `classes` must have
// room for 100 + the list's 17 entries.
int AddForcedClasses(int* classes);

}  // namespace mirrit::idcard
