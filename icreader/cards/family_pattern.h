// What every memory-chip family export does: select its card type, make
// sure the reader holds that type's program, and move data through the
// template calls in one of four sequences. Results are the families' 0 / -1.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "icreader/generic/template_calls.h"
#include "icreader/program/download.h"

namespace ostrel::cards {

constexpr int16_t kDone = 0;
constexpr int16_t kFailed = -1;

inline int16_t Result(bool ok) { return ok ? kDone : kFailed; }

// Makes `card` the current card type (a new one clears g_Init) and loads
// its program unless it is already in the reader.
void SelectChip(std::string_view card);

// Big-endian address bytes of `value`, `width` bytes long.
std::vector<uint8_t> BigEndian(uint64_t value, std::size_t width);

inline ByteBlock Block(const std::vector<uint8_t>& bytes) { return {.bytes = bytes.data(), .size = bytes.size()}; }
inline ByteBlock NoBlock() { return {}; }

// One template call of a family, with everything but the address, the
// buffer position and the length fixed.
enum class Direction { kRead, kWrite };

struct Transfer {
  int32_t function_id;
  Direction direction;
  std::size_t address_width;  // bytes of the big-endian address block
};

// Runs `transfer` for `length` bytes at card address `address` from or to
// `buffer` (null for requests that carry only a count).
TemplateOutcome Move(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length);

// True when a failed call should be repeated after a new program download:
// the reader itself answered that it lacks the card program.
bool ProgramMissing(const TemplateOutcome& outcome);

// Probe-and-chunk: a one-byte probe, then chunks of `chunk` bytes from the
// caller's address, the last transfer between 1 and `chunk` bytes.
int16_t ProbeAndChunk(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length, int32_t chunk);

// Probe-then-whole: a probe of `probe_length` bytes, then the whole length.
int16_t ProbeThenWhole(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length,
                       int32_t probe_length = 1);

// Retry-once: the call, and once more after a new download when the reader
// lacked the program. `call` answers a TemplateOutcome.
template <typename Call>
TemplateOutcome RetryOnce(Call call) {
  TemplateOutcome outcome = call();
  if (outcome.result == 0 || !ProgramMissing(outcome)) return outcome;
  ForceReinit();
  return call();
}

// Retry-once forms of the single exchanges the families make.
TemplateOutcome MoveOnce(const Transfer& transfer, uint64_t address, uint8_t* buffer, int32_t length);
TemplateOutcome SendOnce(int32_t function_id, ByteBlock address, const uint8_t* send, int32_t send_length);
// gen_Authentication: `reply` is preset to `preset` before the exchange.
TemplateOutcome ExchangeOnce(int32_t function_id, ByteBlock address, const uint8_t* send, int32_t send_length,
                             uint8_t* reply, int32_t reply_length, uint8_t preset = 0);

// The card check of every chk_ export.
int16_t CardCheck(std::string_view card);

}  // namespace ostrel::cards
