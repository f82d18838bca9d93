/*
 * Checks the conversions between date, time and hex texts and the bytes stored on a card. A text
 * is parsed into six one-byte fields from year to second, which pack into four bytes and unpack to
 * text again. Packing drops detail, so some texts do not survive the round trip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lockcard/layout/date_time.h"
#include "lockcard/layout/hex_number.h"

namespace keslo {
namespace {

TEST(KesloDateTimeTest, ParsePackAndUnpack) {
  struct Case {
    const char* date;
    const char* time;
    DateTimeFields fields;
    PackedDateTime packed;
  };
  // Seconds are stored halved: 8 << 11 | 30 << 5 | 23 = 0x43D7, so 46 and 47 pack alike. A year of
  // 2013 keeps its low byte, 2013 - 7 * 256 = 221, and packing then keeps only seven bits of that.
  const std::vector<Case> cases = {
      {"13-11-05", "08:30:46", {13, 11, 5, 8, 30, 46}, {0x1B, 0x65, 0x43, 0xD7}},
      {"13-11-05", " 08:30:46", {13, 11, 5, 8, 30, 46}, {0x1B, 0x65, 0x43, 0xD7}},
      {"13-11-05", "08:30:47", {13, 11, 5, 8, 30, 47}, {0x1B, 0x65, 0x43, 0xD7}},  // odd second
      {"2013-11-05", "08:30:46", {221, 11, 5, 8, 30, 46}, {0xBB, 0x65, 0x43, 0xD7}},
      {"99-12-31", "23:59:58", {99, 12, 31, 23, 59, 58}, {0xC7, 0x9F, 0xBF, 0x7D}},
      {"00-01-01", "", {0, 1, 1, 0, 0, 0}, {0x00, 0x21, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    const DateTimeFields f = ParseDateAndTime(c.date, c.time);
    EXPECT_EQ(f, c.fields) << c.date << " " << c.time;
    EXPECT_EQ(PackDateTime(f), c.packed) << c.date << " " << c.time;
  }
  EXPECT_EQ(UnpackDateTimeText({0x1B, 0x65, 0x43, 0xD7}), "13-11-0508:30:46");
  // Event variant: the second comes from (byte 3 * 2) & 0x30.
  EXPECT_EQ(UnpackEventDateTimeText({0x1B, 0x65, 0x43, 0xD7}), "13-11-0508:30:32");
  // A year field of 100 or more makes the text longer than 16 characters.
  EXPECT_EQ(UnpackDateTimeText({0xC8, 0x21, 0x00, 0x00}).size(), 17u);
}

TEST(KesloDateTimeTest, HexadecimalFieldsForTheClockCard) {
  EXPECT_EQ(ParseDateTimeText("13-11-05 08:30:46", FieldBase::kHexadecimal),
            (DateTimeFields{0x13, 0x11, 0x05, 0x08, 0x30, 0x46}));
  // Read as hex, "2013" is 0x2013 with low byte 0x13, so a four-digit year gives the same field as
  // "13" here.
  EXPECT_EQ(ParseDateTimeText("2013-11-05 08:30:46", FieldBase::kHexadecimal)[0], 0x13);
}

TEST(KesloDateTimeTest, DayOfWeekMondayIsOne) {
  // Years count from 2000, and Sunday is 7 rather than 0, as 24-12-15 shows.
  EXPECT_EQ(DayOfWeek(13, 11, 5), 2);
  EXPECT_EQ(DayOfWeek(13, 1, 1), 2);
  EXPECT_EQ(DayOfWeek(12, 2, 29), 3);
  EXPECT_EQ(DayOfWeek(24, 12, 15), 7);
  EXPECT_EQ(DayOfWeek(26, 12, 14), 1);
}

TEST(KesloDateTimeTest, DigitPairsAsBcd) {
  EXPECT_EQ(DigitPairToBcd('1', '2'), 0x12);
  EXPECT_EQ(DigitPairToBcd('5', '9'), 0x59);
}

TEST(KesloHexNumberTest, LeadingHexNumber) {
  EXPECT_EQ(HexTextToNumber("1A"), 26u);
  EXPECT_EQ(HexTextToNumber("ff"), 255u);
  EXPECT_EQ(HexTextToNumber("00A5"), 0xA5u);
  EXPECT_EQ(HexTextToNumber("12xyz"), 0x12u);
  EXPECT_EQ(HexTextToNumber("xyz"), 0u);
  // Only the low 32 bits survive, so the leading 1 of nine digits is lost.
  EXPECT_EQ(HexTextToNumber("123456789"), 0x23456789u);
  EXPECT_EQ(HexTextToNumber(nullptr), 0u);
}

}  // namespace
}  // namespace keslo
