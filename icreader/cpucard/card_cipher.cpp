/*
 * Maps the card commands' mode and key-length conventions onto the shared DES routines. CardCipher
 * chooses single or triple DES from the key length, and both MAC functions end in the same padded
 * MAC, cut to 4 bytes.
 */
#include "icreader/cpucard/card_cipher.h"

#include <cstring>

#include "icreader/des/libcrypto_des.h"

namespace ostrel {

void CardDes(int mode, const uint8_t in[8], const uint8_t key[8], uint8_t out[8]) {
  // Any mode other than kCardDecrypt encrypts.
  DesEcb(key, in, 1, out, mode != kCardDecrypt);
}

void CardTripleDes(int mode, const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) {
  TripleDesBlock(key, in, out, mode != kCardDecrypt);
}

void CardCipher(int mode, const uint8_t in[8], int key_length, const uint8_t* key, uint8_t out[8]) {
  if (key_length == kTripleKeyLength) {
    CardTripleDes(mode, in, key, out);
  } else {
    CardDes(mode, in, key, out);
  }
}

void CardMac8(std::size_t length, const uint8_t* data, const uint8_t iv8[8], int key_length, const uint8_t* key,
              uint8_t mac4[4]) {
  uint8_t value[8];
  PaddedMac(key, key_length == kTripleKeyLength ? 16 : 8, iv8, data, length, value);
  std::memcpy(mac4, value, 4);
}

void CardMac(std::size_t length, const uint8_t* data, const uint8_t iv4[4], int key_length, const uint8_t* key,
             uint8_t mac4[4]) {
  uint8_t iv[8] = {};
  // The remaining 4 bytes stay zero, which widens the short initial value to a full block.
  std::memcpy(iv, iv4, 4);
  CardMac8(length, data, iv, key_length, key, mac4);
}

}  // namespace ostrel
