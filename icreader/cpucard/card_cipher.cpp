#include "icreader/cpucard/card_cipher.h"

#include <cstring>

#include "icreader/des/des_core.h"

namespace ostrel {

void CardDes(int mode, const uint8_t in[8], const uint8_t key[8], uint8_t out[8]) {
  if (mode == kCardDecrypt) {
    DesDecrypt(key, in, out);
  } else {
    DesEncrypt(key, in, out);
  }
}

void CardTripleDes(int mode, const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) {
  const int outer = mode == kCardDecrypt ? kCardDecrypt : kCardEncrypt;
  const int inner = outer == kCardEncrypt ? kCardDecrypt : kCardEncrypt;
  uint8_t block[8];
  CardDes(outer, in, key, block);
  CardDes(inner, block, key + 8, block);
  CardDes(outer, block, key, out);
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
  std::memcpy(value, iv8, 8);
  // Whole blocks of the message, then the block holding the padding: a
  // message of whole blocks gets a block 80 00 00 00 00 00 00 00.
  const std::size_t whole = length / 8 * 8;
  for (std::size_t offset = 0; offset < whole; offset += 8) {
    for (std::size_t i = 0; i < 8; ++i) value[i] ^= data[offset + i];
    CardDes(kCardEncrypt, value, key, value);
  }
  uint8_t last[8] = {};
  std::memcpy(last, data + whole, length - whole);
  last[length - whole] = 0x80;
  for (std::size_t i = 0; i < 8; ++i) value[i] ^= last[i];
  CardDes(kCardEncrypt, value, key, value);
  if (key_length == kTripleKeyLength) {
    CardDes(kCardDecrypt, value, key + 8, value);
    CardDes(kCardEncrypt, value, key, value);
  }
  std::memcpy(mac4, value, 4);
}

void CardMac(std::size_t length, const uint8_t* data, const uint8_t iv4[4], int key_length, const uint8_t* key,
             uint8_t mac4[4]) {
  uint8_t iv[8] = {};
  std::memcpy(iv, iv4, 4);
  CardMac8(length, data, iv, key_length, key, mac4);
}

}  // namespace ostrel
