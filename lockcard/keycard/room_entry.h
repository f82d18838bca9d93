// Room entries of the host's room text: 11 characters each, entry i at
// offset 11 * i: two ignored characters, building BB, floor FF, room RRR and
// sub-address SS, all decimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace keslo {

inline constexpr std::size_t kRoomEntryLength = 11;

struct RoomEntry {
  int building = 0;
  int floor = 0;
  int room = 0;
  int sub_address = 0;
};

// Entry `index` of `rooms`; nullopt when the text is too short for it or a
// field is not a decimal number.
std::optional<RoomEntry> ParseRoomEntry(std::string_view rooms, std::size_t index);

// ((BB - 1) * 32 + FF - 1) * 100 + RRR, modulo 65536.
uint16_t LockAddress(const RoomEntry& e);

// The same with BB - 1 and FF - 1 no lower than 0 and room 0 taken as 1.
uint16_t ClampedStartAddress(const RoomEntry& e);

}  // namespace keslo
