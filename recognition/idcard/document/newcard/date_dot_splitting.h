// Cutting the dots of a dotted date line ("2012.01.16") off the digits
// they touch. Heavy or blurred print joins a dot to the foot of the digit
// before it or to the side of the digit after it, and the pair is read as
// one character (a hanzi) that stands for no digit.
#pragma once

#include <cstdint>
#include <vector>

namespace mirrit::idcard {

// Columns first .. last of a label image (bounds included).
struct ColumnSpan {
  int32_t first = 0;
  int32_t last = 0;
};

// In the label image (0 paper, anything else ink; row 0 the top line),
// the columns left of the first character taller than the digits that hold
// ink only near the baseline are dots, digit feet or bar ends. Where such a
// run overlaps one of `spans` (the places of characters read as no digit),
// touches a taller column and is about a dot wide or wider, one column is
// cleared so that a dot's width at the run's far end stands alone (two
// columns, around the dot in the run's middle, when both ends touch). The
// dot width is that of the dots standing free on the line, else a fifth of
// the digit height. Answers the number of columns cleared.
int SplitDotsFromDigits(int16_t* labels, int32_t width, int32_t height, const std::vector<ColumnSpan>& spans);

}  // namespace mirrit::idcard
