// The ID-card engine's result slots, handed to the export layer.
//
// IdCardSlots is a plain 2720-byte block owned by the caller: eleven
// zero-terminated GBK slots, slot n at byte 256 x n; the last one (slot 10,
// the message text) is 160 bytes long. The engine zeroes the block before
// it reads a card and fills the slots of the fields it found.
#pragma once

#include <cstddef>
#include <cstring>

namespace mirrit::idcard {

inline constexpr std::size_t kIdCardSlotSize = 256;
inline constexpr int kIdCardSlotCount = 11;
inline constexpr std::size_t kIdCardSlotsSize = 2720;

// Slot numbers.
enum IdCardSlot : int {
  kSlotUnused = 0,
  kSlotName = 1,
  kSlotSex = 2,  // "男" or "女"
  kSlotBirthDate = 3,
  kSlotNation = 4,  // without a final "族"
  kSlotValidFrom = 5,
  kSlotValidTo = 6,  // end date or span ("10年", "长期", months + "个月")
  kSlotAddress = 7,
  kSlotIdNumber = 8,
  kSlotSideText = 9,  // kind 1 "C" or "P"; kind 2 front " ", back the authority
  kSlotMessage = 10,  // message text; no engine step writes it
};

struct IdCardSlots {
  char bytes[kIdCardSlotsSize];

  // Start of slot n (0-10).
  char* Slot(int n) { return bytes + kIdCardSlotSize * static_cast<std::size_t>(n); }
  const char* Slot(int n) const { return bytes + kIdCardSlotSize * static_cast<std::size_t>(n); }
  // Room of slot n: 256 bytes, the message slot 160.
  static constexpr std::size_t SlotSize(int n) {
    return n == kSlotMessage ? kIdCardSlotsSize - kIdCardSlotSize * kSlotMessage : kIdCardSlotSize;
  }
  void Clear() { std::memset(bytes, 0, sizeof bytes); }
};
static_assert(sizeof(IdCardSlots) == kIdCardSlotsSize, "the export layer relies on this layout");
static_assert(IdCardSlots::SlotSize(kSlotMessage) == 160);

}  // namespace mirrit::idcard
