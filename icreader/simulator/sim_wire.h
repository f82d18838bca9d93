// How the simulated readers put answers on the wire. Written apart from the
// library's own framing code so that a fault in one is not hidden by the
// other.
#pragma once

#include <cstdint>
#include <vector>

namespace ostrel_sim {

constexpr uint32_t kHostAddress = 0xC0A80001;  // 192.168.0.1

uint16_t InternetChecksum(const uint8_t* bytes, std::size_t length, uint32_t initial = 0);

// True when both checksums of a whole packet verify.
bool PacketChecksumsValid(const std::vector<uint8_t>& packet);

// A reader's answer frame: [sequence, command, sub, status, length, data].
std::vector<uint8_t> AnswerFrame(uint8_t sequence, uint8_t command, uint8_t sub, uint8_t status,
                                 const std::vector<uint8_t>& data);

// Wraps `payload` in IPv4/TCP headers from `source` to the host, with valid
// checksums.
std::vector<uint8_t> AnswerPacket(uint32_t source, uint16_t identification, uint32_t sequence,
                                  const std::vector<uint8_t>& payload);

uint16_t Big16(const uint8_t* bytes);
uint32_t Big32(const uint8_t* bytes);

}  // namespace ostrel_sim
