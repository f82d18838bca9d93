// The field chain as three const tables in chain order: the fragment rules
// tried on every cell, then the rules of the hanzi path or of the Latin
// path; the last rule of each path decides the cell for its effect only.
#pragma once

#include <span>

#include "recognition/travel/decision/field_context.h"

namespace mirrit::travel {

using FieldRule = int (*)(FieldContext& ctx);

struct FieldRuleEntry {
  const char* name;
  FieldRule rule;
};

inline constexpr int kFragmentRuleCount = 7;
inline constexpr int kHanziPathRuleCount = 12;
inline constexpr int kLatinPathRuleCount = 5;
extern const FieldRuleEntry kFragmentRules[kFragmentRuleCount];
extern const FieldRuleEntry kHanziPathRules[kHanziPathRuleCount];
extern const FieldRuleEntry kLatinPathRules[kLatinPathRuleCount];

// Offers the cell at ctx.index to the entries in order; the answer of the
// first that answers non-zero, else 0.
int RunFieldRules(FieldContext& ctx, std::span<const FieldRuleEntry> entries);

}  // namespace mirrit::travel
