// AT88SC102 secure memory: zones, security code, erase keys and counters,
// and the fuse commands.
#include <array>
#include <bit>
#include <string_view>

#include "icreader/cards/family_pattern.h"
#include "icreader/include/ostrel.h"

namespace ostrel::cards {

namespace {

constexpr std::string_view kCard = "AT88SC102";

// A zone is addressed by offsets from its base; the two limits together keep a transfer inside it.
struct Zone {
  int32_t base;
  int32_t limit;  // largest offset + length
};

// The zones cover card addresses 0 to 21, 22 to 85 and 92 to 177. The gap at 86 to 91 is the zone
// 1 erase key, which a zone transfer therefore cannot reach. The security code and its counter lie
// inside zone 0, and the zone 2 erase key and counter inside zone 2.
constexpr std::array<Zone, 3> kZones{{{.base = 0, .limit = 22}, {.base = 22, .limit = 64}, {.base = 92, .limit = 86}}};

constexpr int32_t kSecurityCode = 10;
constexpr int32_t kCodeCounter = 12;
constexpr int32_t kZone1EraseKey = 86;
constexpr int32_t kZone2EraseKey = 156;
constexpr int32_t kZone2EraseCounter = 160;
constexpr int32_t kEraseCounterBytes = 16;
constexpr uint8_t kCodeAccepted = 4;

// Codes and keys have their own function ids for comparing and for writing, one per secret, so no
// address is sent with them.
constexpr int32_t kRead = 2;
constexpr int32_t kWrite = 3;
constexpr int32_t kErase = 4;
constexpr int32_t kCompareCode = 5;
constexpr int32_t kCompareZone1Key = 6;
constexpr int32_t kCompareZone2Key = 7;
constexpr int32_t kWriteCode = 8;
constexpr int32_t kWriteZone1Key = 9;
constexpr int32_t kWriteZone2Key = 10;
constexpr int32_t kFuseLevel = 11;
constexpr int32_t kPersonalise = 12;
constexpr int32_t kClearRead = 13;
constexpr int32_t kClearProtect = 14;

constexpr Transfer kReader{.function_id = kRead, .direction = Direction::kRead, .address_width = 1};

// Card address of a zone transfer, or -1 when the zone or range is refused.
// An empty transfer is refused too: its probe would move a byte nobody asked
// for (for a write at the zone's end, the first byte of the next area).
int32_t ZoneAddress(int16_t zone, int16_t offset, int16_t length) {
  if (offset < 0 || length < 1 || zone < 0 || zone >= static_cast<int16_t>(kZones.size())) return -1;
  const Zone& z = kZones[static_cast<std::size_t>(zone)];
  if (offset + length > z.limit) return -1;
  // Zone 1 with offset 10 and length 54 ends at its limit of 64 and gives address 32. Bases and
  // accepted offsets are never negative, so -1 cannot be mistaken for an address.
  return z.base + offset;
}

// The card is selected before the range is checked, so even a refused call changes the selection.
int16_t ZoneTransfer(int32_t function_id, Direction direction, int16_t zone, int16_t offset, int16_t length,
                     uint8_t* data) {
  SelectChip(kCard);
  const int32_t address = ZoneAddress(zone, offset, length);
  if (address < 0) return kFailed;
  const Transfer transfer{.function_id = function_id, .direction = direction, .address_width = 1};
  return ProbeThenWhole(transfer, static_cast<uint64_t>(address), data, length);
}

int16_t Erase(int16_t zone, int16_t offset, int16_t length) {
  SelectChip(kCard);
  const int32_t address = ZoneAddress(zone, offset, length);
  // Erasing works on byte pairs, so address and length must both be even. As the zone bases 0, 22
  // and 92 are even, this amounts to an even offset in each zone. The negative address is tested
  // first because it marks a refusal.
  if (address < 0 || address % 2 != 0 || length % 2 != 0) return kFailed;
  const Transfer transfer{.function_id = kErase, .direction = Direction::kWrite, .address_width = 1};
  return ProbeThenWhole(transfer, static_cast<uint64_t>(address), nullptr, length, 2);
}

// Presents or writes a code or key; the card program answers 4 when done.
int16_t Present(int32_t function_id, const uint8_t* bytes, int32_t count, int32_t reply_length) {
  // Two bytes, for the longest reply a caller asks for (the zone 2 key comparison). The first byte
  // alone decides the result.
  uint8_t reply[2] = {};
  if (ExchangeOnce(function_id, NoBlock(), bytes, count, reply, reply_length).result != 0) return kFailed;
  return Result(reply[0] == kCodeAccepted);
}

// Reads from a fixed card address without a range check or a selection: callers select the card
// first and pass a buffer of at least the given length.
int16_t ReadFixed(int32_t address, uint8_t* data, int32_t length) {
  return Result(MoveOnce(kReader, static_cast<uint64_t>(address), data, length).result == 0);
}

// Sends one command byte with no address block. The caller must have selected the card.
int16_t SendByte(int32_t function_id, uint8_t value) {
  return Result(SendOnce(function_id, NoBlock(), &value, 1).result == 0);
}

// Takes the two bytes with the high one first and counts down as leading ones turn to zero: 0x3F,
// 0xFF gives 2. A pattern outside the list also gives 0, so 0 does not prove that the counter was
// read as a regular pattern.
int16_t DecodeCodeCounter(const uint8_t bytes[2]) {
  switch (bytes[0] << 8 | bytes[1]) {
    case 0xFFFF: return 4;
    case 0x7FFF: return 3;
    case 0x3FFF: return 2;
    case 0x1FFF: return 1;
    default: return 0;
  }
}

}  // namespace

}  // namespace ostrel::cards

namespace cards = ostrel::cards;
using cards::Direction;

int16_t KORVAN_STDCALL srd_102(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ZoneTransfer(cards::kRead, Direction::kRead, zone, offset, length, data);
}
int16_t KORVAN_STDCALL swr_102(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ZoneTransfer(cards::kWrite, Direction::kWrite, zone, offset, length, data);
}
int16_t KORVAN_STDCALL ser_102(int32_t, int16_t zone, int16_t offset, int16_t length) {
  return cards::Erase(zone, offset, length);
}
// The length is merely refused when negative. Two code bytes are read from the buffer whatever it
// says, so the buffer must hold two.
int16_t KORVAN_STDCALL csc_102(int32_t, int16_t length, uint8_t* code) {
  cards::SelectChip(cards::kCard);
  if (length < 0) return cards::kFailed;
  return cards::Present(cards::kCompareCode, code, 2, 1);
}
int16_t KORVAN_STDCALL wsc_102(int32_t, int16_t length, uint8_t* code) {
  cards::SelectChip(cards::kCard);
  if (length < 0) return cards::kFailed;
  return cards::Present(cards::kWriteCode, code, 2, 1);
}
int16_t KORVAN_STDCALL rsc_102(int32_t, int16_t length, uint8_t* code) {
  if (length < 0) return cards::kFailed;
  cards::SelectChip(cards::kCard);
  return cards::ReadFixed(cards::kSecurityCode, code, 2);
}
// The caller's counter is written after a successful read and keeps its old value on failure.
int16_t KORVAN_STDCALL rsct_102(int32_t, int16_t* counter) {
  if (counter == nullptr) return cards::kFailed;
  cards::SelectChip(cards::kCard);
  uint8_t bytes[2] = {};
  if (cards::ReadFixed(cards::kCodeCounter, bytes, 2) != cards::kDone) return cards::kFailed;
  *counter = cards::DecodeCodeCounter(bytes);
  return cards::kDone;
}
// The zone fixes the key size: 6 bytes for zone 1 and 4 for zone 2, regardless of the length
// argument. Zone 2 also asks for a two-byte reply here, while writing the same key in wesc_102
// asks for one.
int16_t KORVAN_STDCALL cesc_102(int32_t, int16_t zone, int16_t length, uint8_t* key) {
  if (length < 0) return cards::kFailed;
  cards::SelectChip(cards::kCard);
  if (zone == 1) return cards::Present(cards::kCompareZone1Key, key, 6, 1);
  if (zone == 2) return cards::Present(cards::kCompareZone2Key, key, 4, 2);
  return cards::kFailed;
}
int16_t KORVAN_STDCALL wesc_102(int32_t, int16_t zone, int16_t length, uint8_t* key) {
  if (length < 0) return cards::kFailed;
  cards::SelectChip(cards::kCard);
  if (zone == 1) return cards::Present(cards::kWriteZone1Key, key, 6, 1);
  if (zone == 2) return cards::Present(cards::kWriteZone2Key, key, 4, 1);
  return cards::kFailed;
}
// Fills 6 bytes for zone 1 or 4 for zone 2, so the buffer must be sized by zone, not by the length
// passed.
int16_t KORVAN_STDCALL resc_102(int32_t, int16_t zone, int16_t length, uint8_t* key) {
  cards::SelectChip(cards::kCard);
  if (length < 0) return cards::kFailed;
  if (zone == 1) return cards::ReadFixed(cards::kZone1EraseKey, key, 6);
  if (zone == 2) return cards::ReadFixed(cards::kZone2EraseKey, key, 4);
  return cards::kFailed;
}
// Zone 2 is the one zone with an erase counter here; other zones are refused before the card is
// selected.
int16_t KORVAN_STDCALL resct_102(int32_t, int16_t zone, int16_t* counter) {
  if (zone != 2 || counter == nullptr) return cards::kFailed;
  cards::SelectChip(cards::kCard);
  uint8_t bytes[cards::kEraseCounterBytes] = {};
  if (cards::ProbeThenWhole(cards::kReader, cards::kZone2EraseCounter, bytes, cards::kEraseCounterBytes) !=
      cards::kDone) {
    return cards::kFailed;
  }
  // The counter is the number of one bits in the 16 bytes: 128 when all are 0xFF, 127 once a
  // single bit is cleared. It falls as bits are cleared.
  int16_t bits = 0;
  for (uint8_t byte : bytes) bits = static_cast<int16_t>(bits + std::popcount(byte));
  *counter = bits;
  return cards::kDone;
}
int16_t KORVAN_STDCALL fakefus_102(int32_t, int16_t level) {
  cards::SelectChip(cards::kCard);
  if (level != 0 && level != 1) return cards::kFailed;
  return cards::SendByte(cards::kFuseLevel, static_cast<uint8_t>(level));
}
// Zone 0 is refused here, and the zone number itself is the byte sent.
int16_t KORVAN_STDCALL clrrd_102(int32_t, int16_t zone) {
  if (zone != 1 && zone != 2) return cards::kFailed;
  cards::SelectChip(cards::kCard);
  return cards::SendByte(cards::kClearRead, static_cast<uint8_t>(zone));
}
int16_t KORVAN_STDCALL clrpr_102(int32_t, int16_t zone) {
  if (zone != 1 && zone != 2) return cards::kFailed;
  cards::SelectChip(cards::kCard);
  return cards::SendByte(cards::kClearProtect, static_cast<uint8_t>(zone));
}
// Takes no zone or level; the command goes out with a single zero byte.
int16_t KORVAN_STDCALL psnl_102(int32_t) {
  cards::SelectChip(cards::kCard);
  return cards::SendByte(cards::kPersonalise, 0);
}
int16_t KORVAN_STDCALL chk_102(int32_t) { return cards::CardCheck(cards::kCard); }
