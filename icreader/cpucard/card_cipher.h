// The block ciphers and the MAC the CPU-card commands use, all libcrypto's.
//
// Keys are 8 bytes (single DES) or 16 bytes (two-key triple DES, K1 = bytes
// 0-7, K2 = bytes 8-15): a key length of 16 means triple DES, any other
// single DES with the first 8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

constexpr int kCardEncrypt = 2;
constexpr int kCardDecrypt = 3;
constexpr int kTripleKeyLength = 16;

// DES of one block; mode kCardEncrypt or kCardDecrypt. `in` and `out` may be
// the same block.
void CardDes(int mode, const uint8_t in[8], const uint8_t key[8], uint8_t out[8]);

// Encrypt: E(K1) D(K2) E(K1); decrypt: D(K1) E(K2) D(K1).
void CardTripleDes(int mode, const uint8_t in[8], const uint8_t key[16], uint8_t out[8]);

// CardTripleDes for a 16-byte key, CardDes otherwise.
void CardCipher(int mode, const uint8_t in[8], int key_length, const uint8_t* key, uint8_t out[8]);

// ISO/IEC 9797-1 padding method 2, initial value `iv4` followed by 4 zero
// bytes, CBC under K1 (or the 8-byte key); with a 16-byte key the result
// is then decrypted under K2 and encrypted under K1 (MAC algorithm 3). The
// first 4 bytes go to `mac4`.
void CardMac(std::size_t length, const uint8_t* data, const uint8_t iv4[4], int key_length, const uint8_t* key,
             uint8_t mac4[4]);

// CardMac with an initial value of 8 bytes.
void CardMac8(std::size_t length, const uint8_t* data, const uint8_t iv8[8], int key_length, const uint8_t* key,
              uint8_t mac4[4]);

}  // namespace ostrel
