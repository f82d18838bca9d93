// The set of locks a key card (or cipher card) opens, as the byte list that
// goes into the card data from offset 18.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace keslo {

enum class AddressMode : int32_t { kOneLock = 0, kRange = 1, kLockList = 2, kRangeList = 3, kEveryLock = 4 };

inline constexpr int32_t kAddressListRefused = 101;
// The list holds at most this many 3-byte entries; only its first 30 bytes
// reach a card.
inline constexpr std::size_t kMaxAddressEntries = 85;

struct AddressList {
  std::array<uint8_t, 3 * kMaxAddressEntries> bytes{};
  std::size_t entries = 0;                          // lock entries (mode 2) or ranges (mode 3)
  AddressMode stored_mode = AddressMode::kOneLock;  // what byte 2 records
};

// Builds the list for `mode`. `level` is the host's card level, which picks
// the range span in modes 1 and 3; `count` the number of entries in the
// room text (modes 2 and 3, at most kMaxAddressEntries are looked at).
// Returns 0, or 101 when a range list cannot be built (level 11, a span over
// 255) or the room text does not hold the entries the mode needs.
int32_t BuildAddressList(AddressMode mode, int32_t level, int32_t count, std::string_view rooms, AddressList* list);

}  // namespace keslo
