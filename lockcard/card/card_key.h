// Sector keys: the host's key text, diversification by the card's UID and the
// scramble the encoder expects on every key it is sent.
#pragma once

#include <array>
#include <cstdint>

#include "lockcard/settings/keslo_settings.h"

namespace keslo {

using KeyBytes = std::array<uint8_t, 6>;

// The card serial as the library keeps it: four UID bytes in the order the
// encoder sent them and their XOR as the check byte.
struct CardSerial {
  std::array<uint8_t, 4> uid{};
  uint8_t check = 0;
};

// 12 hexadecimal digits, filled on the right with '0'; only the first 12
// characters count.
KeyBytes ParseKeyText(const char* text);

// XORs the key with the six diversifier bytes built from `serial`.
KeyBytes DiversifyKey(const KeyBytes& key, const CardSerial& serial, const DiversifyMap& map);
std::array<uint8_t, 6> Diversifier(const CardSerial& serial, const DiversifyMap& map);

KeyBytes ScrambleKey(const KeyBytes& key, const ScrambleTables& tables);
KeyBytes UnscrambleKey(const KeyBytes& key, const ScrambleTables& tables);

}  // namespace keslo
