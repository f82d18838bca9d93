// SLE4428 and SLE4442 protected memories: data, protection, the PSC and its
// error counter.
#include <bit>
#include <string_view>

#include "icreader/cards/counter_patterns.h"
#include "icreader/cards/family_pattern.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/program/download.h"

namespace ostrel::cards {

namespace {

// Serves two larger memory cards whose plain reads, writes and protection writes share one path:
// Chunked checks the range, selects the card and hands the transfer over to be probed and split.
// Reads with protection flags need their own loop, because each card byte yields two output bytes.
// Codes and counters use single-shot transfers instead, and PresentPsc also compares the card's
// reply. On the SLE4442, code and error counter come from one four-byte security area that
// ReadSecurityMemory fetches. The device argument is not used to choose a reader.
constexpr std::string_view k4428 = "SLE4428";
constexpr std::string_view k4442 = "SLE4442";
constexpr int32_t kChunk = 128;

// SLE4428: 1024 bytes, 2-byte addresses; error counter and PSC at the end.
constexpr int32_t k4428Size = 1024;
// Counter and PSC close the memory: 1021 is the counter, 1022 and 1023 the PSC, so ordinary writes
// that reach this far touch them too.
constexpr int32_t k4428Counter = 1021;
constexpr int32_t k4428Psc = 1022;
// The accepted reply differs per card, 8 here and 3 on the SLE4442, which is why PresentPsc takes
// it as an argument.
constexpr uint8_t k4428Accepted = 8;
constexpr Transfer k4428Write{.function_id = 2, .direction = Direction::kWrite, .address_width = 2};
constexpr Transfer k4428Read{.function_id = 3, .direction = Direction::kRead, .address_width = 2};
constexpr Transfer k4428ReadWithFlags{.function_id = 4, .direction = Direction::kRead, .address_width = 2};
constexpr Transfer k4428WriteProtected{.function_id = 5, .direction = Direction::kWrite, .address_width = 2};
constexpr Transfer k4428Protect{.function_id = 6, .direction = Direction::kWrite, .address_width = 2};
constexpr int32_t k4428VerifyPsc = 7;
constexpr int32_t k4428ChangePsc = 8;
// Card bytes per read with protection flags: 64, that is 128 output bytes.
constexpr int32_t kFlagChunk = 64;

// SLE4442: 256 bytes, 1-byte addresses; 32 protectable bytes.
constexpr int32_t k4442Size = 256;
// Protection writes are bounded by this value and not by the 256 bytes: offset 30 with length 3 is
// refused.
constexpr int32_t k4442Protectable = 32;
constexpr int32_t k4442ProtectionChunk = 16;
constexpr uint8_t k4442Accepted = 3;
constexpr Transfer k4442Write{.function_id = 2, .direction = Direction::kWrite, .address_width = 1};
constexpr Transfer k4442Read{.function_id = 3, .direction = Direction::kRead, .address_width = 1};
constexpr Transfer k4442ReadProtection{.function_id = 4, .direction = Direction::kRead, .address_width = 1};
constexpr Transfer k4442WriteProtection{.function_id = 5, .direction = Direction::kWrite, .address_width = 1};
// The security area is taken whole from its start, so the transfer has no address bytes.
constexpr Transfer k4442ReadSecurity{.function_id = 6, .direction = Direction::kRead, .address_width = 0};
constexpr int32_t k4442VerifyPsc = 7;
constexpr int32_t k4442ChangePsc = 8;

// Empty transfers are refused: the probe would still move one byte (for
// pwr_4442 an irreversible protection bit).
bool InMemory(int32_t size, int16_t offset, int16_t length) {
  // The sum is formed in int and cannot wrap: 1000 + 32767 gives 33767 and fails against 1024,
  // while 1000 + 24 just fits.
  return offset >= 0 && offset < size && length >= 1 && offset + length <= size;
}

// `size` is the limit of the area the command may touch, which can be smaller than the card.
// `chunk` is the most bytes one transfer carries.
int16_t Chunked(std::string_view card, int32_t size, const Transfer& transfer, int16_t offset, int16_t length,
                uint8_t* data, int32_t chunk = kChunk) {
  if (!InMemory(size, offset, length)) return kFailed;
  SelectChip(card);
  return ProbeAndChunk(transfer, static_cast<uint64_t>(offset), data, length, chunk);
}

// `data` must hold 2 × length bytes, since each card byte is followed by its flag.
int16_t ReadWithFlags(int16_t offset, int16_t length, uint8_t* data) {
  SelectChip(k4428);
  if (!InMemory(k4428Size, offset, length)) return kFailed;
  // The smallest probe is two bytes, one card byte and its flag. It goes into the caller's buffer
  // and is overwritten by the first real read.
  const TemplateOutcome probe = Move(k4428ReadWithFlags, static_cast<uint64_t>(offset), data, 2);
  if (probe.result != 0) {
    if (!ProgramMissing(probe)) return kFailed;
    ForceReinit();
  }
  int32_t address = offset;
  int32_t left = length;
  uint8_t* out = data;
  // Address and remainder advance by card bytes, the output by twice as much. Offset 100 with
  // length 150 reads 64 at 100, 64 at 164 and 22 at 228, filling 128 + 128 + 44 = 300 bytes.
  while (left > kFlagChunk) {
    if (Move(k4428ReadWithFlags, static_cast<uint64_t>(address), out, 2 * kFlagChunk).result != 0) return kFailed;
    address += kFlagChunk;
    left -= kFlagChunk;
    out += 2 * kFlagChunk;
  }
  // The loop stops at 64 or fewer, so at least one card byte is left for this read, and a length
  // of exactly 64 is handled here alone.
  if (Move(k4428ReadWithFlags, static_cast<uint64_t>(address), out, 2 * left).result != 0) return kFailed;
  // Flags sit at the odd indexes. A flag of 1 is reported as 0xFF, other values stay as read, and
  // data bytes equal to 1 are not touched.
  for (int32_t i = 1; i < 2 * length; i += 2) {
    if (data[i] == 1) data[i] = 0xFF;
  }
  return kDone;
}

int16_t PresentPsc(std::string_view card, int32_t function_id, const uint8_t* psc, int32_t length, uint8_t accepted) {
  SelectChip(card);
  uint8_t reply = 0;
  // The exchange runs once because a wrong PSC costs one of the card's limited tries, and a repeat
  // could cost another.
  if (ExchangeOnce(function_id, NoBlock(), psc, length, &reply, 1, 0).result != 0) return kFailed;
  // A completed exchange only means that the card answered; the reply byte says whether it took
  // the code.
  return Result(reply == accepted);
}

// Byte 0 holds the error counter, bytes 1 to 3 the PSC. rsc_4442 and rsct_4442 each pick their
// part.
int16_t ReadSecurityMemory(uint8_t bytes[4]) {
  SelectChip(k4442);
  return Result(MoveOnce(k4442ReadSecurity, 0, bytes, 4).result == 0);
}

}  // namespace

}  // namespace ostrel::cards

namespace cards = ostrel::cards;

int16_t KORVAN_STDCALL srd_4428(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Chunked(cards::k4428, cards::k4428Size, cards::k4428Read, offset, length, data);
}
int16_t KORVAN_STDCALL swr_4428(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Chunked(cards::k4428, cards::k4428Size, cards::k4428Write, offset, length, data);
}
int16_t KORVAN_STDCALL wrwpb_4428(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Chunked(cards::k4428, cards::k4428Size, cards::k4428WriteProtected, offset, length, data);
}
int16_t KORVAN_STDCALL pwr_4428(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Chunked(cards::k4428, cards::k4428Size, cards::k4428Protect, offset, length, data);
}
int16_t KORVAN_STDCALL rdwpb_4428(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::ReadWithFlags(offset, length, data);
}
int16_t KORVAN_STDCALL csc_4428(int32_t, int16_t length, uint8_t* psc) {
  if (length != 2) return cards::kFailed;
  return cards::PresentPsc(cards::k4428, cards::k4428VerifyPsc, psc, 2, cards::k4428Accepted);
}
int16_t KORVAN_STDCALL wsc_4428(int32_t, int16_t length, uint8_t* psc) {
  if (length != 2) return cards::kFailed;
  return cards::PresentPsc(cards::k4428, cards::k4428ChangePsc, psc, 2, cards::k4428Accepted);
}
int16_t KORVAN_STDCALL rsc_4428(int32_t, int16_t length, uint8_t* psc) {
  // The selection comes before the length test, so even a refused call selects the card.
  cards::SelectChip(cards::k4428);
  if (length != 2) return cards::kFailed;
  return cards::Result(cards::MoveOnce(cards::k4428Read, cards::k4428Psc, psc, 2).result == 0);
}
int16_t KORVAN_STDCALL rsct_4428(int32_t, int16_t* counter) {
  if (counter == nullptr) return cards::kFailed;
  cards::SelectChip(cards::k4428);
  uint8_t byte = 0;
  // On failure `counter` keeps the caller's value, unlike CountBits for the smaller cards.
  if (cards::MoveOnce(cards::k4428Read, cards::k4428Counter, &byte, 1).result != 0) return cards::kFailed;
  *counter = cards::EightStepCount(byte);
  return cards::kDone;
}
int16_t KORVAN_STDCALL chk_4428(int32_t) { return cards::CardCheck(cards::k4428); }

int16_t KORVAN_STDCALL srd_4442(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Chunked(cards::k4442, cards::k4442Size, cards::k4442Read, offset, length, data);
}
int16_t KORVAN_STDCALL swr_4442(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Chunked(cards::k4442, cards::k4442Size, cards::k4442Write, offset, length, data);
}
// With 16 bytes per transfer, protecting all 32 bytes takes two full pieces.
int16_t KORVAN_STDCALL pwr_4442(int32_t, int16_t offset, int16_t length, uint8_t* data) {
  return cards::Chunked(cards::k4442, cards::k4442Protectable, cards::k4442WriteProtection, offset, length, data,
                        cards::k4442ProtectionChunk);
}
int16_t KORVAN_STDCALL prd_4442(int32_t, int16_t length, uint8_t* protection) {
  // Four bytes are 32 bits, one for each protectable byte.
  if (length != 4) return cards::kFailed;
  cards::SelectChip(cards::k4442);
  return cards::Result(cards::MoveOnce(cards::k4442ReadProtection, 0, protection, 4).result == 0);
}
int16_t KORVAN_STDCALL csc_4442(int32_t, int16_t length, uint8_t* psc) {
  if (length != 3) return cards::kFailed;
  return cards::PresentPsc(cards::k4442, cards::k4442VerifyPsc, psc, 3, cards::k4442Accepted);
}
int16_t KORVAN_STDCALL wsc_4442(int32_t, int16_t length, uint8_t* psc) {
  if (length != 3) return cards::kFailed;
  cards::SelectChip(cards::k4442);
  // No reply byte is compared here, unlike in wsc_4428; the outcome of the transfer is the answer.
  return cards::Result(cards::SendOnce(cards::k4442ChangePsc, cards::NoBlock(), psc, 3).result == 0);
}
int16_t KORVAN_STDCALL rsc_4442(int32_t, int16_t length, uint8_t* psc) {
  if (length != 3) return cards::kFailed;
  uint8_t security[4] = {};
  if (cards::ReadSecurityMemory(security) != cards::kDone) return cards::kFailed;
  // The copy skips the counter byte and runs only after a good read, so a failed call leaves `psc`
  // unchanged.
  for (int i = 0; i < 3; ++i) psc[i] = security[i + 1];
  return cards::kDone;
}
int16_t KORVAN_STDCALL rsct_4442(int32_t, int16_t* counter) {
  if (counter == nullptr) return cards::kFailed;
  uint8_t security[4] = {};
  if (cards::ReadSecurityMemory(security) != cards::kDone) return cards::kFailed;
  *counter = static_cast<int16_t>(std::popcount(static_cast<unsigned>(security[0] & 0x07)));
  return cards::kDone;
}
int16_t KORVAN_STDCALL chk_4442(int32_t) { return cards::CardCheck(cards::k4442); }
