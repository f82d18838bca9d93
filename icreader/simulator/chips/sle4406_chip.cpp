// SLE4406: 13 bytes; the counter stages at 8 to 12 (byte 9 also counts the
// transport-code attempts left), the 3-byte transport code at 10. Writes only
// clear bits and need the transport code presented; a counter-byte operation
// at 9 to 12 reloads that byte with ones and takes the carry from the byte
// below it. A wrong transport code costs one attempt and is answered with
// status 0x35; with no attempt left the card is locked.
#include <algorithm>

#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

constexpr std::string_view kTypes[] = {"SLE4406"};
constexpr std::size_t kSize = 13;
constexpr std::size_t kFirstStage = 8;
constexpr std::size_t kAttempts = 9;
constexpr std::size_t kCode = 10;
constexpr uint32_t kCodeUnlocked = 1;

bool Unlocked(const ChipCard& card) { return (card.state.unlocked & kCodeUnlocked) != 0; }

Answer Read(ChipCard& card, const ChipRequest& request) {
  return ReadBytes(card.memory, request.address, request.length);
}

Answer Write(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != static_cast<std::size_t>(request.length) ||
      !InRange(card.memory, request.address, request.length)) {
    return {kStatusOutOfRange, {}};
  }
  if (!Unlocked(card) || card.state.personalised) return Refused();
  for (std::size_t i = 0; i < request.data.size(); ++i) card.memory[request.address + i] &= request.data[i];
  return {};
}

Answer CounterByte(ChipCard& card, const ChipRequest& request) {
  const std::size_t at = request.address;
  if (request.length != 0 || at <= kFirstStage || at >= kSize) return {kStatusOutOfRange, {}};
  if (!Unlocked(card) || card.memory[at - 1] == 0) return Refused();
  card.memory[at - 1] = CountDown(card.memory[at - 1]);
  card.memory[at] = 0xFF;
  return {};
}

Answer Personalise(ChipCard& card, const ChipRequest& request) {
  if (request.length != 0) return {kStatusOutOfRange, {}};
  card.state.personalised = true;
  return {};
}

Answer Present(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != 3) return {kStatusOutOfRange, {}};
  uint8_t& attempts = card.memory[kAttempts];
  if (attempts == 0) return Refused();
  if (std::equal(request.data.begin(), request.data.end(), card.memory.begin() + kCode)) {
    card.state.unlocked |= kCodeUnlocked;
    return {};
  }
  attempts = CountDown(attempts);
  card.state.unlocked &= ~kCodeUnlocked;
  return Refused();
}

constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 1, .any_card = false, .run = Read},
    {.function_id = 3, .command_width = 0, .address_width = 1, .any_card = false, .run = Write},
    {.function_id = 5, .command_width = 0, .address_width = 1, .any_card = false, .run = CounterByte},
    {.function_id = 6, .command_width = 0, .address_width = 0, .any_card = false, .run = Personalise},
    {.function_id = 7, .command_width = 0, .address_width = 0, .any_card = false, .run = Present},
};

void Insert(ChipCard& card) {
  const bool fresh = card.memory.empty();
  card.memory.resize(kSize, 0xFF);
  if (!fresh) return;
  card.memory[kCode] = 0x0F;  // factory transport code 0F 0F 0F
  card.memory[kCode + 1] = 0x0F;
  card.memory[kCode + 2] = 0x0F;
}

std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t) {
  switch (which) {
    case OSTREL_SIM_CHIP_CODE: return Bytes(card.memory, kCode, 3);
    case OSTREL_SIM_CHIP_CODE_COUNTER: return Bytes(card.memory, kAttempts, 1);
    default: return {};
  }
}

}  // namespace

const ChipModel kSle4406Chip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
