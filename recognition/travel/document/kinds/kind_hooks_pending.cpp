// The passport page reader, not built yet: it answers "too many empty
// fields", so kind 2 falls back to the code lines. The finders and
// assemblies of the other kinds live in regions/ and assembly/.
#include "recognition/travel/document/kinds/kind_hooks.h"

namespace mirrit::travel {

int ReadPassportPage(const uint8_t*, int, int, TravelDocSlots*, const char*, const char*) { return 12; }

}  // namespace mirrit::travel
