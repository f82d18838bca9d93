// Readings of boxes that the cell rules try: one box of a label range read
// in the context of the line into a scratch list, into the pair candidates
// (cells i..i+1 merged) or into the look-ahead candidates (cell i+1 alone).
// The pair and look-ahead lists carry their character in extra word 2 and
// their valid flag in extra word 3.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

struct BoxReading {
  int ch = 0;
  int score = 100;
  CandidateList list{};
  CharBox tight{};
};

// Labels first..last over (left, top, right, bottom) into a scratch list.
BoxReading ReadBox(LineContext& ctx, int first, int last, int left, int top, int right, int bottom);

// Cell k alone over its own box into the look-ahead candidates, marked
// valid; answers its character.
int ReadLookahead(LineContext& ctx, int k);

// Labels first..last over the box into the pair candidates, marked valid;
// answers their character.
int ReadPair(LineContext& ctx, int first, int last, int left, int top, int right, int bottom);

// The current candidate list takes a reading's classes and scores.
void TakeCandidates(LineContext& ctx, const BoxReading& reading);

}  // namespace mirrit::travel
