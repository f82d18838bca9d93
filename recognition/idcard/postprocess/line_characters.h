// What the line post-processing works on: the character records of one
// recognised line, and the line state the rules compare with.
//
// The record has the layout and field names of the line reader's character
// record, so the reader can hand its records over as they are.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "recognition/idcard/classifier/class_numbers.h"

namespace mirrit::idcard {

inline constexpr int kLineCandidateCount = 10;

struct LineChar {
  std::uint16_t top = 0;
  std::uint16_t left = 0;
  std::uint16_t height = 0;
  std::uint16_t width = 0;
  std::array<std::int16_t, kLineCandidateCount> classes{};
  std::array<std::int16_t, kLineCandidateCount> scores{};
};

// The line state the rules read. The line reader fills it from its own
// state before calling.
struct LinePostState {
  int line_index = 0;        // 0 = the name line
  int last_line_index = 0;   // the card's last text line (the ID number)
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

inline constexpr bool IsDigitClass(int c) { return c >= kFirstDigitClass && c < kFirstDigitClass + 10; }
// Digits and letters other than "1" (6721-6755 less 6722).
inline constexpr bool IsAlnumNotOne(int c) {
  return c >= kFirstDigitClass && c <= 6755 && c != DigitClass(1);
}
inline constexpr bool IsLevel1Class(int c) { return c >= 0 && c < kLevel1ClassCount; }

}  // namespace mirrit::idcard
