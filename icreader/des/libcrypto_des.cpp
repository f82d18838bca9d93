// libcrypto's DES_ functions: deprecated in OpenSSL 3, but unlike EVP's
// single DES they need no provider, so nothing is loaded into the host's
// library context. This file alone is built against the 1.1.1 interface.
#include "icreader/des/libcrypto_des.h"

#include <openssl/crypto.h>
#include <openssl/des.h>

#include <cstring>

namespace ostrel {

namespace {

// A key schedule that does not outlive its use.
class Schedule {
 public:
  // libcrypto takes the key as a DES_cblock, so the bytes pass through a local copy that is wiped
  // at once. The unchecked variant rejects neither wrong parity nor weak keys, so there is no
  // error to report.
  explicit Schedule(const uint8_t key[8]) {
    DES_cblock block;
    std::memcpy(block, key, sizeof block);
    DES_set_key_unchecked(&block, &schedule_);
    OPENSSL_cleanse(block, sizeof block);
  }
  ~Schedule() { OPENSSL_cleanse(&schedule_, sizeof schedule_); }
  // A copy would put the round keys in a second place, so an object stays where it was built until
  // its destructor wipes it.
  Schedule(const Schedule&) = delete;
  Schedule& operator=(const Schedule&) = delete;

  DES_key_schedule* get() { return &schedule_; }

 private:
  DES_key_schedule schedule_;
};

// The local blocks let `in` and `out` be the same buffer, which PaddedMac relies on.
void EcbBlock(Schedule& schedule, const uint8_t in[8], uint8_t out[8], bool encrypt) {
  DES_cblock input;
  DES_cblock output;
  std::memcpy(input, in, sizeof input);
  DES_ecb_encrypt(&input, &output, schedule.get(), encrypt ? DES_ENCRYPT : DES_DECRYPT);
  std::memcpy(out, output, sizeof output);
}

}  // namespace

void DesEcb(const uint8_t key[8], const uint8_t* in, std::size_t blocks, uint8_t* out, bool encrypt) {
  Schedule schedule(key);
  for (std::size_t i = 0; i < blocks; ++i) EcbBlock(schedule, in + 8 * i, out + 8 * i, encrypt);
}

void TripleDesBlock(const uint8_t key[16], const uint8_t in[8], uint8_t out[8], bool encrypt) {
  Schedule k1(key);
  Schedule k2(key + 8);
  DES_cblock input;
  DES_cblock output;
  std::memcpy(input, in, sizeof input);
  DES_ecb3_encrypt(&input, &output, k1.get(), k2.get(), k1.get(), encrypt ? DES_ENCRYPT : DES_DECRYPT);
  std::memcpy(out, output, sizeof output);
}

void PaddedMac(const uint8_t* key, std::size_t key_length, const uint8_t iv[8], const uint8_t* data, std::size_t length,
               uint8_t mac[8]) {
  Schedule k1(key);
  uint8_t value[8];
  std::memcpy(value, iv, sizeof value);
  // Rounds down to whole blocks: 20 bytes give 16, leaving 4 for the padded block.
  const std::size_t whole = length / 8 * 8;
  for (std::size_t offset = 0; offset < whole; offset += 8) {
    for (std::size_t i = 0; i < 8; ++i) value[i] ^= data[offset + i];
    EcbBlock(k1, value, value, true);
  }
  uint8_t last[8] = {};
  if (length > whole) std::memcpy(last, data + whole, length - whole);
  // The remainder is 0 to 7, so the marker always fits. For 11 bytes, `last` holds 3 data bytes
  // and 0x80 at index 3; for 16 it starts with 0x80.
  last[length - whole] = 0x80;
  for (std::size_t i = 0; i < 8; ++i) value[i] ^= last[i];
  EcbBlock(k1, value, value, true);
  // The chain already ends in an encryption under K1, so these two steps make only the final block
  // triple DES.
  if (key_length == 16) {
    Schedule k2(key + 8);
    EcbBlock(k2, value, value, false);
    EcbBlock(k1, value, value, true);
  }
  std::memcpy(mac, value, sizeof value);
}

}  // namespace ostrel
