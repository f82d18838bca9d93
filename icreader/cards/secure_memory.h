// AT88SC153 and AT88SC1608: one description per chip of its memory and
// configuration map, and the routines every export of both chips runs.
#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel::cards {

struct SecureMemory {
  std::string_view name;
  int32_t zones;
  int32_t zone_size;
  int32_t config_size;
  // AT88SC153: one address byte, zone × 64 + offset, the configuration zone
  // from 192. AT88SC1608: two address bytes (zone, offset); the
  // configuration zone is read as (0, offset) and written as (8, offset).
  bool two_byte_address;
  int32_t config_base;     // AT88SC153: card address of the configuration zone
  int32_t read_config_id;  // function IDs of configuration transfers
  int32_t write_config_id;
  uint8_t write_config_zone;  // AT88SC1608: first address byte of configuration writes
  // Fields of the configuration zone.
  int32_t access_registers;
  int32_t nc;
  int32_t attempt_counter;
  int32_t ci;
  int32_t ci_size;
  int32_t gc;
  int32_t password_base;  // password set i at base + 8 × i
  int32_t password_sets;
  uint8_t code_accepted;  // reply of a code presentation the card accepted
};

extern const SecureMemory k153;
extern const SecureMemory k1608;

constexpr int32_t kGcSize = 8;
constexpr int32_t kCodeSize = 3;

// Zone and configuration transfers: the selection, the checks, then a
// one-byte probe and the whole length.
int16_t ZoneTransfer(const SecureMemory& chip, bool write, int16_t zone, int16_t offset, int16_t length, uint8_t* data);
int16_t ConfigTransfer(const SecureMemory& chip, bool write, int16_t offset, int16_t length, uint8_t* data);
// Reads the attempt counter at configuration `offset` and decodes it.
int16_t ReadCounter(const SecureMemory& chip, int32_t offset, int16_t* counter);

// The authentication message (Q and the host answer) with function ID 11,
// in the current card section: no selection, no retry.
int16_t SendAuthenticationMessage(const uint8_t* message, int32_t length);

}  // namespace ostrel::cards
