// All library state that is not exported data, in one place.
//
// One instance lives from load to unload; every export works on it. Calls
// must be serialised by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "icreader/link/packet.h"
#include "icreader/templates/info_file.h"
#include "icreader/usb/usb_link.h"

namespace ostrel {

// Firmware versions above this one read replies in 64-byte pieces, make one
// exchange attempt and support direct framing; from this one on a ResetLink
// precedes every command packet.
constexpr int16_t kFirmwareThreshold = 0x310;
constexpr int16_t kDefaultFirmware = 0x300;
constexpr int32_t kDefaultAttempts = 3;

struct DiscoveredReader {
  uint8_t number = 0;           // last byte of its address 192.168.0.number
  std::array<uint8_t, 6> id{};  // the reader's own identifier
};

struct LinkState {
  int16_t firmware_version = kDefaultFirmware;
  int32_t exchange_attempts = kDefaultAttempts;
  bool packet_framing = true;           // Transact wraps frames in packets
  bool direct_mode_set = false;         // the reader was last switched to direct mode
  bool dataflash_acceleration = false;  // DataFlash commands may travel directly framed
  bool firmware_probed = false;         // ProbeFirmware ran since ic_init
  PacketHeaders headers;
  std::vector<DiscoveredReader> readers;
};

struct OstrelContext {
  UsbLink usb;
  LinkState link;
  InfoFile info;
};

OstrelContext& Context();

}  // namespace ostrel
