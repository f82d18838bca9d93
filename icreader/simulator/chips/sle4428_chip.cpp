// SLE4428: 1024 bytes, each with its own protection bit (set for good), the
// error counter at 1021 and the 2-byte PSC at 1022. Writes need the PSC
// presented; eight wrong PSCs lock the card. The card program answers a PSC
// presentation with the attempts left (8 when it was right) and sends two
// bytes per card byte when asked for data with protection: the data, then 1
// for a protected byte or 0.
#include <algorithm>

#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

// Runs the SLE4428's functions on the card's memory, with one protection flag per byte in
// ChipState::protection at the same address. Insert sizes both, and the other functions index them
// on that basis. VerifyPsc sets the unlocked bit that Store, Protect and ChangePsc require, and
// Visible consults it to decide whether reads show the PSC. Data functions report failure through
// the status, whereas the two PSC functions put their result, 0 included, in a reply byte.
constexpr std::string_view kTypes[] = {"SLE4428"};
constexpr std::size_t kSize = 1024;
constexpr std::size_t kCounter = 1021;
constexpr std::size_t kPsc = 1022;
constexpr uint32_t kPscUnlocked = 1;

bool Unlocked(const ChipCard& card) { return (card.state.unlocked & kPscUnlocked) != 0; }

// Maps the counter to attempts by matching it against 0xFF shifted left: 0xFF gives 8, 0xFC gives
// 6, 0x80 gives 1. Zero, or a value outside this series such as 0x7F, counts as locked.
uint8_t Attempts(uint8_t counter) {
  uint8_t pattern = 0xFF;
  for (uint8_t count = 8; count > 0; --count, pattern = static_cast<uint8_t>(pattern << 1)) {
    if (counter == pattern) return count;
  }
  return 0;
}

// The caller must have checked the range, since the iterators are formed without a test.
std::vector<uint8_t> Visible(const ChipCard& card, std::size_t address, std::size_t length) {
  std::vector<uint8_t> bytes(card.memory.begin() + static_cast<std::ptrdiff_t>(address),
                             card.memory.begin() + static_cast<std::ptrdiff_t>(address + length));
  for (std::size_t i = 0; i < length; ++i) {
    // Only 1022 and 1023 are masked, and only in the copy; the error counter at 1021 stays
    // readable.
    if (address + i >= kPsc && !Unlocked(card)) bytes[i] = 0xFF;  // the PSC reads as ones
  }
  return bytes;
}

// Checks only the shape of the request. The unlocked bit and the protection flags are left to the
// callers.
bool Writable(const ChipCard& card, const ChipRequest& request) {
  return request.data.size() == static_cast<std::size_t>(request.length) &&
         InRange(card.memory, request.address, request.length);
}

Answer Read(ChipCard& card, const ChipRequest& request) {
  if (!InRange(card.memory, request.address, request.length)) return {kStatusOutOfRange, {}};
  return Reply(Visible(card, request.address, static_cast<std::size_t>(request.length)));
}

Answer ReadWithFlags(ChipCard& card, const ChipRequest& request) {
  // The length counts reply bytes, two per card byte: length 6 at address 10 covers bytes 10 to
  // 12. An odd length would split a pair and is rejected.
  const std::size_t bytes = static_cast<std::size_t>(request.length) / 2;
  if (request.length % 2 != 0 || !InRange(card.memory, request.address, static_cast<int32_t>(bytes))) {
    return {kStatusOutOfRange, {}};
  }
  const std::vector<uint8_t> data = Visible(card, request.address, bytes);
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < bytes; ++i) {
    out.push_back(data[i]);
    out.push_back(card.state.protection[request.address + i]);
  }
  return Reply(out);
}

// Writes unprotected bytes; with `protect` each written byte is protected.
Answer Store(ChipCard& card, const ChipRequest& request, bool protect) {
  // Comes before the range check, so a locked card answers "refused" even to a bad address.
  if (!Unlocked(card)) return Refused();
  if (!Writable(card, request)) return {kStatusOutOfRange, {}};
  for (std::size_t i = 0; i < request.data.size(); ++i) {
    const std::size_t at = request.address + i;
    // A protected byte is passed over without an error, and the bytes after it are still written.
    // The host has to read back to learn what was stored.
    if (card.state.protection[at] != 0) continue;
    card.memory[at] = request.data[i];
    if (protect) card.state.protection[at] = 1;
  }
  return {};
}

Answer Write(ChipCard& card, const ChipRequest& request) { return Store(card, request, false); }
Answer WriteProtected(ChipCard& card, const ChipRequest& request) { return Store(card, request, true); }

// Protects each byte whose stored value the host confirms.
Answer Protect(ChipCard& card, const ChipRequest& request) {
  if (!Unlocked(card)) return Refused();
  if (!Writable(card, request)) return {kStatusOutOfRange, {}};
  for (std::size_t i = 0; i < request.data.size(); ++i) {
    const std::size_t at = request.address + i;
    // A byte that differs is skipped silently and the rest still compared. Flags go from 0 to 1
    // here, never back.
    if (card.memory[at] == request.data[i]) card.state.protection[at] = 1;
  }
  return {};
}

Answer VerifyPsc(ChipCard& card, const ChipRequest& request) {
  uint8_t& counter = card.memory[kCounter];
  // A locked card answers 0 even to the right PSC. A PSC of the wrong size gets 0 as well but
  // costs no attempt.
  if (Attempts(counter) == 0 || request.data.size() != 2) return Reply({0});
  if (std::equal(request.data.begin(), request.data.end(), card.memory.begin() + kPsc)) {
    counter = 0xFF;
    card.state.unlocked |= kPscUnlocked;
  } else {
    // The cast drops the bit shifted out, keeping the counter in the series Attempts knows: 0xFE
    // becomes 0xFC, so 7 attempts become 6, and 0x80 becomes 0.
    counter = static_cast<uint8_t>(counter << 1);
    card.state.unlocked &= ~kPscUnlocked;
  }
  return Reply({Attempts(counter)});
}

Answer ChangePsc(ChipCard& card, const ChipRequest& request) {
  // The old PSC is not part of the request; having presented it earlier is what counts.
  if (!Unlocked(card) || request.data.size() != 2) return Reply({0});
  std::copy(request.data.begin(), request.data.end(), card.memory.begin() + kPsc);
  // The same 8 that VerifyPsc gives for a right PSC.
  return Reply({8});
}

// The PSC functions take no address because the PSC's place is fixed.
constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 2, .any_card = false, .run = Write},
    {.function_id = 3, .command_width = 0, .address_width = 2, .any_card = false, .run = Read},
    {.function_id = 4, .command_width = 0, .address_width = 2, .any_card = false, .run = ReadWithFlags},
    {.function_id = 5, .command_width = 0, .address_width = 2, .any_card = false, .run = WriteProtected},
    {.function_id = 6, .command_width = 0, .address_width = 2, .any_card = false, .run = Protect},
    {.function_id = 7, .command_width = 0, .address_width = 0, .any_card = false, .run = VerifyPsc},
    {.function_id = 8, .command_width = 0, .address_width = 0, .any_card = false, .run = ChangePsc},
};

void Insert(ChipCard& card) {
  // Taken before the resize, which would hide that the memory was empty. Shorter memory handed in
  // is padded with 0xFF, so if it ends before 1021 it still gets a full counter and the factory
  // PSC.
  const bool fresh = card.memory.empty();
  card.memory.resize(kSize, 0xFF);
  if (fresh) {
    card.memory[kCounter] = 0xFF;
    card.memory[kPsc] = 0xFF;  // factory PSC FF FF
    card.memory[kPsc + 1] = 0xFF;
  }
  // Done for memory handed in too, so each inserted card starts unprotected. The flags need the
  // full size because they are indexed by card address.
  card.state.protection.assign(kSize, 0);
}

std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t) {
  switch (which) {
    case OSTREL_SIM_CHIP_CODE: return Bytes(card.memory, kPsc, 2);
    case OSTREL_SIM_CHIP_CODE_COUNTER: return Bytes(card.memory, kCounter, 1);
    // Hands out the flags of the whole card, one byte each, whatever the index.
    case OSTREL_SIM_CHIP_PROTECTION: return card.state.protection;
    default: return {};
  }
}

}  // namespace

// The extern declaration in chip_model.h gives this const object external linkage; without it the
// name would be local to this file.
const ChipModel kSle4428Chip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
