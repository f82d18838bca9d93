/*
 * Reads a register card and turns its events into text. The header block names the register block
 * in byte 8, the register gives the event count, lock address and format, and a scan of the card
 * then collects 8-byte records. One derived key serves every read. Errors on the header or
 * register block end the call, while a record block that fails is passed over.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "lockcard/card/block_layout.h"
#include "lockcard/card/card_access.h"
#include "lockcard/layout/date_time.h"
#include "lockcard/link/exchange.h"
#include "lockcard/reading/card_reading.h"

namespace keslo {
namespace {

uint16_t Le16(const std::array<uint8_t, 16>& b, int offset) {
  return static_cast<uint16_t>(b[offset] | b[offset + 1] << 8);
}

// The count field of the texts is three digits wide.
constexpr uint32_t kMaxCountText = 999;
// Record blocks start after sector 0.
constexpr int kFirstRecordBlock = 4;
constexpr int kLastBlock = 255;
constexpr uint32_t kNoCard = 0;
constexpr uint32_t kAnyCard = 0xFFFFFFFFu;

// Clamps to keep the field three digits wide: 1500 becomes "999", while event_count in the result
// keeps the full number.
std::string CountText(uint32_t count) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", count > kMaxCountText ? kMaxCountText : count);
  return text;
}

// Blocks of the card that hold its own header and register, not events.
bool IsRegisterOwnBlock(int block, uint8_t header_block, uint8_t register_block) {
  const auto header = DataBlockRun(header_block, 2);
  return block == header[0] || block == header[1] || block == register_block;
}

}  // namespace

// Bit 15 of the count word hands over to the second count. 0x0005 means 5 events; 0x8005 with a
// second count of 40 means 40.
uint32_t RegisterInfo::EventCount() const { return (count_word & 0x8000) ? second_count : (count_word & 0x7FFFu); }

// Splits the address into buildings of 3200 and floors of 100, both counted from 1. Address 3405
// without a sub-address is building 2, floor 3, room 5, giving "01020300500".
std::string RegisterInfo::RoomText() const {
  const int building = lock_address / 3200 + 1;
  const int floor = (lock_address % 3200) / 100 + 1;
  const int room = (lock_address % 3200) % 100;
  int sub = (CurrentFormat() && sub_address_kind == 0) ? sub_address : 0;
  if (sub > 99) sub = 99;  // keeps the field two digits wide
  char text[16];
  std::snprintf(text, sizeof text, "01%02d%02d%03d%02d", building, floor, room, sub);
  return text;
}

RegisterInfo DecodeRegister(const std::array<uint8_t, 16>& b) {
  RegisterInfo r;
  r.hotel = Le16(b, 0);
  r.lock_address = Le16(b, 2);
  r.count_word = Le16(b, 4);
  r.returned_value = Le16(b, 6);
  r.second_count = Le16(b, 8);
  r.format = b[10];
  r.sub_address_kind = b[11];
  r.sub_address = b[12];
  return r;
}

// An entry is 30 characters: ten of card number, two of code, one of direction, 16 of date and
// time, and a final "0". A date text of another length yields nullopt, which keeps entries at
// fixed width.
std::optional<std::string> EventEntryText(const std::array<uint8_t, 8>& rec, bool current_format) {
  const uint32_t card = uint32_t{rec[0]} << 24 | uint32_t{rec[1]} << 16 | uint32_t{rec[2]} << 8 | rec[3];
  const PackedDateTime packed = {rec[4], rec[5], rec[6], rec[7]};
  const std::string when = current_format ? UnpackEventDateTimeText(packed) : UnpackDateTimeText(packed);
  if (when.size() != 16) return std::nullopt;

  char number[16];
  // Outside the current format an all-ones card number prints as zeros, yet its code below is
  // still "51".
  std::snprintf(number, sizeof number, "%010u", (!current_format && card == kAnyCard) ? 0u : card);
  std::string code;
  if (card == kNoCard) {
    code = "09";
  } else if (card == kAnyCard) {
    code = "51";
  } else if (current_format) {
    static constexpr const char* kTypeCodes[4] = {"11", "12", "13", "14"};
    // Bits 1 and 2 of the last byte pick the code and bit 0 the direction: 0x05 gives "13" and
    // "L".
    code = kTypeCodes[(rec[7] >> 1) & 3];
  } else {
    code = "10";
  }
  const char* direction = (current_format && (rec[7] & 1)) ? "L" : "U";
  return std::string(number) + code + direction + when + "0";
}

int32_t ReadRegisterCard(LinkContext* ctx, int32_t port, int32_t header_block_arg, int32_t diversify,
                         const char* key_text, RecordResult* out) {
  ctx->current_port = port;
  KeyBytes key;
  if (const int32_t rc = DeriveCardKey(*ctx, (diversify & 0xFF) != 0, key_text, &key); rc != 0) {
    return rc;
  }
  const auto header_block = static_cast<uint8_t>(header_block_arg);
  BlockReply header;
  if (const int32_t rc = ReadCardBlock(*ctx, ctx->current_port, key, header_block, &header); rc != 0) {
    return rc;
  }
  const uint8_t register_block = header[8];
  BlockReply reg_reply;
  if (const int32_t rc = ReadCardBlock(*ctx, ctx->current_port, key, register_block, &reg_reply); rc != 0) {
    return rc;
  }
  std::array<uint8_t, 16> reg_bytes;
  std::copy_n(reg_reply.begin(), 16, reg_bytes.begin());
  const RegisterInfo reg = DecodeRegister(reg_bytes);

  char hotel[8];
  std::snprintf(hotel, sizeof hotel, "%x", static_cast<unsigned>(reg.hotel));
  out->hotel_text = hotel;
  out->register_read = 1;
  const uint32_t count = reg.EventCount();
  const std::string room = reg.RoomText();
  out->returned_value = reg.returned_value;
  out->event_count = static_cast<int32_t>(count);
  // Holds the low bits of the count word itself, even when the second count is in use: 0x8005
  // gives 5.
  out->count_bits = reg.count_word & 0x7FF;
  out->room_and_count = room + CountText(count);
  // With no events the call succeeds without scanning or beeping, and leaves out->events
  // unchanged.
  if (count == 0) {
    out->listed = 0;
    return 0;
  }

  std::vector<std::array<uint8_t, 8>> records;
  int reads = 0;
  // The limit on reads counts successful blocks only. The int counter can pass 255 and end the
  // loop, where a uint8_t would wrap to 0.
  for (int block = kFirstRecordBlock; block <= kLastBlock && reads < kMaxRecordBlocks; ++block) {
    if (IsSectorTrailer(static_cast<uint8_t>(block)) || IsRegisterOwnBlock(block, header_block, register_block)) {
      continue;
    }
    BlockReply reply;
    if (ReadCardBlock(*ctx, ctx->current_port, key, static_cast<uint8_t>(block), &reply) != 0) continue;
    ++reads;
    for (int half = 0; half < 2; ++half) {
      std::array<uint8_t, 8> rec;
      std::copy_n(reply.begin() + 8 * half, 8, rec.begin());
      records.push_back(rec);
    }
  }

  std::string events = "###" + out->room_and_count;
  // A block holds two records, so three blocks give six records for a count of 5 and the last is
  // dropped. Skipped blocks can also leave fewer records than the count.
  const std::size_t listed = std::min<std::size_t>(count, records.size());
  for (std::size_t i = 0; i < listed; ++i) {
    if (auto entry = EventEntryText(records[i], reg.CurrentFormat())) events += *entry;
  }
  out->events = std::move(events);
  out->listed = 1;
  Beep(*ctx, 1);
  return 0;
}

}  // namespace keslo
