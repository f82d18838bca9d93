// The line state the classifiers read. The line reader and the character
// records keep it current; the classifiers never change it.
#pragma once

namespace mirrit::idcard {

struct ClassifierContext {
  // Index of the text line being read; 0 is the first line of the card (the
  // name line).
  int line_index = 0;
  // Characters already appended to the current line, and the best class of
  // the last one (-1 when none).
  int appended_count = 0;
  int last_class = -1;
  // Set while the ID-number line is read.
  bool number_line_mode = false;
  // Set by the segmentation when brackets may occur.
  bool bracket_flag = false;
};

}  // namespace mirrit::idcard
