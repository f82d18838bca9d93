/*
 * Stores the reader's firmware version in the shared link state, where Accel45d_Enable and the
 * transport read it, so the probe has to come first.
 */
#include "icreader/link/firmware_probe.h"

#include <cstdint>

#include "icreader/context.h"
#include "icreader/include/ostrel.h"

namespace ostrel {

bool ProbeFirmware() {
  uint8_t info[72] = {};
  if (gen_GetInfo(info) != 0) return false;
  LinkState& link = Context().link;
  // Big-endian: bytes 0x03 0x11 give 0x0311, just above the threshold.
  link.firmware_version = static_cast<int16_t>(info[70] << 8 | info[71]);
  link.firmware_probed = true;
  if (link.firmware_version > kFirmwareThreshold) link.exchange_attempts = 1;
  return true;
}

}  // namespace ostrel

int32_t KORVAN_STDCALL Accel45d_Enable(int32_t /*device*/) {
  ostrel::LinkState& link = ostrel::Context().link;
  link.dataflash_acceleration = link.firmware_version > ostrel::kFirmwareThreshold;
  return link.dataflash_acceleration ? 1 : 0;
}
