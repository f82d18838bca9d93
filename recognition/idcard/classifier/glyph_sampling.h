// Resampling the ink of a character box into a 64 x 64 glyph.
#pragma once

#include <cstdint>

#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

// A label image: 16-bit pixels, row stride = width; a pixel holds its
// connected component's number + 1, 0 for background. Borrowed: the pixels
// must outlive the view.
struct LabelView {
  const std::int16_t* pixels;
  int width;
  int height;
  std::int16_t At(int row, int col) const { return pixels[row * width + col]; }
};

// Clears `glyph` and, when the box left..right x top..bottom (inclusive)
// holds more than two pixels of components first..last (labels first + 1 ..
// last + 1) and is more than one row high, stretches the box to 62 x 62
// (aspect ratio not kept) into rows and columns 1..62 and answers 1.
// Otherwise answers 0 with the glyph white; also 0 when the box does not lie
// inside the image.
int SampleGlyph(const LabelView& labels, int first, int last, int left, int top, int right, int bottom,
                shared::Glyph& glyph);

}  // namespace mirrit::idcard
