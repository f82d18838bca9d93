// The simulated CPU card's own ciphers, over libcrypto: kept apart from the
// library's DES so that a fault in one is not hidden by the other. The
// library's tests use them as their reference too.
#pragma once

#include <cstdint>
#include <vector>

namespace ostrel_sim {

using ByteString = std::vector<uint8_t>;

// One block; a 16-byte key is two-key triple DES, any other the first 8.
ByteString SimCipher(const ByteString& key, const ByteString& block, bool encrypt);
// Padding method 2: 0x80, then zeros to a multiple of 8.
ByteString SimPad2(ByteString data);
// The ISO/IEC 9797-1 chain over whole blocks (already padded): algorithm 1
// for an 8-byte key, algorithm 3 for a 16-byte key; the whole 8 bytes.
ByteString SimMacChain(const ByteString& key, const ByteString& iv, const ByteString& padded);
// ISO/IEC 9797-1 padding method 2, algorithm 1 (8-byte key) or 3 (16-byte
// key), initial value `iv` (8 bytes); the first 4 bytes.
ByteString SimMac(const ByteString& key, const ByteString& iv, const ByteString& data);
// Ld, data, 0x80 and zeros to whole blocks (none when Ld + 1 is whole), ECB.
ByteString SimEncipher(const ByteString& key, const ByteString& data);
// The inverse; false when the block is not whole blocks, its Ld passes its
// end or its padding is wrong.
bool SimDecipher(const ByteString& key, const ByteString& block, ByteString* data);
// ECB over whole blocks without any framing.
ByteString SimEcb(const ByteString& key, const ByteString& data, bool encrypt);

}  // namespace ostrel_sim
