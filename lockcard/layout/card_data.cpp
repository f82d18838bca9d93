/*
 * Fills header and validity bytes of an in-memory card and converts levels between host and stored
 * form. The wider big-endian writers store their top byte and hand the rest to the next narrower
 * one. Callers must keep offset plus width within the 48 bytes.
 */
#include "lockcard/layout/card_data.h"

#include "lockcard/layout/hex_number.h"

namespace keslo {

void CardData::PutLe16(int offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void CardData::PutBe16(int offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(value);
}

void CardData::PutBe24(int offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 16);
  PutBe16(offset + 1, value);
}

void CardData::PutBe32(int offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 24);
  PutBe24(offset + 1, value);
}

// The hotel number keeps its low 16 bits and the code its low 24; bytes 2, 3 and 8 to 14 are left
// untouched.
void CardData::PutHeader(const char* hotel_text, uint32_t card_number, const char* code24_text) {
  PutLe16(0, HexTextToNumber(hotel_text));
  PutBe32(4, card_number);
  PutBe24(15, HexTextToNumber(code24_text));
}

void CardData::PutValidityForm0(const char* date, const char* time) {
  const PackedDateTime p = PackDateTime(ParseDateAndTime(date, time));
  for (int i = 0; i < 4; ++i) bytes[9 + i] = p[i];
  bytes[13] = 0;
  bytes[14] = 0;
}

// Level 12 is stored as 12 - 6 = 6; levels below 10 pass unchanged.
int StoredLevel(int32_t level) { return level >= 10 ? level - 6 : level; }

int32_t HostLevel(int stored) { return stored >= 4 ? stored + 6 : stored; }

}  // namespace keslo
