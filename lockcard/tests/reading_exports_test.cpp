/*
 * Runs the exported ReadRecord and ReadMessage against the simulated encoder and compares return
 * codes, decoded outputs and the requests that reached the device. For records, a test first calls
 * FormatAndFill to format the card and write the register block, then puts event blocks straight
 * on the card, then calls Read to collect the outputs. The order matters, because FormatAndFill
 * clears the logs that later checks of beeps and block reads depend on. Outputs are preset to
 * marker values, so a test can tell an untouched output from a written one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "lockcard/include/keslo.h"
#include "lockcard/tests/encoder_fixture.h"

namespace keslo::test {
namespace {

// Each test runs twice, on a 1K and on a 4K card, so expectations must hold for both or branch on
// GetParam().
class KesloRecordTest : public EncoderTest, public ::testing::WithParamInterface<CardType> {
 protected:
  void SetUp() override {
    EncoderTest::SetUp();
    InsertCard(GetParam());
  }

  // Formats a data-register card at `start` and fills its register block as
  // a lock would.
  int FormatAndFill(int start, uint16_t count_word, uint16_t second_count, uint8_t format) {
    // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used in a
    // function that returns int.
    EXPECT_EQ(FormatDataRegister(kPort, 77, start, 0, kTransport, "1234", 0, "ABCDEF", "", "", 1, 0, 0, 0, 0, 0), 0);
    // Byte 8 of the first header block holds the number of the register block: 6 for a header at
    // 4, but 4 for a header at 1, where block 3 is a trailer.
    const int reg = Raw(start)[8];
    Block b{};
    b[0] = 0xA5;  // hotel 0x00A5
    b[2] = 0x4D;  // lock address 3405
    b[3] = 0x0D;
    // Words are stored low byte first. With bit 15 of this word clear it is the event count
    // itself; with it set, the count comes from bytes 8 and 9.
    b[4] = static_cast<uint8_t>(count_word);
    b[5] = static_cast<uint8_t>(count_word >> 8);
    b[6] = 0x34;  // value handed back: 0x1234
    b[7] = 0x12;
    b[8] = static_cast<uint8_t>(second_count);
    b[9] = static_cast<uint8_t>(second_count >> 8);
    b[10] = format;
    // Shows up as the 07 in the room text 01020300507003 under format 16; format 15 prints 00 in
    // that place.
    b[12] = 7;
    Put(reg, b);
    ClearLogs();
    return reg;
  }

  struct Outputs {
    int32_t rc = -1;
    int32_t value = -1, count = -1, listed = -1, bits = -1, read = -1;
    std::string hotel, room, events;
  };
  Outputs Read(int header) {
    Outputs o;
    char hotel[9] = {};
    char room[15] = {};
    // The longest list checked here is 17 + 240 * 30 = 7217 characters, so 8000 leaves room for it
    // and the terminator.
    std::string events(8000, '\0');
    std::strcpy(events.data(), "untouched");
    o.rc = ReadRecord(kPort, header, 0, &o.value, &o.count, &o.listed, &o.bits, &o.read, kTransport, hotel, room,
                      events.data());
    o.hotel = hotel;
    o.room = room;
    o.events = events.c_str();
    return o;
  }
};

INSTANTIATE_TEST_SUITE_P(Cards, KesloRecordTest, ::testing::Values(CardType::k1K, CardType::k4K),
                         [](const auto& info) { return info.param == CardType::k1K ? "1K" : "4K"; });

Block Records(std::array<uint8_t, 8> first, std::array<uint8_t, 8> second) {
  Block b;
  std::copy(first.begin(), first.end(), b.begin());
  std::copy(second.begin(), second.end(), b.begin() + 8);
  return b;
}

// After "###" and the 14-character room come 30 characters per event. The time is packed from the
// top bit down: 1B 65 43 C3 gives 7 bits of year 13, 4 of month 11, 5 of day 5, 5 of hour 8 and 6
// of minute 30. The count of 3 takes both records of block 8 and the first of block 9, so card 5
// is not listed.
TEST_P(KesloRecordTest, ListsTheEventsAfterTheRegister) {
  FormatAndFill(4, 3, 0, 16);
  Put(8, Records({0x00, 0x00, 0x01, 0x00, 0x1B, 0x65, 0x43, 0xC3}, {0xFF, 0xFF, 0xFF, 0xFF, 0x1B, 0x65, 0x43, 0xD6}));
  Put(9, Records({0x00, 0x00, 0x00, 0x00, 0x1B, 0x65, 0x43, 0xC4}, {0x00, 0x00, 0x00, 0x05, 0x1B, 0x65, 0x43, 0xC0}));
  const Outputs o = Read(4);
  ASSERT_EQ(o.rc, 0);
  EXPECT_EQ(o.hotel, "a5");
  EXPECT_EQ(o.read, 1);
  EXPECT_EQ(o.value, 0x1234);
  EXPECT_EQ(o.count, 3);
  EXPECT_EQ(o.bits, 3);
  EXPECT_EQ(o.listed, 1);
  EXPECT_EQ(o.room, "01020300507003");
  EXPECT_EQ(o.events,
            "###01020300507003"
            "000000025612L13-11-0508:30:000"
            "429496729551U13-11-0508:30:320"
            "000000000009U13-11-0508:30:000");
  EXPECT_EQ(Beeps(), Bytes{1});
  // The header and register blocks are read once each, never as records.
  std::map<int, int> reads;
  // Command 0x93 is the block read and its first data byte is the block number. Block 7 is the
  // sector trailer and must be skipped.
  for (const auto& r : Requests()) {
    if (r.command == 0x93 && !r.data.empty()) ++reads[r.data[0]];
  }
  EXPECT_EQ(reads[4], 1);
  EXPECT_EQ(reads[5], 0);
  EXPECT_EQ(reads[6], 1);
  EXPECT_EQ(reads[7], 0);
  EXPECT_EQ(reads[8], 1);
}

// Bit 15 of the count word is set, so the count is 2 from the second word while bits returns the
// remaining 0x7FF. In the second record the top seven bits of C8 are 1100100, the year 100.
TEST_P(KesloRecordTest, EarlierFormatAndCountFromTheSecondWord) {
  FormatAndFill(4, 0x8000 | 0x7FF, 2, 15);
  Put(8, Records({0xFF, 0xFF, 0xFF, 0xFF, 0x1B, 0x65, 0x43, 0xD7}, {0x00, 0x00, 0x01, 0x00, 0xC8, 0x21, 0x00, 0x00}));
  const Outputs o = Read(4);
  ASSERT_EQ(o.rc, 0);
  EXPECT_EQ(o.count, 2);
  EXPECT_EQ(o.bits, 0x7FF);
  EXPECT_EQ(o.room, "01020300500002");
  // The second record's year of 100 makes its time text too long: left out.
  EXPECT_EQ(o.events, "###01020300500002000000000051U13-11-0508:30:460");
}

TEST_P(KesloRecordTest, NoEventsLeavesTheListAlone) {
  FormatAndFill(4, 0, 0, 16);
  const Outputs o = Read(4);
  ASSERT_EQ(o.rc, 0);
  EXPECT_EQ(o.listed, 0);
  EXPECT_EQ(o.count, 0);
  EXPECT_EQ(o.room, "01020300507000");
  EXPECT_EQ(o.events, "untouched");
  EXPECT_TRUE(Beeps().empty());
}

// The count is returned as stored, but the room text has three digits for it and stops at 999. On
// the 4K card the list ends at 240 events; a 1K card runs out of blocks earlier, so there only the
// bound and whole 30-character entries are checked.
TEST_P(KesloRecordTest, HugeCountIsBoundedByTheRecordsRead) {
  FormatAndFill(4, 0x8000, 0xFFFF, 16);
  const Outputs o = Read(4);
  ASSERT_EQ(o.rc, 0);
  EXPECT_EQ(o.count, 0xFFFF);
  EXPECT_EQ(o.room, "01020300507999");
  ASSERT_GE(o.events.size(), 17u);
  EXPECT_EQ((o.events.size() - 17) % 30, 0u);
  EXPECT_LE(o.events.size(), 17u + 240u * 30u);
  if (GetParam() == CardType::k4K) {
    EXPECT_EQ(o.events.size(), 17u + 240u * 30u);  // 120 record blocks
  }
}

TEST_P(KesloRecordTest, RegisterAfterATrailerIsPlacedPastIt) {
  // Header in blocks 1 and 2; block 3 is a trailer, so the register is 4.
  EXPECT_EQ(FormatAndFill(1, 1, 0, 16), 4);
  Put(5, Records({0x00, 0x00, 0x00, 0x09, 0x1B, 0x65, 0x43, 0xC0}, {}));
  const Outputs o = Read(1);
  ASSERT_EQ(o.rc, 0);
  EXPECT_EQ(o.events, "###01020300507001000000000911U13-11-0508:30:000");
}

// A failed key check must leave the outputs at their presets. ReadRecord is called directly here
// because Read always passes the right key.
TEST_P(KesloRecordTest, FailuresBeforeTheRegisterIsRead) {
  const Outputs wrong_key = [&] {
    Outputs o;
    char hotel[9] = "x";
    o.rc = ReadRecord(kPort, 4, 0, &o.value, &o.count, &o.listed, &o.bits, &o.read, "000000000001", hotel, nullptr,
                      nullptr);
    o.hotel = hotel;
    return o;
  }();
  EXPECT_EQ(wrong_key.rc, sim::kStatusAuthFailed);
  EXPECT_EQ(wrong_key.read, -1);
  EXPECT_EQ(wrong_key.hotel, "x");
  RemoveCard();
  EXPECT_EQ(Read(4).rc, sim::kStatusNoCard);
}

using KesloMessageTest = EncoderTest;

TEST_F(KesloMessageTest, FailuresAndUntouchedOutputs) {
  uint32_t card = 1;
  int32_t level = 1;
  char hotel[9] = "h";
  char date[9] = "d";
  EXPECT_EQ(ReadMessage(kPort, 4, 0, &card, 0, &level, kTransport, hotel, 0, date), sim::kStatusNoCard);
  // There is still no card, yet the result is 223 and not the no-card status, so this argument is
  // turned down before the card matters.
  EXPECT_EQ(ReadMessage(kPort, 4, 1, &card, 0, &level, kTransport, hotel, 0, date), 223);
  InsertCard(CardType::k1K);
  // Blocks 62, 63 and 64: a 1K card has no block 64.
  EXPECT_EQ(ReadMessage(kPort, 62, 0, &card, 0, &level, kTransport, hotel, 0, date), sim::kStatusNoSuchBlock);
  EXPECT_EQ(card, 1u);
  EXPECT_STREQ(hotel, "h");
  // Validity forms 3, 4, 6 and 7 leave the date alone.
  Put(4, Block{0x01, 0x00, 0x00, 0x60});
  ASSERT_EQ(ReadMessage(kPort, 4, 0, &card, 0, &level, kTransport, hotel, 0, date), 0);
  EXPECT_STREQ(date, "d");
  EXPECT_STREQ(hotel, "1");
  EXPECT_EQ(card, 0u);
}

}  // namespace
}  // namespace keslo::test
