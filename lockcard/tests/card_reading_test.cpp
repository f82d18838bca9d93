/*
 * Checks how raw card bytes turn into the values and texts a caller sees. Header blocks yield
 * level, hotel, card number and validity date, while event records and register blocks become
 * fixed-width texts in which position alone separates the fields. The decoders take plain byte
 * arrays, so no encoder or card is involved.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lockcard/reading/card_reading.h"

namespace keslo {
namespace {

// Byte 9 starts the date 1B 65 (13-11-05) and byte 12 the date 1B 66 (13-11-06), so the decoded
// date shows which position a validity form reads.
std::array<uint8_t, 16> HeaderBlock(uint8_t level_byte) {
  return {0xA5, 0x00, 0x00, level_byte, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x1B, 0x65, 0x43, 0x1B, 0x66, 0xBF, 0x00};
}

TEST(KesloDecodeHeaderTest, LevelsHotelAndCardNumber) {
  const HeaderInfo h = DecodeHeader(HeaderBlock(0x18));
  // The level code sits in bits 2 to 4: 0x18 >> 2 = 6 stands for level 12. Below, code 3 stays 3,
  // while 4 and 7 stand for 10 and 13.
  EXPECT_EQ(h.level, 12);
  EXPECT_EQ(h.hotel_text, "a5");
  EXPECT_EQ(h.card_number, 0xDEADBEEFu);
  EXPECT_EQ(DecodeHeader(HeaderBlock(0x0C)).level, 3);
  EXPECT_EQ(DecodeHeader(HeaderBlock(0x10)).level, 10);
  EXPECT_EQ(DecodeHeader(HeaderBlock(0x1C)).level, 13);
}

TEST(KesloDecodeHeaderTest, ValidityDateByForm) {
  const std::vector<std::pair<uint8_t, std::optional<std::string>>> cases = {
      {0 << 5, "13-11-05"},   {1 << 5, "13-11-05"},   {2 << 5, "13-11-06"},  // the end date of a start/end pair
      {3 << 5, std::nullopt}, {4 << 5, std::nullopt}, {5 << 5, "00-00-00"},
      {6 << 5, std::nullopt}, {7 << 5, std::nullopt},
  };
  for (const auto& [level_byte, date] : cases) {
    EXPECT_EQ(DecodeHeader(HeaderBlock(level_byte)).date_text, date) << (level_byte >> 5);
  }
}

TEST(KesloEventEntryTest, BothRecordFormats) {
  struct Case {
    std::array<uint8_t, 8> record;
    bool current;
    std::optional<std::string> text;
  };
  // The text is a ten-digit card number, a two-digit code, U or L, date, time and a closing 0: 10
  // + 2 + 1 + 8 + 8 + 1 = 30. In the current format the low three bits of the last byte carry the
  // event: C3 ends in 011, so bits 1 and 2 give 11 + 1 = 12 and bit 0 gives L. That leaves the
  // seconds in steps of 16.
  const std::vector<Case> cases = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x1B, 0x65, 0x43, 0xD7}, false, "000000000051U13-11-0508:30:460"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x1B, 0x65, 0x43, 0xD7}, true, "429496729551L13-11-0508:30:320"},
      {{0x00, 0x00, 0x00, 0x00, 0x1B, 0x65, 0x43, 0xC0}, false, "000000000009U13-11-0508:30:000"},
      {{0x00, 0x00, 0x01, 0x00, 0x1B, 0x65, 0x43, 0xC0}, false, "000000025610U13-11-0508:30:000"},
      {{0x00, 0x00, 0x01, 0x00, 0x1B, 0x65, 0x43, 0xC0}, true, "000000025611U13-11-0508:30:000"},
      {{0x00, 0x00, 0x01, 0x00, 0x1B, 0x65, 0x43, 0xC3}, true, "000000025612L13-11-0508:30:000"},
      {{0x00, 0x00, 0x01, 0x00, 0x1B, 0x65, 0x43, 0xC4}, true, "000000025613U13-11-0508:30:000"},
      {{0x00, 0x00, 0x01, 0x00, 0x1B, 0x65, 0x43, 0xD6}, true, "000000025614U13-11-0508:30:320"},
      {{0x00, 0x00, 0x01, 0x00, 0xC8, 0x21, 0x00, 0x00}, false, std::nullopt},  // year 100
  };
  for (const auto& c : cases) {
    const auto text = EventEntryText(c.record, c.current);
    EXPECT_EQ(text, c.text);
    if (text) {
      EXPECT_EQ(text->size(), 30u);
    }
  }
}

TEST(KesloRegisterTest, CountRoomTextAndSubAddress) {
  std::array<uint8_t, 16> b{};
  b[2] = 0x4D;  // address 3405: building 2, floor 3, room 5
  b[3] = 0x0D;
  b[4] = 0x05;  // a = 5
  b[8] = 0x09;  // b = 9
  b[10] = 16;
  b[12] = 7;
  RegisterInfo r = DecodeRegister(b);
  EXPECT_EQ(r.EventCount(), 5u);
  // The digits split into 01, building 02, floor 03, room 005 and sub-address 07.
  EXPECT_EQ(r.RoomText(), "01020300507");
  b[5] = 0x80;  // bit 15 of a: the count is b
  b[11] = 1;    // byte 12 is no sub-address
  r = DecodeRegister(b);
  EXPECT_EQ(r.EventCount(), 9u);
  EXPECT_EQ(r.RoomText(), "01020300500");
  b[11] = 0;
  b[10] = 15;  // earlier format: no sub-address
  EXPECT_EQ(DecodeRegister(b).RoomText(), "01020300500");
  b[10] = 16;
  b[12] = 200;  // wider than its two digits
  EXPECT_EQ(DecodeRegister(b).RoomText().size(), 11u);
  b[2] = 0xFF;
  b[3] = 0xFF;
  // 65535 = 20 * 3200 + 15 * 100 + 35, hence building 21, floor 16, room 35. Sub-address 200 is
  // shown as 99.
  EXPECT_EQ(DecodeRegister(b).RoomText(), "01211603599");
}

}  // namespace
}  // namespace keslo
