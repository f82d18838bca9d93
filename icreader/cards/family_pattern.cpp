/*
 * Turns a transfer description and a card address into template calls, and recovers when the
 * reader lacks the card program. Move builds the address block and picks the read or write call,
 * and the probing sequences and MoveOnce run through it. Recovery depends on the shared g_Status:
 * when a failed exchange left the missing-program status there, ForceReinit runs and the work goes
 * on or is repeated once. The transfers name no card themselves, so SelectChip has to come first.
 */
#include "icreader/cards/family_pattern.h"

#include <algorithm>

#include "icreader/generic/card_layer.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/program/download.h"

namespace ostrel::cards {

void SelectChip(std::string_view card) {
  // The name comes first because a new one clears g_Init; in the other order the previous card's
  // program would be ensured.
  SelectCardName(card);
  EnsureInitialised();
}

// Fills from the last byte backwards: 0x0310 at width 2 gives 03 10. Value bits above the width
// are dropped, and the width must not exceed 8 or the shift would pass 64 bits.
std::vector<uint8_t> BigEndian(uint64_t value, std::size_t width) {
  std::vector<uint8_t> bytes(width);
  for (std::size_t i = 0; i < width; ++i) bytes[width - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

TemplateOutcome Move(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length) {
  // The address block only points into this vector, so the vector has to outlive the template
  // call.
  const std::vector<uint8_t> block = BigEndian(address, transfer.address_width);
  const ByteBlock address_block = transfer.address_width == 0 ? NoBlock() : Block(block);
  if (transfer.direction == Direction::kRead) {
    return TemplateRead(transfer.function_id, NoBlock(), address_block, buffer, length);
  }
  return TemplateWrite(transfer.function_id, NoBlock(), address_block, buffer, length);
}

bool ProgramMissing(const TemplateOutcome& outcome) {
  // A stale 0x31 left by an earlier exchange must not trigger a download.
  return outcome.result != 0 && outcome.exchanged && g_Status == status::kProgramMissing;
}

namespace {

// The probe of both probing sequences: true when the sequence may go on.
bool Probe(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t probe_length) {
  // After a download the probe is not repeated; the first real transfer shows whether the program
  // now answers.
  const TemplateOutcome probe = Move(transfer, address, buffer, probe_length);
  if (probe.result == 0) return true;
  if (!ProgramMissing(probe)) return false;
  ForceReinit();
  return true;
}

}  // namespace

int16_t ProbeAndChunk(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length, int32_t chunk) {
  if (!Probe(transfer, address, buffer, 1)) return kFailed;
  int32_t position = 0;
  // The strict comparison leaves a full chunk for the final call: 16 bytes by 8 go as 8 and 8, 20
  // bytes as 8, 8 and 4.
  while (length - position > chunk) {
    if (Move(transfer, address + static_cast<uint64_t>(position), buffer == nullptr ? nullptr : buffer + position,
             chunk)
            .result != 0) {
      return kFailed;
    }
    position += chunk;
  }
  return Result(Move(transfer, address + static_cast<uint64_t>(position),
                     buffer == nullptr ? nullptr : buffer + position, length - position)
                    .result == 0);
}

int16_t ProbeThenWhole(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length,
                       int32_t probe_length) {
  if (!Probe(transfer, address, buffer, probe_length)) return kFailed;
  return Result(Move(transfer, address, buffer, length).result == 0);
}

TemplateOutcome MoveOnce(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length) {
  return RetryOnce([&] { return Move(transfer, address, buffer, length); });
}

TemplateOutcome SendOnce(int32_t function_id, ByteBlock address, const uint8_t* send, int32_t send_length) {
  return RetryOnce([&] { return TemplateWrite(function_id, NoBlock(), address, send, send_length); });
}

TemplateOutcome ExchangeOnce(int32_t function_id, ByteBlock address, const uint8_t* send, int32_t send_length,
                             uint8_t* reply, int32_t reply_length, uint8_t preset) {
  // A reply byte the exchange does not write keeps the preset, so callers pass a value that does
  // not mean success.
  std::fill_n(reply, reply_length, preset);
  return RetryOnce(
      [&] { return TemplateAuthentication(function_id, NoBlock(), address, send, send_length, reply, reply_length); });
}

int16_t CardCheck(std::string_view card) {
  SelectChip(card);
  if (gen_CheckCard(0) != 0) return kFailed;
  return Result(g_Status == 0);
}

}  // namespace ostrel::cards
