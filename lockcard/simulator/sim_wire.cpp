/*
 * Turns request and reply bodies into flag-delimited wire frames and back. FrameBody() appends the
 * CRC and escapes the result, while FrameAssembler undoes the escaping one byte at a time. The
 * assembler leaves the CRC in the body and does not check it.
 */
#include "lockcard/simulator/sim_wire.h"

namespace keslo::sim {
namespace {

// Longest request body the encoder accepts before it starts over.
constexpr std::size_t kMaxBody = 300;

}  // namespace

uint16_t Crc16(const uint8_t* bytes, std::size_t size) {
  uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      const bool low = crc & 1;
      crc >>= 1;
      if (low) crc ^= 0x8408;
    }
  }
  return crc;
}

std::vector<uint8_t> FrameBody(const std::vector<uint8_t>& body_without_crc) {
  std::vector<uint8_t> body = body_without_crc;
  const uint16_t crc = Crc16(body.data(), body.size());
  body.push_back(static_cast<uint8_t>(crc >> 8));
  body.push_back(static_cast<uint8_t>(crc));
  std::vector<uint8_t> wire{kFlag};
  for (uint8_t b : body) {
    if (b == kFlag || b == kEscape) {
      wire.push_back(kEscape);
      // 0x7E goes out as 7D 5E and 0x7D as 7D 5D, so a flag inside a frame can only mean its end.
      // The CRC bytes are escaped too.
      wire.push_back(static_cast<uint8_t>(b ^ 0x20));
    } else {
      wire.push_back(b);
    }
  }
  wire.push_back(kFlag);
  return wire;
}

std::optional<std::vector<uint8_t>> FrameAssembler::Feed(uint8_t byte) {
  if (byte == kFlag) {
    // With an empty body the flag falls through and starts the frame afresh.
    if (in_frame_ && !body_.empty()) {
      wire_.push_back(byte);
      last_wire_ = wire_;
      std::vector<uint8_t> done;
      done.swap(body_);
      wire_.clear();
      // The closing flag does not open the next frame; bytes before another flag are skipped.
      in_frame_ = false;
      escaped_ = false;
      return done;
    }
    in_frame_ = true;
    escaped_ = false;
    body_.clear();
    wire_.assign(1, byte);
    return std::nullopt;
  }
  if (!in_frame_) return std::nullopt;
  wire_.push_back(byte);
  if (escaped_) {
    body_.push_back(static_cast<uint8_t>(byte ^ 0x20));
    escaped_ = false;
  } else if (byte == kEscape) {
    escaped_ = true;
  } else {
    body_.push_back(byte);
  }
  // An overlong body is dropped, and the rest of it is ignored up to the next flag.
  if (body_.size() > kMaxBody) {
    in_frame_ = false;
    body_.clear();
    wire_.clear();
  }
  return std::nullopt;
}

}  // namespace keslo::sim
