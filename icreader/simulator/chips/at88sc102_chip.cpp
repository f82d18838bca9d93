// AT88SC102 secure memory. Byte addresses as the card program maps them:
// zone 0 from 0 (security code at 10, its attempt counter at 12), zone 1
// from 22 (its erase key at 86), zone 2 from 92 (its erase key at 156 and
// the 128-bit erase counter at 160). Writes and erases need the security
// code presented; four wrong codes lock the card; after the fuse is blown or
// the card personalised, zone 0 no longer changes.
#include <algorithm>

#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

constexpr std::string_view kTypes[] = {"AT88SC102"};
constexpr std::size_t kMemory = 180;
constexpr std::size_t kCode = 10;
// The counter takes two bytes, high byte first, as Counter and SetCounter read and write it.
constexpr std::size_t kCounter = 12;
constexpr std::size_t kZone1 = 22;
constexpr std::size_t kKey1 = 86;
constexpr std::size_t kKey2 = 156;
constexpr std::size_t kEraseCounter = 160;
constexpr std::size_t kEraseCounterBytes = 16;
// The compare and secret-write functions answer with this byte on success and with 0 otherwise;
// neither outcome changes the status of the answer.
constexpr uint8_t kAccepted = 4;
constexpr uint32_t kCodeUnlocked = 1;

uint16_t Counter(const ChipCard& card) {
  return static_cast<uint16_t>(card.memory[kCounter] << 8 | card.memory[kCounter + 1]);
}
void SetCounter(ChipCard& card, uint16_t value) {
  card.memory[kCounter] = static_cast<uint8_t>(value >> 8);
  card.memory[kCounter + 1] = static_cast<uint8_t>(value);
}
// Attempts left: the counter's leading ones, from 0xFFFF (4) down to 0x0FFF.
bool Locked(const ChipCard& card) { return (Counter(card) & 0xF000) == 0; }
bool Unlocked(const ChipCard& card) { return (card.state.unlocked & kCodeUnlocked) != 0; }
// The start address decides: a request from 21 is in zone 0 and frozen, one from 22 is not.
bool Frozen(const ChipCard& card, std::size_t address) {
  return (card.state.fuse != 0 || card.state.personalised) && address < kZone1;
}

// The size is compared first, so data of the wrong length counts as a mismatch and std::equal
// covers exactly the stored secret.
bool Matches(const ChipCard& card, std::size_t address, const ChipRequest& request, std::size_t length) {
  return request.data.size() == length && std::equal(request.data.begin(), request.data.end(),
                                                     card.memory.begin() + static_cast<std::ptrdiff_t>(address));
}

Answer Read(ChipCard& card, const ChipRequest& request) {
  Answer answer = ReadBytes(card.memory, request.address, request.length);
  // The security code reads as ones until it has been presented.
  for (std::size_t i = 0; i < answer.data.size(); ++i) {
    // The mask goes by card address, so it also works when a read starts or ends in the middle of
    // the code. Only the answer is changed, not the memory, and a failed read has no data to mask.
    const std::size_t at = request.address + i;
    if (!Unlocked(card) && (at == kCode || at == kCode + 1)) answer.data[i] = 0xFF;
  }
  return answer;
}

Answer Write(ChipCard& card, const ChipRequest& request) {
  // The access check comes before the range check in WriteBytes, so without the code even an
  // address past the end is answered as refused.
  if (!Unlocked(card) || Frozen(card, request.address)) return Refused();
  return WriteBytes(&card.memory, request.address, request);
}

Answer Erase(ChipCard& card, const ChipRequest& request) {
  if (!Unlocked(card) || Frozen(card, request.address) || !request.data.empty()) return Refused();
  // std::fill_n does no checking of its own, so the range must be known to fit before it runs.
  if (!InRange(card.memory, request.address, request.length)) return {kStatusOutOfRange, {}};
  std::fill_n(card.memory.begin() + static_cast<std::ptrdiff_t>(request.address), request.length, 0xFF);
  return {};
}

Answer CompareCode(ChipCard& card, const ChipRequest& request) {
  // A locked card answers before the comparison, so even the right code no longer opens it.
  if (Locked(card)) return Reply({0});
  if (Matches(card, kCode, request, 2)) {
    // The right code gives back all four attempts.
    SetCounter(card, 0xFFFF);
    card.state.unlocked |= kCodeUnlocked;
    return Reply({kAccepted});
  }
  // Each wrong code moves the ones down by a bit: 0xFFFF, 0x7FFF, 0x3FFF, 0x1FFF, 0x0FFF. After
  // the fourth the top four bits are 0, which is what Locked tests.
  SetCounter(card, static_cast<uint16_t>(Counter(card) >> 1));
  // A wrong code also takes back the access an earlier right one gave.
  card.state.unlocked &= ~kCodeUnlocked;
  return Reply({0});
}

// The first erase key has no counter: a wrong key costs nothing, and without the security code
// even the right one is answered with 0.
Answer CompareKey1(ChipCard& card, const ChipRequest& request) {
  return Reply({static_cast<uint8_t>(Unlocked(card) && Matches(card, kKey1, request, 6) ? kAccepted : 0)});
}

Answer CompareKey2(ChipCard& card, const ChipRequest& request) {
  // The 16 counter bytes are used up from the front, and the first one that is not 0 is the
  // current one. CountDown clears one bit per wrong key (0xFF, 0xFE, 0xFC and so on), so a full
  // counter lasts for 128 of them.
  auto counter = card.memory.begin() + kEraseCounter;
  const auto left = std::find_if(counter, counter + kEraseCounterBytes, [](uint8_t b) { return b != 0; });
  // With the counter used up there is no byte left to count down, so this check must come before
  // *left is touched.
  if (!Unlocked(card) || left == counter + kEraseCounterBytes) return Reply({0, 0});
  // The right key leaves the counter as it is; only a mismatch costs a bit.
  if (Matches(card, kKey2, request, 4)) return Reply({kAccepted, 0});
  *left = CountDown(*left);
  return Reply({0, 0});
}

// Shared by the three secret writes. The exact length is required because the copy takes all of
// the data, and a longer secret would run into the bytes after it.
Answer WriteSecret(ChipCard& card, const ChipRequest& request, std::size_t address, std::size_t length) {
  if (!Unlocked(card) || request.data.size() != length) return Reply({0});
  std::copy(request.data.begin(), request.data.end(), card.memory.begin() + static_cast<std::ptrdiff_t>(address));
  return Reply({kAccepted});
}

Answer WriteCode(ChipCard& card, const ChipRequest& request) { return WriteSecret(card, request, kCode, 2); }
Answer WriteKey1(ChipCard& card, const ChipRequest& request) { return WriteSecret(card, request, kKey1, 6); }
Answer WriteKey2(ChipCard& card, const ChipRequest& request) { return WriteSecret(card, request, kKey2, 4); }

Answer FuseLevel(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != 1 || request.data[0] > 1) return {kStatusOutOfRange, {}};
  card.state.fuse = std::max(card.state.fuse, request.data[0]);  // a blown fuse stays blown
  return {};
}

Answer Personalise(ChipCard& card, const ChipRequest& request) {
  // One data byte must be present, but its value is not looked at. No function in the table below
  // takes the personalised state back.
  if (request.data.size() != 1) return {kStatusOutOfRange, {}};
  card.state.personalised = true;
  return {};
}

Answer ClearBit(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != 1 || (request.data[0] != 1 && request.data[0] != 2)) return {kStatusOutOfRange, {}};
  return Unlocked(card) ? Answer{} : Refused();
}

// Functions without an address still carry the two length bytes; a code or key follows them as the
// data.
constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 1, .any_card = false, .run = Read},
    {.function_id = 3, .command_width = 0, .address_width = 1, .any_card = false, .run = Write},
    {.function_id = 4, .command_width = 0, .address_width = 1, .any_card = false, .run = Erase},
    {.function_id = 5, .command_width = 0, .address_width = 0, .any_card = false, .run = CompareCode},
    {.function_id = 6, .command_width = 0, .address_width = 0, .any_card = false, .run = CompareKey1},
    {.function_id = 7, .command_width = 0, .address_width = 0, .any_card = false, .run = CompareKey2},
    {.function_id = 8, .command_width = 0, .address_width = 0, .any_card = false, .run = WriteCode},
    {.function_id = 9, .command_width = 0, .address_width = 0, .any_card = false, .run = WriteKey1},
    {.function_id = 10, .command_width = 0, .address_width = 0, .any_card = false, .run = WriteKey2},
    {.function_id = 11, .command_width = 0, .address_width = 0, .any_card = false, .run = FuseLevel},
    {.function_id = 12, .command_width = 0, .address_width = 0, .any_card = false, .run = Personalise},
    {.function_id = 13, .command_width = 0, .address_width = 0, .any_card = false, .run = ClearBit},
    {.function_id = 14, .command_width = 0, .address_width = 0, .any_card = false, .run = ClearBit},
};

void Insert(ChipCard& card) {
  if (!card.memory.empty()) {
    // An image that was handed in is cut or padded to the fixed size, because the counter and
    // secret functions index the memory without checks. Its own code and counters stay in force.
    card.memory.resize(kMemory, 0xFF);
    return;
  }
  // All ones also sets both counters to full: four code attempts and 128 erase key attempts.
  card.memory.assign(kMemory, 0xFF);
  card.memory[kCode] = 0xF0;  // factory security code F0 F0
  card.memory[kCode + 1] = 0xF0;
}

std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t index) {
  switch (which) {
    case OSTREL_SIM_CHIP_CODE: return Bytes(card.memory, kCode, 2);
    case OSTREL_SIM_CHIP_CODE_COUNTER: return Bytes(card.memory, kCounter, 2);
    // The index matters for the erase keys alone: 1 is the key of zone 1, any other value gives
    // that of zone 2.
    case OSTREL_SIM_CHIP_ERASE_KEY: return index == 1 ? Bytes(card.memory, kKey1, 6) : Bytes(card.memory, kKey2, 4);
    case OSTREL_SIM_CHIP_ERASE_COUNTER: return Bytes(card.memory, kEraseCounter, kEraseCounterBytes);
    case OSTREL_SIM_CHIP_FUSE: return {&card.state.fuse, 1};
    default: return {};
  }
}

}  // namespace

const ChipModel kAt88sc102Chip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
