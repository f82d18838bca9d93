/*
 * Turns host text into bytes, the size of the output deciding how much text is looked at.
 */
#include "lockcard/card/hex_digits.h"

#include <cstring>

#include "lockcard/settings/keslo_settings.h"

namespace keslo {

void ParseHexDigits(const char* text, std::span<uint8_t> out) {
  const std::size_t digits = out.size() * 2;
  const std::size_t length = text == nullptr ? 0 : ::strnlen(text, digits);
  for (std::size_t i = 0; i < out.size(); ++i) {
    int value = 0;
    for (std::size_t k = 2 * i; k < 2 * i + 2; ++k) {
      // For one output byte, "A" gives 0xA0 and "G5" gives 0x05.
      const int nibble = k < length ? HexDigitValue(text[k]) : 0;
      value = value << 4 | (nibble < 0 ? 0 : nibble);
    }
    out[i] = static_cast<uint8_t>(value);
  }
}

}  // namespace keslo
