/*
 * Carries a card program's function call to the model of the chip it was written for, and holds
 * the helpers the models share. RunChipFunction picks the model by program type, finds the
 * operation by its id, decodes the raw bytes with the widths the operation declares, and runs it
 * on the card in the reader. The helpers check ranges before they touch memory and report failure
 * through the status of the answer, so a model can return their result directly.
 */
#include "icreader/simulator/chips/chip_model.h"

#include <algorithm>

#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

constexpr const ChipModel* kModels[] = {&kAt24cChip,     &kAt45Chip,       &kAt88sc102Chip, &kAt88sc1604Chip,
                                        &kAt88sc153Chip, &kAt88sc1608Chip, &kSle4404Chip,   &kSle4406Chip,
                                        &kSle4428Chip,   &kSle4442Chip};

// The layout is command, address, two length bytes, then data, numbers high byte first. With no
// command and a two-byte address, 00 10 00 04 means address 16, length 4 and no data.
bool Decode(const ChipOperation& operation, const std::vector<uint8_t>& data, ChipRequest* request) {
  const std::size_t header = operation.command_width + operation.address_width + 2u;
  if (data.size() < header) return false;
  request->command.assign(data.begin(), data.begin() + operation.command_width);
  for (std::size_t i = 0; i < operation.address_width; ++i) {
    // Bytes are shifted into the existing value, so the request must come in with address 0.
    request->address = request->address << 8 | data[operation.command_width + i];
  }
  const std::size_t at = operation.command_width + operation.address_width;
  // Two unsigned bytes give 0 to 65535, so a decoded length is not negative.
  request->length = data[at] << 8 | data[at + 1];
  request->data.assign(data.begin() + static_cast<std::ptrdiff_t>(header), data.end());
  return true;
}

}  // namespace

const ChipModel* ChipModelFor(std::string_view card_type) {
  for (const ChipModel* model : kModels) {
    if (std::find(model->card_types.begin(), model->card_types.end(), card_type) != model->card_types.end()) {
      return model;
    }
  }
  return nullptr;
}

Answer RunChipFunction(SimReader& reader, const std::string& program_type, uint8_t function_id,
                       const std::vector<uint8_t>& data) {
  const ChipModel* model = ChipModelFor(program_type);
  if (model == nullptr) return {kStatusUnknownFunction, {}};
  const auto operation = std::find_if(model->operations.begin(), model->operations.end(),
                                      [&](const ChipOperation& op) { return op.function_id == function_id; });
  if (operation == model->operations.end()) return {kStatusUnknownFunction, {}};
  ChipRequest request;
  // Data too short for its header is answered like an unknown function.
  if (!Decode(*operation, data, &request)) return {kStatusUnknownFunction, {}};
  // Recorded before the card checks, so a request that then fails for a missing or wrong card is
  // in the list too, while one that could not be decoded is not.
  reader.chip_requests.push_back(
      {.function_id = function_id, .length = request.length, .address = static_cast<int64_t>(request.address)});
  if (!reader.card_present) return {kStatusWrongCard, {}};
  if (!operation->any_card && reader.card_type != program_type) return {kStatusWrongCard, {}};
  // The type passed on is that of the inserted card, which may differ from the program type when
  // any_card is set; Identify depends on this.
  ChipCard card{reader.card_type, reader.card_memory, reader.chip, &reader};
  return operation->run(card, request);
}

Answer Refused() { return {kStatusRefused, {}}; }

Answer Reply(std::vector<uint8_t> bytes) { return {0, std::move(bytes)}; }

bool InRange(const std::vector<uint8_t>& area, std::size_t address, int32_t length) {
  // Subtracting the address only after it is known to fit avoids the wrap that address + length
  // could have. A length of 0 at the very end is in range.
  return length >= 0 && address <= area.size() && static_cast<std::size_t>(length) <= area.size() - address;
}

Answer ReadBytes(const std::vector<uint8_t>& from, std::size_t address, int32_t length) {
  if (!InRange(from, address, length)) return {kStatusOutOfRange, {}};
  return Reply(std::vector<uint8_t>(from.begin() + static_cast<std::ptrdiff_t>(address),
                                    from.begin() + static_cast<std::ptrdiff_t>(address) + length));
}

Answer WriteBytes(std::vector<uint8_t>* to, std::size_t address, const ChipRequest& request) {
  // The length field must agree with the data actually sent; otherwise nothing is written.
  if (static_cast<std::size_t>(request.length) != request.data.size() || !InRange(*to, address, request.length)) {
    return {kStatusOutOfRange, {}};
  }
  std::copy(request.data.begin(), request.data.end(), to->begin() + static_cast<std::ptrdiff_t>(address));
  return {};
}

std::span<uint8_t> Bytes(std::vector<uint8_t>& area, std::size_t address, std::size_t length) {
  // Same overflow-proof order as in InRange, but failure gives an empty span.
  if (address > area.size() || length > area.size() - address) return {};
  return std::span<uint8_t>(area).subspan(address, length);
}

Answer Identify(ChipCard& card, const ChipRequest& request) {
  if (request.length != 1) return {kStatusOutOfRange, {}};
  // Stays 0 for an inserted card of a type not named below.
  uint8_t code = 0;
  if (card.type == "SLE4442") code = 1;
  if (card.type == "AT45D041") code = 2;
  if (card.type == "AT45DB161") code = 3;
  return Reply({code});
}

// Clears the lowest set bit: 0xF0 becomes 0xE0. A counter at 0 stays 0.
uint8_t CountDown(uint8_t counter) { return static_cast<uint8_t>(counter & (counter - 1)); }

}  // namespace ostrel_sim
