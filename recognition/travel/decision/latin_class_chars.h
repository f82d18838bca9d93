// The class-to-character table of the Latin classes 0-172: the ASCII
// character the line decision uses for each class, 0 for none.
#pragma once

namespace mirrit::travel {

// Character of Latin class cls; 0 for classes without one and for numbers
// outside 0..172.
int LatinClassChar(int cls);

}  // namespace mirrit::travel
