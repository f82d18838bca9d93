// Frames between the library and the encoder.
//
// A request body is the header FF 03 80 31, a command byte, a length byte and
// up to 128 data bytes; a reply body has a status byte in place of the
// command. The body and its CRC (high byte first) travel between two 0x7E
// flags, with 0x7E and 0x7D escaped as 0x7D, byte - 0x20.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace keslo {

inline constexpr uint8_t kFrameFlag = 0x7E;
inline constexpr uint8_t kFrameEscape = 0x7D;
inline constexpr std::array<uint8_t, 4> kFrameHeader = {0xFF, 0x03, 0x80, 0x31};
inline constexpr std::size_t kMaxRequestData = 128;
// Received bytes between the flags (still escaped) beyond which a reply is
// refused as too long.
inline constexpr std::size_t kMaxReplyBodyBytes = 100;
// Bytes discarded while waiting for the opening flag before giving up as if
// nothing had arrived; keeps a port that streams noise from holding the
// caller forever.
inline constexpr std::size_t kMaxBytesBeforeFlag = 1024;

// Result codes of the link (also returned by the exports).
inline constexpr int32_t kLinkOk = 0;
inline constexpr int32_t kLinkCannotOpen = 2;
inline constexpr int32_t kLinkSettingsRefused = 252;
inline constexpr int32_t kLinkNoReply = 253;
inline constexpr int32_t kLinkBadHeader = 235;
inline constexpr int32_t kLinkBadCrc = 240;
inline constexpr int32_t kLinkBadLength = 239;

// A reply after unescaping and checking; `data` holds `data_size` bytes, which
// always equals the length byte the encoder sent.
struct Reply {
  uint8_t status = 0;
  std::size_t data_size = 0;
  std::array<uint8_t, kMaxReplyBodyBytes> data{};
};

// The complete wire frame of a request. `data` must hold at most
// kMaxRequestData bytes (longer data is cut there).
std::vector<uint8_t> EncodeRequestFrame(uint8_t command, std::span<const uint8_t> data);

// Source of received bytes: stores one byte and answers true, or answers
// false when the read timed out.
using ByteSource = std::function<bool(uint8_t&)>;

// Reads one reply frame. Returns kLinkOk with *reply filled, kLinkNoReply
// (a missing opening or closing flag), kLinkBadHeader, kLinkBadCrc, or
// kLinkBadLength (a body too long or too short, or a length byte that does
// not match the data received).
int32_t ReadReplyFrame(const ByteSource& next_byte, Reply* reply);

}  // namespace keslo
