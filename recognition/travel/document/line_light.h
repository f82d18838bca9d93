// Evening the light along a photographed line of print.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// Scales each column of a grey line image (`width` x `height`, one byte a
// pixel, stride = width) by the paper's level around it to the paper's
// level over the whole line, the paper's level being the grey a tenth of
// the pixels exceed (of the columns within a line's height either side of
// the column). A photo lights a line unevenly, and print under the
// brighter part is lighter by as much as its paper; the line's own
// threshold then takes the print there for paper. false when the image is
// empty or out of memory (the image is then left as it was).
bool EvenLineLight(uint8_t* grey, int width, int height);

}  // namespace mirrit::travel
