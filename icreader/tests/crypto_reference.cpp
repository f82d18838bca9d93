/*
 * Gives the tests byte-string helpers and expected cipher results by passing keys and blocks to
 * the simulator's own crypto functions. The key length passed on selects the cipher, so the DES
 * wrappers cut the key to exactly 8 or 16 bytes first.
 */
#include "icreader/tests/crypto_reference.h"

#include <utility>

#include "icreader/simulator/sim_crypto.h"

namespace ostrel_test {

Bytes Hex(const char* text) {
  Bytes out;
  // Setting bit 0x20 folds upper case to lower, so 'A' and 'a' both give 10. Characters are not
  // validated: digits must come in pairs, with spaces just between pairs.
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (const char* p = text; p[0] != '\0';) {
    if (p[0] == ' ') {
      ++p;
      continue;
    }
    out.push_back(static_cast<uint8_t>(digit(p[0]) * 16 + digit(p[1])));
    p += 2;
  }
  return out;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes RefDes(const Bytes& key8, const Bytes& block, bool encrypt) {
  // Takes the first 8 bytes, so a 16-byte key may be passed to use its left half; a shorter key
  // breaks the precondition.
  return ostrel_sim::SimCipher(Bytes(key8.begin(), key8.begin() + 8), block, encrypt);
}

Bytes RefTripleDes(const Bytes& key16, const Bytes& block, bool encrypt) {
  return ostrel_sim::SimCipher(Bytes(key16.begin(), key16.begin() + 16), block, encrypt);
}

Bytes RefMac(const Bytes& key, const Bytes& iv, const Bytes& padded) {
  return ostrel_sim::SimMacChain(key, iv, padded);
}

Bytes Pad2(Bytes data) { return ostrel_sim::SimPad2(std::move(data)); }

Bytes RefEncrypt(const Bytes& key, const Bytes& block) {
  // Any length other than 16 means single DES with the first 8 bytes.
  return key.size() == 16 ? RefTripleDes(key, block, true) : RefDes(Bytes(key.begin(), key.begin() + 8), block, true);
}

}  // namespace ostrel_test
