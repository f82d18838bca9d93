#include "icreader/tests/crypto_reference.h"

#include <openssl/des.h>

#include <cstring>

namespace ostrel_test {

namespace {

DES_key_schedule Schedule(const uint8_t* key) {
  DES_cblock block;
  std::memcpy(block, key, 8);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&block, &schedule);
  return schedule;
}

}  // namespace

Bytes Hex(const char* text) {
  Bytes out;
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
  DES_key_schedule schedule = Schedule(key8.data());
  DES_cblock in, out;
  std::memcpy(in, block.data(), 8);
  DES_ecb_encrypt(&in, &out, &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
  return Bytes(out, out + 8);
}

Bytes RefTripleDes(const Bytes& key16, const Bytes& block, bool encrypt) {
  DES_key_schedule k1 = Schedule(key16.data());
  DES_key_schedule k2 = Schedule(key16.data() + 8);
  DES_cblock in, out;
  std::memcpy(in, block.data(), 8);
  DES_ecb3_encrypt(&in, &out, &k1, &k2, &k1, encrypt ? DES_ENCRYPT : DES_DECRYPT);
  return Bytes(out, out + 8);
}

Bytes RefMac(const Bytes& key, const Bytes& iv, const Bytes& padded) {
  const Bytes k1(key.begin(), key.begin() + 8);
  Bytes value = iv;
  for (std::size_t offset = 0; offset < padded.size(); offset += 8) {
    for (std::size_t i = 0; i < 8; ++i) value[i] ^= padded[offset + i];
    value = RefDes(k1, value, true);
  }
  if (key.size() == 16) {
    value = RefDes(Bytes(key.begin() + 8, key.end()), value, false);
    value = RefDes(k1, value, true);
  }
  return value;
}

Bytes Pad2(Bytes data) {
  data.push_back(0x80);
  while (data.size() % 8 != 0) data.push_back(0);
  return data;
}

Bytes RefEncrypt(const Bytes& key, const Bytes& block) {
  return key.size() == 16 ? RefTripleDes(key, block, true) : RefDes(Bytes(key.begin(), key.begin() + 8), block, true);
}

}  // namespace ostrel_test
