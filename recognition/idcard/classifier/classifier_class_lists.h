// Class lists of the classifiers, mapped from their characters once on
// first use.
#pragma once

#include <vector>

namespace mirrit::idcard {

// Class map of the 56 extra hanzi prototypes and of the 17 extra digit
// prototypes (trained.dat), in prototype order.
const std::vector<int>& ExtraHanziClassMap();
const std::vector<int>& ExtraDigitClassMap();

// ForcedClassList: 17 classes always examined in the final hanzi pass.
const std::vector<int>& ForcedClassList();

// FavouredClassList (distance reduced by a tenth) and RareClassList (raised
// by a fifth).
bool IsFavouredClass(int c);
bool IsRareClass(int c);
const std::vector<int>& FavouredClassList();
const std::vector<int>& RareClassList();

// Single classes the rules name.
int ClassOfChar(const char* utf8);  // aborts when the character has no class

}  // namespace mirrit::idcard
