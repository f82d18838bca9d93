/*
 * Builds a three-block cipher card for one lock, a range of locks or every lock, as the mode
 * decides, then writes it and beeps. The data is complete before the card is touched, so a refused
 * mode or room entry writes nothing.
 */
#include <cstring>
#include <optional>
#include <string_view>

#include "lockcard/card/card_access.h"
#include "lockcard/keycard/room_entry.h"
#include "lockcard/link/exchange.h"
#include "lockcard/service/service_cards.h"

namespace keslo {
namespace {

constexpr uint8_t kKindOneLock = 0;
constexpr uint8_t kKindRange = 1;
constexpr uint8_t kKindEveryLock = 4;

std::optional<uint8_t> AddressKindOf(int32_t mode) {
  switch (mode) {
    case 0:
    case 10:
    case 11:
    case 12:
    case 13: return kKindEveryLock;
    case 1:
    case 2: return kKindRange;
    case 3: return kKindOneLock;
    default: return std::nullopt;
  }
}

}  // namespace

int32_t BuildCipherCard(const CardCommon& c, const char* rooms, int32_t mode, CardData* data) {
  const auto kind = AddressKindOf(mode);
  if (!kind) return kCipherModeRefused;
  // A null text becomes empty, and strnlen stops at kRoomEntryLength even if no terminator
  // follows. Modes for every lock never parse it.
  const std::string_view room_text(rooms ? rooms : "", rooms ? ::strnlen(rooms, kRoomEntryLength) : 0);

  CardData d;
  if (*kind != kKindEveryLock) {
    const auto entry = ParseRoomEntry(room_text, 0);
    if (!entry) return kCipherModeRefused;
    if (*kind == kKindRange) {
      const uint16_t start = ClampedStartAddress(*entry);
      d.PutLe16(18, start);
      // Mode 1 spans 3200 addresses and mode 2 spans 100: a start of 3200 in mode 2 stores 3200
      // and 3300.
      d.PutLe16(20, static_cast<uint16_t>(start + (mode == 1 ? 3200 : 100)));
    } else {
      d.PutLe16(18, LockAddress(*entry));
      d.bytes[20] = static_cast<uint8_t>(entry->sub_address);
    }
  }
  const int m = StoredLevel(mode);
  d.PutHeader(c.hotel, c.card_number, c.code24);
  d.bytes[2] = static_cast<uint8_t>((*kind << 6) + 0x20);
  // The stored level goes into three places: level 2 gives 11 here, 6 in byte 8 and 2 in byte 25.
  d.bytes[3] = static_cast<uint8_t>(4 * m + 3);
  d.bytes[8] = static_cast<uint8_t>(3 * m);
  d.PutValidityForm0(c.date, c.time);
  // Copies bytes 15 to 17 as the validity step leaves them, so it must stay after that call.
  d.bytes[22] = d.bytes[15];
  d.bytes[23] = d.bytes[16];
  d.bytes[24] = d.bytes[17];
  d.bytes[25] = static_cast<uint8_t>(m);
  *data = d;
  return 0;
}

int32_t IssueCipherCard(LinkContext* ctx, const CardCommon& c, const char* rooms, int32_t mode) {
  ctx->current_port = c.port;
  CardData d;
  if (const int32_t rc = BuildCipherCard(c, rooms, mode, &d); rc != 0) return rc;
  const int32_t rc =
      WriteCardBlocks(*ctx, (c.diversify & 0xFF) != 0, c.key, static_cast<uint8_t>(c.start_block), d.Blocks(3));
  if (rc != 0) return rc;
  Beep(*ctx, 1);
  return 0;
}

}  // namespace keslo
