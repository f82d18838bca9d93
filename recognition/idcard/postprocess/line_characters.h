// What the line post-processing works on: the character records of one
// recognised line (the line reader's own records, used in place), and the
// line state the rules compare with.
#pragma once

#include <string_view>

#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/segmentation/char_records.h"

namespace mirrit::idcard {

// The line state the rules read. The line reader fills it from its own
// state before calling.
struct LinePostState {
  int line_index = 0;       // 0 = the name line
  int last_line_index = 0;  // the card's last text line (the ID number)
  bool number_line_mode = false;
  int reference_size = 0;    // the line's character pitch estimate
  int last_alnum_width = 0;  // running statistics of the line's records
  int last_alnum_height = 0;
  int last_hanzi_height = 0;
};

// Class of one character given in UTF-8 (resolved once and cached); -1 when
// it has no class.
int CharClass(std::string_view utf8);

// Whether class c converts to the same text as the UTF-8 character: every
// copy of a character with several classes matches.
bool IsChar(int c, std::string_view utf8);

inline constexpr bool IsDigitClass(int c) { return c >= shared::kFirstDigitClass && c < shared::kFirstDigitClass + 10; }
// Digits and letters other than "1" (6721-6755 less 6722).
inline constexpr bool IsAlnumNotOne(int c) {
  return c >= shared::kFirstDigitClass && c <= 6755 && c != shared::DigitClass(1);
}
inline constexpr bool IsLevel1Class(int c) { return c >= 0 && c < shared::kLevel1ClassCount; }

}  // namespace mirrit::idcard
