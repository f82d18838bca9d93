// AT88SC1604 and AT88SC1604B: a common zone and four application zones, each
// with its secret code, attempt counter, erase key and erase counter. The two
// cards differ only in their memory maps.
#include <array>
#include <string_view>

#include "icreader/cards/family_pattern.h"
#include "icreader/include/ostrel.h"

namespace ostrel::cards {

namespace {

// Zone 0 is the common zone and 1 to 4 are the application zones. The map arrays are indexed
// directly by zone number.
constexpr int32_t kZones = 5;
// Marks an address the card does not have. It must never reach ReadAt, which would turn it into a
// huge unsigned address.
constexpr int32_t kNone = -1;

struct Zone {
  int32_t base;
  int32_t limit;  // largest offset + length
};

// All addresses are absolute card addresses. The functions below take the map as an argument and
// hold no card-specific numbers, so another layout needs just another map.
struct Map1604 {
  std::string_view name;
  std::array<Zone, kZones> zones;
  std::array<int32_t, kZones> code;
  std::array<int32_t, kZones> code_counter;  // kNone where the card has no readable counter
  std::array<int32_t, kZones> erase_key;     // zones 1 to 4
  std::array<int32_t, kZones> erase_counter;
};

// The areas follow each other without gaps, which helps in checking a change. Zone 1 covers 27 to
// 1221, then come zone 2's code at 1222 (2 bytes), erase key at 1224 (2 bytes) and erase counter
// at 1226, and zone 2 itself starts at 1227. Zones 2 to 4 have no attempt counter between code and
// key.
constexpr Map1604 k1604{
    .name = "AT88SC1604",
    .zones = {{{0, 21}, {27, 1195}, {1227, 256}, {1488, 256}, {1749, 258}}},
    .code = {10, 21, 1222, 1483, 1744},
    .code_counter = {12, 23, kNone, kNone, kNone},
    .erase_key = {kNone, 24, 1224, 1485, 1746},
    .erase_counter = {kNone, 26, 1226, 1487, 1748},
};

// Here each application zone has an attempt counter between code and key: zone 1 ends at 538, then
// follow the code at 539, the counter at 541, the key at 542, the erase counter at 544 and zone 2
// at 545.
constexpr Map1604 k1604b{
    .name = "AT88SC1604B",
    .zones = {{{0, 21}, {27, 512}, {545, 512}, {1063, 512}, {1581, 459}}},
    .code = {10, 21, 539, 1057, 1575},
    .code_counter = {12, 23, 541, 1059, 1577},
    .erase_key = {kNone, 24, 542, 1060, 1578},
    .erase_counter = {kNone, 26, 544, 1062, 1580},
};

constexpr int32_t kChunk = 128;
// Codes and erase keys share these two function ids; the selector built in Secret tells them
// apart.
constexpr int32_t kVerify = 5;
constexpr int32_t kWriteSecret = 6;
constexpr int32_t kFuseLevel = 7;
constexpr int32_t kPersonalise = 8;
constexpr int32_t kClearRead = 9;
constexpr int32_t kClearProtect = 10;
constexpr uint8_t kAccepted = 8;
// Card addresses go beyond 255, so they take two bytes.
constexpr Transfer kRead{.function_id = 2, .direction = Direction::kRead, .address_width = 2};
constexpr Transfer kWrite{.function_id = 3, .direction = Direction::kWrite, .address_width = 2};
constexpr Transfer kErase{.function_id = 4, .direction = Direction::kWrite, .address_width = 2};

// Both tests guard the array lookups and must come before them. Zone 0 has a code but no erase key
// or erase counter, hence the narrower test.
bool ApplicationZone(int16_t zone) { return zone >= 1 && zone < kZones; }
bool AnyZone(int16_t zone) { return zone >= 0 && zone < kZones; }

// Empty transfers are refused: the probe would still move one byte.
int16_t ZoneTransfer(const Map1604& map, const Transfer& transfer, int16_t zone, int16_t offset, int16_t length,
                     uint8_t* data) {
  SelectChip(map.name);
  if (!AnyZone(zone) || offset < 0 || length < 1) return kFailed;
  // On the AT88SC1604, zone 2 with offset 250 and length 6 just reaches the limit of 256 and
  // starts at card address 1477; a length of 7 is refused. The operands are widened to int before
  // adding, so large 16-bit arguments cannot wrap past the check.
  const Zone& z = map.zones[static_cast<std::size_t>(zone)];
  if (offset + length > z.limit) return kFailed;
  return ProbeAndChunk(transfer, static_cast<uint64_t>(z.base + offset), data, length, kChunk);
}

// Presents or writes a code (selector zone × 16) or an erase key (+ 1).
int16_t Secret(const Map1604& map, int32_t function_id, int16_t zone, int16_t length, uint8_t* bytes, bool key) {
  SelectChip(map.name);
  // A code may belong to any zone, an erase key to zones 1 to 4. The length has to be
  // non-negative, but two bytes are sent whatever it says, so the buffer must hold two.
  if (!(key ? ApplicationZone(zone) : AnyZone(zone)) || length < 0) return kFailed;
  // For zone 3 the second byte is 0x30 for the code and 0x31 for the erase key. The largest value,
  // zone 4's key, is 65 and fits the byte.
  const uint8_t selector[2] = {0, static_cast<uint8_t>(zone * 16 + (key ? 1 : 0))};
  uint8_t reply = 0;
  if (ExchangeOnce(function_id, {.bytes = selector, .size = 2}, bytes, 2, &reply, 1, 1).result != 0) return kFailed;
  // Success needs both a completed exchange and the card's accepting answer; a rejected code ends
  // in the same kFailed as a failed exchange.
  return Result(reply == kAccepted);
}

// Does no checks and no selection of its own; callers select the card and look up a real address
// first.
int16_t ReadAt(int32_t address, uint8_t* data, int32_t length) {
  return Result(MoveOnce(kRead, static_cast<uint64_t>(address), data, length).result == 0);
}

// The AT88SC1604 counter pattern: 0x00, 0x01, 0x03 ... 0xFF give 0 to 8.
int16_t Decode(uint8_t counter) {
  // Each pattern is a run of low one bits: 0x07 equals (1 << 3) - 1 and gives 3. The cast trims
  // the value to a byte for the comparison. A byte with a gap, such as 0x05, matches nothing and
  // is reported as a failure.
  for (int16_t count = 0; count <= 8; ++count) {
    if (counter == static_cast<uint8_t>((1u << count) - 1)) return count;
  }
  return kFailed;
}

// Serves the attempt and erase counters of both cards, as each is a single byte in the same
// pattern.
int16_t ReadCounter(int32_t address, int16_t* counter) {
  uint8_t byte = 0;
  if (ReadAt(address, &byte, 1) != kDone) return kFailed;
  const int16_t count = Decode(byte);
  // Catches kFailed from Decode, which works because a valid count is 0 to 8 and kFailed is taken
  // to be negative. The caller's counter is left as it was.
  if (count < 0) return kFailed;
  *counter = count;
  return kDone;
}

// Selects the card itself, so the exports can call it directly.
int16_t SendByte(const Map1604& map, int32_t function_id, uint8_t value) {
  SelectChip(map.name);
  return Result(SendOnce(function_id, NoBlock(), &value, 1).result == 0);
}

// clrrd_ and clrpr_: address byte 1, the area as data; the reply must be 0.
int16_t ClearArea(const Map1604& map, int32_t function_id, int16_t area) {
  // Areas are numbered 1 and 2 and are not the zones of the map; anything else is refused before
  // the card is selected.
  if (area != 1 && area != 2) return kFailed;
  SelectChip(map.name);
  const uint8_t address[1] = {1};
  const uint8_t data = static_cast<uint8_t>(area);
  uint8_t reply = 0;
  if (ExchangeOnce(function_id, {.bytes = address, .size = 1}, &data, 1, &reply, 1, 0).result != 0) return kFailed;
  return Result(reply == 0);
}

// From here on, short forwarders bind the shared routines to one operation each; the export macro
// calls them with the map of its card.
int16_t Srd(const Map1604& m, int16_t z, int16_t o, int16_t l, uint8_t* d) {
  return ZoneTransfer(m, kRead, z, o, l, d);
}
int16_t Swr(const Map1604& m, int16_t z, int16_t o, int16_t l, uint8_t* d) {
  return ZoneTransfer(m, kWrite, z, o, l, d);
}
// An erase follows the same zone limits as a read or write but has no data, hence the null buffer.
int16_t Ser(const Map1604& m, int16_t z, int16_t o, int16_t l) { return ZoneTransfer(m, kErase, z, o, l, nullptr); }
// The last argument of Secret separates codes from erase keys: false here and in Wsc, true in Cesc
// and Wesc.
int16_t Csc(const Map1604& m, int16_t z, int16_t l, uint8_t* c) { return Secret(m, kVerify, z, l, c, false); }
int16_t Wsc(const Map1604& m, int16_t z, int16_t l, uint8_t* c) { return Secret(m, kWriteSecret, z, l, c, false); }
int16_t Cesc(const Map1604& m, int16_t z, int16_t l, uint8_t* k) { return Secret(m, kVerify, z, l, k, true); }
int16_t Wesc(const Map1604& m, int16_t z, int16_t l, uint8_t* k) { return Secret(m, kWriteSecret, z, l, k, true); }
// Returns the two code bytes; the buffer must hold both even if the length passed is smaller.
int16_t Rsc(const Map1604& m, int16_t z, int16_t l, uint8_t* c) {
  SelectChip(m.name);
  if (!AnyZone(z) || l < 0) return kFailed;
  return ReadAt(m.code[static_cast<std::size_t>(z)], c, 2);
}
int16_t Rsct(const Map1604& m, int16_t z, int16_t* counter) {
  if (counter == nullptr) return kFailed;
  SelectChip(m.name);
  // The zone test comes first so that the array is not indexed out of range. On the AT88SC1604,
  // zones 2 to 4 then fail as kNone, while the AT88SC1604B has a counter for all five zones.
  if (!AnyZone(z) || m.code_counter[static_cast<std::size_t>(z)] == kNone) return kFailed;
  return ReadCounter(m.code_counter[static_cast<std::size_t>(z)], counter);
}
// Reads two key bytes. Zone 0 must be refused, since its entry in the map is kNone.
int16_t Resc(const Map1604& m, int16_t z, int16_t l, uint8_t* k) {
  SelectChip(m.name);
  if (!ApplicationZone(z) || l < 0) return kFailed;
  return ReadAt(m.erase_key[static_cast<std::size_t>(z)], k, 2);
}
int16_t Resct(const Map1604& m, int16_t z, int16_t* counter) {
  if (counter == nullptr) return kFailed;
  SelectChip(m.name);
  // Keeps zone 0 out, so no separate kNone test is needed: zones 1 to 4 have an erase counter in
  // both maps.
  if (!ApplicationZone(z)) return kFailed;
  return ReadCounter(m.erase_counter[static_cast<std::size_t>(z)], counter);
}
int16_t Fakefus(const Map1604& m, int16_t level) {
  // A bad level still selects the card before it is refused; for a good one, SendByte does the
  // selecting.
  if (level != 0 && level != 1) {
    SelectChip(m.name);
    return kFailed;
  }
  return SendByte(m, kFuseLevel, static_cast<uint8_t>(level));
}

}  // namespace

}  // namespace ostrel::cards

namespace cards = ostrel::cards;

// Defines the full set of exports for one card. The suffix ends the exported names, and map names
// a constant in the cards namespace. The unnamed first argument is ignored. Adding an operation
// here adds it to both cards, so it must work with either map.
#define OSTREL_1604_EXPORTS(suffix, map)                                                                        \
  int16_t KORVAN_STDCALL srd_##suffix(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {   \
    return cards::Srd(cards::map, zone, offset, length, data);                                                  \
  }                                                                                                             \
  int16_t KORVAN_STDCALL swr_##suffix(int32_t, int16_t zone, int16_t offset, int16_t length, uint8_t* data) {   \
    return cards::Swr(cards::map, zone, offset, length, data);                                                  \
  }                                                                                                             \
  int16_t KORVAN_STDCALL ser_##suffix(int32_t, int16_t zone, int16_t offset, int16_t length) {                  \
    return cards::Ser(cards::map, zone, offset, length);                                                        \
  }                                                                                                             \
  int16_t KORVAN_STDCALL csc_##suffix(int32_t, int16_t zone, int16_t length, uint8_t* code) {                   \
    return cards::Csc(cards::map, zone, length, code);                                                          \
  }                                                                                                             \
  int16_t KORVAN_STDCALL wsc_##suffix(int32_t, int16_t zone, int16_t length, uint8_t* code) {                   \
    return cards::Wsc(cards::map, zone, length, code);                                                          \
  }                                                                                                             \
  int16_t KORVAN_STDCALL cesc_##suffix(int32_t, int16_t zone, int16_t length, uint8_t* key) {                   \
    return cards::Cesc(cards::map, zone, length, key);                                                          \
  }                                                                                                             \
  int16_t KORVAN_STDCALL wesc_##suffix(int32_t, int16_t zone, int16_t length, uint8_t* key) {                   \
    return cards::Wesc(cards::map, zone, length, key);                                                          \
  }                                                                                                             \
  int16_t KORVAN_STDCALL rsc_##suffix(int32_t, int16_t zone, int16_t length, uint8_t* code) {                   \
    return cards::Rsc(cards::map, zone, length, code);                                                          \
  }                                                                                                             \
  int16_t KORVAN_STDCALL rsct_##suffix(int32_t, int16_t zone, int16_t* counter) {                               \
    return cards::Rsct(cards::map, zone, counter);                                                              \
  }                                                                                                             \
  int16_t KORVAN_STDCALL resc_##suffix(int32_t, int16_t zone, int16_t length, uint8_t* key) {                   \
    return cards::Resc(cards::map, zone, length, key);                                                          \
  }                                                                                                             \
  int16_t KORVAN_STDCALL resct_##suffix(int32_t, int16_t zone, int16_t* counter) {                              \
    return cards::Resct(cards::map, zone, counter);                                                             \
  }                                                                                                             \
  int16_t KORVAN_STDCALL fakefus_##suffix(int32_t, int16_t level) { return cards::Fakefus(cards::map, level); } \
  int16_t KORVAN_STDCALL clrrd_##suffix(int32_t, int16_t area) {                                                \
    return cards::ClearArea(cards::map, cards::kClearRead, area);                                               \
  }                                                                                                             \
  int16_t KORVAN_STDCALL clrpr_##suffix(int32_t, int16_t area) {                                                \
    return cards::ClearArea(cards::map, cards::kClearProtect, area);                                            \
  }                                                                                                             \
  int16_t KORVAN_STDCALL psnl_##suffix(int32_t) { return cards::SendByte(cards::map, cards::kPersonalise, 0); } \
  int16_t KORVAN_STDCALL chk_##suffix(int32_t) { return cards::CardCheck(cards::map.name); }

// Yields names such as srd_1604 and srd_1604b. The two sets differ in nothing but the map they
// pass on.
OSTREL_1604_EXPORTS(1604, k1604)
OSTREL_1604_EXPORTS(1604b, k1604b)
