// Simulated memory chips behind the card programs of the test installation.
//
// A card program's chip functions arrive as command 0x51 with the function
// ID as sub byte. Their data is laid out as the test installation's info.inf
// writes it: the command bytes, the address block (both of the widths the
// operation names), a 2-byte length (reply length for reads, send length
// otherwise), then any send data. Each family fills a const table of
// operations in its own file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "icreader/simulator/chips/chip_state.h"
#include "icreader/simulator/sim_reader.h"

namespace ostrel_sim {

constexpr uint8_t kChipCommand = 0x51;

// Status bytes a card program answers besides 0.
constexpr uint8_t kStatusNoProgram = 0x31;
constexpr uint8_t kStatusWrongCard = 0x32;
constexpr uint8_t kStatusOutOfRange = 0x33;
constexpr uint8_t kStatusUnknownFunction = 0x34;
constexpr uint8_t kStatusRefused = 0x35;  // the chip refused (locked, frozen, not unlocked)

// The card in the reader as a chip function sees it.
struct ChipCard {
  const std::string& type;
  std::vector<uint8_t>& memory;
  ChipState& state;
  SimReader* reader = nullptr;  // for chip faults; null outside a request
};

struct ChipRequest {
  uint64_t address = 0;
  int32_t length = 0;
  std::vector<uint8_t> command;
  std::vector<uint8_t> data;
};

struct ChipOperation {
  uint8_t function_id;
  uint8_t command_width;
  uint8_t address_width;
  // Runs whatever card is inserted (identification): the program serves
  // another type than the card's.
  bool any_card;
  Answer (*run)(ChipCard& card, const ChipRequest& request);
};

// Values the control interface sets and reads (OSTREL_SIM_CHIP_...): the
// bytes of `which` at `index` (zone or password set), or an empty span.
using ChipField = std::span<uint8_t> (*)(ChipCard& card, int32_t which, int32_t index);

struct ChipModel {
  std::span<const std::string_view> card_types;
  std::span<const ChipOperation> operations;
  // Gives a newly inserted card its layout and factory values; `memory`
  // already holds what the test handed in.
  void (*insert)(ChipCard& card);
  ChipField field;
};

// The model serving `card_type`, or null.
const ChipModel* ChipModelFor(std::string_view card_type);

// Decodes and runs one chip function for the card under a program of
// `program_type`, logging the request.
Answer RunChipFunction(SimReader& reader, const std::string& program_type, uint8_t function_id,
                       const std::vector<uint8_t>& data);

// Helpers for the family files.
Answer Refused();
Answer Reply(std::vector<uint8_t> bytes);
Answer ReadBytes(const std::vector<uint8_t>& from, std::size_t address, int32_t length);
Answer WriteBytes(std::vector<uint8_t>* to, std::size_t address, const ChipRequest& request);
bool InRange(const std::vector<uint8_t>& area, std::size_t address, int32_t length);
std::span<uint8_t> Bytes(std::vector<uint8_t>& area, std::size_t address, std::size_t length);
// The card-type code a card program's identification answers: 1 SLE4442,
// 2 AT45D041, 3 AT45DB161, 0 anything else.
Answer Identify(ChipCard& card, const ChipRequest& request);
// The eight-step counter: one set bit less (0xFF -> 0xFE -> 0xFC ... 0).
uint8_t CountDown(uint8_t counter);

extern const ChipModel kAt24cChip;
extern const ChipModel kAt45Chip;
extern const ChipModel kAt88sc102Chip;
extern const ChipModel kAt88sc1604Chip;
extern const ChipModel kAt88sc153Chip;
extern const ChipModel kAt88sc1608Chip;
extern const ChipModel kSle4404Chip;
extern const ChipModel kSle4406Chip;
extern const ChipModel kSle4428Chip;
extern const ChipModel kSle4442Chip;

}  // namespace ostrel_sim
