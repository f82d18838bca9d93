/*
 * Splits text into words with a cursor that moves forward, and parses the "KEY=VALUE" words and
 * numbers found in it. Words are views into the caller's text, so that text must outlive them.
 */
#include "icreader/templates/word_reader.h"

#include <cctype>

namespace ostrel {

namespace {
// isspace() is undefined for negative values, which bytes above 0x7F can be where char is signed.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::optional<std::string_view> WordReader::Next() {
  while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
  if (position_ >= text_.size()) return std::nullopt;
  const std::size_t start = position_;
  while (position_ < text_.size() && !IsBlank(text_[position_])) ++position_;
  return text_.substr(start, position_ - start);
}

bool WordReader::SkipPast(char mark, int count) {
  while (count > 0) {
    const std::size_t found = text_.find(mark, position_);
    if (found == std::string_view::npos) {
      // Moving to the end makes a later Next() answer nullopt too.
      position_ = text_.size();
      return false;
    }
    position_ = found + 1;
    --count;
  }
  return true;
}

bool KeyMatches(std::string_view word, std::string_view wanted, std::string_view* value) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = word.substr(0, equals);
  // KEY may be shorter than `wanted`: for "ID", both "I=5" and "=5" match, but "IDX=5" does not.
  if (key.size() > wanted.size() || wanted.substr(0, key.size()) != key) return false;
  if (value != nullptr) *value = word.substr(equals + 1);
  return true;
}

int32_t ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping at each digit keeps the product inside 64 bits. The limit is one above INT32_MAX so
    // that "-2147483648" still comes out exactly.
    if (value > INT32_MAX) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

bool ParseHexValue(std::string_view text, uint16_t* value) {
  if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  uint16_t result = 0;
  for (char c : text.substr(2)) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      continue;
    }
    // Keeps the last four digits: "0x12345" gives 0x2345.
    result = static_cast<uint16_t>(result * 16 + digit);
  }
  *value = result;
  return true;
}

}  // namespace ostrel
