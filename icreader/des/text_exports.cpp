// Conversions between bytes and hexadecimal text for the host.
#include <cstring>

#include "icreader/include/ostrel.h"
#include "icreader/program/intel_hex.h"

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

int16_t KORVAN_STDCALL asc_hex(const char* text, uint8_t* output, int32_t /*ignored*/) {
  if (text == nullptr) return -1;
  const std::size_t length = std::strlen(text);
  if (length % 2 != 0) return -1;
  // A stray character would mix into the output's old bits: refuse the text.
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsHexDigit(text[i])) return -1;
  }
  if (length == 0) return 0;
  if (output == nullptr) return -1;
  std::memset(output, 0, length / 2);
  ostrel::HexToBytes(text, length, output);
  return 0;
}

int16_t KORVAN_STDCALL hex_asc(const uint8_t* input, char* output, int32_t length) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (input == nullptr || output == nullptr) return 0;
  for (int32_t i = 0; i < length; ++i) {
    output[2 * i] = kDigits[input[i] >> 4];
    output[2 * i + 1] = kDigits[input[i] & 0x0F];
  }
  return 0;
}

int16_t KORVAN_STDCALL asc_asc(const char* text, char* output, int32_t /*ignored*/) {
  if (text == nullptr || output == nullptr) return 0;
  std::memmove(output, text, std::strlen(text) + 1);
  return 0;
}
