// Reading issued cards back: the common header of any card, and the lock
// events a data-register card has collected.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lockcard/link/link_context.h"

namespace keslo {

struct HeaderInfo {
  uint32_t card_number = 0;
  int32_t level = 0;
  std::string hotel_text;                // lower-case hex without leading zeros
  std::optional<std::string> date_text;  // "YY-MM-DD"; nullopt leaves the caller's text
};

// Decodes the first block of a card's data.
HeaderInfo DecodeHeader(const std::array<uint8_t, 16>& block);

// Derives the key and reads blocks first..first+2; 0 or the first failure.
int32_t ReadCardMessage(LinkContext* ctx, int32_t port, int32_t first, int32_t diversify, const char* key,
                        HeaderInfo* header);

// The register block filled by a lock.
struct RegisterInfo {
  uint16_t hotel = 0;
  uint16_t lock_address = 0;
  uint16_t count_word = 0;  // a
  uint16_t returned_value = 0;
  uint16_t second_count = 0;  // b
  uint8_t format = 0;
  uint8_t sub_address_kind = 0;
  uint8_t sub_address = 0;

  bool CurrentFormat() const { return format >= 16; }
  uint32_t EventCount() const;
  std::string RoomText() const;  // "01" BB FF RRR SS, 11 characters
};
RegisterInfo DecodeRegister(const std::array<uint8_t, 16>& block);

// One 30-character event entry, or nullopt when its date-time text is not 16
// characters long.
std::optional<std::string> EventEntryText(const std::array<uint8_t, 8>& record, bool current_format);

// The outputs of ReadRecord.
struct RecordResult {
  int32_t returned_value = 0;
  int32_t event_count = 0;
  int32_t listed = 0;
  int32_t count_bits = 0;
  int32_t register_read = 0;
  std::string hotel_text;
  std::string room_and_count;         // room text and the count as three digits
  std::optional<std::string> events;  // "###", room text, count, entries
};

// Most events a text lists: 120 record blocks of two records each.
inline constexpr int kMaxRecordBlocks = 120;
inline constexpr std::size_t kMaxEventsText = 3 + 11 + 3 + 2 * kMaxRecordBlocks * 30;

int32_t ReadRegisterCard(LinkContext* ctx, int32_t port, int32_t header_block, int32_t diversify, const char* key,
                         RecordResult* result);

}  // namespace keslo
