// Reader commands that need no card program and no template.
#include <cstring>

#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/link/transport.h"

namespace ostrel {

namespace {

constexpr uint8_t kGetInfo = 3;
constexpr uint8_t kBeep = 5;
constexpr uint8_t kSafeFlag = 6;
constexpr uint8_t kGetMemory = 0x42;
constexpr uint8_t kCheckCard = 0x48;
constexpr int32_t kTimeoutMs = 1000;

// Transact reports through g_Status, not through a return value used here, so the result is
// derived from that global right after the call.
int32_t Run(uint8_t command, const uint8_t* data, uint16_t length, uint8_t* reply, uint16_t reply_length,
            int32_t timeout_ms) {
  Transact(command, 0, data, length, reply, reply_length, timeout_ms);
  return g_Status != status::kSuccess ? 1 : 0;
}

// The flag travels as a one-byte payload, 1 to set and 0 to clear, under the same command.
int32_t SetSafeFlag(uint8_t on) { return Run(kSafeFlag, &on, 1, nullptr, 0, kTimeoutMs); }

}  // namespace

}  // namespace ostrel

int32_t KORVAN_STDCALL gen_Beep(void) { return ostrel::Run(ostrel::kBeep, nullptr, 0, nullptr, 0, ostrel::kTimeoutMs); }

int32_t KORVAN_STDCALL gen_SetSafeFlag(void) { return ostrel::SetSafeFlag(1); }

int32_t KORVAN_STDCALL gen_ClearSafeFlag(void) { return ostrel::SetSafeFlag(0); }

int32_t KORVAN_STDCALL gen_CheckCard(int32_t /*device*/) {
  uint8_t answer = 0;
  if (ostrel::Run(ostrel::kCheckCard, nullptr, 0, &answer, 1, ostrel::kTimeoutMs) != 0) return 1;
  // The reader's answer replaces the success status of the exchange, so g_Status carries the card
  // check's result while the return value 0 says only that the exchange worked.
  g_Status = answer;
  return 0;
}

int32_t KORVAN_STDCALL gen_GetInfo(uint8_t* info72) {
  // Receiving into a local buffer keeps the caller's 72 bytes unchanged when the exchange fails,
  // and lets a null pointer still run the command.
  uint8_t info[72] = {};
  if (ostrel::Run(ostrel::kGetInfo, nullptr, 0, info, sizeof info, ostrel::kTimeoutMs) != 0) return 1;
  if (info72 != nullptr) std::memcpy(info72, info, sizeof info);
  return 0;
}

int32_t KORVAN_STDCALL gen_GetMemory(int32_t /*device*/) {
  uint8_t answer[2] = {};
  return ostrel::Run(ostrel::kGetMemory, nullptr, 0, answer, sizeof answer, 50);
}
