// Reference ciphers from libcrypto (the simulated card's), to check the
// library's own DES schedule and rounds, and the way the card MACs chain
// their blocks, against.
#pragma once

#include <cstdint>
#include <vector>

namespace ostrel_test {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const char* text);
Bytes Cat(Bytes a, const Bytes& b);

// Single DES ECB of one 8-byte block.
Bytes RefDes(const Bytes& key8, const Bytes& block, bool encrypt);
// Two-key triple DES: E(K1) D(K2) E(K1) to encrypt, the inverse to decrypt.
Bytes RefTripleDes(const Bytes& key16, const Bytes& block, bool encrypt);
// ISO/IEC 9797-1 MAC over `data` (already padded to whole blocks) with the
// 8-byte initial value: algorithm 1 for an 8-byte key, algorithm 3 for a
// 16-byte key. The whole 8-byte result.
Bytes RefMac(const Bytes& key, const Bytes& iv, const Bytes& padded);
// Padding method 2: 0x80, then zeros to a multiple of 8.
Bytes Pad2(Bytes data);
// The session-key style single or triple DES by key length (16: triple).
Bytes RefEncrypt(const Bytes& key, const Bytes& block);

}  // namespace ostrel_test
