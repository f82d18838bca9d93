// Cutting a validity line's digits where they touch each other. Print set
// close, or ink spread by heavy print or a dark scan, joins a date's digits
// side by side (and a dot between them), and the joined run is read as one
// hanzi that stands for no digit.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/document/newcard/date_dot_splitting.h"

namespace mirrit::idcard {

// Where columns first .. last of a line (`ink` the ink of each of its
// columns), 1.4 digits wide or wider, are cut into as many digits as their
// width holds (rounded): for each cut the left of the two side-by-side
// columns of least ink within a quarter digit of the cut's even place (the
// middle of a 0 or an 8 holds little ink too, but lies half a digit from
// any such place). None when the run is narrower or `digit` is 0.
std::vector<int32_t> DigitCuts(const std::vector<int32_t>& ink, int32_t first, int32_t last, int32_t digit);

// The median width of a line's cells read as digits, `widths` their widths;
// 0 when fewer than three were read (no measure of a digit to cut by).
int32_t DigitWidthOf(std::vector<int32_t> widths);

// In the label image (0 paper, anything else ink), each of `spans` (places
// of characters read as no digit) at least 1.4 digits wide is cut into as
// many digits as its width holds (DigitCuts): the two columns of each cut
// are cleared over the line's height (two, so that the segmenter sees a
// gap), which parts whatever joined the two sides. `digit_width` is
// DigitWidthOf the line's first reading. Answers the number of cuts.
int CutTouchingDigits(int16_t* labels, int32_t width, int32_t height, const std::vector<ColumnSpan>& spans,
                      int32_t digit_width);

}  // namespace mirrit::idcard
