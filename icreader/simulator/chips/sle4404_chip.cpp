// SLE4404: 52 bytes. User code at 8 with its error counter at 10 (bits 7 to
// 4, one cleared per wrong code), the protection byte at 14, the erase key
// at 40 with a 64-bit erase counter at 44. Writes only clear bits; erasing a
// byte sets it to ones. Writing and erasing need the user code presented,
// a code or key change too; personalisation freezes bytes 0 to 7. A wrong
// code or key is answered with status 0x35.
#include <algorithm>

#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

// Runs the SLE4404's functions on the card's memory vector, while the presented-code bit, the
// freeze flag and the fuse level sit in ChipState. Insert has to come first, because the other
// functions index fixed places and rely on the full size. After that a right user code given to
// Present sets the unlocked bit, and Write, EraseByte and WriteSecret refuse until it is set. The
// codes and counters share one memory with the data, so the address alone tells them apart.
constexpr std::string_view kTypes[] = {"SLE4404"};
constexpr std::size_t kSize = 52;
// First address past the frozen bytes: 7 is frozen, 8 is not.
constexpr std::size_t kFrozen = 8;
constexpr std::size_t kCode = 8;
constexpr std::size_t kCounter = 10;
constexpr std::size_t kKey = 40;
constexpr std::size_t kEraseCounter = 44;
constexpr std::size_t kEraseCounterBytes = 8;
// A mask within ChipState::unlocked, not a bit number.
constexpr uint32_t kCodeUnlocked = 1;

bool Unlocked(const ChipCard& card) { return (card.state.unlocked & kCodeUnlocked) != 0; }
// Testing one address is enough even for a longer write, since it runs upwards: starting at 8 or
// above it cannot reach a frozen byte, and starting below 8 it is refused whole.
bool Writable(const ChipCard& card, std::size_t address) {
  return Unlocked(card) && !(card.state.personalised && address < kFrozen);
}

Answer Read(ChipCard& card, const ChipRequest& request) {
  Answer answer = ReadBytes(card.memory, request.address, request.length);
  for (std::size_t i = 0; i < answer.data.size(); ++i) {
    const std::size_t at = request.address + i;
    // Masks the reply and leaves the card alone: four bytes read from 7 on a locked card show 7
    // and 10 as stored, 8 and 9 as 0xFF.
    if (!Unlocked(card) && at >= kCode && at < kCode + 2) answer.data[i] = 0xFF;  // hidden until presented
  }
  return answer;
}

Answer Write(ChipCard& card, const ChipRequest& request) {
  // A negative length becomes a huge size_t here and so never matches the data size.
  if (request.data.size() != static_cast<std::size_t>(request.length) ||
      !InRange(card.memory, request.address, request.length)) {
    return {kStatusOutOfRange, {}};
  }
  if (!Writable(card, request.address)) return Refused();
  // A 0 in the data clears a bit and a 1 leaves it: 0xF0 written with 0x3C becomes 0x30.
  for (std::size_t i = 0; i < request.data.size(); ++i) card.memory[request.address + i] &= request.data[i];
  return {};
}

Answer EraseByte(ChipCard& card, const ChipRequest& request) {
  // The bound must be tested here, as the byte is indexed directly below.
  if (request.length != 0 || request.address >= kSize) return {kStatusOutOfRange, {}};
  if (!Writable(card, request.address)) return Refused();
  card.memory[request.address] = 0xFF;
  return {};
}

Answer Personalise(ChipCard& card, const ChipRequest& request) {
  if (request.length != 0) return {kStatusOutOfRange, {}};
  card.state.personalised = true;
  return {};
}

Answer WriteSecret(ChipCard& card, const ChipRequest& request) {
  // The address picks the secret and with it the only length accepted; any other address gives 0
  // and is out of range.
  const std::size_t length = request.address == kCode ? 2 : request.address == kKey ? 4 : 0;
  if (length == 0 || request.data.size() != length) return {kStatusOutOfRange, {}};
  if (!Unlocked(card)) return Refused();
  // Copies instead of ANDing, so a new secret may set bits that the old one had clear.
  std::copy(request.data.begin(), request.data.end(),
            card.memory.begin() + static_cast<std::ptrdiff_t>(request.address));
  return {};
}

Answer Present(ChipCard& card, const ChipRequest& request) {
  const bool code = request.address == kCode;
  const std::size_t length = code ? 2 : request.address == kKey ? 4 : 0;
  if (length == 0 || request.data.size() != length) return {kStatusOutOfRange, {}};
  const bool right = std::equal(request.data.begin(), request.data.end(),
                                card.memory.begin() + static_cast<std::ptrdiff_t>(request.address));
  if (code) {
    uint8_t& counter = card.memory[kCounter];
    // Tested before the comparison counts, so with the upper four bits used up even the right code
    // is refused.
    if ((counter & 0xF0) == 0) return Refused();
    if (right) {
      counter |= 0xF0;
      card.state.unlocked |= kCodeUnlocked;
      return {};
    }
    // Counts in the upper half only and keeps the lower: 0xF0 goes to 0xE0, 0xC0, 0x80 and 0x00,
    // which makes four attempts. The wrong code also takes back an earlier unlock.
    counter = static_cast<uint8_t>((CountDown(counter >> 4) << 4) | (counter & 0x0F));
    card.state.unlocked &= ~kCodeUnlocked;
    return Refused();
  }
  auto counter = card.memory.begin() + kEraseCounter;
  // The counter is used up byte by byte from 44, the first non-zero byte paying for the next wrong
  // key. Eight bytes of 0xFF thus last for 64 wrong keys.
  const auto left = std::find_if(counter, counter + kEraseCounterBytes, [](uint8_t b) { return b != 0; });
  if (left == counter + kEraseCounterBytes) return Refused();
  // A right key neither refills the erase counter nor touches the unlocked bit.
  if (right) return {};
  *left = CountDown(*left);
  return Refused();
}

Answer FuseLevel(ChipCard& card, const ChipRequest& request) {
  if (request.command.size() != 1 || request.length != 0) return {kStatusOutOfRange, {}};
  // The level can only rise: 1 followed by 0 stays 1.
  card.state.fuse = std::max(card.state.fuse, request.command[0]);
  return {};
}

constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 1, .any_card = false, .run = Read},
    {.function_id = 3, .command_width = 0, .address_width = 1, .any_card = false, .run = Write},
    {.function_id = 4, .command_width = 0, .address_width = 1, .any_card = false, .run = EraseByte},
    {.function_id = 5, .command_width = 0, .address_width = 0, .any_card = false, .run = Personalise},
    {.function_id = 6, .command_width = 0, .address_width = 1, .any_card = false, .run = WriteSecret},
    {.function_id = 7, .command_width = 0, .address_width = 1, .any_card = false, .run = Present},
    {.function_id = 8, .command_width = 1, .address_width = 0, .any_card = false, .run = FuseLevel},
};

void Insert(ChipCard& card) {
  // Must be read before the resize, after which the memory is no longer empty. Memory handed in
  // keeps its contents, padded with 0xFF or cut to 52 bytes, and gets no factory values.
  const bool fresh = card.memory.empty();
  card.memory.resize(kSize, 0xFF);
  if (!fresh) return;
  card.memory[kCode] = 0xF0;  // factory user code F0 F0, counter full
  card.memory[kCode + 1] = 0xF0;
  card.memory[kCounter] = 0xF0;
}

// There is one code and one key, so the index is ignored.
std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t) {
  switch (which) {
    case OSTREL_SIM_CHIP_CODE: return Bytes(card.memory, kCode, 2);
    case OSTREL_SIM_CHIP_CODE_COUNTER: return Bytes(card.memory, kCounter, 1);
    case OSTREL_SIM_CHIP_ERASE_KEY: return Bytes(card.memory, kKey, 4);
    case OSTREL_SIM_CHIP_ERASE_COUNTER: return Bytes(card.memory, kEraseCounter, kEraseCounterBytes);
    case OSTREL_SIM_CHIP_FUSE: return {&card.state.fuse, 1};
    default: return {};
  }
}

}  // namespace

const ChipModel kSle4404Chip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
