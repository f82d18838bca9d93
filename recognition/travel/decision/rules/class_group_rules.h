// The four class-group rules that revise a box's candidate list by its best
// class, in the table DispatchClassGroupRules runs. Each rewrites the list
// in place and nothing else.
#pragma once

#include <cstdint>

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

// What a class-group rule sees of the box it revises.
struct ClassGroupBox {
  LineContext& ctx;
  CandidateList& list;
  const uint8_t* glyph;  // 64 x 64
  CharBox tight;
  int first;
  int last;
};

using ClassGroupRule = void (*)(ClassGroupBox& box);

struct ClassGroupEntry {
  const char* name;
  int first_class;  // best classes first_class..last_class
  int last_class;
  ClassGroupRule rule;
};

inline constexpr int kClassGroupCount = 4;
extern const ClassGroupEntry kClassGroupRules[kClassGroupCount];

void ReviseSymbolDigitClass(ClassGroupBox& box);
void ReviseCapitalClass(ClassGroupBox& box);
void ReviseSmallLetterClass(ClassGroupBox& box);
void ReviseExtraClass(ClassGroupBox& box);

}  // namespace mirrit::travel
