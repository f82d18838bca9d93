// Clearing the dots of a dotted date line ("2012.01.16") from the digits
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
// the columns left of the first character taller than the digits (in the
// line's right half) that hold ink only near the baseline are dots, digit
// feet or bar ends, and those inked only about the middle a dash. Runs of
// them that overlap one of `spans` (the places of characters read as no
// digit) are cleared: a dash a quarter of the digit height wide or wider
// (standing free or joined to what stands before it: joined only to what
// follows, it is a 4's crossbar left of the 4's slant), a
// dot standing free (the segmenter can still take it with a neighbour), and
// a run joined to a taller column that is about a dot wide or wider (a dot
// with a digit's foot or bar end goes whole; a digit keeps its stem). The
// dot width is that of the dots standing free on the line, else a fifth of
// the digit height. The reader drops a date line's dots, so nothing is
// lost. Answers the number of columns cleared.
int SplitDotsFromDigits(int16_t* labels, int32_t width, int32_t height, const std::vector<ColumnSpan>& spans);

}  // namespace mirrit::idcard
