// SLE4404 and SLE4406 protected memories: codes, keys, counters and the
// protection byte.
#include <bit>
#include <cstring>
#include <string_view>

#include "icreader/cards/family_pattern.h"
#include "icreader/include/ostrel.h"
#include "icreader/program/download.h"

namespace ostrel::cards {

namespace {

// Gives hosts the calls for two small memory cards and reduces nearly every outcome to kDone or
// kFailed. A typical call checks its arguments, selects the chip and runs a transfer described by
// one of the Transfer constants at a fixed or given address. SLE4404 accesses first pass through
// Open4404, whose probe also reacts to a missing program. SLE4406 block reads and writes go
// through Whole4406, while its short calls select the chip and send a single command. The device
// argument selects nothing, so all calls work on the same reader.
constexpr std::string_view k4404 = "SLE4404";
constexpr std::string_view k4406 = "SLE4406";

// SLE4404: 52 bytes.
constexpr int32_t k4404Size = 52;
// The user code fills 8 and 9, so its counter follows at 10. The erase key fills 40 to 43 and its
// counter 44 to 51, which ends exactly at the card's 52 bytes.
constexpr int32_t kUserCode = 8;
constexpr int32_t kUserCounter = 10;
constexpr int32_t kProtectionByte = 14;
constexpr int32_t kEraseKey = 40;
constexpr int32_t kEraseCounter = 44;
// This is also the buffer size in CountBits, so no counter read there may be longer.
constexpr int32_t kEraseCounterBytes = 8;
constexpr Transfer k4404Read{.function_id = 2, .direction = Direction::kRead, .address_width = 1};
constexpr Transfer k4404Write{.function_id = 3, .direction = Direction::kWrite, .address_width = 1};
constexpr Transfer k4404EraseByte{.function_id = 4, .direction = Direction::kWrite, .address_width = 1};
constexpr int32_t k4404Personalise = 5;
constexpr Transfer k4404WriteSecret{.function_id = 6, .direction = Direction::kWrite, .address_width = 1};
// One command presents both secrets, and address and length tell them apart: 8 with two bytes is
// the user code, 40 with four bytes the erase key.
constexpr Transfer k4404Present{.function_id = 7, .direction = Direction::kWrite, .address_width = 1};
constexpr int32_t k4404FuseLevel = 8;

// SLE4406: 13 bytes.
constexpr int32_t k4406Size = 13;
constexpr int32_t k4406Counter = 9;
// The code takes the card's last three bytes, 10 to 12.
constexpr int32_t kTransportCode = 10;
constexpr Transfer k4406Read{.function_id = 2, .direction = Direction::kRead, .address_width = 1};
constexpr Transfer k4406Write{.function_id = 3, .direction = Direction::kWrite, .address_width = 1};
constexpr Transfer k4406CounterByte{.function_id = 5, .direction = Direction::kWrite, .address_width = 1};
constexpr int32_t k4406Personalise = 6;
constexpr int32_t k4406Present = 7;

// The int16_t values are widened to int before the addition, so the sum cannot wrap. On 52 bytes,
// offset 50 allows length 2 (50 + 2 = 52) but not 3. Length 0 is refused.
bool InMemory(int32_t size, int16_t offset, int16_t length) {
  return offset >= 0 && offset < size && length >= 1 && offset + length <= size;
}

// The selection and the one-byte read probe every SLE4404 export opens
// with; false when the export must answer -1.
bool Open4404(int32_t probe_address, uint8_t* into = nullptr) {
  SelectChip(k4404);
  uint8_t scratch = 0;
  const TemplateOutcome probe =
      Move(k4404Read, static_cast<uint64_t>(probe_address), into != nullptr ? into : &scratch, 1);
  // A failed probe ends the export unless the cause is a missing program. In that case true is
  // returned after ForceReinit without a second probe, so the probe byte may be unset and the
  // caller's own transfer shows whether the card answers.
  if (probe.result == 0) return true;
  if (!ProgramMissing(probe)) return false;
  ForceReinit();
  return true;
}

// Unlike Open4404 this does not look at why a transfer failed, so a missing program is simply
// kFailed here.
int16_t Once(const Transfer& transfer, int32_t address, uint8_t* data, int32_t length) {
  return Result(Move(transfer, static_cast<uint64_t>(address), data, length).result == 0);
}

// Reads the protection byte and writes it back with `keep` applied.
int16_t ClearProtectionBit(uint8_t keep) {
  if (!Open4404(kProtectionByte)) return kFailed;
  uint8_t byte = 0;
  // The probe byte went into Open4404's scratch, hence the second read. A failure must stop here:
  // `byte` starts at zero, and going on would write that zero to the card.
  if (Move(k4404Read, kProtectionByte, &byte, 1).result != 0) return kFailed;
  // The AND can only clear bits: 0xC0 becomes 0x40 with keep 0x7F and 0x80 with keep 0xBF.
  byte &= keep;
  return Once(k4404Write, kProtectionByte, &byte, 1);
}

// A read whose set bits are counted; the count is stored even when the read
// failed, over bytes that start at zero rather than at whatever the buffer
// held.
int16_t CountBits(const Transfer& transfer, int32_t address, int32_t length, uint8_t mask, int16_t* counter) {
  // `length` must not exceed these 8 bytes; the callers pass 1 or 8.
  uint8_t bytes[kEraseCounterBytes] = {};
  const int16_t result = Once(transfer, address, bytes, length);
  int16_t bits = 0;
  // The mask is applied to every byte: 0xB5 under 0xF0 leaves 0xB0 and adds 3.
  for (int32_t i = 0; i < length; ++i)
    bits = static_cast<int16_t>(bits + std::popcount(static_cast<unsigned>(bytes[i] & mask)));
  *counter = bits;
  // Callers need this result to judge the count, because a failed read that delivered nothing
  // stores 0, just like a counter without set bits.
  return result;
}

int16_t Whole4406(const Transfer& transfer, int16_t offset, int16_t length, uint8_t* data) {
  // The range is checked before the selection, so a refused call leaves the reader alone.
  if (!InMemory(k4406Size, offset, length)) return kFailed;
  SelectChip(k4406);
  return ProbeThenWhole(transfer, static_cast<uint64_t>(offset), data, length);
}

}  // namespace

}  // namespace ostrel::cards

namespace cards = ostrel::cards;

int16_t KORVAN_STDCALL srd_4404(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  if (!cards::InMemory(cards::k4404Size, offset, length)) return cards::kFailed;
  // The probe lands in the caller's buffer, so data[0] can change even when the call fails. The
  // read below fetches that byte again with the rest.
  if (!cards::Open4404(offset, data)) return cards::kFailed;
  return cards::Once(cards::k4404Read, offset, data, length);
}
int16_t KORVAN_STDCALL swr_4404(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  if (!cards::InMemory(cards::k4404Size, offset, length)) return cards::kFailed;
  // The probe is a read even though a write follows, so it changes nothing on the card.
  if (!cards::Open4404(offset)) return cards::kFailed;
  return cards::Once(cards::k4404Write, offset, data, length);
}
int16_t KORVAN_STDCALL ser_4404(int32_t, int16_t offset, int16_t length) {
  if (!cards::InMemory(cards::k4404Size, offset, length)) return cards::kFailed;
  if (!cards::Open4404(0)) return cards::kFailed;
  // Bytes are erased one by one with the address alone. The first failure ends the loop and
  // nothing is undone: for offset 16 and length 4, a failure at 18 leaves 16 and 17 erased and 19
  // untried.
  for (int32_t address = offset; address < offset + length; ++address) {
    if (cards::Once(cards::k4404EraseByte, address, nullptr, 0) != cards::kDone) return cards::kFailed;
  }
  return cards::kDone;
}
int16_t KORVAN_STDCALL csc_4404(int32_t, int16_t length, uint8_t* code) {
  // Here a wrong length is refused before the card is touched; the exports below that test the
  // length after Open4404 select and probe the card first.
  if (length != 2) return cards::kFailed;
  if (!cards::Open4404(0)) return cards::kFailed;
  return cards::Once(cards::k4404Present, cards::kUserCode, code, 2);
}
int16_t KORVAN_STDCALL wsc_4404(int32_t, int16_t length, uint8_t* code) {
  if (!cards::Open4404(0) || length != 2) return cards::kFailed;
  return cards::Once(cards::k4404WriteSecret, cards::kUserCode, code, 2);
}
int16_t KORVAN_STDCALL rsc_4404(int32_t, int16_t length, uint8_t* code) {
  if (!cards::Open4404(0) || length != 2) return cards::kFailed;
  return cards::Once(cards::k4404Read, cards::kUserCode, code, 2);
}
int16_t KORVAN_STDCALL rsct_4404(int32_t, int16_t* counter) {
  if (counter == nullptr || !cards::Open4404(cards::kUserCounter)) return cards::kFailed;
  // Just the upper four bits count, so the result lies between 0 and 4.
  return cards::CountBits(cards::k4404Read, cards::kUserCounter, 1, 0xF0, counter);
}
int16_t KORVAN_STDCALL cesc_4404(int32_t, int16_t length, uint8_t* key) {
  if (!cards::Open4404(0) || length != 4) return cards::kFailed;
  return cards::Once(cards::k4404Present, cards::kEraseKey, key, 4);
}
int16_t KORVAN_STDCALL wesc_4404(int32_t, int16_t length, uint8_t* key) {
  if (!cards::Open4404(0) || length != 4) return cards::kFailed;
  return cards::Once(cards::k4404WriteSecret, cards::kEraseKey, key, 4);
}
int16_t KORVAN_STDCALL resc_4404(int32_t, int16_t length, uint8_t* key) {
  if (!cards::Open4404(0) || length != 4) return cards::kFailed;
  return cards::Once(cards::k4404Read, cards::kEraseKey, key, 4);
}
int16_t KORVAN_STDCALL resct_4404(int32_t, int16_t* counter) {
  if (counter == nullptr || !cards::Open4404(0)) return cards::kFailed;
  // All bits of the eight bytes count, which gives 0 to 64.
  return cards::CountBits(cards::k4404Read, cards::kEraseCounter, cards::kEraseCounterBytes, 0xFF, counter);
}
// Clears bit 7 and writes the other seven back as read.
int16_t KORVAN_STDCALL clrpr_4404(int32_t) { return cards::ClearProtectionBit(0x7F); }
// Clears bit 6 in the same way.
int16_t KORVAN_STDCALL clrrd_4404(int32_t) { return cards::ClearProtectionBit(0xBF); }
int16_t KORVAN_STDCALL fakefus_4404(int32_t, int16_t level) {
  if (!cards::Open4404(0)) return cards::kFailed;
  // The low byte of `level` is what travels: 0x0101 is sent as 1.
  const uint8_t command[1] = {static_cast<uint8_t>(level)};
  return cards::Result(
      ostrel::TemplateWrite(cards::k4404FuseLevel, {.bytes = command, .size = 1}, cards::NoBlock(), nullptr, 0)
          .result == 0);
}
int16_t KORVAN_STDCALL psnl_4404(int32_t) {
  if (!cards::Open4404(0)) return cards::kFailed;
  return cards::Result(
      ostrel::TemplateWrite(cards::k4404Personalise, cards::NoBlock(), cards::NoBlock(), nullptr, 0).result == 0);
}
int16_t KORVAN_STDCALL chk_4404(int32_t) { return cards::CardCheck(cards::k4404); }

int16_t KORVAN_STDCALL srd_4406(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Whole4406(cards::k4406Read, offset, length, data);
}
int16_t KORVAN_STDCALL swr_4406(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Whole4406(cards::k4406Write, offset, length, data);
}
int16_t KORVAN_STDCALL csc_4406(int32_t, int16_t length, uint8_t* code) {
  if (length != 3) return cards::kFailed;
  cards::SelectChip(cards::k4406);
  // The code goes out as the data block of an authentication exchange with no reply buffer, so the
  // outcome of the exchange alone decides.
  return cards::Result(
      ostrel::TemplateAuthentication(cards::k4406Present, cards::NoBlock(), cards::NoBlock(), code, 3, nullptr, 0)
          .result == 0);
}
int16_t KORVAN_STDCALL rsc_4406(int32_t, int16_t length, uint8_t* code) {
  if (length != 3) return cards::kFailed;
  cards::SelectChip(cards::k4406);
  return cards::Once(cards::k4406Read, cards::kTransportCode, code, 3);
}
int16_t KORVAN_STDCALL rsct_4406(int32_t, int16_t* counter) {
  if (counter == nullptr) return cards::kFailed;
  cards::SelectChip(cards::k4406);
  return cards::CountBits(cards::k4406Read, cards::k4406Counter, 1, 0xFF, counter);
}
int16_t KORVAN_STDCALL eswc_4406(int32_t, int16_t address) {
  // Address 12 is the last of the 13 bytes. The command carries the address and no data.
  if (address < 8 || address > 12) return cards::kFailed;
  cards::SelectChip(cards::k4406);
  return cards::Once(cards::k4406CounterByte, address, nullptr, 0);
}
int16_t KORVAN_STDCALL wsc_4406(int32_t device, int16_t length, uint8_t* code) {
  if (length != 3) return cards::kFailed;
  if (swr_4406(device, cards::kTransportCode, 3, code) != cards::kDone) return cards::kFailed;
  // A completed write is not enough: the code is read back into a zeroed buffer, and the call
  // succeeds only if all three bytes match.
  uint8_t back[3] = {};
  if (srd_4406(device, cards::kTransportCode, 3, back) != cards::kDone) return cards::kFailed;
  return cards::Result(std::memcmp(back, code, 3) == 0);
}
int16_t KORVAN_STDCALL psnl_4406(int32_t) {
  cards::SelectChip(cards::k4406);
  return cards::Result(
      ostrel::TemplateWrite(cards::k4406Personalise, cards::NoBlock(), cards::NoBlock(), nullptr, 0).result == 0);
}
int16_t KORVAN_STDCALL chk_4406(int32_t) { return cards::CardCheck(cards::k4406); }
