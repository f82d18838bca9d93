/*
 * Crops the chosen columns to the rows that hold ink, samples that box into a glyph and hands it
 * to the classifier with an empty context made for each call.
 */
#include "recognition/idcard/document/kind1/ink_columns_reading.h"

#include <algorithm>
#include <cstddef>

#include "recognition/idcard/classifier/glyph_sampling.h"

namespace mirrit::idcard {

std::optional<CandidateBlock> ReadInkColumns(const std::vector<int16_t>& ink, int32_t w, int32_t h, int32_t first,
                                             int32_t last, GlyphClassifierKind kind) {
  // Starts inverted, so that columns without ink keep bottom < top and end at the test below
  // before anything is sampled.
  int32_t top = h, bottom = -1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = first; x <= last; ++x)
      if (ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const LabelView labels{ink.data(), w, h};
  shared::Glyph glyph{};
  if (bottom < top || SampleGlyph(labels, 0, 0, first, top, last, bottom, glyph) == 0) return std::nullopt;
  GlyphQuery query;
  query.kind = kind;
  query.box = {static_cast<int16_t>(first), static_cast<int16_t>(top), static_cast<int16_t>(last),
               static_cast<int16_t>(bottom)};
  shared::GlyphVector vector{};
  CandidateBlock candidates{};
  const ClassifierContext context{};
  ModelBoxClassifier().Classify(query, glyph, vector, candidates, context);
  return candidates;
}

}  // namespace mirrit::idcard
