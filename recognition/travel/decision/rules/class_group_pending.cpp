// Class-group rules not built yet: each leaves the candidate list as it
// came.
#include "recognition/travel/decision/rules/class_group_rules.h"

namespace mirrit::travel {

void ReviseSymbolDigitClass(ClassGroupBox&) {}
void ReviseCapitalClass(ClassGroupBox&) {}
void ReviseSmallLetterClass(ClassGroupBox&) {}
void ReviseExtraClass(ClassGroupBox&) {}

}  // namespace mirrit::travel
