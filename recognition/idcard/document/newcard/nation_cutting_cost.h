// What the nation's cutting by the nation list (RecutNationByList) weighs a
// cutting's cells by: the listed nation their candidates spell.
#pragma once

#include <vector>

#include "recognition/idcard/segmentation/char_records.h"

namespace mirrit::idcard {

// The listed nation spelling of as many characters as `cells` whose every
// character is among its cell's first five candidates, the one whose
// candidates' scores sum least (the sum answered, the spelling put in
// `value`); -1 when none is, or when spellings of two nations tie.
int NationCuttingCost(const std::vector<const BoxResult*>& cells, int& value);

}  // namespace mirrit::idcard
