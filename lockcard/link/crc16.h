// CRC-16/MCRF4XX (reflected polynomial 0x8408, initial 0xFFFF, no final XOR),
// the checksum the encoder puts behind every frame body.
#pragma once

#include <cstdint>
#include <span>

namespace keslo {

uint16_t Crc16Mcrf4xx(std::span<const uint8_t> bytes);

}  // namespace keslo
