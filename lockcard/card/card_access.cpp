/*
 * Builds the encoder requests for the card serial and for single blocks, and prepares the key that
 * block commands carry. A key starts as text, is mixed with the card serial if asked, and is
 * scrambled last; from then on it is passed around only in scrambled form. The run writers are
 * loops over the single block write.
 */
#include "lockcard/card/card_access.h"

#include <algorithm>

#include "lockcard/card/block_layout.h"
#include "lockcard/link/exchange.h"

namespace keslo {

int32_t ReadCardSerial(const LinkContext& ctx, CardSerial* serial) {
  Reply reply;
  const int32_t rc = MappedExchange(ctx, kCmdCardSerial, {}, 5, &reply);
  if (rc != 0) return rc;
  std::copy_n(reply.data.begin(), 4, serial->uid.begin());
  serial->check = static_cast<uint8_t>(serial->uid[0] ^ serial->uid[1] ^ serial->uid[2] ^ serial->uid[3]);
  return 0;
}

int32_t DeriveCardKey(const LinkContext& ctx, bool diversify, const char* key_text, KeyBytes* key) {
  KeyBytes plain = ParseKeyText(key_text);
  if (diversify) {
    CardSerial serial;
    // Whatever code the serial read gave is replaced by this one, and the key stays unset.
    if (ReadCardSerial(ctx, &serial) != 0) return kNoCardSerial;
    plain = DiversifyKey(plain, serial, DiversifySetting());
  }
  *key = ScrambleKey(plain, ScrambleSetting());
  return 0;
}

KeyBytes PlainCardKey(const char* key_text) { return ScrambleKey(ParseKeyText(key_text), ScrambleSetting()); }

KeyBytes TransportCardKey() {
  KeyBytes ff;
  ff.fill(0xFF);
  return ScrambleKey(ff, ScrambleSetting());
}

int32_t ReadCardBlock(const LinkContext& ctx, int32_t port, const KeyBytes& key, uint8_t block, BlockReply* out) {
  // The request is the block number, 0x01 and the six key bytes at offsets 2 to 7.
  std::array<uint8_t, 8> request{block, 0x01};
  std::copy(key.begin(), key.end(), request.begin() + 2);
  Reply reply;
  const int32_t rc = RawExchange(ctx, port, kCmdReadBlock, request, &reply);
  if (rc != 0) return rc;
  if (reply.data_size < out->size()) return 239;
  std::copy_n(reply.data.begin(), out->size(), out->begin());
  return 0;
}

int32_t WriteCardBlock(const LinkContext& ctx, int32_t port, const KeyBytes& key, uint8_t block,
                       std::span<const uint8_t, 16> data) {
  // Three leading bytes, the data at 3 to 18 and the key at 19 to 24 fill the 25 bytes exactly.
  std::array<uint8_t, 25> request{block, 0x01, 0x00};
  std::copy(data.begin(), data.end(), request.begin() + 3);
  std::copy(key.begin(), key.end(), request.begin() + 19);
  Reply reply;
  return RawExchange(ctx, port, kCmdWriteBlock, request, &reply);
}

int32_t WriteCardBlocksWithKey(const LinkContext& ctx, const KeyBytes& key, uint8_t first,
                               std::span<const uint8_t> data) {
  // The division drops an incomplete last block: 40 bytes write two blocks and leave 8 unused.
  const int count = static_cast<int>(data.size() / kBlockSize);
  const auto blocks = DataBlockRun(first, count);
  for (int i = 0; i < count; ++i) {
    const std::span<const uint8_t, 16> chunk(data.data() + i * kBlockSize, kBlockSize);
    if (WriteCardBlock(ctx, ctx.current_port, key, blocks[i], chunk) != 0) return kBlockWriterFailed;
  }
  return 0;
}

int32_t WriteCardBlocks(const LinkContext& ctx, bool diversify, const char* key_text, uint8_t first,
                        std::span<const uint8_t> data) {
  KeyBytes key;
  if (const int32_t rc = DeriveCardKey(ctx, diversify, key_text, &key); rc != 0) return rc;
  return WriteCardBlocksWithKey(ctx, key, first, data);
}

}  // namespace keslo
