// AT88SC1604 and AT88SC1604B: a common zone and four application zones, each
// with a secret code and attempt counter, an erase key and erase counter,
// mapped into one byte-addressed memory. Counters lose their highest set bit
// per wrong presentation (0xFF has 8 attempts left); at 0 the code or key is
// locked. Writing a zone needs its code presented (zone 0: the issuer code),
// erasing it needs its erase key; the fuse and personalisation freeze zone 0.
// The card program answers a presentation or a secret write with 8 when done.
#include <algorithm>
#include <array>

#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

constexpr std::string_view kTypes[] = {"AT88SC1604", "AT88SC1604B"};
constexpr std::size_t kMemory = 2048;
// Marks an item the zone lacks in the memory map. It must be tested before a cast to std::size_t,
// which would turn it into a huge index.
constexpr int32_t kNone = -1;
constexpr uint8_t kDone = 8;

// Each array is indexed by zone, 0 being the common zone, and holds byte addresses in the card
// memory.
struct Map {
  std::array<int32_t, 5> base;
  std::array<int32_t, 5> code;
  std::array<int32_t, 5> code_counter;  // kNone: kept outside the memory map
  std::array<int32_t, 5> erase_key;
  std::array<int32_t, 5> erase_counter;
};

// In zones 2 to 4 of this type the erase key follows the two code bytes directly (code at 1222,
// key at 1224), which leaves no byte for a code counter.
constexpr Map k1604{.base = {0, 27, 1227, 1488, 1749},
                    .code = {10, 21, 1222, 1483, 1744},
                    .code_counter = {12, 23, kNone, kNone, kNone},
                    .erase_key = {kNone, 24, 1224, 1485, 1746},
                    .erase_counter = {kNone, 26, 1226, 1487, 1748}};
constexpr Map k1604b{.base = {0, 27, 545, 1063, 1581},
                     .code = {10, 21, 539, 1057, 1575},
                     .code_counter = {12, 23, 541, 1059, 1577},
                     .erase_key = {kNone, 24, 542, 1060, 1578},
                     .erase_counter = {kNone, 26, 544, 1062, 1580}};

const Map& MapOf(const ChipCard& card) { return card.type == "AT88SC1604" ? k1604 : k1604b; }

// The bases ascend, so the last one not above the address names the zone: 1300 on an AT88SC1604 is
// zone 2, which starts at 1227. A zone's code, key and counters lie just below its base and so
// belong by address to the zone before; 1222 is in zone 1.
std::size_t ZoneOf(const ChipCard& card, std::size_t address) {
  const Map& map = MapOf(card);
  std::size_t zone = 0;
  for (std::size_t z = 0; z < map.base.size(); ++z) {
    if (address >= static_cast<std::size_t>(map.base[z])) zone = z;
  }
  return zone;
}

// Hides where the counter is kept, so Verify and Field can treat both cases alike. The pointer
// goes into a vector and holds only until that vector is resized.
uint8_t* CodeCounter(ChipCard& card, std::size_t zone) {
  const int32_t at = MapOf(card).code_counter[zone];
  return at == kNone ? &card.state.security[zone] : &card.memory[static_cast<std::size_t>(at)];
}

// Counts the ones from the lowest bit up. That equals the attempts left because a counter shifted
// down from 0xFF keeps its ones together at the bottom: 0x1F gives 5.
uint8_t Attempts(uint8_t counter) {
  uint8_t count = 0;
  while (counter & 1) {
    ++count;
    counter = static_cast<uint8_t>(counter >> 1);
  }
  return count;
}

// Bits 0 to 4 of the unlocked word stand for the zone codes and bits 8 to 12 for the erase keys;
// Verify sets and clears them with the same layout.
bool CodeUnlocked(const ChipCard& card, std::size_t zone) { return (card.state.unlocked & (1u << zone)) != 0; }
bool KeyUnlocked(const ChipCard& card, std::size_t zone) { return (card.state.unlocked & (1u << (8 + zone))) != 0; }
bool Frozen(const ChipCard& card, std::size_t zone) {
  return zone == 0 && (card.state.fuse != 0 || card.state.personalised);
}

Answer Read(ChipCard& card, const ChipRequest& request) {
  return ReadBytes(card.memory, request.address, request.length);
}

Answer Write(ChipCard& card, const ChipRequest& request) {
  const std::size_t zone = ZoneOf(card, request.address);
  // Access is checked before the range, so a request without the code is refused whatever its
  // length.
  if (!CodeUnlocked(card, zone) || Frozen(card, zone)) return Refused();
  return WriteBytes(&card.memory, request.address, request);
}

Answer Erase(ChipCard& card, const ChipRequest& request) {
  const std::size_t zone = ZoneOf(card, request.address);
  // Zone 0 has no erase key in either map, so its code takes that part. The other zones need their
  // key alone; their code is not asked for.
  const bool allowed = zone == 0 ? CodeUnlocked(card, 0) && !Frozen(card, 0) : KeyUnlocked(card, zone);
  if (!allowed || !request.data.empty()) return Refused();
  if (!InRange(card.memory, request.address, request.length)) return {kStatusOutOfRange, {}};
  std::fill_n(card.memory.begin() + static_cast<std::ptrdiff_t>(request.address), request.length, 0xFF);
  return {};
}

// Selector (0, zone × 16) names a code, (0, zone × 16 + 1) an erase key.
bool Selector(const ChipCard& card, const ChipRequest& request, std::size_t* zone, bool* key) {
  *zone = (request.address & 0xFF) / 16;
  *key = (request.address & 0x0F) == 1;
  // 0x20 names the code of zone 2 and 0x21 its erase key; 0x41 is the highest selector accepted.
  // The data must be two bytes, the size of every code and key, and the callers rely on that when
  // they compare or copy.
  if ((request.address >> 8) != 0 || *zone > 4 || (request.address & 0x0F) > 1 || request.data.size() != 2) {
    return false;
  }
  // Zone 0 has no erase key, so selector 0x01 is rejected. Callers may therefore index the map
  // without testing for kNone.
  return !*key || MapOf(card).erase_key[*zone] != kNone;
}

Answer Verify(ChipCard& card, const ChipRequest& request) {
  std::size_t zone = 0;
  bool key = false;
  if (!Selector(card, request, &zone, &key)) return {kStatusOutOfRange, {}};
  const Map& map = MapOf(card);
  const std::size_t secret = static_cast<std::size_t>(key ? map.erase_key[zone] : map.code[zone]);
  // Codes and erase keys each have their own counter, so wrong codes do not use up the attempts of
  // the key.
  uint8_t* counter = key ? &card.memory[static_cast<std::size_t>(map.erase_counter[zone])] : CodeCounter(card, zone);
  const uint32_t bit = 1u << (key ? 8 + zone : zone);
  // At 0 the comparison is skipped, so the right secret no longer helps.
  if (*counter == 0) return Reply({0});
  if (std::equal(request.data.begin(), request.data.end(), card.memory.begin() + static_cast<std::ptrdiff_t>(secret))) {
    *counter = 0xFF;
    // The access stays until a wrong presentation of the same secret clears its bit.
    card.state.unlocked |= bit;
    return Reply({kDone});
  }
  *counter = static_cast<uint8_t>(*counter >> 1);
  card.state.unlocked &= ~bit;
  // The first wrong try turns 0xFF into 0x7F and answers 7. At most 7 can be left after a failure,
  // so the answer cannot be mistaken for kDone, which is 8.
  return Reply({Attempts(*counter)});
}

Answer WriteSecret(ChipCard& card, const ChipRequest& request) {
  std::size_t zone = 0;
  bool key = false;
  if (!Selector(card, request, &zone, &key)) return {kStatusOutOfRange, {}};
  // The zone's code is what counts here, also when the secret being replaced is its erase key.
  if (!CodeUnlocked(card, zone)) return Reply({0});
  const Map& map = MapOf(card);
  const std::size_t at = static_cast<std::size_t>(key ? map.erase_key[zone] : map.code[zone]);
  std::copy(request.data.begin(), request.data.end(), card.memory.begin() + static_cast<std::ptrdiff_t>(at));
  return Reply({kDone});
}

Answer FuseLevel(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != 1 || request.data[0] > 1) return {kStatusOutOfRange, {}};
  // Taking the larger value means a later request with 0 cannot undo a 1.
  card.state.fuse = std::max(card.state.fuse, request.data[0]);
  return {};
}

Answer Personalise(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != 1) return {kStatusOutOfRange, {}};
  card.state.personalised = true;
  return {};
}

Answer ClearArea(ChipCard& card, const ChipRequest& request) {
  if (request.address != 1 || request.data.size() != 1 || (request.data[0] != 1 && request.data[0] != 2)) {
    return {kStatusOutOfRange, {}};
  }
  return Reply({static_cast<uint8_t>(CodeUnlocked(card, 0) ? 0 : 1)});
}

// For functions 5 and 6 the two address bytes are a selector, not a memory address.
constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 2, .any_card = false, .run = Read},
    {.function_id = 3, .command_width = 0, .address_width = 2, .any_card = false, .run = Write},
    {.function_id = 4, .command_width = 0, .address_width = 2, .any_card = false, .run = Erase},
    {.function_id = 5, .command_width = 0, .address_width = 2, .any_card = false, .run = Verify},
    {.function_id = 6, .command_width = 0, .address_width = 2, .any_card = false, .run = WriteSecret},
    {.function_id = 7, .command_width = 0, .address_width = 0, .any_card = false, .run = FuseLevel},
    {.function_id = 8, .command_width = 0, .address_width = 0, .any_card = false, .run = Personalise},
    {.function_id = 9, .command_width = 0, .address_width = 1, .any_card = false, .run = ClearArea},
    {.function_id = 10, .command_width = 0, .address_width = 1, .any_card = false, .run = ClearArea},
};

void Insert(ChipCard& card) {
  // Must be noted before the resize, after which the memory is no longer empty.
  const bool fresh = card.memory.empty();
  card.memory.resize(kMemory, 0xFF);
  // These counters are full after every insertion, even with memory that was handed in; the ones
  // inside the map keep what that memory holds.
  card.state.security.assign(5, 0xFF);
  if (!fresh) return;
  const Map& map = MapOf(card);
  // Only a fresh card gets the factory secrets. Its counters are already full from the 0xFF fill.
  for (std::size_t zone = 0; zone < 5; ++zone) {
    const std::size_t code = static_cast<std::size_t>(map.code[zone]);
    card.memory[code] = 0x16;  // factory codes and keys 16 04
    card.memory[code + 1] = 0x04;
    if (map.erase_key[zone] != kNone) {
      card.memory[static_cast<std::size_t>(map.erase_key[zone])] = 0x16;
      card.memory[static_cast<std::size_t>(map.erase_key[zone]) + 1] = 0x04;
    }
  }
}

std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t index) {
  // The index is the zone, and the arrays below have five entries. The limit applies to the fuse
  // as well, though the fuse does not depend on the zone.
  if (index < 0 || index > 4) return {};
  const std::size_t zone = static_cast<std::size_t>(index);
  const Map& map = MapOf(card);
  switch (which) {
    case OSTREL_SIM_CHIP_CODE: return Bytes(card.memory, static_cast<std::size_t>(map.code[zone]), 2);
    case OSTREL_SIM_CHIP_CODE_COUNTER: return {CodeCounter(card, zone), 1};
    case OSTREL_SIM_CHIP_ERASE_KEY:
      // Zone 0 has neither erase key nor erase counter and gives an empty span for both.
      return map.erase_key[zone] == kNone ? std::span<uint8_t>{}
                                          : Bytes(card.memory, static_cast<std::size_t>(map.erase_key[zone]), 2);
    case OSTREL_SIM_CHIP_ERASE_COUNTER:
      return map.erase_counter[zone] == kNone
                 ? std::span<uint8_t>{}
                 : Bytes(card.memory, static_cast<std::size_t>(map.erase_counter[zone]), 1);
    case OSTREL_SIM_CHIP_FUSE: return {&card.state.fuse, 1};
    default: return {};
  }
}

}  // namespace

const ChipModel kAt88sc1604Chip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
