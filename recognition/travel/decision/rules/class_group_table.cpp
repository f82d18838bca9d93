/*
 * Assigns each best class from 0 to 32767 to exactly one revising rule, through closed ranges that
 * follow one another without a gap or an overlap.
 */
#include "recognition/travel/decision/rules/class_group_rules.h"

namespace mirrit::travel {

const ClassGroupEntry kClassGroupRules[kClassGroupCount] = {
    {.name = "ReviseSymbolDigitClass", .first_class = 0, .last_class = 35, .rule = ReviseSymbolDigitClass},
    {.name = "ReviseCapitalClass", .first_class = 36, .last_class = 63, .rule = ReviseCapitalClass},
    {.name = "ReviseSmallLetterClass", .first_class = 64, .last_class = 97, .rule = ReviseSmallLetterClass},
    {.name = "ReviseExtraClass", .first_class = 98, .last_class = 32767, .rule = ReviseExtraClass},
};

}  // namespace mirrit::travel
