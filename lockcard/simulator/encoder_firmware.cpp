/*
 * Simulates the card encoder at the level of frames. Handle logs a request, checks header,
 * checksum and length, and finds the command in a table; the command's handler works on the
 * simulated card and returns a status with data. Shape turns each answer into a reply frame and
 * applies any planned fault. The handlers index their data without checks, relying on the length
 * limits that Handle enforces first.
 */
#include "lockcard/simulator/encoder_firmware.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lockcard/simulator/sim_wire.h"

namespace keslo::sim {
namespace {

std::optional<std::array<uint8_t, 6>> SixHexBytes(const char* text) {
  if (text == nullptr || std::strlen(text) != 12) return std::nullopt;
  std::array<uint8_t, 6> out{};
  for (int i = 0; i < 6; ++i) {
    char pair[3] = {text[2 * i], text[2 * i + 1], 0};
    char* end = nullptr;
    const long v = std::strtol(pair, &end, 16);
    if (end != pair + 2) return std::nullopt;
    out[i] = static_cast<uint8_t>(v);
  }
  return out;
}

// Reverses the bit order by swapping halves, then pairs, then neighbours: 0x01 becomes 0x10, 0x40
// and finally 0x80.
uint8_t MirrorBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// A read carries the block number in byte 0 and the key in bytes 2 to 7. A write carries the block
// number in byte 0, the 16 data bytes from byte 3 and the key in bytes 19 to 24.
constexpr int kBlockCommandKeyOffsetRead = 2;
constexpr int kBlockCommandKeyOffsetWrite = 19;

}  // namespace

// Uses the same variables and defaults as the library, because the two sides must agree on the
// tables for a key to survive the trip.
SimKeyTables KeyTablesFromEnvironment() {
  auto x = SixHexBytes(std::getenv("KESLO_SCRAMBLE_XOR"));
  auto a = SixHexBytes(std::getenv("KESLO_SCRAMBLE_ADD"));
  if (!x || !a) {
    // Like the library: one malformed table means both defaults.
    x = SixHexBytes("3A5C0F96E1B7");
    a = SixHexBytes("17294B6D8FA1");
  }
  return SimKeyTables{*x, *a};
}

// The limits protect the handlers: a smaller min_data would let them read past the end of their
// data.
const EncoderFirmware::Command EncoderFirmware::kCommands[] = {
    {.code = 0x8C, .name = "buzzer", .min_data = 1, .max_data = 1, .handle = &EncoderFirmware::Buzzer},
    {.code = 0x8D, .name = "version", .min_data = 0, .max_data = 2, .handle = &EncoderFirmware::Version},
    {.code = 0x90, .name = "card serial", .min_data = 0, .max_data = 0, .handle = &EncoderFirmware::CardSerial},
    {.code = 0x93, .name = "read block", .min_data = 8, .max_data = 8, .handle = &EncoderFirmware::ReadBlock},
    {.code = 0x94, .name = "write block", .min_data = 25, .max_data = 25, .handle = &EncoderFirmware::WriteBlock},
};

// Empties the logs only; the card, the key tables and a pending fault stay as they are.
void EncoderFirmware::ClearLogs() {
  requests_.clear();
  written_blocks_.clear();
  beeps_.clear();
}

// Undoes the scramble in reverse: subtract the addend modulo 256, XOR, then mirror each byte into
// the opposite position. With addend 0x07 and XOR byte 0x0F, a first byte 0x05 becomes 0xFE, then
// 0xF1, and ends as 0x8F in the last position.
Key EncoderFirmware::PlainKey(const uint8_t* scrambled) const {
  Key unmixed;
  for (int j = 0; j < 6; ++j) {
    unmixed[j] = static_cast<uint8_t>(static_cast<uint8_t>(scrambled[j] - tables_.a[j]) ^ tables_.x[j]);
  }
  Key plain;
  for (int j = 0; j < 6; ++j) plain[j] = MirrorBits(unmixed[5 - j]);
  return plain;
}

EncoderFirmware::Answer EncoderFirmware::Buzzer(const std::vector<uint8_t>& data) {
  beeps_.push_back(data[0]);
  return {};
}

EncoderFirmware::Answer EncoderFirmware::Version(const std::vector<uint8_t>&) {
  return {0, {static_cast<uint8_t>(version_), static_cast<uint8_t>(version_ >> 8)}};
}

EncoderFirmware::Answer EncoderFirmware::CardSerial(const std::vector<uint8_t>&) {
  if (!card_) return {kStatusNoCard, {}};
  const auto& uid = card_->uid();
  // The fifth byte is the XOR of the four before it: 12 34 56 78 is followed by 08.
  return {0, {uid[0], uid[1], uid[2], uid[3], static_cast<uint8_t>(uid[0] ^ uid[1] ^ uid[2] ^ uid[3])}};
}

EncoderFirmware::Answer EncoderFirmware::ReadBlock(const std::vector<uint8_t>& data) {
  if (!card_) return {kStatusNoCard, {}};
  const int block = data[0];
  if (!card_->Exists(block)) return {kStatusNoSuchBlock, {}};
  if (!card_->KeyOpens(block, PlainKey(data.data() + kBlockCommandKeyOffsetRead))) {
    return {kStatusAuthFailed, {}};
  }
  const Block b = card_->Read(block);
  Answer answer{0, std::vector<uint8_t>(b.begin(), b.end())};
  const auto& uid = card_->uid();
  // The card's UID follows the 16 block bytes in a read reply.
  answer.data.insert(answer.data.end(), uid.begin(), uid.end());
  return answer;
}

EncoderFirmware::Answer EncoderFirmware::WriteBlock(const std::vector<uint8_t>& data) {
  if (!card_) return {kStatusNoCard, {}};
  const int block = data[0];
  if (!card_->Exists(block)) return {kStatusNoSuchBlock, {}};
  if (!card_->KeyOpens(block, PlainKey(data.data() + kBlockCommandKeyOffsetWrite))) {
    return {kStatusAuthFailed, {}};
  }
  // Tested after the key, so block 0 with a wrong key reports failed authentication rather than a
  // read-only block.
  if (block == 0) return {kStatusReadOnlyBlock, {}};
  Block b;
  std::copy_n(data.begin() + 3, 16, b.begin());
  card_->Write(block, b);
  // Only writes that reached the card are logged here; refused ones appear just in the request
  // log.
  written_blocks_.push_back(block);
  return {};
}

std::vector<uint8_t> EncoderFirmware::Shape(const Answer& answer) {
  Fault fault = Fault::kNone;
  // Saved first because the last faulty reply resets the whole plan below, while the switch still
  // needs this status.
  const uint8_t fault_status = fault_.status;
  // The plan lets "after" replies pass, then spoils "remaining" of them; a negative value never
  // runs out. With 2 and 1, the third reply is spoiled and the plan is cleared.
  if (fault_.fault != Fault::kNone && fault_.after > 0) {
    --fault_.after;
  } else if (fault_.fault != Fault::kNone && fault_.remaining != 0) {
    fault = fault_.fault;
    if (fault_.remaining > 0 && --fault_.remaining == 0) fault_ = FaultPlan{};
  }
  std::vector<uint8_t> data = answer.data;
  uint8_t status = answer.status;
  int length_bias = 0;
  switch (fault) {
    case Fault::kSilent: return {};
    case Fault::kJunk: return {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
    case Fault::kEmptyFrame: return {kFlag, kFlag};
    case Fault::kStatus:
      status = fault_status;
      data.clear();
      break;
    // The length byte is computed from the changed data, so the frame stays consistent and only
    // the payload size is unexpected. kLengthMismatch does the opposite.
    case Fault::kWrongLength:
      if (data.empty())
        data.push_back(0x00);
      else
        data.pop_back();
      break;
    case Fault::kLengthMismatch: length_bias = 1; break;
    case Fault::kLongData: data.assign(70, 0x11); break;
    default: break;
  }
  std::vector<uint8_t> body(std::begin(kHeader), std::end(kHeader));
  // Changed before framing, so the checksum is made over the altered header and does not give the
  // fault away.
  if (fault == Fault::kBadHeader) body[3] = 0x30;
  body.push_back(status);
  body.push_back(static_cast<uint8_t>(data.size() + length_bias));
  body.insert(body.end(), data.begin(), data.end());
  std::vector<uint8_t> wire = FrameBody(body);
  if (fault == Fault::kBadCrc) {
    // Flip the low CRC byte (the one before the closing flag, unescaped or not).
    wire[wire.size() - 2] ^= 0x01;
    // A flag value here would look like the end of the frame. The two XORs together flip bit 1
    // instead of bit 0, so the byte still differs from the correct one.
    if (wire[wire.size() - 2] == kFlag) wire[wire.size() - 2] ^= 0x03;
  }
  if (fault == Fault::kNoClosingFlag) wire.pop_back();
  if (fault == Fault::kJunkThenReply) {
    const uint8_t junk[] = {0x00, 0x31, 0xFF, 0x03, 0x5A};
    wire.insert(wire.begin(), std::begin(junk), std::end(junk));
  }
  return wire;
}

std::vector<uint8_t> EncoderFirmware::Handle(const std::vector<uint8_t>& body, const std::vector<uint8_t>& wire) {
  LoggedRequest logged;
  logged.wire = wire;
  if (body.size() >= 6) {
    logged.command = body[4];
    // Two checksum bytes follow the data, so a 10-byte body holds 2 data bytes, and one of 6 or 7
    // bytes logs none.
    const std::size_t available = body.size() - 6 >= 2 ? body.size() - 8 : 0;
    logged.data.assign(body.begin() + 6, body.begin() + 6 + static_cast<long>(available));
  }
  // Logged before any check, so rejected requests are recorded too.
  requests_.push_back(logged);

  // Eight bytes is the smallest body: header, command, length and checksum. Testing the size first
  // keeps the comparisons and indexes below in range.
  if (body.size() < 8 || !std::equal(std::begin(kHeader), std::end(kHeader), body.begin())) {
    return Shape({kStatusBadHeader, {}});
  }
  const uint16_t crc = Crc16(body.data(), body.size() - 2);
  // The checksum covers all but the last two bytes and is sent high byte first: 0x1234 arrives as
  // 12 34.
  if (body[body.size() - 2] != (crc >> 8) || body[body.size() - 1] != (crc & 0xFF)) {
    return Shape({kStatusBadCrc, {}});
  }
  const int length = body[5];
  if (static_cast<std::size_t>(length) != body.size() - 8) return Shape({kStatusBadLength, {}});
  for (const Command& command : kCommands) {
    if (command.code != body[4]) continue;
    if (length < command.min_data || length > command.max_data) return Shape({kStatusBadLength, {}});
    // The handler runs before a fault is applied, so a write whose reply is silenced or spoiled
    // has still changed the card.
    return Shape((this->*command.handle)(logged.data));
  }
  return Shape({kStatusUnknownCommand, {}});
}

}  // namespace keslo::sim
