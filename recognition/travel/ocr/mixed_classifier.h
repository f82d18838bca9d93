// The mixed classifier of Chinese fields: the hanzi classifier and the
// Latin classifier merged into one list whose scores compare across both.
//
// Scores handed out are in the decision code's units: the model's distance
// / 16 times the model scale, rounded and saturated at 32,767; the fixed
// penalties and limits below are in those units. Class numbers are the
// mixed ones (hanzi plain, Latin 8831 + Latin class, -1 for none).
#pragma once

#include <cstdint>

namespace mirrit::travel {

inline constexpr int kHanziFlatStroke = 3222;  // 一
inline constexpr int16_t kEmptyCandidateScore = 500;

// The Latin classifier's variant for mixed cells with its shape fix.
void ClassifyLatinPart(const uint8_t* vector, int16_t* classes, int16_t* scores, int w, int h, int flag);

// Ten classes and scores for a cell w x h, best first; answers the hanzi
// classifier's sub-prototype index of its best class. A flat stroke (w at
// least 5h, h at most 6) is 一 with score 10 and no other candidate
// (classes -1, scores 500), index 0.
int ClassifyMixedGlyph(const uint8_t* vector, int16_t* classes, int16_t* scores, int w, int h, int flag);

// A model distance / 16 in decision units, saturated at 32,767; the hanzi
// classifier's fillers stay at 32,767.
int32_t DecisionUnits(int32_t distance);

}  // namespace mirrit::travel
