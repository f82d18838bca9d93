// SLE4442: 256 bytes, the first 32 protectable for good through a 32-bit
// protection memory (a cleared bit protects its byte), and a security memory
// of the error counter (3 bits) and the 3-byte PSC. Writes need the PSC
// presented; three wrong PSCs lock the card. The card program answers a
// PSC presentation with the attempts left (3 when it was right).
#include <algorithm>
#include <bit>

#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

constexpr std::string_view kTypes[] = {"SLE4442"};
constexpr std::size_t kSize = 256;
constexpr std::size_t kProtectable = 32;
constexpr uint32_t kPscUnlocked = 1;

bool Unlocked(const ChipCard& card) { return (card.state.unlocked & kPscUnlocked) != 0; }
bool Protected(const ChipCard& card, std::size_t address) {
  return address < kProtectable && (card.state.protection[address / 8] & (1u << (address % 8))) == 0;
}

Answer Read(ChipCard& card, const ChipRequest& request) {
  return ReadBytes(card.memory, request.address, request.length);
}

Answer Write(ChipCard& card, const ChipRequest& request) {
  if (!Unlocked(card)) return Refused();
  if (request.data.size() != static_cast<std::size_t>(request.length) ||
      !InRange(card.memory, request.address, request.length)) {
    return {kStatusOutOfRange, {}};
  }
  // Protected bytes keep their value; the chip does not report them.
  for (std::size_t i = 0; i < request.data.size(); ++i) {
    if (!Protected(card, request.address + i)) card.memory[request.address + i] = request.data[i];
  }
  return {};
}

Answer ReadProtection(ChipCard& card, const ChipRequest& request) {
  if (request.address != 0 || request.length != 4) return {kStatusOutOfRange, {}};
  return Reply(card.state.protection);
}

// Protects each byte whose stored value the host confirms.
Answer WriteProtection(ChipCard& card, const ChipRequest& request) {
  if (!Unlocked(card)) return Refused();
  if (request.data.size() != static_cast<std::size_t>(request.length) ||
      request.address + request.data.size() > kProtectable) {
    return {kStatusOutOfRange, {}};
  }
  for (std::size_t i = 0; i < request.data.size(); ++i) {
    const std::size_t at = request.address + i;
    if (card.memory[at] == request.data[i]) card.state.protection[at / 8] &= static_cast<uint8_t>(~(1u << (at % 8)));
  }
  return {};
}

Answer ReadSecurity(ChipCard& card, const ChipRequest& request) {
  if (request.length != 4) return {kStatusOutOfRange, {}};
  std::vector<uint8_t> bytes = card.state.security;
  if (!Unlocked(card)) std::fill(bytes.begin() + 1, bytes.end(), 0);  // the PSC reads as zeros
  return Reply(bytes);
}

Answer VerifyPsc(ChipCard& card, const ChipRequest& request) {
  uint8_t& counter = card.state.security[0];
  if ((counter & 0x07) == 0 || request.data.size() != 3) return Reply({0});
  if (std::equal(request.data.begin(), request.data.end(), card.state.security.begin() + 1)) {
    counter = 0x07;
    card.state.unlocked |= kPscUnlocked;
  } else {
    counter = CountDown(counter & 0x07);
    card.state.unlocked &= ~kPscUnlocked;
  }
  return Reply({static_cast<uint8_t>(std::popcount(static_cast<unsigned>(counter & 0x07)))});
}

Answer ChangePsc(ChipCard& card, const ChipRequest& request) {
  if (!Unlocked(card)) return Refused();
  if (request.data.size() != 3) return {kStatusOutOfRange, {}};
  std::copy(request.data.begin(), request.data.end(), card.state.security.begin() + 1);
  return {};
}

constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 1, .any_card = false, .run = Write},
    {.function_id = 3, .command_width = 0, .address_width = 1, .any_card = false, .run = Read},
    {.function_id = 4, .command_width = 0, .address_width = 1, .any_card = false, .run = ReadProtection},
    {.function_id = 5, .command_width = 0, .address_width = 1, .any_card = false, .run = WriteProtection},
    {.function_id = 6, .command_width = 0, .address_width = 0, .any_card = false, .run = ReadSecurity},
    {.function_id = 7, .command_width = 0, .address_width = 0, .any_card = false, .run = VerifyPsc},
    {.function_id = 8, .command_width = 0, .address_width = 0, .any_card = false, .run = ChangePsc},
    {.function_id = 9, .command_width = 0, .address_width = 1, .any_card = true, .run = Identify},
};

void Insert(ChipCard& card) {
  if (card.memory.empty()) card.memory.assign(kSize, 0xFF);
  card.memory.resize(kSize, 0xFF);
  card.state.protection.assign(4, 0xFF);
  card.state.security = {0x07, 0xFF, 0xFF, 0xFF};  // factory PSC FF FF FF
}

std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t) {
  switch (which) {
    case OSTREL_SIM_CHIP_CODE: return Bytes(card.state.security, 1, 3);
    case OSTREL_SIM_CHIP_CODE_COUNTER: return Bytes(card.state.security, 0, 1);
    case OSTREL_SIM_CHIP_PROTECTION: return card.state.protection;
    default: return {};
  }
}

}  // namespace

const ChipModel kSle4442Chip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
