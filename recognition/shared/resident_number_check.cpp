/*
 * Weighs the leading 17 digits and looks the sum's remainder up in a string: remainder 2 gives
 * 'X', 3 gives '9'.
 */
#include "recognition/shared/resident_number_check.h"

namespace mirrit::shared {

char ResidentNumberCheck(std::string_view number) {
  static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  if (number.size() < 17) return '\0';
  int sum = 0;
  for (std::size_t i = 0; i < 17; ++i) {
    if (number[i] < '0' || number[i] > '9') return '\0';
    sum += (number[i] - '0') * kWeights[i];
  }
  return "10X98765432"[sum % 11];
}

}  // namespace mirrit::shared
