// info.inf as a sequence of words separated by white space.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel {

class WordReader {
 public:
  explicit WordReader(std::string_view text) : text_(text) {}

  // The next word, or nullopt at the end of the text.
  std::optional<std::string_view> Next();

  // Skips characters until `count` occurrences of `mark` have been passed.
  // Answers false when the text ends first.
  bool SkipPast(char mark, int count);

  std::size_t position() const { return position_; }
  void set_position(std::size_t position) { position_ = position; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// A word "KEY=VALUE" matches `wanted` when `wanted` begins with KEY (the
// comparison runs over KEY's length). On a match *value is the text after
// the first '='. Words without '=' never match.
bool KeyMatches(std::string_view word, std::string_view wanted, std::string_view* value);

// Leading decimal number of `text` (optional sign); 0 when there is none.
// Saturates at the 32-bit range.
int32_t ParseDecimal(std::string_view text);

// "0x" or "0X" followed by hexadecimal digits (other characters are skipped)
// read into a 16-bit value. Answers false, leaving *value alone, without the
// prefix.
bool ParseHexValue(std::string_view text, uint16_t* value);

}  // namespace ostrel
