// Control messages and the choice of framing per command.
#pragma once

#include <cstdint>

namespace ostrel {

constexpr uint8_t kCardCommand = 'P';

// Decides the framing of `command` and switches the reader when needed.
// Answers false when a switch failed (g_Status says why).
bool SelectLinkMode(uint8_t command);

// Control message [2]; nothing is read back.
void ResetLink();
// [3, 0] and [3, 1] with the reader's acknowledgement read back; both update
// the framing flags only on success.
bool SwitchToPacketMode();
bool SwitchToDirectMode();
// [3, 0] twice, nothing read back; the reader is then in packet mode.
void EnterPacketMode();

// True when the current card is one of the DataFlash cards that may use
// direct framing.
bool CurrentCardIsDataFlash();

}  // namespace ostrel
