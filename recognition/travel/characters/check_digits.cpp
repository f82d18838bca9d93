/*
 * Sums weighted character values and reduces them to one digit.
 */
#include "recognition/travel/characters/check_digits.h"

namespace mirrit::travel {

char CodeCheckDigit(const char* text, int length) {
  static constexpr int kWeights[] = {7, 3, 1};
  int sum = 0;
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    int value = 0;
    if (c == '<') {
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = c - '0';
    } else {
      value = static_cast<unsigned char>(c) - 55;
    }
    sum += value * kWeights[i % 3];
  }
  // A code below 55 can make the sum negative: "!" gives -22 * 7 = -154, remainder -4, hence '6'.
  return static_cast<char>('0' + ((sum % 10) + 10) % 10);
}

}  // namespace mirrit::travel
