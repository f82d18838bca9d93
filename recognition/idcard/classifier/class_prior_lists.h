// The texts behind ClassPriorTable (UTF-8; the classes follow from
// ClassesOfText). Internal to the classifier library.
#pragma once

#include <cstddef>

namespace mirrit::idcard {

// All characters of `text` start with prior `value`.
struct PriorGroup {
  int value;
  const char* text;
};
extern const PriorGroup kPriorGroups[];
extern const std::size_t kPriorGroupCount;

extern const char* const kExcludedClassText;
extern const char* const kNameClassText;

}  // namespace mirrit::idcard
