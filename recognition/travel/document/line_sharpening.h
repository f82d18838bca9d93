// Sharpening a blurred line of print before it is binarised.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// Unsharp masking of a grey line image (`width` x `height`, one byte a
// pixel, stride = width): each pixel moves away from the Gaussian blur of
// its surroundings (spread `sigma` pixels) by `amount` times its
// difference from it, clamped to 0-255. A camera out of focus spreads a
// glyph's ink over its holes and the gaps between glyphs, so that no
// threshold parts them; the difference from the blur gives the holes and
// gaps back their paper. false when the image is empty, sigma is not
// positive or memory runs out (the image is then left as it was).
bool SharpenLine(uint8_t* grey, int width, int height, double sigma, double amount);

}  // namespace mirrit::travel
