/*
 * Reads a number from the hexadecimal digits that begin a text, looking at no more than a fixed
 * number of characters.
 */
#include "lockcard/layout/hex_number.h"

#include <cstring>

#include "lockcard/settings/keslo_settings.h"

namespace keslo {

uint32_t HexTextToNumber(const char* text) {
  if (text == nullptr) return 0;
  const std::size_t length = ::strnlen(text, kMaxHexNumberText);
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  uint32_t value = 0;
  for (; i < length; ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) break;
    // The shift pushes older digits out at the top: "123456789" ends as 0x23456789.
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

}  // namespace keslo
