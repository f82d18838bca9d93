// One request and one reply with the encoder, each on a freshly opened port
// that is closed again before the call returns.
#pragma once

#include <cstdint>
#include <span>

#include "lockcard/link/frame.h"
#include "lockcard/link/link_context.h"
#include "lockcard/link/serial_port.h"

namespace keslo {

// Encoder commands.
inline constexpr uint8_t kCmdBuzzer = 0x8C;
inline constexpr uint8_t kCmdVersion = 0x8D;
inline constexpr uint8_t kCmdCardSerial = 0x90;
inline constexpr uint8_t kCmdReadBlock = 0x93;
inline constexpr uint8_t kCmdWriteBlock = 0x94;

// Opens `port`, sends the request, reads the reply with `timeouts` and
// closes. Returns 0 with *reply filled (its status not yet examined), or a
// link code (2, 252, 253, 235, 240, 239).
int32_t Transact(const LinkContext& ctx, int32_t port, uint8_t command, std::span<const uint8_t> data, Reply* reply,
                 const ReadTimeouts& timeouts = kNormalTimeouts);

// Buzzer, version and card serial: a link code; a non-zero status through
// the status table; 239 when the reply does not carry `expected_length`
// data bytes; else 0.
int32_t MappedExchange(const LinkContext& ctx, uint8_t command, std::span<const uint8_t> data,
                       std::size_t expected_length, Reply* reply);

// Block read and write: a link code, else the raw non-zero status byte,
// else 0.
int32_t RawExchange(const LinkContext& ctx, int32_t port, uint8_t command, std::span<const uint8_t> data, Reply* reply);

// The buzzer on the current port.
int32_t Beep(const LinkContext& ctx, uint8_t sound);

// The version word on the current port (low byte first on the wire).
int32_t ReadVersionWord(const LinkContext& ctx, uint16_t* version);

// "57", the model letters of the two top bits, then the firmware number as
// "major.minor" (at most 10 characters).
void FormatVersionText(uint16_t version, char (&text)[11]);

// The encoder search behind LinkEncoder: tries `first`, then ports 1 to
// limit - 1. Returns the port that answered the probe (and leaves it
// current), or -1 with port 1 current.
int32_t FindEncoder(LinkContext* ctx, int32_t limit, int32_t first);

}  // namespace keslo
