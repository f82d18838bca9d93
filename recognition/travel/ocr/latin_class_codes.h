// The character codes of the 173 Latin classes: an ASCII byte, or a GBK
// symbol with its first byte in the low byte. Two classes read "the same
// character" when their codes are equal.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// Code of Latin class cls (0-172); 0 for a number outside that range.
int LatinClassCode(int cls);

}  // namespace mirrit::travel
