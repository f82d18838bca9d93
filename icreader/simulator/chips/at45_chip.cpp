// AT45 DataFlash: pages of 264 (AT45D041) or 528 (AT45DB161) bytes, a
// status byte, page erase and the page-group transfers of the card program
// (half a page per page of the group, running on across page ends).
#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

constexpr std::string_view kTypes[] = {"AT45D041", "AT45DB161"};
constexpr std::size_t kHalfPage = 132;

// A type other than AT45D041 gets the larger geometry here and in Pages, so a third entry in
// kTypes would need its own case in both.
std::size_t PageSize(const ChipCard& card) { return card.type == "AT45D041" ? 264 : 528; }
std::size_t Pages(const ChipCard& card) { return card.type == "AT45D041" ? 2048 : 4096; }

// Card address of (page, byte) when the transfer stays inside the page.
bool InPage(const ChipCard& card, uint64_t block, int32_t length, std::size_t* at) {
  // The four address bytes hold the page in the upper half and the byte within it in the lower
  // half. 0x00050010 is page 5, byte 16, which on an AT45D041 gives card address 5 × 264 + 16 =
  // 1336.
  const std::size_t page = static_cast<std::size_t>(block >> 16);
  const std::size_t byte = static_cast<std::size_t>(block & 0xFFFF);
  // The length comes from a two-byte field, so it is not negative and the cast keeps its value. On
  // failure *at is left as the caller set it.
  if (page >= Pages(card) || byte + static_cast<std::size_t>(length) > PageSize(card)) return false;
  *at = page * PageSize(card) + byte;
  return true;
}

Answer ReadInPage(ChipCard& card, const ChipRequest& request) {
  std::size_t at = 0;
  if (!InPage(card, request.address, request.length, &at)) return {kStatusOutOfRange, {}};
  return ReadBytes(card.memory, at, request.length);
}

Answer WriteInPage(ChipCard& card, const ChipRequest& request) {
  std::size_t at = 0;
  if (!InPage(card, request.address, request.length, &at)) return {kStatusOutOfRange, {}};
  return WriteBytes(&card.memory, at, request);
}

Answer Erase(ChipCard& card, const ChipRequest& request) {
  // Address and length count pages here, not bytes: address 3 with length 2 on an AT45D041 fills
  // 528 bytes from 792 on.
  const std::size_t first = static_cast<std::size_t>(request.address);
  const std::size_t count = static_cast<std::size_t>(request.length);
  if (!request.data.empty() || count == 0 || first + count > Pages(card)) return {kStatusOutOfRange, {}};
  std::fill_n(card.memory.begin() + static_cast<std::ptrdiff_t>(first * PageSize(card)), count * PageSize(card), 0xFF);
  return {};
}

Answer Status(ChipCard& card, const ChipRequest& request) {
  // The status is a single byte, and the caller has to ask for exactly that many.
  if (request.length != 1) return {kStatusOutOfRange, {}};
  return Reply({card.state.status_byte});
}

// Group block: page (2 bytes), byte (2 bytes), pages in the group (1 byte);
// each request moves half the group, group × 132 bytes.
bool GroupStart(const ChipCard& card, const ChipRequest& request, std::size_t* at) {
  // The five address bytes arrive as one number, the group in the lowest byte, so the shifts must
  // follow the address_width of functions 6 and 7. Page 2, byte 132, group 3 gives card address
  // 660; the 396 bytes from there end at 1056, the start of page 4.
  const std::size_t group = request.address & 0xFF;
  const std::size_t page = static_cast<std::size_t>(request.address >> 24);
  const std::size_t byte = static_cast<std::size_t>((request.address >> 8) & 0xFFFF);
  // Only groups of 3 or 7 pages, starting at either half of a 264-byte page, are accepted, so the
  // AT45DB161 has no group transfers.
  if ((group != 3 && group != 7) || (byte != 0 && byte != kHalfPage) || PageSize(card) != 264 ||
      static_cast<std::size_t>(request.length) != group * kHalfPage) {
    return false;
  }
  *at = page * PageSize(card) + byte;
  // The limit is the end of the memory, not of the page, because a group runs on into the
  // following pages.
  return *at + static_cast<std::size_t>(request.length) <= card.memory.size();
}

Answer ReadGroup(ChipCard& card, const ChipRequest& request) {
  std::size_t at = 0;
  if (!GroupStart(card, request, &at)) return {kStatusOutOfRange, {}};
  return ReadBytes(card.memory, at, request.length);
}

Answer WriteGroup(ChipCard& card, const ChipRequest& request) {
  std::size_t at = 0;
  if (!GroupStart(card, request, &at)) return {kStatusOutOfRange, {}};
  return WriteBytes(&card.memory, at, request);
}

// Identify is the one entry open to any inserted card, since its purpose is to tell the caller
// which type is there.
constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 4, .any_card = false, .run = ReadInPage},
    {.function_id = 3, .command_width = 0, .address_width = 4, .any_card = false, .run = WriteInPage},
    {.function_id = 4, .command_width = 0, .address_width = 2, .any_card = false, .run = Erase},
    {.function_id = 5, .command_width = 0, .address_width = 0, .any_card = false, .run = Status},
    {.function_id = 6, .command_width = 0, .address_width = 5, .any_card = false, .run = ReadGroup},
    {.function_id = 7, .command_width = 0, .address_width = 5, .any_card = false, .run = WriteGroup},
    {.function_id = 8, .command_width = 0, .address_width = 1, .any_card = true, .run = Identify},
};

void Insert(ChipCard& card) {
  // Memory that was handed in keeps its contents; the status byte is set in both cases.
  if (card.memory.empty()) card.memory.assign(Pages(card) * PageSize(card), 0xFF);
  card.state.status_byte = card.type == "AT45D041" ? 0x9C : 0xAC;  // ready, density bits
}

// The span refers to the card's own status byte, so a change made through it shows in what Status
// answers.
std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t) {
  if (which == OSTREL_SIM_CHIP_STATUS) return {&card.state.status_byte, 1};
  return {};
}

}  // namespace

const ChipModel kAt45Chip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
