// Single and two-key triple DES and the card MACs, computed by libcrypto.
//
// Keys are 8 bytes (single DES) or 16 bytes (two-key triple DES, K1 = bytes
// 0-7, K2 = bytes 8-15); parity bits are ignored. Every function accepts the
// same buffer as input and output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

// Single DES in ECB mode over `blocks` whole 8-byte blocks.
void DesEcb(const uint8_t key[8], const uint8_t* in, std::size_t blocks, uint8_t* out, bool encrypt);

// One block of two-key triple DES: encrypt is E(K1) D(K2) E(K1), decrypt
// D(K1) E(K2) D(K1).
void TripleDesBlock(const uint8_t key[16], const uint8_t in[8], uint8_t out[8], bool encrypt);

// ISO/IEC 9797-1 MAC with padding method 2 (0x80, then zero bytes to a
// multiple of 8; whole blocks get a block 80 00 00 00 00 00 00 00) and the
// 8-byte initial value `iv`: CBC under K1, then with a 16-byte key the
// result is decrypted under K2 and encrypted under K1 (MAC algorithm 3);
// with an 8-byte key it stands (algorithm 1). `key_length` is 8 or 16.
void PaddedMac(const uint8_t* key, std::size_t key_length, const uint8_t iv[8], const uint8_t* data, std::size_t length,
               uint8_t mac[8]);

}  // namespace ostrel
