/*
 * Turns the host's room text into the byte list that tells which locks a card opens.
 * BuildAddressList checks the mode, clears the list, bounds the count and hands over to one
 * builder from a table indexed by mode. The builders parse entries through ParseRoomEntry and
 * store addresses low byte first. Only the two list modes advance `entries`; the other modes write
 * at fixed offsets or leave the zeros in place.
 */
#include "lockcard/keycard/address_list.h"

#include <algorithm>
#include <optional>

#include "lockcard/keycard/room_entry.h"

namespace keslo {
namespace {

void PutLe16(AddressList* list, std::size_t offset, uint16_t value) {
  list->bytes[offset] = static_cast<uint8_t>(value);
  list->bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Does no bounds check of its own: callers must keep `entries` below kMaxAddressEntries, which the
// bounded count ensures.
void AppendEntry(AddressList* list, uint16_t address, uint8_t third) {
  const std::size_t offset = 3 * list->entries;
  PutLe16(list, offset, address);
  list->bytes[offset + 2] = third;
  ++list->entries;
}

int32_t OneLock(int32_t, int32_t, std::string_view rooms, AddressList* list) {
  const auto e = ParseRoomEntry(rooms, 0);
  if (!e) return kAddressListRefused;
  PutLe16(list, 0, LockAddress(*e));
  list->bytes[2] = static_cast<uint8_t>(e->sub_address);
  return 0;
}

int32_t OneRange(int32_t level, int32_t, std::string_view rooms, AddressList* list) {
  const auto e = ParseRoomEntry(rooms, 0);
  if (!e) return kAddressListRefused;
  // The start is clamped so that room 0 means the first room. At level 2, building 2, floor 1,
  // room 0 gives 3201 to 3299.
  uint16_t start = ClampedStartAddress(*e);
  uint16_t end;
  switch (level) {
    case 0:
      start = 0;
      end = 65000;
      break;
    case 1: end = static_cast<uint16_t>(start + 3200); break;
    case 2: end = static_cast<uint16_t>(start + 98); break;
    // Every other level takes its end from a second room entry, which is not clamped. Level 0
    // ignores the address in the first entry but still needs that entry to parse.
    default: {
      const auto last = ParseRoomEntry(rooms, 1);
      if (!last) return kAddressListRefused;
      end = LockAddress(*last);
    }
  }
  PutLe16(list, 0, start);
  PutLe16(list, 2, end);
  return 0;
}

int32_t LockList(int32_t, int32_t count, std::string_view rooms, AddressList* list) {
  for (int32_t i = 0; i < count; ++i) {
    const auto e = ParseRoomEntry(rooms, static_cast<std::size_t>(i));
    if (!e) return kAddressListRefused;
    AppendEntry(list, LockAddress(*e), static_cast<uint8_t>(e->sub_address));
  }
  return 0;
}

int32_t RangeList(int32_t level, int32_t count, std::string_view rooms, AddressList* list) {
  // `i` counts room entries while `entries` counts ranges: level 12 uses one room entry per range,
  // other accepted levels use two.
  for (int32_t i = 0; i < count && list->entries < kMaxAddressEntries;) {
    const auto e = ParseRoomEntry(rooms, static_cast<std::size_t>(i));
    if (!e) return kAddressListRefused;
    const uint16_t start = ClampedStartAddress(*e);
    if (level == 11) return kAddressListRefused;
    if (level == 12) {
      AppendEntry(list, start, 99);
      i += 1;
      continue;
    }
    const auto last = ParseRoomEntry(rooms, static_cast<std::size_t>(i) + 1);
    if (!last) return kAddressListRefused;
    // Unsigned 16-bit subtraction makes an end just below the start wrap to a large span, so 100 -
    // 101 gives 65535 and is refused. Addresses 101 to 120 give span 19.
    const uint16_t span = static_cast<uint16_t>(LockAddress(*last) - start);
    if (span > 255) return kAddressListRefused;
    AppendEntry(list, start, static_cast<uint8_t>(span));
    i += 2;
  }
  return 0;
}

int32_t EveryLock(int32_t, int32_t, std::string_view, AddressList*) { return 0; }

using ListBuilder = int32_t (*)(int32_t level, int32_t count, std::string_view rooms, AddressList*);

// Indexed by address mode.
constexpr ListBuilder kBuilders[] = {OneLock, OneRange, LockList, RangeList, EveryLock};

}  // namespace

int32_t BuildAddressList(AddressMode mode, int32_t level, int32_t count, std::string_view rooms, AddressList* list) {
  const auto index = static_cast<std::size_t>(mode);
  // A negative mode becomes a huge index, so this one test refuses both ends, before the caller's
  // list is touched.
  if (index >= std::size(kBuilders)) return kAddressListRefused;
  *list = AddressList{};
  // Every-lock cards are recorded as mode 0 with an all-zero address, because byte 2 of the card
  // has only two bits for the mode.
  list->stored_mode = mode == AddressMode::kEveryLock ? AddressMode::kOneLock : mode;
  const int32_t bounded = std::clamp<int32_t>(count, 0, static_cast<int32_t>(kMaxAddressEntries));
  return kBuilders[index](level, bounded, rooms, list);
}

}  // namespace keslo
