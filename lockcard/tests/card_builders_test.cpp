/*
 * Pins the byte layout of guest key cards, service cards and the installation record. Each test
 * fills a request from a base value, changes the fields it is about, builds the bytes in memory
 * and compares slices of them; no encoder takes part. Key and service cards share a header: hotel
 * code, kind and level bytes, card number, packed date and time, then the 24-bit code at bytes 15
 * to 17. Byte order differs between fields, so the expected bytes are the reference when a builder
 * changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lockcard/keycard/address_list.h"
#include "lockcard/keycard/key_card.h"
#include "lockcard/service/service_cards.h"
#include "lockcard/tests/room_text.h"

namespace keslo {
namespace {

using test::Room;
using Bytes = std::vector<uint8_t>;

// Both ends are included: Slice(d, 0, 1) gives two bytes.
Bytes Slice(const CardData& d, int from, int to) { return Bytes(d.bytes.begin() + from, d.bytes.begin() + to + 1); }

KeyCardRequest BaseKeyCard() {
  KeyCardRequest r;
  r.card_number = 0x01020304;
  r.start_block = 4;
  r.key = "FFFFFFFFFFFF";
  r.hotel = "00A5";
  r.code24 = "123456";
  r.end_date = "13-11-05";
  r.end_time = "08:30:46";
  return r;
}

TEST(KesloKeyCardDataTest, HeaderFieldsOfOneLockCard) {
  KeyCardRequest r = BaseKeyCard();
  const std::string room = Room(2, 3, 5, 1);
  r.rooms = room.c_str();
  r.level = 12;
  r.level_bits = 1;
  r.flag_bit0 = 1;
  // Does not fit a byte; the card gets its low eight bits, FF.
  r.byte8 = 0x1FF;
  CardData d;
  int blocks = 0;
  ASSERT_EQ(BuildKeyCardData(r, &d, &blocks), 0);
  EXPECT_EQ(blocks, 2);
  // The hotel code is stored low byte first, the card number high byte first. The date 13-11-05
  // packs as 13 << 9 | 11 << 5 | 5 = 0x1B65, and 08:30:46 as 8 << 11 | 30 << 5 | 46 / 2 = 0x43D7,
  // so seconds are kept in steps of two. The last four bytes are address 3405 and sub-address 1.
  EXPECT_EQ(Slice(d, 0, 21), (Bytes{0xA5, 0x00, 0x01, 0x19, 0x01, 0x02, 0x03, 0x04, 0xFF, 0x1B, 0x65,
                                    0x43, 0xD7, 0x00, 0x00, 0x12, 0x34, 0x56, 0x4D, 0x0D, 0x01, 0x00}));
}

TEST(KesloKeyCardDataTest, LevelByteAndFlags) {
  struct Case {
    int32_t level, bits, form, force, flag1, flag0, mode;
    uint8_t byte2, byte3;
  };
  // Byte 2 is the mode << 6 with the two flags in bits 1 and 0. Byte 3 is form << 5 | level code
  // << 2 | level bits, where levels 10, 12 and 13 become codes 4, 6 and 7. In the third row 2 << 5
  // | 4 << 2 | 2 = 0x52: the force argument turns level bits 0 into 2, and mode 4 is stored as 0.
  const std::vector<Case> cases = {
      {0, 3, 0, 0, 0, 0, 0, 0x00, 0x03},
      {3, 1, 1, 0, 1, 0, 1, 0x42, 0x2D},
      {10, 0, 2, 1, 1, 1, 4, 0x03, 0x52},
      {13, 2, 0, 0, 0, 1, 2, 0x81, 0x1E},
  };
  for (const auto& c : cases) {
    KeyCardRequest r = BaseKeyCard();
    const std::string rooms = Room(1, 1, 1) + Room(1, 1, 2);
    r.rooms = rooms.c_str();
    r.room_count = 1;
    r.level = c.level;
    r.level_bits = c.bits;
    r.validity_form = c.form;
    r.force_bits2 = c.force;
    r.flag_bit1 = c.flag1;
    r.flag_bit0 = c.flag0;
    r.address_mode = c.mode;
    CardData d;
    int blocks = 0;
    ASSERT_EQ(BuildKeyCardData(r, &d, &blocks), 0) << c.level;
    EXPECT_EQ(d.bytes[2], c.byte2) << c.level;
    EXPECT_EQ(d.bytes[3], c.byte3) << c.level;
  }
}

TEST(KesloKeyCardDataTest, ValidityForms) {
  KeyCardRequest r = BaseKeyCard();
  const std::string room = Room(1, 1, 1);
  r.rooms = room.c_str();
  r.validity_form = 1;
  // This form keeps the end date but puts three inverted bytes where the time would go: 01 gives
  // FE, 0x1F0 is cut to F0 and gives 0F, and 0 gives FF.
  r.complement[0] = 0x01;
  r.complement[1] = 0x1F0;
  r.complement[2] = 0;
  CardData d;
  int blocks = 0;
  ASSERT_EQ(BuildKeyCardData(r, &d, &blocks), 0);
  EXPECT_EQ(Slice(d, 9, 14), (Bytes{0x1B, 0x65, 0xFE, 0x0F, 0xFF, 0x00}));

  // Start and end now share the six bytes, three each: the date and the high byte of the packed
  // time. That byte is hour * 8 + minute / 8, so 08:30 is 0x43 and 23:59 is 0xBF, and minutes
  // count in steps of eight.
  r.validity_form = 2;
  r.start_date = "13-11-05";
  r.start_time = "08:30:46";
  r.end_date = "13-11-06";
  r.end_time = "23:59:59";
  ASSERT_EQ(BuildKeyCardData(r, &d, &blocks), 0);
  // Start 13-11-05 08:30 and end 13-11-06 23:59: seconds never count.
  EXPECT_EQ(Slice(d, 9, 14), (Bytes{0x1B, 0x65, 0x43, 0x1B, 0x66, 0xBF}));

  // An unknown form is refused with the address list's code.
  r.validity_form = 3;
  EXPECT_EQ(BuildKeyCardData(r, &d, &blocks), kAddressListRefused);
}

TEST(KesloKeyCardDataTest, LongListsAndTheirContinuationMark) {
  std::string rooms;
  // Number and sub-address are equal, so an entry in the wrong place or with a lost sub-address
  // shows up.
  for (int i = 1; i <= 11; ++i) rooms += Room(1, 1, i, i);
  for (int count : {9, 10, 11}) {
    KeyCardRequest r = BaseKeyCard();
    r.rooms = rooms.c_str();
    r.address_mode = 2;
    r.room_count = count;
    r.start_block = 8;
    CardData d;
    int blocks = 0;
    ASSERT_EQ(BuildKeyCardData(r, &d, &blocks), 0);
    EXPECT_EQ(blocks, 3);
    for (int i = 0; i < std::min(count, 9); ++i) {
      EXPECT_EQ(Slice(d, 18 + 3 * i, 20 + 3 * i), (Bytes{static_cast<uint8_t>(i + 1), 0, static_cast<uint8_t>(i + 1)}))
          << count << " entry " << i;
    }
    // Entries start at byte 18 and take three bytes, so nine of them end at 44 and the tenth slot
    // is 45 to 47.
    const Bytes tail = Slice(d, 45, 47);
    // With ten entries the tenth sub-address gives way; with eleven the
    // mark is 00 00 and start block + 4.
    const Bytes expected = count == 9 ? Bytes{0, 0, 0} : count == 10 ? Bytes{10, 0, 0} : Bytes{0, 0, 12};
    EXPECT_EQ(tail, expected) << count;
  }

  // Range list: more than nine ranges set the mark as well.
  std::string pairs;
  for (int i = 0; i < 10; ++i) pairs += Room(1, 1, 2 * i + 1) + Room(1, 1, 2 * i + 2);
  KeyCardRequest r = BaseKeyCard();
  r.rooms = pairs.c_str();
  r.address_mode = 3;
  // Counts rooms, not ranges: 20 rooms make ten ranges. The first is start 1, span 1, and the mark
  // holds start block 4 + 4 = 8.
  r.room_count = 20;
  CardData d;
  int blocks = 0;
  ASSERT_EQ(BuildKeyCardData(r, &d, &blocks), 0);
  EXPECT_EQ(Slice(d, 18, 20), (Bytes{1, 0, 1}));
  EXPECT_EQ(Slice(d, 45, 47), (Bytes{0, 0, 8}));
}

CardCommon BaseCommon() {
  return CardCommon{.port = 1,
                    .card_number = 0xA1B2C3D4,
                    .start_block = 4,
                    .diversify = 0,
                    .key = "FFFFFFFFFFFF",
                    .hotel = "1234",
                    .code24 = "ABCDEF",
                    .date = "13-11-05",
                    .time = "08:30:46",
                    .level = 2};
}

TEST(KesloServiceCardDataTest, HeaderKinds) {
  const CardCommon c = BaseCommon();
  const Bytes common_head = {0x34, 0x12};
  struct Case {
    CardKind kind;
    KindArgs args;
    uint8_t byte2, byte3, byte8;
    Bytes bytes22_25;
  };
  // Byte 2 carries the card kind and byte 3 the level, 2 << 2 = 0x08. Byte 8 depends on the kind:
  // stop cards store 1 for a nonzero argument 13, clear and checkout cards its low byte, blacklist
  // cards 0x2A or 0x55 as argument 14 is zero or not. Stop cards write argument 13 low byte first,
  // blacklist cards high byte first.
  const std::vector<Case> cases = {
      {CardKind::kStop, KindArgs{.arg13 = 0x1234}, 0x22, 0x08, 1, {0x34, 0x12, 0, 0}},
      {CardKind::kStop, KindArgs{.arg13 = 0}, 0x22, 0x08, 0, {0, 0, 0, 0}},
      {CardKind::kClear, KindArgs{.arg13 = 0x155}, 0x24, 0x08, 0x55, {0, 0, 0, 0}},
      {CardKind::kCheckout, KindArgs{.arg13 = 7}, 0x27, 0x08, 7, {0, 0, 0, 0}},
      {CardKind::kBlacklist, KindArgs{.arg13 = 0x11223344, .arg14 = 0}, 0x26, 0x08, 0x2A, {0x11, 0x22, 0x33, 0x44}},
      {CardKind::kBlacklist, KindArgs{.arg13 = 5, .arg14 = 9}, 0x26, 0x08, 0x55, {0, 0, 0, 5}},
  };
  for (const auto& k : cases) {
    const CardData d = BuildHeaderCard(k.kind, c, k.args);
    EXPECT_EQ(Slice(d, 0, 1), common_head);
    EXPECT_EQ(d.bytes[2], k.byte2);
    EXPECT_EQ(d.bytes[3], k.byte3);
    EXPECT_EQ(Slice(d, 4, 7), (Bytes{0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(d.bytes[8], k.byte8) << static_cast<int>(k.kind);
    EXPECT_EQ(Slice(d, 9, 14), (Bytes{0x1B, 0x65, 0x43, 0xD7, 0, 0}));
    EXPECT_EQ(Slice(d, 15, 17), (Bytes{0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(Slice(d, 22, 25), k.bytes22_25) << static_cast<int>(k.kind);
  }
}

TEST(KesloServiceCardDataTest, ClockCardStoresBcdTimeSecondFirst) {
  CardCommon c = BaseCommon();
  c.level = 11;
  for (const char* date : {"13-11-05", "2013-11-05"}) {
    c.date = date;
    const CardData d = BuildHeaderCard(CardKind::kClock, c, KindArgs{});
    EXPECT_EQ(d.bytes[2], 0x21);
    // Level 11 is stored as code 5, shifted left by two.
    EXPECT_EQ(d.bytes[3], 0xA0 + 4 * 5);
    // Second, minute, hour, day, month, year, each as two decimal digits in one byte. A four-digit
    // year keeps its last two digits, so both texts give the same bytes.
    EXPECT_EQ(Slice(d, 9, 14), (Bytes{0x46, 0x30, 0x08, 0x05, 0x11, 0x13})) << date;
  }
}

TEST(KesloServiceCardDataTest, ParameterOptionBits) {
  std::array<int32_t, 12> p{};  // arguments 13-24 all 0
  // Zero arguments do not give zero bytes: bits 0, 1, 6 and 7 of the first byte are set here and
  // clear in the next case.
  EXPECT_EQ(ParameterOptionBytes(p), (std::array<uint8_t, 2>{0xC3, 0x00}));
  // 13=1 14=1 15=1 19=2 20=1 21=0x31 23=1 24=1
  p = {1, 1, 1, 0, 0, 0, 2, 1, 0x31, 0x77, 1, 1};
  EXPECT_EQ(ParameterOptionBytes(p), (std::array<uint8_t, 2>{0x3C, 0x18}));
  KindArgs k;
  k.parameter = p;
  const CardData d = BuildHeaderCard(CardKind::kParameter, BaseCommon(), k);
  EXPECT_EQ(d.bytes[2], 0x25);
  // The option bytes land at 22 and 23. Argument 22, here 0x77, is stored whole in byte 24 rather
  // than as option bits.
  EXPECT_EQ(Slice(d, 22, 24), (Bytes{0x3C, 0x18, 0x77}));
}

TEST(KesloServiceCardDataTest, CipherCardModes) {
  const CardCommon c = BaseCommon();
  CardData d;
  // Mode 12 works without a room: the address bytes stay zero, and the 24-bit code appears a
  // second time at bytes 22 to 24.
  ASSERT_EQ(BuildCipherCard(c, "", 12, &d), 0);
  EXPECT_EQ(d.bytes[2], 0x20);
  EXPECT_EQ(d.bytes[3], 0x1B);
  EXPECT_EQ(d.bytes[8], 18);
  EXPECT_EQ(d.bytes[25], 6);
  EXPECT_EQ(Slice(d, 18, 24), (Bytes{0, 0, 0, 0, 0xAB, 0xCD, 0xEF}));

  // The address is 3200, one below the first lock of its range. Modes 1 and 2 store a range whose
  // start is raised to 3201, with 0x40 added in byte 2; mode 3 stores 3200 as it is, with the
  // sub-address.
  const std::string room = Room(2, 1, 0, 7);
  ASSERT_EQ(BuildCipherCard(c, room.c_str(), 1, &d), 0);
  EXPECT_EQ(d.bytes[2], 0x60);
  EXPECT_EQ(Slice(d, 18, 21), (Bytes{0x81, 0x0C, 0x01, 0x19}));  // 3201 .. 6401
  ASSERT_EQ(BuildCipherCard(c, room.c_str(), 2, &d), 0);
  EXPECT_EQ(Slice(d, 18, 21), (Bytes{0x81, 0x0C, 0xE5, 0x0C}));  // 3201 .. 3301
  ASSERT_EQ(BuildCipherCard(c, room.c_str(), 3, &d), 0);
  EXPECT_EQ(d.bytes[2], 0x20);
  EXPECT_EQ(Slice(d, 18, 21), (Bytes{0x80, 0x0C, 0x07, 0x00}));  // 3200, sub-address 7
  EXPECT_EQ(BuildCipherCard(c, room.c_str(), 5, &d), kCipherModeRefused);
  // Mode 1 needs a room, so empty text is refused like an unknown mode.
  EXPECT_EQ(BuildCipherCard(c, "", 1, &d), kCipherModeRefused);
}

TEST(KesloServiceCardDataTest, DataRegisterPointsAtItsRegisterBlock) {
  CardCommon c = BaseCommon();
  // The register is the third data block counted from the start block, with sector trailers
  // skipped. From 5 that is 5, 6, 8, since 7 is a trailer; from 2 it is 2, 4, 5; from 126 it is
  // 126, 128, 129.
  const std::vector<std::pair<int, int>> cases = {{4, 6}, {8, 10}, {5, 8}, {1, 4}, {2, 5}, {126, 129}};
  for (const auto& [start, reg] : cases) {
    c.start_block = start;
    const CardData d = BuildDataRegisterCard(c, 0x1234, 301);
    EXPECT_EQ(d.bytes[8], reg) << start;
    EXPECT_EQ(d.bytes[2], 0x23);
    EXPECT_EQ(d.bytes[3], 0xA3 + 8);
    // The first value goes in high byte first; 301 is halved and rounded down to 150.
    EXPECT_EQ(Slice(d, 22, 25), (Bytes{0x12, 0x34, 150, 0}));
  }
}

TEST(KesloInstallationRecordTest, Layout) {
  InstallationArgs a;
  // Arguments are numbered from 1, the arrays from 0.
  auto val = [&a](int n, int32_t v) { a.value[static_cast<std::size_t>(n - 1)] = v; };
  auto txt = [&a](int n, const char* t) { a.text[static_cast<std::size_t>(n - 1)] = t; };
  val(1, 1);
  val(2, 0x1A5);
  val(3, 1);
  txt(4, "FFFFFFFFFFFF");
  txt(5, "BEEF");
  // Argument n carries the code n.
  const char* codes[] = {"7", "8", "9", "a", "b", "c", "d", "e"};
  for (int n = 7; n <= 14; ++n) txt(n, codes[n - 7]);
  txt(15, "13-11-05");
  txt(16, "08:30:46");
  val(20, 0x100);  // low byte 0
  val(21, 0x2345);
  val(23, 0);
  val(30, 0x0C);
  const auto r = BuildInstallationRecord(a);
  EXPECT_EQ(r[0], 0xAA);
  // bit 0: arg 22 is 0; bit 1: arg 29 bit 0 clear; bit 6 cleared because
  // argument 20's low byte is 0 (argument 23 then counts as 1).
  EXPECT_EQ(r[1], 0x03);
  EXPECT_EQ(r[2], 0xEF);
  EXPECT_EQ(r[3], 0xBE);
  Bytes codes_read;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(r[4 + 3 * i], 0);
    EXPECT_EQ(r[5 + 3 * i], 0);
    codes_read.push_back(r[6 + 3 * i]);
  }
  // Argument 14 is stored fifth, between arguments 10 and 11, so the order on the card is not the
  // argument order. Each code takes three bytes, high byte first.
  EXPECT_EQ(codes_read, (Bytes{7, 8, 9, 10, 14, 11, 12, 13}));
  // Argument 21 low byte first, then FF 00. In the second record below, arguments 27 and 28 stand
  // here instead.
  EXPECT_EQ(Bytes(r.begin() + 28, r.begin() + 32), (Bytes{0x45, 0x23, 0xFF, 0x00}));
  // Low byte of argument 2, 0x1A5.
  EXPECT_EQ(r[38], 0xA5);
  EXPECT_EQ(Bytes(r.begin() + 39, r.begin() + 45), (Bytes{0x46, 0x30, 0x08, 0x05, 0x11, 0x13}));
  EXPECT_EQ(r[45], 0x80 | 0x40 | 0x20 | 2);  // Tuesday
  EXPECT_EQ(r[46], 0x00);
  EXPECT_EQ(r[47], 6);

  // The same argument set is reused, so texts and values not set again carry over into the second
  // record.
  val(20, 0x33);
  val(23, 0);
  val(28, 9);
  val(27, 0x0102);
  val(32, 1);
  val(31, 0x1E);
  val(29, 0x05);
  val(30, 0x31);
  const auto s = BuildInstallationRecord(a);
  // Bit 0 stays because argument 22 is unchanged. Bit 1 goes because argument 29 is now 5, with
  // its bit 0 set. Bit 6 appears because the low byte of argument 20 is now 0x33.
  EXPECT_EQ(s[1], 0x01 | 0x08 | 0x10 | 0x20 | 0x40);
  EXPECT_EQ(Bytes(s.begin() + 28, s.begin() + 32), (Bytes{0x02, 0x01, 0x09, 0x00}));
  EXPECT_EQ(s[46], 0x04 | 0x08 | 0x10);
  // Byte 47 was 6 before argument 31 was set; now it carries that argument's 0x1E.
  EXPECT_EQ(s[47], 0x1E);
}

}  // namespace
}  // namespace keslo
