/*
 * Writes a two-block header whose byte 8 names the register block, then zeroes that block and the
 * data blocks after it. If the second write fails, the new header is already on the card.
 */
#include <array>

#include "lockcard/card/block_layout.h"
#include "lockcard/card/card_access.h"
#include "lockcard/link/exchange.h"
#include "lockcard/service/service_cards.h"

namespace keslo {
namespace {

constexpr int kHeaderBlocks = 2;
constexpr int kRecordAreaBlocks = 3;

}  // namespace

uint8_t RegisterBlockOf(uint8_t header_block) { return BlockAfterRun(header_block, kHeaderBlocks); }

CardData BuildDataRegisterCard(const CardCommon& c, int32_t arg13, int32_t arg14) {
  CardData d;
  d.PutHeader(c.hotel, c.card_number, c.code24);
  d.bytes[2] = 0x23;
  // The base puts 5 in the top three bits, the form for which DecodeHeader reports "00-00-00".
  // Stored level 2 gives 0xAB.
  d.bytes[3] = static_cast<uint8_t>(0xA3 + 4 * StoredLevel(c.level));
  d.bytes[8] = RegisterBlockOf(static_cast<uint8_t>(c.start_block));
  // This value is stored high byte first, unlike the next one, which is low byte first and halved
  // with the remainder dropped: 7 stores 3.
  d.bytes[22] = static_cast<uint8_t>(arg13 >> 8);
  d.bytes[23] = static_cast<uint8_t>(arg13);
  d.PutLe16(24, static_cast<uint32_t>(arg14 / 2));
  return d;
}

int32_t IssueDataRegisterCard(LinkContext* ctx, const CardCommon& c, int32_t arg13, int32_t arg14) {
  ctx->current_port = c.port;
  const CardData d = BuildDataRegisterCard(c, arg13, arg14);
  const bool diversify = (c.diversify & 0xFF) != 0;
  int32_t rc = WriteCardBlocks(*ctx, diversify, c.key, static_cast<uint8_t>(c.start_block), d.Blocks(2));
  if (rc != 0) return rc;
  const std::array<uint8_t, 16 * kRecordAreaBlocks> zeros{};
  rc = WriteCardBlocks(*ctx, diversify, c.key, d.bytes[8], zeros);
  if (rc != 0) return rc;
  Beep(*ctx, 1);
  return 0;
}

}  // namespace keslo
