// Card commands over the encoder link: the card serial, block reads and
// writes authenticated by a scrambled sector key, and the block writer that
// stores a run of blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lockcard/card/card_key.h"
#include "lockcard/link/link_context.h"

namespace keslo {

inline constexpr int32_t kNoCardSerial = 223;  // serial for diversification unreadable
inline constexpr int32_t kBlockWriterFailed = 212;

// A block as the read command returns it: 16 block bytes and 4 further bytes.
using BlockReply = std::array<uint8_t, 20>;

// Card serial on the current port (status-mapped; 5 data bytes required).
// The check byte is recomputed from the UID, not taken from the reply.
int32_t ReadCardSerial(const LinkContext& ctx, CardSerial* serial);

// The key text parsed, diversified by the card serial when asked, and
// scrambled. Returns 0 or 223.
int32_t DeriveCardKey(const LinkContext& ctx, bool diversify, const char* key_text, KeyBytes* key);

// The key text parsed and scrambled, never diversified.
KeyBytes PlainCardKey(const char* key_text);

// The transport key (six 0xFF bytes), scrambled.
KeyBytes TransportCardKey();

// Read and write commands on `port`: 0, a link code, or the raw status byte.
// A read reply with fewer than 20 data bytes gives 239.
int32_t ReadCardBlock(const LinkContext& ctx, int32_t port, const KeyBytes& key, uint8_t block, BlockReply* out);
int32_t WriteCardBlock(const LinkContext& ctx, int32_t port, const KeyBytes& key, uint8_t block,
                       std::span<const uint8_t, 16> data);

// Writes data.size() / 16 blocks from `first` on the current port, stepping
// over sector trailers. Returns 0, 223 (no serial for the key) or 212 (any
// write failure; blocks written before it stay written).
int32_t WriteCardBlocks(const LinkContext& ctx, bool diversify, const char* key_text, uint8_t first,
                        std::span<const uint8_t> data);
// The same with a key already derived.
int32_t WriteCardBlocksWithKey(const LinkContext& ctx, const KeyBytes& key, uint8_t first,
                               std::span<const uint8_t> data);

}  // namespace keslo
