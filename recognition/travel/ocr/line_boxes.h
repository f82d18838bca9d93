// Reading the located Latin line boxes of a region label image: the boxes
// are clamped, widened over the ink at their ends, split at wide blank
// gaps, and each is read as one Latin line into its result entry.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// Room of the line-box lists and results, and of the characters of one
// result entry.
inline constexpr int kLineBoxRoom64 = 64;
inline constexpr int kLineBoxCharRoom = 256;

// A located line box of the region (inclusive; rows as stored).
struct LineBox {
  int left;
  int right;
  int top;
  int bottom;
};

struct LineBoxChar {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// One line's result: its box, its character count and the characters
// with their boxes in region coordinates.
struct LineBoxResult {
  int16_t left;
  int16_t right;
  int16_t top;
  int16_t bottom;
  int16_t count;
  LineBoxChar box[kLineBoxCharRoom];
  char text[kLineBoxCharRoom];
};

// Reads `count` line boxes (the list holds room for 64) of the region
// label image (stride = width) into results[0 .. answer - 1]. Boxes 8 to
// 5,000 wide and 10 to 249 high are read; the others, lines that are not
// text (only colons, or commas and quotes) and lines of one character keep
// a count of 0. The answer is the number of boxes after splitting.
int RecogLineBoxes(const int16_t* labels, int width, int height, LineBox* boxes, int count, LineBoxResult* results,
                   int line_mode, int caller_value, int option);

// Moves each box's left and right edges outwards while the column under
// the edge holds ink, by at most 6 columns, within the image.
void ExtendLineBoxes(const int16_t* labels, int width, int height, LineBox* boxes, int count);

// Splits boxes 240 to 5,000 wide and at least 19 rows high at their widest
// blank gap of columns when it is wide and well inside the box. The list
// is replaced only when the count changed and stays below 60; the answer
// is the count of the list.
int SplitWideLineBoxes(const int16_t* labels, int width, LineBox* boxes, int count);

}  // namespace mirrit::travel
