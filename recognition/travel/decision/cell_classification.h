// Reading one box of a Latin or code line in the context of the line: one
// cell, several cells merged, or part of a cell.
#pragma once

#include <cstdint>

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

inline constexpr int kGlyphSide = 64;
inline constexpr int kGlyphBytes = kGlyphSide * kGlyphSide;

// Samples the labels first..last of the box into a 64 x 64 glyph (1 = ink,
// the outer ring 0) and writes the box's width and height. 0 when the box is
// upside down, holds 2 pixels or fewer of those labels, or has no rows.
int NormaliseCellGlyph(const LineContext& ctx, uint8_t* glyph, int first, int last, int left, int top, int right,
                       int bottom, int* width, int* height);

// Reads labels first..last inside the box (clipped to the band; an empty
// box is a reject): measures the tight box into *tight, takes the
// candidates from the class cache or the classifier, lets the class-group
// rules and the main-part retry revise them, applies the code-line position
// preferences and answers the character (0 = none). *list receives Latin
// classes and scores in decision units. A reject clears the list, sets its
// best score to 100 and answers 0.
int ClassifyCellInContext(LineContext& ctx, int first, int last, int left, int top, int right, int bottom,
                          CandidateList* list, CharBox* tight);

// Runs the class-group rule of the best class, then the shared adjustments
// of the candidate list.
void DispatchClassGroupRules(LineContext& ctx, CandidateList* list, const CharBox& tight, int first, int last,
                             const uint8_t* glyph);

// Classifies a normalised glyph through the classifier operations: Latin
// classes and decision-unit scores into the list; 0 when it cannot.
int ClassifyGlyph(const LineContext& ctx, uint8_t* glyph, int first, int last, int left, int top, int right, int bottom,
                  int width, int height, CandidateList* list);

// The classifier's raw reading of a normalised glyph (8831 + Latin class,
// raw distances); 0 when it cannot classify the box.
int ClassifyGlyphRaw(const LineContext& ctx, uint8_t* glyph, int first, int last, int left, int top, int right,
                     int bottom, int width, int height, int16_t* classes, int16_t* scores);

// Latin classes and decision-unit scores (raw / 5) of a raw reading.
void ReduceRawCandidates(const int16_t* classes, const int16_t* scores, CandidateList* list);

// Clears a list to the reject reading: every class and score 0, best score
// 100.
void RejectCandidates(CandidateList* list);

}  // namespace mirrit::travel
