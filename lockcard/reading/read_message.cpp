/*
 * Reads three consecutive card blocks with one derived key and turns the first into the card
 * number, level, hotel and date texts. The caller's header is filled only after all three reads
 * succeed, so an error code leaves it untouched.
 */
#include <algorithm>
#include <cstdio>

#include "lockcard/card/card_access.h"
#include "lockcard/layout/card_data.h"
#include "lockcard/layout/date_time.h"
#include "lockcard/reading/card_reading.h"

namespace keslo {

HeaderInfo DecodeHeader(const std::array<uint8_t, 16>& b) {
  HeaderInfo info;
  info.card_number = uint32_t{b[4]} << 24 | uint32_t{b[5]} << 16 | uint32_t{b[6]} << 8 | b[7];
  info.level = HostLevel((b[3] >> 2) & 7);
  char hotel[8];
  // Bytes 0 and 1 are low byte first, printed without leading zeros: 0x34, 0x12 gives "1234".
  std::snprintf(hotel, sizeof hotel, "%x", static_cast<unsigned>(b[0] | b[1] << 8));
  info.hotel_text = hotel;
  // The top three bits of byte 3 choose the date source; a form not listed leaves date_text as
  // constructed.
  switch (b[3] >> 5) {
    case 0:
    case 1: info.date_text = PackedDateText(b[9], b[10]); break;
    case 2:
      // Start and end each keep date, hour and minute steps; the card is
      // valid until the end date in bytes 12-13.
      info.date_text = PackedDateText(b[12], b[13]);
      break;
    case 5: info.date_text = "00-00-00"; break;
    default: break;
  }
  return info;
}

int32_t ReadCardMessage(LinkContext* ctx, int32_t port, int32_t first, int32_t diversify, const char* key_text,
                        HeaderInfo* header) {
  ctx->current_port = port;
  KeyBytes key;
  if (const int32_t rc = DeriveCardKey(*ctx, (diversify & 0xFF) != 0, key_text, &key); rc != 0) {
    return rc;
  }
  std::array<uint8_t, 16> first_block{};
  // The second and third blocks are not decoded, but a failure on either still fails the call.
  for (int i = 0; i < 3; ++i) {
    BlockReply reply;
    const int32_t rc = ReadCardBlock(*ctx, ctx->current_port, key, static_cast<uint8_t>(first + i), &reply);
    if (rc != 0) return rc;
    if (i == 0) std::copy_n(reply.begin(), 16, first_block.begin());
  }
  *header = DecodeHeader(first_block);
  return 0;
}

}  // namespace keslo
