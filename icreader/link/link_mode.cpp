/*
 * Switches the reader between packet and direct framing with 16-byte control messages and records
 * the mode in the shared link state. Transact calls SelectLinkMode before each command and then
 * follows packet_framing. The flags packet_framing and direct_mode_set have to change together
 * with the reader's mode, because later calls use them to decide whether a switch can be skipped.
 */
#include "icreader/link/link_mode.h"

#include <array>
#include <cstring>

#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"

namespace ostrel {

namespace {

constexpr int32_t kControlSize = 16;

using ControlMessage = std::array<uint8_t, kControlSize>;

ControlMessage Message(uint8_t first, uint8_t second) {
  ControlMessage message{};
  message[0] = first;
  message[1] = second;
  return message;
}

bool WriteControl(const ControlMessage& message, int32_t timeout_ms) {
  if (Context().usb.ControlWrite(message.data(), kControlSize, timeout_ms)) return true;
  g_Status = status::kWriteFailed;
  return false;
}

// Succeeds only when the first answer byte is 1. The flags are left to the callers, so a failed
// switch does not change them.
bool SwitchMode(uint8_t mode, int32_t write_timeout_ms, int32_t read_timeout_ms) {
  if (!WriteControl(Message(3, mode), write_timeout_ms)) return false;
  ControlMessage answer{};
  if (!Context().usb.ControlRead(answer.data(), kControlSize, read_timeout_ms)) {
    g_Status = status::kReadFailed;
    return false;
  }
  if (answer[0] != 1) {
    g_Status = status::kModeRefused;
    return false;
  }
  return true;
}

}  // namespace

bool CurrentCardIsDataFlash() {
  return std::strcmp(g_szCurCardName, "AT45D041") == 0 || std::strcmp(g_szCurCardName, "AT45DB161") == 0;
}

// Bypasses WriteControl, so a failed write leaves g_Status alone.
void ResetLink() { Context().usb.ControlWrite(Message(2, 0).data(), kControlSize, 50); }

bool SwitchToPacketMode() {
  if (!SwitchMode(0, 100, 100)) return false;
  Context().link.packet_framing = true;
  Context().link.direct_mode_set = false;
  return true;
}

bool SwitchToDirectMode() {
  if (!SwitchMode(1, 1000, 1000)) return false;
  Context().link.packet_framing = false;
  Context().link.direct_mode_set = true;
  return true;
}

void EnterPacketMode() {
  WriteControl(Message(3, 0), 1000);
  WriteControl(Message(3, 0), 1000);
  // The reader is in packet mode now; forget a direct mode set earlier, so a
  // later DataFlash command switches it again.
  Context().link.packet_framing = true;
  Context().link.direct_mode_set = false;
}

bool SelectLinkMode(uint8_t command) {
  LinkState& link = Context().link;
  // Direct framing needs both newer firmware and Accel45d_Enable; otherwise packets are used and
  // no control message is sent.
  if (link.firmware_version <= kFirmwareThreshold || !link.dataflash_acceleration) {
    link.packet_framing = true;
    return true;
  }
  const bool dataflash = CurrentCardIsDataFlash();
  if (command == kCardCommand) {
    // The flag spares a control exchange when the reader is already in the wanted mode.
    if (dataflash) return link.direct_mode_set || SwitchToDirectMode();
    return link.packet_framing || SwitchToPacketMode();
  }
  if (!link.packet_framing && !SwitchToPacketMode()) return false;
  if (dataflash) return SwitchToDirectMode();
  return true;
}

}  // namespace ostrel
