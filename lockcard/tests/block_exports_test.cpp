/*
 * Calls the exported card functions and checks both their return codes and what ends up on the
 * simulated card. Each test puts a card in the field, may set a fault for a number of replies,
 * then looks at raw blocks, written block numbers or beeps. Encoder status bytes such as 0x83 come
 * back unchanged from the block commands, while faulty frames give the library's own codes, 239
 * and 240.
 */
#include <gtest/gtest.h>

#include "lockcard/include/keslo.h"
#include "lockcard/tests/encoder_fixture.h"

namespace keslo::test {
namespace {

using KesloBlockTest = EncoderTest;

TEST_F(KesloBlockTest, CardSerialAsTenDigits) {
  // The serial is read high byte first: 00 00 01 00 is 0x100, or 256, padded to ten digits. FF FF
  // FF FE needs an unsigned 32-bit value, as a signed one would print -2.
  InsertCard(CardType::k1K, {0x00, 0x00, 0x01, 0x00});
  char text[11] = {};
  ASSERT_EQ(ReadCardSN(kPort, text), 0);
  EXPECT_STREQ(text, "0000000256");
  InsertCard(CardType::k4K, {0xFF, 0xFF, 0xFF, 0xFE});
  ASSERT_EQ(ReadCardSN(kPort, text), 0);
  EXPECT_STREQ(text, "4294967294");
}

TEST_F(KesloBlockTest, CardSerialFailures) {
  char text[11] = "untouched";
  EXPECT_EQ(ReadCardSN(kPort, text), sim::kStatusNoCard);
  InsertCard(CardType::k1K);
  SetFault({.fault = Fault::kLongData, .status = 0, .remaining = 1});
  EXPECT_EQ(ReadCardSN(kPort, text), 239);
  SetFault({.fault = Fault::kBadCrc, .status = 0, .remaining = 1});
  EXPECT_EQ(ReadCardSN(kPort, text), 240);
  // None of the three failures above may touch the caller's buffer.
  EXPECT_STREQ(text, "untouched");
}

TEST_F(KesloBlockTest, WriteThenReadBlock) {
  InsertCard(CardType::k1K);
  // Three bytes of hex are enough; the rest of the block is filled with zeros.
  ASSERT_EQ(WriteBlock(kPort, 0, 5, kTransport, "000FA0"), 0);
  EXPECT_EQ(Raw(5), (Block{0x00, 0x0F, 0xA0}));
  char text[33] = {};
  ASSERT_EQ(ReadBlock(kPort, 0, 5, kTransport, text), 0);
  EXPECT_STREQ(text, "000fa000000000000000000000000000");

  // Starts with the flag and escape values, so the data must survive framing in both directions.
  // The text holds 18 bytes, and the last two, 0F and 10, are dropped.
  ASSERT_EQ(WriteBlock(kPort, 0, 6, kTransport, "7E7D0102030405060708090A0B0C0D0E0F10"), 0);
  EXPECT_EQ(Raw(6), (Block{0x7E, 0x7D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  uint8_t buffer[21];
  // Guard byte: ReadMIFS() fills 16 data bytes and 4 more, and must stop at index 19.
  buffer[20] = 0xEE;
  ASSERT_EQ(ReadMIFS(kPort, 6, kTransport, buffer), 0);
  EXPECT_EQ(Bytes(buffer, buffer + 16), Bytes({0x7E, 0x7D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(Bytes(buffer + 16, buffer + 20), (Bytes{0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(buffer[20], 0xEE);
}

TEST_F(KesloBlockTest, BlockCommandsPassTheStatusByteOnRaw) {
  InsertCard(CardType::k1K);
  char text[33] = "untouched";
  EXPECT_EQ(ReadBlock(kPort, 0, 5, "000000000000", text), sim::kStatusAuthFailed);
  // A 1K card ends at block 63, so 64 is the first number it lacks.
  EXPECT_EQ(ReadBlock(kPort, 0, 64, kTransport, text), sim::kStatusNoSuchBlock);
  EXPECT_EQ(WriteBlock(kPort, 0, 0, kTransport, "00"), sim::kStatusReadOnlyBlock);
  SetFault({.fault = Fault::kStatus, .status = 10, .remaining = 1});
  EXPECT_EQ(ReadBlock(kPort, 0, 5, kTransport, text), 10);  // not mapped to 211
  SetFault({.fault = Fault::kWrongLength, .status = 0, .remaining = 1});
  EXPECT_EQ(ReadBlock(kPort, 0, 5, kTransport, text), 239);  // 19 bytes cannot be a block
  EXPECT_STREQ(text, "untouched");
  RemoveCard();
  EXPECT_EQ(ReadBlock(kPort, 1, 5, kTransport, text), 223);  // no serial to diversify with
}

TEST_F(KesloBlockTest, ReadMifsKeepsTheCurrentPort) {
  InsertCard(CardType::k1K);
  // Gives the library a current port for ReadMIFS() to leave alone.
  ASSERT_EQ(SetBuzzerSound(kPort, 1), 0);
  // Both port names lead to the same encoder, so port 9 answers like the first one.
  env_.Set("KESLO_PORT_PATTERN", "COM1=" + encoder_->SlavePath() + ",COM9=" + encoder_->SlavePath());
  uint8_t buffer[20];
  ASSERT_EQ(ReadMIFS(9, 4, kTransport, buffer), 0);
  // With port 9 gone only an unchanged current port still answers.
  env_.Set("KESLO_PORT_PATTERN", "COM1=" + encoder_->SlavePath());
  char version[11];
  // Port 0 stands for the current port.
  EXPECT_EQ(GetEquipmentVersion(0, version), 0);
}

TEST_F(KesloBlockTest, FormatNewCardThenRepeat) {
  InsertCard(CardType::k1K);
  ClearLogs();
  // Sector 1 has its trailer at 1 * 4 + 3 = 7. Key A is replaced, while the access bytes and key B
  // must come back as they were, or the sector could end up with other access rights.
  ASSERT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", kTransport, 0, 1, 0, kPort), 0);
  EXPECT_EQ(Written(), std::vector<int>{7});
  const Block trailer = Raw(7);
  EXPECT_EQ(Bytes(trailer.begin(), trailer.begin() + 6), (Bytes{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}));
  EXPECT_EQ(Bytes(trailer.begin() + 6, trailer.end()),
            (Bytes{0xFF, 0x07, 0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Beeps(), Bytes{1});

  ClearLogs();
  // The new key is already in place, so the repeat reports 103 without a write or a beep.
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", kTransport, 0, 1, 0, kPort), 103);
  EXPECT_TRUE(Written().empty());
  EXPECT_TRUE(Beeps().empty());
  char text[33];
  EXPECT_EQ(ReadBlock(kPort, 0, 4, "A1A2A3A4A5A6", text), 0);
  EXPECT_EQ(ReadBlock(kPort, 0, 4, kTransport, text), sim::kStatusAuthFailed);
}

TEST_F(KesloBlockTest, FormatNewCardRefusals) {
  InsertCard(CardType::k1K);
  // The present key must have 12 hex digits; 4 and 14 are both refused with 102, unlike a
  // well-formed wrong key, which gives 104.
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", "FFFF", 0, 1, 0, kPort), 102);
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", "FFFFFFFFFFFFFF", 0, 1, 0, kPort), 102);
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", "010203040506", 0, 1, 0, kPort), 104);
  // A 1K card has sectors 0 to 15, so 40 and -1 cannot be opened either.
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", kTransport, 0, 40, 0, kPort), 104);
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", kTransport, 0, -1, 0, kPort), 104);
  // Read with the present key works, the write-back does not.
  SetFault({.fault = Fault::kStatus, .status = 0x99, .remaining = 1, .after = 2});
  // The fault lets two replies through and then answers 0x99 once, which the caller sees as 105.
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", kTransport, 0, 1, 0, kPort), 105);
  RemoveCard();
  // Diversifying needs the card's serial, so an empty field ends in 223.
  EXPECT_EQ(FormatNewCard(0, 0, 1, 0, "A1A2A3A4A5A6", kTransport, 0, 1, 0, kPort), 223);
  // Spaces around the present key do not count.
  InsertCard(CardType::k1K);
  EXPECT_EQ(FormatNewCard(0, 0, 0, 0, "A1A2A3A4A5A6", "  FFFFFFFFFFFF ", 0, 2, 0, kPort), 0);
  EXPECT_EQ(Raw(11)[0], 0xA1);
}

TEST_F(KesloBlockTest, FormatNewCardOnLargeSectors) {
  InsertCard(CardType::k4K);
  // From block 128 on a sector has 16 blocks: sector 32 ends at 128 + 15 = 143 and sector 39 at
  // 128 + 7 * 16 + 15 = 255.
  ASSERT_EQ(FormatNewCard(0, 0, 0, 0, "B1B2B3B4B5B6", kTransport, 0, 32, 0, kPort), 0);
  ASSERT_EQ(FormatNewCard(0, 0, 0, 0, "C1C2C3C4C5C6", kTransport, 0, 39, 0, kPort), 0);
  EXPECT_EQ(Written(), (std::vector<int>{143, 255}));
  EXPECT_EQ(Raw(143)[0], 0xB1);
  EXPECT_EQ(Raw(255)[0], 0xC1);
}

TEST_F(KesloBlockTest, DiversifiedKeyEndsUpInTheTrailer) {
  // UID 80 40 01 FF with the default bit mapping gives the diversifier
  // D6 04 00 40 31 07.
  InsertCard(CardType::k1K, {0x80, 0x40, 0x01, 0xFF});
  // The card key is all FF, so the stored key is the diversifier's complement: FF ^ D6 = 29, FF ^
  // 04 = FB.
  ASSERT_EQ(FormatNewCard(0, 0, 1, 0, kTransport, kTransport, 0, 1, 0, kPort), 0);
  const Block trailer = Raw(7);
  EXPECT_EQ(Bytes(trailer.begin(), trailer.begin() + 6), (Bytes{0x29, 0xFB, 0xFF, 0xBF, 0xCE, 0xF8}));
  char text[33];
  // The same key text opens the sector with diversifying on and fails with it off; the stored key
  // itself works undiversified.
  EXPECT_EQ(ReadBlock(kPort, 1, 4, kTransport, text), 0);
  EXPECT_EQ(ReadBlock(kPort, 0, 4, kTransport, text), sim::kStatusAuthFailed);
  EXPECT_EQ(ReadBlock(kPort, 0, 4, "29FBFFBFCEF8", text), 0);
}

TEST_F(KesloBlockTest, ScrambleSettingMustMatchTheEncoder) {
  InsertCard(CardType::k1K);
  char text[33];
  // The encoder keeps the tables it was built with, so this changes the library's side alone. The
  // key is then unscrambled to a wrong one, and the mismatch looks just like a wrong key.
  env_.Set("KESLO_SCRAMBLE_XOR", "000000000000");
  EXPECT_EQ(ReadBlock(kPort, 0, 4, kTransport, text), sim::kStatusAuthFailed);
  env_.Unset("KESLO_SCRAMBLE_XOR");
  EXPECT_EQ(ReadBlock(kPort, 0, 4, kTransport, text), 0);
}

}  // namespace
}  // namespace keslo::test
