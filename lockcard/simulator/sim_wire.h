// The encoder's side of the frame format, written apart from the library's
// so that a mistake on one side shows up as a failed exchange.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace keslo::sim {

inline constexpr uint8_t kFlag = 0x7E;
inline constexpr uint8_t kEscape = 0x7D;
inline constexpr uint8_t kHeader[4] = {0xFF, 0x03, 0x80, 0x31};

// CRC-16/MCRF4XX, bit by bit.
uint16_t Crc16(const uint8_t* bytes, std::size_t size);

// Body (header, status or command, length, data) plus its CRC, escaped and
// framed by flags.
std::vector<uint8_t> FrameBody(const std::vector<uint8_t>& body_without_crc);

// Gathers incoming bytes into frames. Feed() returns the unescaped bytes
// between two flags each time a frame closes (empty frames are dropped).
class FrameAssembler {
 public:
  std::optional<std::vector<uint8_t>> Feed(uint8_t byte);
  // The raw bytes of the last completed frame, flags included.
  const std::vector<uint8_t>& LastWire() const { return last_wire_; }

 private:
  bool in_frame_ = false;
  bool escaped_ = false;
  std::vector<uint8_t> body_;
  std::vector<uint8_t> wire_;
  std::vector<uint8_t> last_wire_;
};

}  // namespace keslo::sim
