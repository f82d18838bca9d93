// The classic reader API: opening the reader, card presence, buzzer and card
// power.
#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/firmware_probe.h"
#include "icreader/link/link_mode.h"
#include "icreader/link/status.h"
#include "icreader/link/transport.h"

namespace ostrel {

namespace {

// Opens the one USB reader, resets the shared link state and offers simple card and power calls.
// The exports ignore the port, baud rate and duration they are given; success of a command is read
// from g_Status, which the last exchange leaves behind.
constexpr int32_t kDeviceHandle = 1;
constexpr uint8_t kCardPower = 2;

int32_t OpenReader() {
  OstrelContext& context = Context();
  uint8_t stale[128];
  // Drains leftover input so it is not mistaken for a reply; finding none is fine.
  context.usb.BulkRead(stale, sizeof stale, 80);
  ResetLink();
  // Defaults must be in place before ProbeFirmware runs last.
  context.link.firmware_version = kDefaultFirmware;
  context.link.firmware_probed = false;
  g_szCurCardName[0] = '\0';
  context.link.exchange_attempts = kDefaultAttempts;
  context.link.dataflash_acceleration = false;
  EnterPacketMode();
  g_Init = 0;
  gen_FileOpen();
  if (gen_BroadcastIP() != 0) return 0;
  return ProbeFirmware() ? kDeviceHandle : 0;
}

int16_t CardPower(uint8_t on) {
  Transact(kCardPower, 0, &on, 1, nullptr, 0, 1000);
  // Transact's own result is unused, so nothing may run between it and this test.
  return g_Status == status::kSuccess ? 0 : -1;
}

}  // namespace

}  // namespace ostrel

int32_t KORVAN_STDCALL ic_init(int32_t /*port*/, int32_t /*baud*/) { return ostrel::OpenReader(); }

int32_t KORVAN_STDCALL auto_init(int32_t /*port*/, int32_t /*baud*/) { return ostrel::OpenReader(); }

int16_t KORVAN_STDCALL ic_exit(int32_t /*device*/) {
  gen_Close();
  gen_FileClose();
  return 0;
}

int16_t KORVAN_STDCALL get_status(int32_t device, int16_t* state) {
  if (gen_CheckCard(device) != 0) return -1;
  // With any other status `*state` keeps the caller's value, so callers should preset it.
  if (state != nullptr) {
    if (g_Status == ostrel::status::kSuccess) *state = 1;
    if (g_Status == ostrel::status::kNoCard) *state = 0;
  }
  return 0;
}

int16_t KORVAN_STDCALL dv_beep(int32_t /*device*/, int32_t /*duration*/) { return gen_Beep() != 0 ? 1 : 0; }

int16_t KORVAN_STDCALL turn_on(int32_t /*device*/) { return ostrel::CardPower(1); }

int16_t KORVAN_STDCALL turn_off(int32_t /*device*/) { return ostrel::CardPower(0); }
