/*
 * Takes a key from host text to the form sent to the encoder, and back from the scrambled form.
 * The two scramble directions must stay exact inverses under the same tables.
 */
#include "lockcard/card/card_key.h"

#include <algorithm>

#include "lockcard/card/hex_digits.h"

namespace keslo {
namespace {

uint8_t ReverseBits(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | ((b >> i) & 1) << (7 - i));
  return r;
}

}  // namespace

KeyBytes ParseKeyText(const char* text) {
  KeyBytes key{};
  ParseHexDigits(text, key);
  return key;
}

std::array<uint8_t, 6> Diversifier(const CardSerial& serial, const DiversifyMap& map) {
  std::array<uint8_t, 6> d{};
  unsigned word = 0;  // 12 bits, three from each UID byte, u0 first
  for (int i = 0; i < 4; ++i) {
    const uint8_t u = serial.uid[i];
    uint8_t mapped = 0;
    for (int bit = 7; bit >= 0; --bit) {
      const int v = (u >> bit) & 1;
      // A negative target sends the bit to the shared word; any other target is the bit's new
      // position in the mapped byte.
      if (map.target[bit] < 0) {
        word = word << 1 | static_cast<unsigned>(v);
      } else {
        mapped = static_cast<uint8_t>(mapped | v << map.target[bit]);
      }
    }
    // UID byte 0 ends up in d[3] and byte 3 in d[0].
    d[3 - i] = mapped;
  }
  word &= 0xFFF;
  d[4] = static_cast<uint8_t>((serial.check & 0xF0) | (word >> 8));
  d[5] = static_cast<uint8_t>(word & 0xFF);
  return d;
}

KeyBytes DiversifyKey(const KeyBytes& key, const CardSerial& serial, const DiversifyMap& map) {
  const auto d = Diversifier(serial, map);
  KeyBytes out;
  for (int j = 0; j < 6; ++j) out[j] = static_cast<uint8_t>(key[j] ^ d[j]);
  return out;
}

KeyBytes ScrambleKey(const KeyBytes& key, const ScrambleTables& tables) {
  KeyBytes out;
  // Bytes and bits are both reversed, so 0x01 in key[0] becomes 0x80 in out[5].
  for (int j = 0; j < 6; ++j) out[5 - j] = ReverseBits(key[j]);
  for (int j = 0; j < 6; ++j) {
    out[j] = static_cast<uint8_t>((out[j] ^ tables.x[j]) + tables.a[j]);
  }
  return out;
}

KeyBytes UnscrambleKey(const KeyBytes& key, const ScrambleTables& tables) {
  KeyBytes mid;
  // The addition came last, so it is undone first, modulo 256, before the XOR.
  for (int j = 0; j < 6; ++j) mid[j] = static_cast<uint8_t>((key[j] - tables.a[j]) ^ tables.x[j]);
  KeyBytes out;
  for (int j = 0; j < 6; ++j) out[5 - j] = ReverseBits(mid[j]);
  return out;
}

}  // namespace keslo
