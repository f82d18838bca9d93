// Each card kind issued on 1K and 4K cards, checked byte by byte on the
// simulated card and read back through the library.
#include <gtest/gtest.h>

#include <string>

#include "lockcard/include/keslo.h"
#include "lockcard/tests/encoder_fixture.h"
#include "lockcard/tests/room_text.h"

namespace keslo::test {
namespace {

// Runs each TEST_P below twice, with a 1K and then a 4K card in the simulated encoder, so an
// expectation has to hold for both sizes unless the test branches on GetParam().
class KesloCardKindTest : public EncoderTest, public ::testing::WithParamInterface<CardType> {
 protected:
  void SetUp() override {
    EncoderTest::SetUp();
    InsertCard(GetParam());
    // Setup may have left log entries; with them, Written() and Beeps() would not report the test
    // body's calls alone.
    ClearLogs();
  }

  struct Message {
    int32_t rc;
    uint32_t card_number;
    int32_t level;
    std::string hotel;
    std::string date;
  };
  // The buffers hold eight characters and a terminator, which "13-11-05" fills exactly. The preset
  // "--" stays visible if the call leaves the date alone.
  Message Read(int32_t first, int32_t diversify = 0, const char* key = kTransport) {
    Message m{};
    char hotel[9] = {};
    char date[9] = "--";
    m.rc = ReadMessage(kPort, first, diversify, &m.card_number, 0, &m.level, key, hotel, 0, date);
    m.hotel = hotel;
    m.date = date;
    return m;
  }
};

INSTANTIATE_TEST_SUITE_P(Cards, KesloCardKindTest, ::testing::Values(CardType::k1K, CardType::k4K),
                         [](const auto& info) { return info.param == CardType::k1K ? "1K" : "4K"; });

TEST_P(KesloCardKindTest, KeyCardForOneLock) {
  const std::string room = Room(2, 3, 5, 1);
  ASSERT_EQ(KeyCard(kPort, 123456789, 4, 0, kTransport, "00A5", 0, "123456", room.c_str(), "", "", "13-11-05",
                    "08:30:46", 12, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0x1FF),
            0);
  EXPECT_EQ(Written(), (std::vector<int>{4, 5}));
  EXPECT_EQ(Beeps(), Bytes{1});
  const Bytes data = CardBytes({4, 5});
  // Hotel text "00A5" is stored low byte first as A5 00, but card number 123456789 (0x075BCD15)
  // high byte first. 13-11-05 08:30:46 packs to 1B 65 43 D7. Building 2, floor 3, room 5 gives (2
  // - 1) * 3200 + (3 - 1) * 100 + 5 = 3405 = 0x0D4D, stored as 4D 0D and followed by sub-address
  // 1.
  EXPECT_EQ(Sub(data, 0, 21), (Bytes{0xA5, 0x00, 0x01, 0x19, 0x07, 0x5B, 0xCD, 0x15, 0xFF, 0x1B, 0x65,
                                     0x43, 0xD7, 0x00, 0x00, 0x12, 0x34, 0x56, 0x4D, 0x0D, 0x01, 0x00}));
  const Message m = Read(4);
  EXPECT_EQ(m.rc, 0);
  EXPECT_EQ(m.card_number, 123456789u);
  EXPECT_EQ(m.level, 12);
  EXPECT_EQ(m.hotel, "a5");
  EXPECT_EQ(m.date, "13-11-05");
}

TEST_P(KesloCardKindTest, KeyCardLockListSkipsTheTrailer) {
  std::string rooms;
  // Room i on floor 1 of building 1 has address i, so each entry shows its own position in the
  // list.
  for (int i = 1; i <= 11; ++i) rooms += Room(1, 1, i, i);
  ASSERT_EQ(KeyCard(kPort, 7, 1, 0, kTransport, "1", 0, "2", rooms.c_str(), "", "", "13-11-05", "08:30:46", 3, 0, 2, 11,
                    0, 0, 0, 0, 0, 0, 0, 0),
            0);
  EXPECT_EQ(Written(), (std::vector<int>{1, 2, 4}));
  const Bytes data = CardBytes({1, 2, 4});
  EXPECT_EQ(data[2], 0x80);
  // Each lock takes three bytes from byte 18 on: the address, low byte first, then the
  // sub-address. The ninth lock therefore sits at 18 + 8 * 3 = 42.
  EXPECT_EQ(Sub(data, 18, 20), (Bytes{1, 0, 1}));
  EXPECT_EQ(Sub(data, 42, 47), (Bytes{9, 0, 9, 0, 0, 5}));  // entry 8, then 00 00, start + 4
}

TEST_P(KesloCardKindTest, KeyCardRangeFormsAndRefusals) {
  const std::string rooms = Room(1, 1, 1);
  EXPECT_EQ(KeyCard(kPort, 7, 4, 0, kTransport, "1", 0, "2", rooms.c_str(), "", "", "13-11-05", "08:30:46", 11, 0, 3, 1,
                    0, 0, 0, 0, 0, 0, 0, 0),
            101);
  EXPECT_EQ(KeyCard(kPort, 7, 4, 0, kTransport, "1", 0, "2", "0101", "", "", "13-11-05", "08:30:46", 0, 0, 0, 1, 0, 0,
                    0, 0, 0, 0, 0, 0),
            101);
  // Both refusals come before the card is touched, so there is neither a write nor a beep.
  EXPECT_TRUE(Written().empty());
  EXPECT_TRUE(Beeps().empty());

  // Validity form 2 reads back as its end date.
  ASSERT_EQ(KeyCard(kPort, 7, 8, 0, kTransport, "1", 0, "2", rooms.c_str(), "13-11-05", "12:00:00", "13-11-09",
                    "23:59:59", 1, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0),
            0);
  const Bytes data = CardBytes({8, 9});
  // Start and end share six bytes, so each keeps its date and only the high byte of its packed
  // time: 12:00:00 is 0x6000 and leaves 60, 23:59:59 is 0xBF7D and leaves BF. That byte holds the
  // hour and the top three minute bits, so times are kept in steps of eight minutes.
  EXPECT_EQ(Sub(data, 9, 14), (Bytes{0x1B, 0x65, 0x60, 0x1B, 0x69, 0xBF}));
  // Level 1 covers a whole building of 3200 addresses, so the second number is 1 + 3200 = 3201
  // (0x0C81).
  EXPECT_EQ(Sub(data, 18, 21), (Bytes{0x01, 0x00, 0x81, 0x0C}));  // 1 .. 3201
  const Message m = Read(8);
  EXPECT_EQ(m.level, 1);
  EXPECT_EQ(m.date, "13-11-09");
}

TEST_P(KesloCardKindTest, BlockWriterFailureIs212AndEarlierBlocksStay) {
  const std::string rooms = Room(1, 1, 1);
  // Lets one request through and spoils the reply to the next, so block 4 succeeds and the failure
  // falls on block 5.
  SetFault({.fault = Fault::kStatus, .status = 0x99, .remaining = 1, .after = 1});
  EXPECT_EQ(KeyCard(kPort, 7, 4, 0, kTransport, "1", 0, "2", rooms.c_str(), "", "", "13-11-05", "08:30:46", 0, 0, 0, 1,
                    0, 0, 0, 0, 0, 0, 0, 0),
            212);
  EXPECT_EQ(Written(), (std::vector<int>{4, 5}));  // the simulator stored 5 before failing its reply
  EXPECT_TRUE(Beeps().empty());
  RemoveCard();
  // Diversification is on here, so the key depends on the serial of a card that is no longer
  // there; the answer is 223, not the 212 of a failed block write.
  EXPECT_EQ(KeyCard(kPort, 7, 4, 1, kTransport, "1", 0, "2", rooms.c_str(), "", "", "13-11-05", "08:30:46", 0, 0, 0, 1,
                    0, 0, 0, 0, 0, 0, 0, 0),
            223);
}

TEST_P(KesloCardKindTest, DiversifiedKeyCard) {
  // Gives sector 1, where block 4 lies, a key diversified by the card serial; the KeyCard call
  // below could not open the sector under the transport key.
  ASSERT_EQ(FormatNewCard(0, 0, 1, 0, "112233445566", kTransport, 0, 1, 0, kPort), 0);
  const std::string rooms = Room(1, 1, 1);
  ASSERT_EQ(KeyCard(kPort, 99, 4, 1, "112233445566", "1", 0, "2", rooms.c_str(), "", "", "13-11-05", "08:30:46", 0, 0,
                    0, 1, 0, 0, 0, 0, 0, 0, 0, 0),
            0);
  EXPECT_EQ(Read(4, 1, "112233445566").card_number, 99u);
  EXPECT_EQ(Read(4, 0, "112233445566").rc, sim::kStatusAuthFailed);
}

struct HeaderKindCase {
  const char* name;
  int32_t (*issue)(int32_t port, int32_t start);
  // Byte 3 packs the validity form into its top three bits and the level code from bit 2 up. Level
  // 2 gives 2 << 2 = 0x08; the clock card adds form 5, 5 << 5 = 0xA0, which makes 0xA8.
  uint8_t byte2, byte3, byte8;
  Bytes bytes22_25;
};

// The Issue functions share card number, hotel text, date and level, so differences in the stored
// bytes come from the kind and its own arguments.
int32_t IssueClock(int32_t port, int32_t start) {
  return ClockCard(port, 0xA1B2C3D4, start, 0, "FFFFFFFFFFFF", "1234", 0, "ABCDEF", "13-11-05", "08:30:46", 2, 0);
}
int32_t IssueStop(int32_t port, int32_t start) {
  return StopCard(port, 0xA1B2C3D4, start, 0, "FFFFFFFFFFFF", "1234", 0, "ABCDEF", "13-11-05", "08:30:46", 2, 0,
                  0x1234);
}
int32_t IssueCheckout(int32_t port, int32_t start) {
  return CheckoutCard(port, 0xA1B2C3D4, start, 0, "FFFFFFFFFFFF", "1234", 0, "ABCDEF", "13-11-05", "08:30:46", 2, 0,
                      0x33);
}
int32_t IssueBlacklist(int32_t port, int32_t start) {
  return BlacklistCard(port, 0xA1B2C3D4, start, 0, "FFFFFFFFFFFF", "1234", 0, "ABCDEF", "13-11-05", "08:30:46", 2, 0,
                       0x11223344, 0);
}
int32_t IssueUnblock(int32_t port, int32_t start) {
  return BlacklistCard(port, 0xA1B2C3D4, start, 0, "FFFFFFFFFFFF", "1234", 0, "ABCDEF", "13-11-05", "08:30:46", 2, 0,
                       0x11223344, 3);
}
int32_t IssueParameter(int32_t port, int32_t start) {
  return ParameterCard(port, 0xA1B2C3D4, start, 0, "FFFFFFFFFFFF", "1234", 0, "ABCDEF", "13-11-05", "08:30:46", 2, 0, 1,
                       1, 1, 0, 0, 0, 2, 1, 0x31, 0x77, 1, 1, 0);
}

TEST_P(KesloCardKindTest, HeaderCardKinds) {
  const std::vector<HeaderKindCase> cases = {
      {"clock", IssueClock, 0x21, 0xA8, 0, {0, 0, 0, 0}},
      {"stop", IssueStop, 0x22, 0x08, 1, {0x34, 0x12, 0, 0}},
      {"checkout", IssueCheckout, 0x27, 0x08, 0x33, {0, 0, 0, 0}},
      {"blacklist", IssueBlacklist, 0x26, 0x08, 0x2A, {0x11, 0x22, 0x33, 0x44}},
      {"unblock", IssueUnblock, 0x26, 0x08, 0x55, {0x11, 0x22, 0x33, 0x44}},
      {"parameter", IssueParameter, 0x25, 0x08, 0, {0x3C, 0x18, 0x77, 0}},
  };
  for (const auto& c : cases) {
    // The kinds are written one over the other in blocks 8 and 9, so without this Written() would
    // also list the earlier rounds.
    ClearLogs();
    ASSERT_EQ(c.issue(kPort, 8), 0) << c.name;
    EXPECT_EQ(Written(), (std::vector<int>{8, 9})) << c.name;
    EXPECT_EQ(Beeps(), Bytes{1}) << c.name;
    const Bytes data = CardBytes({8, 9});
    EXPECT_EQ(Sub(data, 0, 8), (Bytes{0x34, 0x12, c.byte2, c.byte3, 0xA1, 0xB2, 0xC3, 0xD4, c.byte8})) << c.name;
    EXPECT_EQ(Sub(data, 15, 17), (Bytes{0xAB, 0xCD, 0xEF})) << c.name;
    EXPECT_EQ(Sub(data, 22, 25), c.bytes22_25) << c.name;
    const Bytes validity = Sub(data, 9, 14);
    if (c.byte2 == 0x21) {
      // The clock card keeps its decimal digits as hex pairs, from second to year, where the other
      // kinds store the packed four-byte form.
      EXPECT_EQ(validity, (Bytes{0x46, 0x30, 0x08, 0x05, 0x11, 0x13}));
    } else {
      EXPECT_EQ(validity, (Bytes{0x1B, 0x65, 0x43, 0xD7, 0, 0})) << c.name;
    }
    const Message m = Read(8);
    EXPECT_EQ(m.rc, 0) << c.name;
    EXPECT_EQ(m.card_number, 0xA1B2C3D4u) << c.name;
    EXPECT_EQ(m.level, 2) << c.name;
    EXPECT_EQ(m.hotel, "1234") << c.name;
  }
}

Block Filled(uint8_t v) {
  Block b;
  b.fill(v);
  return b;
}

TEST_P(KesloCardKindTest, ClearCardResetsSector15) {
  // Put leaves no entry in the write log, so Written() below lists the library's writes only.
  for (int b : {60, 61, 62}) Put(b, Filled(0x5A));
  ASSERT_EQ(ClearCard(kPort, 5, 4, 0, kTransport, "1", 0, "2", "13-11-05", "08:30:46", 0, 0, 0x44), 0);
  EXPECT_EQ(Written(), (std::vector<int>{4, 5, 60, 61, 62}));
  EXPECT_EQ(CardBytes({4})[2], 0x24);
  EXPECT_EQ(CardBytes({4})[8], 0x44);
  // Block 63, the sector's trailer, is not among the blocks written, so the sector keys stay as
  // they were.
  for (int b : {60, 61, 62}) EXPECT_EQ(Raw(b), Filled(0xFF));
}

TEST_P(KesloCardKindTest, ClearCardAnswersZeroWhenSector15StaysShut) {
  ASSERT_EQ(FormatNewCard(0, 0, 0, 0, "010101010101", kTransport, 0, 15, 0, kPort), 0);
  Put(60, Filled(0x5A));
  ClearLogs();
  // The answer covers the card's own blocks 4 and 5. A failed reset of sector 15 is not reported,
  // so 0 does not tell a caller that it took place.
  EXPECT_EQ(ClearCard(kPort, 5, 4, 0, kTransport, "1", 0, "2", "13-11-05", "08:30:46", 0, 0, 0), 0);
  EXPECT_EQ(Written(), (std::vector<int>{4, 5}));
  EXPECT_EQ(Raw(60), Filled(0x5A));
}

TEST_P(KesloCardKindTest, DelCardClearsDataAndSector15) {
  for (int b : {4, 5, 6, 60}) Put(b, Filled(0x5A));
  ASSERT_EQ(DelCard(kPort, 0, 4, 0, kTransport, 0, 0, 0, 0), 0);
  EXPECT_EQ(Written(), (std::vector<int>{4, 5, 6, 60, 61, 62}));
  for (int b : {4, 5, 6}) EXPECT_EQ(Raw(b), Block{});
  EXPECT_EQ(Raw(60), Filled(0xFF));
  EXPECT_EQ(Beeps(), Bytes{1});
}

TEST_P(KesloCardKindTest, CipherCard) {
  const std::string room = Room(2, 1, 0, 7);
  ASSERT_EQ(CipherCard(kPort, 42, 4, 0, kTransport, "1234", 0, "ABCDEF", room.c_str(), "13-11-05", "08:30:46", 1), 0);
  EXPECT_EQ(Written(), (std::vector<int>{4, 5, 6}));
  const Bytes data = CardBytes({4, 5, 6});
  EXPECT_EQ(Sub(data, 0, 8), (Bytes{0x34, 0x12, 0x60, 0x07, 0, 0, 0, 42, 3}));
  // Building 2 runs from 3201 (0x0C81) to 3201 + 3200 = 6401 (0x1901), both stored low byte first.
  EXPECT_EQ(Sub(data, 18, 25), (Bytes{0x81, 0x0C, 0x01, 0x19, 0xAB, 0xCD, 0xEF, 1}));
  EXPECT_EQ(Sub(data, 32, 47), Bytes(16, 0));
  EXPECT_EQ(Read(4).level, 1);
  ClearLogs();
  EXPECT_EQ(CipherCard(kPort, 42, 4, 0, kTransport, "1234", 0, "ABCDEF", room.c_str(), "13-11-05", "08:30:46", 7), 101);
  EXPECT_TRUE(Written().empty());
}

TEST_P(KesloCardKindTest, DataRegisterCard) {
  for (int b : {6, 8, 9}) Put(b, Filled(0x5A));
  ASSERT_EQ(FormatDataRegister(kPort, 77, 4, 0, kTransport, "1234", 0, "ABCDEF", "", "", 1, 0, 0x1234, 301, 0, 0), 0);
  // Blocks 4 and 5 take the header. The next three data blocks are zeroed, stepping over trailer
  // 7.
  EXPECT_EQ(Written(), (std::vector<int>{4, 5, 6, 8, 9}));
  const Bytes data = CardBytes({4, 5});
  EXPECT_EQ(Sub(data, 0, 8), (Bytes{0x34, 0x12, 0x23, 0xA7, 0, 0, 0, 77, 6}));
  // 0x1234 goes high byte first, and 301 is halved to 150 with the remainder dropped.
  EXPECT_EQ(Sub(data, 22, 25), (Bytes{0x12, 0x34, 150, 0}));
  for (int b : {6, 8, 9}) EXPECT_EQ(Raw(b), Block{});
  EXPECT_EQ(Beeps(), Bytes{1});
}

TEST_P(KesloCardKindTest, InstallationCard) {
  ASSERT_EQ(InstallationCard(kPort, 0x1A5, 0, kTransport, "BEEF", 0, "7", "8", "9", "a", "b", "c", "d", "e", "13-11-05",
                             "08:30:46", 0, 0, 0, 0x100, 0x2345, 0, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0, 0, 0, 0),
            0);
  const Bytes record = CardBytes({60, 61, 62});
  EXPECT_EQ(Sub(record, 0, 3), (Bytes{0xAA, 0x03, 0xEF, 0xBE}));
  EXPECT_EQ(Sub(record, 28, 31), (Bytes{0x45, 0x23, 0xFF, 0x00}));
  // Only the low byte of 0x1A5 is kept. The date follows as digit pairs from second to year, as on
  // the clock card.
  EXPECT_EQ(Sub(record, 38, 47), (Bytes{0xA5, 0x46, 0x30, 0x08, 0x05, 0x11, 0x13, 0x62, 0x00, 0x06}));
  EXPECT_EQ(Beeps(), Bytes{1});
  // The following clearing needs blocks that only a 4K card has; its outcome
  // never changes the answer.
  if (GetParam() == CardType::k4K) {
    EXPECT_EQ(Written(), (std::vector<int>{60, 61, 62, 64, 65, 66}));
  } else {
    EXPECT_EQ(Written(), (std::vector<int>{60, 61, 62}));
  }
}

TEST_P(KesloCardKindTest, InstallationCardReportsTheRawWriteFailure) {
  ASSERT_EQ(FormatNewCard(0, 0, 0, 0, "010101010101", kTransport, 0, 15, 0, kPort), 0);
  // KeyCard answers 212 when a block write fails; this export hands the card's own status to the
  // caller instead.
  EXPECT_EQ(InstallationCard(kPort, 0, 0, kTransport, "1", 0, "", "", "", "", "", "", "", "", "13-11-05", "08:30:46", 0,
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
            sim::kStatusAuthFailed);
}

}  // namespace
}  // namespace keslo::test
