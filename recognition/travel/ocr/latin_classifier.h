// The Latin classifier over the 173 Latin classes, in the variants the line
// decision code, the Latin cell reader and the mixed classifier use.
//
// Every variant ranks the classes by their distance (sum of squared byte
// differences) from the glyph vector to each class's prototype, refines the
// 16 nearest with their 16 sub-prototypes each, keeps the ten nearest
// distinct characters with their distances divided by 16, and then applies
// its own final steps. Distances stay in 32 bits inside; the 16-bit lists
// handed out saturate at 32,767. Class 172 (a second "%") is reported as
// class 4.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

inline constexpr int32_t kLatinExcluded = 100000000;
// The best score of a cell judged to be a Chinese look-alike (class 0).
inline constexpr int32_t kLatinJunkScore = 10000;

// The ten best entries of a ranking: Latin classes 0-172 and distances.
struct LatinRanking {
  int32_t cls[kCandidateCount];
  int32_t dist[kCandidateCount];
};

// The line decision's variant: fills 10 classes (8831 + Latin class) and 10
// scores, best first. With `allow_all` 0 only digits, capitals and the
// punctuation the code lines use compete; small letters compete only in
// small-letter mode (the engine's MixedCaseFlag). width and height are the
// cell's.
void ClassifyLatinGlyph(const uint8_t* vector, int16_t* classes, int16_t* scores, int width, int height, int allow_all);

// The variant inside the Latin cell reader (before its shape fix): flag 1
// excludes the small letters a-w, flag 0 every punctuation mark, small
// letter and symbol. The nearest second shape replaces the best when nearer;
// a glyph nearer (in model units) to one of the Chinese shapes often taken
// for Latin symbols than to its best class by more than 2 becomes class 0
// with score 10,000.
LatinRanking RankLatinForCell(const uint8_t* vector, int flag);

// The Latin part of the mixed classifier (before its shape fix).
LatinRanking RankLatinForMixed(const uint8_t* vector, int flag);

// A distance in the units the rules' fixed thresholds were chosen for:
// distance x the model scale, rounded and saturated to 0..32767.
int ThresholdUnits(int32_t distance);

}  // namespace mirrit::travel
