/*
 * Cuts one fixed-width entry out of the room text and turns its fields into a 16-bit lock address,
 * counting 100 addresses per floor and 32 floors per building.
 */
#include "lockcard/keycard/room_entry.h"

#include <algorithm>

namespace keslo {
namespace {

// The caller must pass an entry that covers offset + width; signs and spaces are refused like
// other non-digits.
std::optional<int> DecimalField(std::string_view entry, std::size_t offset, std::size_t width) {
  int value = 0;
  for (std::size_t i = offset; i < offset + width; ++i) {
    const char c = entry[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<RoomEntry> ParseRoomEntry(std::string_view rooms, std::size_t index) {
  const std::size_t start = index * kRoomEntryLength;
  if (rooms.size() < start + kRoomEntryLength) return std::nullopt;
  const std::string_view entry = rooms.substr(start, kRoomEntryLength);
  const auto bb = DecimalField(entry, 2, 2);
  const auto ff = DecimalField(entry, 4, 2);
  const auto rrr = DecimalField(entry, 6, 3);
  const auto ss = DecimalField(entry, 9, 2);
  if (!bb || !ff || !rrr || !ss) return std::nullopt;
  return RoomEntry{*bb, *ff, *rrr, *ss};
}

// Building 2, floor 3, room 5 gives (32 + 2) * 100 + 5 = 3405. Building 0 goes negative and wraps
// in the cast.
uint16_t LockAddress(const RoomEntry& e) {
  return static_cast<uint16_t>(((e.building - 1) * 32 + e.floor - 1) * 100 + e.room);
}

uint16_t ClampedStartAddress(const RoomEntry& e) {
  const int building = std::max(e.building - 1, 0);
  const int floor = std::max(e.floor - 1, 0);
  const int room = e.room == 0 ? 1 : e.room;
  return static_cast<uint16_t>((building * 32 + floor) * 100 + room);
}

}  // namespace keslo
