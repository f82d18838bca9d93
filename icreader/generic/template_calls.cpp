// gen_Read, gen_Write, gen_Authentication and gen_GetHexInfo: function
// blocks of the current card's section run as reader frames.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "icreader/context.h"
#include "icreader/generic/card_layer.h"
#include "icreader/generic/template_calls.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/transport.h"
#include "icreader/templates/function_template.h"

namespace ostrel {

namespace {

// The kind decides which template parameters add bytes and whether a reply is awaited: a write
// alone asks Transact for no reply bytes.
enum class CallKind { kRead, kWrite, kAuthentication };

// The caller's buffers of one template call. Null buffers add nothing.
struct CallArguments {
  CallKind kind;
  ByteBlock command{.bytes = nullptr, .size = ByteBlock::kUnbounded};
  ByteBlock address{.bytes = nullptr, .size = ByteBlock::kUnbounded};
  const uint8_t* send = nullptr;
  int32_t send_length = 0;
  int32_t reply_length = 0;
};

// Writes the high byte first: 300 (0x012C) at width 2 becomes 01 2C, and 16 at width 1 becomes 10.
// Widths above 2 also give two bytes.
void AppendLength(std::vector<uint8_t>* data, int32_t length, int32_t width) {
  if (width > 1) data->push_back(static_cast<uint8_t>(length >> 8));
  data->push_back(static_cast<uint8_t>(length));
}

void AppendBytes(std::vector<uint8_t>* data, const uint8_t* bytes, int32_t count) {
  if (bytes != nullptr && count > 0) data->insert(data->end(), bytes, bytes + count);
}

// False when the width asks for more bytes than the caller's block holds.
bool AppendBlock(std::vector<uint8_t>* data, ByteBlock block, int32_t width) {
  // The size matters only for a real pointer; a null block passes at any width and adds nothing.
  // An 8-byte block with width 10 is refused here instead of being read past its end. kUnbounded
  // is the largest size_t, so blocks of unknown size are never refused.
  if (block.bytes != nullptr && static_cast<std::size_t>(width) > block.size) return false;
  AppendBytes(data, block.bytes, width);
  return true;
}

// Adds one parameter's bytes to the frame data. Parameters that do not fit the call kind are
// skipped without failing: a read ignores the send buffer and send length, a write or
// authentication ignores the reply length. False comes only from a command or address block
// shorter than its width.
bool AppendParameter(std::vector<uint8_t>* data, const TemplateParameter& parameter, const CallArguments& call) {
  const bool sends = call.kind != CallKind::kRead;
  switch (parameter.name) {
    case ParameterName::kCommand: return AppendBlock(data, call.command, parameter.width);
    case ParameterName::kAddress: return AppendBlock(data, call.address, parameter.width);
    case ParameterName::kSendBuffer:
      if (sends) AppendBytes(data, call.send, call.send_length);
      break;
    case ParameterName::kSendLength:
      if (sends) AppendLength(data, call.send_length, parameter.width);
      break;
    case ParameterName::kReplyLength:
      if (!sends) AppendLength(data, call.reply_length, parameter.width);
      break;
    case ParameterName::kOther: break;
  }
  return true;
}

std::optional<FunctionTemplate> FindBlock(const std::string& info, int32_t function_id) {
  return FunctionTemplate::FindFunctionBlock(info, CurrentCardName(), function_id);
}

// Turns a template into one exchange: finds the current card's block in info.inf, reads the
// parameter count, appends the parameters in template order, then reads the timeout and calls
// Transact. Every early return answers `refused`, whose false `exchanged` tells the caller that
// g_Status does not describe this call.
TemplateOutcome RunTemplate(int32_t function_id, const CallArguments& call, uint8_t* reply) {
  const TemplateOutcome refused{.result = 1, .exchanged = false};
  // Both lengths are narrowed to 16 bits further on, so values outside 0 to 65535 are stopped
  // before they could wrap.
  if (call.send_length < 0 || call.send_length > 0xFFFF || call.reply_length < 0 || call.reply_length > 0xFFFF) {
    return refused;
  }
  const std::optional<std::string> info = Context().info.Contents();
  if (!info) return refused;
  std::optional<FunctionTemplate> block = FindBlock(*info, function_id);
  if (!block) return refused;
  int32_t count = 0;
  if (!block->ReadSendCount(&count)) return refused;
  std::vector<uint8_t> data;
  for (int32_t i = 0; i < count; ++i) {
    TemplateParameter parameter;
    if (!block->ReadParameter(&parameter)) return refused;
    if (!AppendParameter(&data, parameter, call)) return refused;
  }
  const int32_t timeout = block->ReadTimeout();
  // Anything over the frame limit is refused by the transport.
  const auto length = static_cast<uint16_t>(std::min<std::size_t>(data.size(), 0xFFFF));
  Transact(block->command(), block->sub(), data.data(), length, reply,
           call.kind == CallKind::kWrite ? 0 : static_cast<uint16_t>(call.reply_length), timeout);
  // `exchanged` is true once Transact has returned, even if it failed; `result` then tells whether
  // g_Status is 0.
  return {.result = g_Status != 0 ? 1 : 0, .exchanged = true};
}

ByteBlock Unsized(const uint8_t* bytes) { return {.bytes = bytes, .size = ByteBlock::kUnbounded}; }

}  // namespace

TemplateOutcome TemplateRead(int32_t function_id, ByteBlock command, ByteBlock address, uint8_t* reply,
                             int32_t reply_length) {
  const CallArguments call{
      .kind = CallKind::kRead, .command = command, .address = address, .reply_length = reply_length};
  return RunTemplate(function_id, call, reply);
}

TemplateOutcome TemplateWrite(int32_t function_id, ByteBlock command, ByteBlock address, const uint8_t* send,
                              int32_t send_length) {
  const CallArguments call{
      .kind = CallKind::kWrite, .command = command, .address = address, .send = send, .send_length = send_length};
  return RunTemplate(function_id, call, nullptr);
}

TemplateOutcome TemplateAuthentication(int32_t function_id, ByteBlock command, ByteBlock address, const uint8_t* send,
                                       int32_t send_length, uint8_t* reply, int32_t reply_length) {
  const CallArguments call{.kind = CallKind::kAuthentication,
                           .command = command,
                           .address = address,
                           .send = send,
                           .send_length = send_length,
                           .reply_length = reply_length};
  return RunTemplate(function_id, call, reply);
}

}  // namespace ostrel

int32_t KORVAN_STDCALL gen_Read(int32_t function_id, const uint8_t* command, const uint8_t* address, uint8_t* reply,
                                int32_t reply_length) {
  return ostrel::TemplateRead(function_id, ostrel::Unsized(command), ostrel::Unsized(address), reply, reply_length)
      .result;
}

int32_t KORVAN_STDCALL gen_Write(int32_t function_id, const uint8_t* command, const uint8_t* address,
                                 const uint8_t* send, int32_t send_length) {
  return ostrel::TemplateWrite(function_id, ostrel::Unsized(command), ostrel::Unsized(address), send, send_length)
      .result;
}

int32_t KORVAN_STDCALL gen_Authentication(int32_t function_id, const uint8_t* command, const uint8_t* address,
                                          const uint8_t* send, int32_t send_length, uint8_t* reply,
                                          int32_t reply_length) {
  return ostrel::TemplateAuthentication(function_id, ostrel::Unsized(command), ostrel::Unsized(address), send,
                                        send_length, reply, reply_length)
      .result;
}

int32_t KORVAN_STDCALL gen_GetHexInfo(int32_t function_id, uint8_t* first24, uint32_t* values4, uint8_t* second24,
                                      uint8_t* tail80) {
  const std::optional<std::string> info = ostrel::Context().info.Contents();
  if (!info) return 1;
  std::optional<ostrel::FunctionTemplate> block = ostrel::FindBlock(*info, function_id);
  if (!block) return 1;
  const int32_t timeout = block->ReadTimeout();
  // The 144 bytes are 24 + 4 x 4 + 24 + 80, the parts copied out below from offsets 0, 24, 40 and
  // 64.
  uint8_t reply[144] = {};
  ostrel::Transact(block->command(), block->sub(), nullptr, 0, reply, sizeof reply, timeout);
  // The caller's buffers are filled only past this point, so a failed exchange leaves them
  // unchanged.
  if (g_Status != 0) return 1;
  if (first24 != nullptr) std::memcpy(first24, reply, 24);
  if (values4 != nullptr) {
    for (int i = 0; i < 4; ++i) {
      const uint8_t* v = reply + 24 + 4 * i;
      // The values arrive low byte first: 10 27 00 00 gives 0x2710, or 10000. Each byte is widened
      // to uint32_t because, promoted to int, a shift by 24 could reach the sign bit.
      values4[i] = static_cast<uint32_t>(v[0]) | static_cast<uint32_t>(v[1]) << 8 | static_cast<uint32_t>(v[2]) << 16 |
                   static_cast<uint32_t>(v[3]) << 24;
    }
  }
  if (second24 != nullptr) std::memcpy(second24, reply + 40, 24);
  if (tail80 != nullptr) std::memcpy(tail80, reply + 64, 80);
  return 0;
}
