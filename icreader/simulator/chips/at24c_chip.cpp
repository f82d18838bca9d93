// AT24C serial EEPROMs: plain memory of the chip's capacity.
#include "icreader/simulator/chips/chip_model.h"

namespace ostrel_sim {

namespace {

// The order carries meaning: Insert finds the capacity by counting entries, so each type must hold
// twice as much as the one before it, starting at 128 bytes.
constexpr std::string_view kTypes[] = {"AT24C01A", "AT24C02", "AT24C04",  "AT24C08",  "AT24C16",
                                       "AT24C32",  "AT24C64", "AT24C128", "AT24C256", "AT24C512"};

Answer Read(ChipCard& card, const ChipRequest& request) {
  return ReadBytes(card.memory, request.address, request.length);
}

Answer Write(ChipCard& card, const ChipRequest& request) { return WriteBytes(&card.memory, request.address, request); }

// Two address bytes reach 65536 bytes, exactly the capacity of the last type.
constexpr ChipOperation kOperations[] = {
    {.function_id = 2, .command_width = 0, .address_width = 2, .any_card = false, .run = Read},
    {.function_id = 3, .command_width = 0, .address_width = 2, .any_card = false, .run = Write},
};

// A card handed in without memory gets its whole capacity, erased.
void Insert(ChipCard& card) {
  if (!card.memory.empty()) return;
  // AT24C04 is the third entry, so the loop doubles twice before it stops: 128, 256, 512 bytes.
  std::size_t capacity = 128;
  for (std::string_view type : kTypes) {
    if (type == card.type) break;
    capacity *= 2;
  }
  card.memory.assign(capacity, 0xFF);
}

// These chips have no codes, counters or status to expose, so the span is empty for any field.
std::span<uint8_t> Field(ChipCard&, int32_t, int32_t) { return {}; }

}  // namespace

const ChipModel kAt24cChip{.card_types = kTypes, .operations = kOperations, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
