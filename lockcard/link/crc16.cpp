/*
 * Computes the frame checksum one byte at a time from a table built at compile time.
 */
#include "lockcard/link/crc16.h"

#include <array>

namespace keslo {
namespace {

constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) {
      // Bits leave at the low end, as the reflected polynomial requires; entry 1 works out to
      // 0x1189.
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
    }
    table[i] = crc;
  }
  return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

uint16_t Crc16Mcrf4xx(std::span<const uint8_t> bytes) {
  uint16_t crc = 0xFFFF;
  // An empty span skips this loop and yields 0xFFFF.
  for (uint8_t b : bytes) crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ b) & 0xFF]);
  return crc;
}

}  // namespace keslo
