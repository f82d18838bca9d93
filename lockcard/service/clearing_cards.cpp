/*
 * Zeroes three data blocks under the caller's key, beeps, then tries to fill sector 15 with 0xFF.
 * The reset comes last and reports nothing, so only the zeroing decides the result.
 */
#include <array>

#include "lockcard/card/card_access.h"
#include "lockcard/link/exchange.h"
#include "lockcard/service/service_cards.h"

namespace keslo {
namespace {

// Block 63, the sector trailer, is left out, so the reset keeps the sector's keys.
constexpr uint8_t kSector15Blocks[] = {60, 61, 62};

}  // namespace

void ResetSector15(const LinkContext& ctx) {
  std::array<uint8_t, 16> ff;
  ff.fill(0xFF);
  const KeyBytes key = TransportCardKey();
  for (uint8_t block : kSector15Blocks) {
    if (WriteCardBlock(ctx, ctx.current_port, key, block, ff) != 0) return;
  }
}

int32_t IssueDelCard(LinkContext* ctx, int32_t port, int32_t start_block, int32_t diversify, const char* key) {
  ctx->current_port = port;
  const std::array<uint8_t, 48> zeros{};
  const int32_t rc = WriteCardBlocks(*ctx, (diversify & 0xFF) != 0, key, static_cast<uint8_t>(start_block), zeros);
  if (rc != 0) return rc;
  Beep(*ctx, 1);
  ResetSector15(*ctx);
  return 0;
}

}  // namespace keslo
