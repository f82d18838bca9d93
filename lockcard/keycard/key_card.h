// The guest key card: common header with the address mode and flags in byte
// 2, level, validity form and low bits in byte 3, the validity field in one
// of three forms, and the address list from offset 18.
#pragma once

#include <cstdint>

#include "lockcard/layout/card_data.h"
#include "lockcard/link/link_context.h"

namespace keslo {

// The host's KeyCard arguments, in their order.
struct KeyCardRequest {
  int32_t port = 0;
  uint32_t card_number = 0;
  int32_t start_block = 0;
  int32_t diversify = 0;
  const char* key = nullptr;
  const char* hotel = nullptr;
  const char* code24 = nullptr;
  const char* rooms = nullptr;
  const char* start_date = nullptr;
  const char* start_time = nullptr;
  const char* end_date = nullptr;
  const char* end_time = nullptr;
  int32_t level = 0;
  int32_t level_bits = 0;
  int32_t address_mode = 0;
  int32_t room_count = 0;
  int32_t validity_form = 0;
  int32_t complement[3] = {0, 0, 0};
  int32_t flag_bit1 = 0;    // argument 22
  int32_t flag_bit0 = 0;    // argument 23
  int32_t force_bits2 = 0;  // argument 24
  int32_t byte8 = 0;
};

// Builds the card data and the number of blocks to write (2 or 3). Returns 0,
// or 101 when the address list cannot be built or the address mode or
// validity form is not one the locks know.
int32_t BuildKeyCardData(const KeyCardRequest& r, CardData* data, int* blocks);

// Builds and writes the card from the start block, then beeps. Returns 0,
// 101, 223 or 212.
int32_t IssueKeyCard(LinkContext* ctx, const KeyCardRequest& r);

}  // namespace keslo
