// The template calls as the card families use them: command and address
// blocks travel with their sizes, and the caller learns whether the reader
// was asked at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace ostrel {

// A caller's command or address block. A block of unknown size (the
// exported gen_ calls) is read as far as info.inf's width says.
struct ByteBlock {
  static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();
  const uint8_t* bytes = nullptr;
  std::size_t size = 0;
};

struct TemplateOutcome {
  int32_t result = 1;      // 0 success, 1 failure (as the gen_ calls answer)
  bool exchanged = false;  // a frame went to the reader; g_Status is its outcome
};

// gen_Read, gen_Write and gen_Authentication with sized blocks. A parameter
// width larger than its block fails the call before anything is sent.
TemplateOutcome TemplateRead(int32_t function_id, ByteBlock command, ByteBlock address, uint8_t* reply,
                             int32_t reply_length);
TemplateOutcome TemplateWrite(int32_t function_id, ByteBlock command, ByteBlock address, const uint8_t* send,
                              int32_t send_length);
TemplateOutcome TemplateAuthentication(int32_t function_id, ByteBlock command, ByteBlock address, const uint8_t* send,
                                       int32_t send_length, uint8_t* reply, int32_t reply_length);

}  // namespace ostrel
