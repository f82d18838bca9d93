// Run-seeded labelling of a line's label image: the labeller the line
// segmentation runs, with the run lengths it is given.
//
// Label images are 16-bit, row stride = width, 0 = background; before
// labelling an ink pixel is 1, afterwards it holds a label of 2 or more.
#pragma once

#include <cstdint>

namespace mirrit::idcard {

// Highest label LabelRunsSeeded hands out: labels never wrap 16 bits.
inline constexpr int kMaxSeededLabel = 32767;

// Copies `source` into `destination`, replacing in each row every non-zero
// pixel by the length of its run from that pixel to the run's right end
// (the rightmost pixel of a row keeps its value).
void RowRunLengthsRight(const int16_t* source, int32_t width, int32_t height, int16_t* destination);

// Labels the image's runs, a run taking the label of the ink it touches
// above (or a new one), spreads each label over the ink of the run's
// columns, and finally merges labels that touch on the right, upper right
// or lower right. Returns the highest label used (1 when the image holds no
// ink). Runs that would need a label past kMaxSeededLabel are cleared
// (an image of that much separate ink is noise).
int LabelRunsSeeded(int16_t* labels, int32_t width, int32_t height, const int16_t* run_lengths);

}  // namespace mirrit::idcard
