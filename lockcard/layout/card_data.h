// The bytes of an issued card, built in memory and then stored from the
// host's start block by the block writer (which steps over trailers, so
// offset 16 lies in the next data block).
//
// Common header: 0-1 hotel code (little-endian), 2 kind byte, 3 level byte,
// 4-7 card number (big-endian), 8 kind-specific, 9-14 validity field,
// 15-17 24-bit code (big-endian), 18-21 kind-specific.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lockcard/layout/date_time.h"

namespace keslo {

inline constexpr int kMaxCardBlocks = 3;

struct CardData {
  std::array<uint8_t, 16 * kMaxCardBlocks> bytes{};

  void PutLe16(int offset, uint32_t value);
  void PutBe16(int offset, uint32_t value);
  void PutBe24(int offset, uint32_t value);
  void PutBe32(int offset, uint32_t value);
  // Hotel code, card number and 24-bit code of the common header.
  void PutHeader(const char* hotel_text, uint32_t card_number, const char* code24_text);
  // Validity form 0: packed expiry date-time, byte 4 = 0, byte 5 = 0.
  void PutValidityForm0(const char* date, const char* time);

  // The first `blocks` blocks.
  std::span<const uint8_t> Blocks(int blocks) const {
    return std::span<const uint8_t>(bytes.data(), static_cast<std::size_t>(16 * blocks));
  }
};

// Card levels 10-13 are stored as 4-7.
int StoredLevel(int32_t level);
// And back: stored 4-7 read as 10-13.
int32_t HostLevel(int stored);

}  // namespace keslo
