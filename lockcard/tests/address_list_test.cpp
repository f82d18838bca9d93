/*
 * Checks how room text becomes lock addresses and how those are packed into a card's address list.
 * The first test fixes the address arithmetic, the table then runs BuildAddressList() through its
 * modes and levels, and the last test covers counts outside the list's capacity. Expected list
 * bytes are written low byte first, so 0x4D, 0x0D is address 3405.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lockcard/keycard/address_list.h"
#include "lockcard/keycard/room_entry.h"
#include "lockcard/tests/room_text.h"

namespace keslo {
namespace {

using test::Room;
using Bytes = std::vector<uint8_t>;

// The expected values fit (a - 1) * 3200 + (b - 1) * 100 + c for Room(a, b, c): Room(2, 3, 5) is
// 3200 + 200 + 5 = 3405. The clamped start treats a zero as 1, so Room(2, 0, 0) gives 3201.
// Unclamped, Room(0, 0, 0) is -3300, which wraps in 16 bits.
TEST(KesloRoomEntryTest, AddressAndClampedStart) {
  const auto e = ParseRoomEntry(Room(2, 3, 5, 1), 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(LockAddress(*e), 3405);
  EXPECT_EQ(ClampedStartAddress(*ParseRoomEntry(Room(2, 0, 0), 0)), 3201);
  EXPECT_EQ(ClampedStartAddress(*ParseRoomEntry(Room(1, 5, 0), 0)), 401);
  EXPECT_EQ(LockAddress(*ParseRoomEntry(Room(0, 0, 0), 0)), static_cast<uint16_t>(-3300));
  EXPECT_FALSE(ParseRoomEntry(Room(1, 1, 1), 1));  // text too short
  EXPECT_FALSE(ParseRoomEntry("0101 100101", 0));  // not decimal
  EXPECT_TRUE(ParseRoomEntry(Room(1, 1, 1) + Room(1, 1, 2), 1));
}

struct ListCase {
  const char* name;
  AddressMode mode;
  int32_t level;
  int32_t count;
  std::string rooms;
  int32_t result;
  // Compared only as far as given, so bytes after these are not checked.
  Bytes bytes;  // leading list bytes
  AddressMode stored;
};

TEST(KesloAddressListTest, ModesLevelsAndRefusals) {
  // A range is a start and an end address: level 1 gives 3201 to 6401, level 2 gives 401 to 499.
  // Lock list entries take three bytes, the address and a sub-address. Range list entries hold a
  // start and a span instead: rooms 1 and 80 give 1 and 79. The span has one byte, so 1 to 300
  // (299) is refused.
  const std::vector<ListCase> cases = {
      {"one lock", AddressMode::kOneLock, 0, 0, Room(2, 3, 5, 1), 0, {0x4D, 0x0D, 0x01, 0x00}, AddressMode::kOneLock},
      {"range level 0", AddressMode::kRange, 0, 0, Room(3, 3, 3), 0, {0x00, 0x00, 0xE8, 0xFD}, AddressMode::kRange},
      {"range level 1", AddressMode::kRange, 1, 0, Room(2, 0, 0), 0, {0x81, 0x0C, 0x01, 0x19}, AddressMode::kRange},
      {"range level 2", AddressMode::kRange, 2, 0, Room(1, 5, 0), 0, {0x91, 0x01, 0xF3, 0x01}, AddressMode::kRange},
      {"range to entry 1",
       AddressMode::kRange,
       3,
       0,
       Room(1, 1, 1) + Room(1, 1, 50),
       0,
       {0x01, 0x00, 0x32, 0x00},
       AddressMode::kRange},
      {"range without entry 1",
       AddressMode::kRange,
       13,
       0,
       Room(1, 1, 1),
       kAddressListRefused,
       {},
       AddressMode::kRange},
      {"lock list",
       AddressMode::kLockList,
       0,
       2,
       Room(1, 1, 1, 2) + Room(1, 1, 2, 3),
       0,
       {0x01, 0x00, 0x02, 0x02, 0x00, 0x03},
       AddressMode::kLockList},
      {"lock list text too short",
       AddressMode::kLockList,
       0,
       3,
       Room(1, 1, 1) + Room(1, 1, 2),
       kAddressListRefused,
       {},
       AddressMode::kLockList},
      {"range list level 12",
       AddressMode::kRangeList,
       12,
       2,
       Room(1, 1, 1) + Room(1, 2, 0),
       0,
       {0x01, 0x00, 99, 0x65, 0x00, 99},
       AddressMode::kRangeList},
      {"range list pairs",
       AddressMode::kRangeList,
       0,
       2,
       Room(1, 1, 1) + Room(1, 1, 80),
       0,
       {0x01, 0x00, 79},
       AddressMode::kRangeList},
      {"range list span over 255",
       AddressMode::kRangeList,
       0,
       2,
       Room(1, 1, 1) + Room(1, 4, 0),
       kAddressListRefused,
       {},
       AddressMode::kRangeList},
      {"range list level 11",
       AddressMode::kRangeList,
       11,
       1,
       Room(1, 1, 1),
       kAddressListRefused,
       {},
       AddressMode::kRangeList},
      {"every lock", AddressMode::kEveryLock, 0, 0, "", 0, {0, 0, 0, 0}, AddressMode::kOneLock},
      {"mode 5", static_cast<AddressMode>(5), 0, 0, Room(1, 1, 1), kAddressListRefused, {}, AddressMode::kOneLock},
  };
  for (const auto& c : cases) {
    AddressList list;
    ASSERT_EQ(BuildAddressList(c.mode, c.level, c.count, c.rooms, &list), c.result) << c.name;
    // A refused case has no list to compare.
    if (c.result != 0) continue;
    EXPECT_EQ(Bytes(list.bytes.begin(), list.bytes.begin() + static_cast<long>(c.bytes.size())), c.bytes) << c.name;
    EXPECT_EQ(list.stored_mode, c.stored) << c.name;
  }
}

TEST(KesloAddressListTest, CountIsBoundedByWhatTheListHolds) {
  std::string rooms;
  for (int i = 0; i < 100; ++i) rooms += Room(1, 1, i % 100);
  AddressList list;
  // Two rooms for a count of 3 are refused above, yet 100 rooms for a count of 100000 pass here:
  // the count must be cut to the capacity before the text length is checked. A negative count
  // becomes 0.
  ASSERT_EQ(BuildAddressList(AddressMode::kLockList, 0, 100000, rooms, &list), 0);
  EXPECT_EQ(list.entries, kMaxAddressEntries);
  ASSERT_EQ(BuildAddressList(AddressMode::kLockList, 0, -5, rooms, &list), 0);
  EXPECT_EQ(list.entries, 0u);
}

}  // namespace
}  // namespace keslo
