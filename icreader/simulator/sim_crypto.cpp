/*
 * Supplies DES and two-key triple DES, MACs and a length-framed encipherment. SimCipher works on
 * one block and carries the rest: SimMacChain chains it and SimEcb repeats it. SimMac pads the
 * data and shortens the chain's result, while SimEncipher and SimDecipher add and check the frame
 * around SimEcb. No state is kept between calls. Keys must hold 8 or 16 bytes, which is not
 * checked here.
 */
#include "icreader/simulator/sim_crypto.h"

#include <openssl/des.h>

#include <cstring>

namespace ostrel_sim {

namespace {

DES_key_schedule Schedule(const uint8_t* key) {
  DES_cblock block;
  std::memcpy(block, key, 8);
  DES_key_schedule schedule;
  // The unchecked call accepts any 8 bytes; session keys are cipher output, without the odd parity
  // a checked call demands.
  DES_set_key_unchecked(&block, &schedule);
  return schedule;
}

}  // namespace

ByteString SimCipher(const ByteString& key, const ByteString& block, bool encrypt) {
  DES_cblock in, out;
  std::memcpy(in, block.data(), 8);
  DES_key_schedule k1 = Schedule(key.data());
  if (key.size() == 16) {
    DES_key_schedule k2 = Schedule(key.data() + 8);
    DES_ecb3_encrypt(&in, &out, &k1, &k2, &k1, encrypt ? DES_ENCRYPT : DES_DECRYPT);
  } else {
    DES_ecb_encrypt(&in, &out, &k1, encrypt ? DES_ENCRYPT : DES_DECRYPT);
  }
  return ByteString(out, out + 8);
}

ByteString SimPad2(ByteString data) {
  // Added even to whole blocks: 8 bytes become 16.
  data.push_back(0x80);
  while (data.size() % 8 != 0) data.push_back(0);
  return data;
}

ByteString SimMacChain(const ByteString& key, const ByteString& iv, const ByteString& padded) {
  const ByteString k1(key.begin(), key.begin() + 8);
  ByteString value = iv;
  for (std::size_t offset = 0; offset < padded.size(); offset += 8) {
    for (std::size_t i = 0; i < 8; ++i) value[i] ^= padded[offset + i];
    value = SimCipher(k1, value, true);
  }
  if (key.size() == 16) {
    value = SimCipher(ByteString(key.begin() + 8, key.end()), value, false);
    value = SimCipher(k1, value, true);
  }
  return value;
}

ByteString SimMac(const ByteString& key, const ByteString& iv, const ByteString& data) {
  const ByteString value = SimMacChain(key, iv, SimPad2(data));
  return ByteString(value.begin(), value.begin() + 4);
}

ByteString SimEcb(const ByteString& key, const ByteString& data, bool encrypt) {
  ByteString out;
  // A tail shorter than 8 bytes is left out.
  for (std::size_t offset = 0; offset + 8 <= data.size(); offset += 8) {
    const ByteString block = SimCipher(key, ByteString(data.begin() + offset, data.begin() + offset + 8), encrypt);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

ByteString SimEncipher(const ByteString& key, const ByteString& data) {
  // One length byte limits the data to 255. Data of 7 bytes fills a block unpadded; 8 bytes become
  // 16.
  ByteString block{static_cast<uint8_t>(data.size())};
  block.insert(block.end(), data.begin(), data.end());
  if (block.size() % 8 != 0) {
    block.push_back(0x80);
    while (block.size() % 8 != 0) block.push_back(0);
  }
  return SimEcb(key, block, true);
}

bool SimDecipher(const ByteString& key, const ByteString& block, ByteString* data) {
  if (block.empty() || block.size() % 8 != 0) return false;
  const ByteString plain = SimEcb(key, block, false);
  const std::size_t ld = plain[0];
  if (ld + 1 > plain.size()) return false;
  if ((ld + 1) % 8 != 0) {
    if (ld + 1 >= plain.size() || plain[ld + 1] != 0x80) return false;
    for (std::size_t i = ld + 2; i < plain.size(); ++i) {
      if (plain[i] != 0) return false;
    }
    // Refuses surplus padding: Ld 3 needs one block, so 16 bytes fail.
    if (plain.size() != (ld + 1 + 7) / 8 * 8) return false;
  } else if (plain.size() != ld + 1) {
    return false;
  }
  data->assign(plain.begin() + 1, plain.begin() + 1 + static_cast<std::ptrdiff_t>(ld));
  return true;
}

}  // namespace ostrel_sim
