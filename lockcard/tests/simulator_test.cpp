// The simulated encoder on its own: what it answers to well-formed and
// malformed requests, with the scramble done here by hand.
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/scoped_env.h"
#include "lockcard/simulator/encoder_firmware.h"
#include "lockcard/simulator/sim_wire.h"

namespace keslo::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// All-zero tables leave only the bit and byte reversal.
constexpr SimKeyTables kPlainTables = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};

// Builds the body as the firmware's Handle takes it: no flags and nothing escaped. The CRC goes
// last, high byte first.
Bytes Request(uint8_t command, const Bytes& data) {
  Bytes body = {0xFF, 0x03, 0x80, 0x31, command, static_cast<uint8_t>(data.size())};
  body.insert(body.end(), data.begin(), data.end());
  const uint16_t crc = Crc16(body.data(), body.size());
  body.push_back(static_cast<uint8_t>(crc >> 8));
  body.push_back(static_cast<uint8_t>(crc));
  return body;
}

struct Parsed {
  uint8_t status;
  Bytes data;
};

// Handle returns wire bytes, which the assembler turns back into a plain body. Status is at index
// 4 and data runs from index 6 up to the two CRC bytes, so the reply must hold at least eight
// bytes. 0xEE marks a reply without a complete frame.
Parsed Answer(EncoderFirmware& f, const Bytes& body) {
  const Bytes wire = f.Handle(body, {});
  FrameAssembler a;
  for (uint8_t b : wire) {
    if (auto frame = a.Feed(b)) {
      const Bytes& r = *frame;
      return {r[4], Bytes(r.begin() + 6, r.end() - 2)};
    }
  }
  return {0xEE, {}};
}

// Scrambled form of a key under kPlainTables.
Bytes Scrambled(const Bytes& key) {
  // Bit i moves to bit 7 - i and byte j to position 5 - j. A key starting with A1 (10100001)
  // therefore ends with 85 (10000101). The all-FF key looks the same either way, so only an uneven
  // key exercises this.
  Bytes out(6);
  for (int j = 0; j < 6; ++j) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | ((key[j] >> i) & 1) << (7 - i));
    out[5 - j] = r;
  }
  return out;
}

Bytes ReadRequest(int block, const Bytes& key) {
  Bytes data = {static_cast<uint8_t>(block), 0x01};
  const Bytes s = Scrambled(key);
  data.insert(data.end(), s.begin(), s.end());
  return Request(0x93, data);
}

// Block number, two fixed bytes, 16 content bytes and the scrambled key make 25 data bytes. A read
// request carries just one fixed byte and no content.
Bytes WriteRequest(int block, const Bytes& content, const Bytes& key) {
  Bytes data = {static_cast<uint8_t>(block), 0x01, 0x00};
  data.insert(data.end(), content.begin(), content.end());
  const Bytes s = Scrambled(key);
  data.insert(data.end(), s.begin(), s.end());
  return Request(0x94, data);
}

const Bytes kFF(6, 0xFF);

// The altered header keeps its old CRC and must still be reported as a bad header, so the header
// is judged before the CRC. The short request gets a fresh CRC so that only its length byte is
// wrong. The one with two data bytes is consistent in itself but too long for the buzzer command.
// The single logged beep at the end shows that none of the refused requests was carried out.
TEST(KesloSimulatorTest, ChecksRequestsBeforeAnswering) {
  EncoderFirmware f(kPlainTables);
  Bytes bad_crc = Request(0x8C, {1});
  bad_crc.back() ^= 1;
  Bytes bad_header = Request(0x8C, {1});
  bad_header[0] = 0xFE;
  Bytes bad_length = {0xFF, 0x03, 0x80, 0x31, 0x8C, 0x02, 0x01};  // says 2, carries 1
  const uint16_t crc = Crc16(bad_length.data(), bad_length.size());
  bad_length.push_back(static_cast<uint8_t>(crc >> 8));
  bad_length.push_back(static_cast<uint8_t>(crc));
  EXPECT_EQ(Answer(f, bad_crc).status, kStatusBadCrc);
  EXPECT_EQ(Answer(f, bad_header).status, kStatusBadHeader);
  EXPECT_EQ(Answer(f, bad_length).status, kStatusBadLength);
  EXPECT_EQ(Answer(f, Request(0x8C, {1, 2})).status, kStatusBadLength);
  EXPECT_EQ(Answer(f, Request(0x42, {})).status, kStatusUnknownCommand);
  EXPECT_EQ(Answer(f, Request(0x8C, {1})).status, 0);
  EXPECT_EQ(f.beeps(), Bytes{1});
}

TEST(KesloSimulatorTest, KeysAreCheckedAgainstTheSectorTrailer) {
  EncoderFirmware f(kPlainTables);
  EXPECT_EQ(Answer(f, ReadRequest(4, kFF)).status, kStatusNoCard);
  f.InsertCard(CardType::k1K, {1, 2, 3, 4});
  // Starts with a flag and an escape byte so that the reply has to be escaped and restored. A read
  // returns the 16 block bytes followed by the four UID bytes.
  const Bytes content = {0x7E, 0x7D, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(Answer(f, WriteRequest(4, content, kFF)).status, 0);
  Parsed r = Answer(f, ReadRequest(4, kFF));
  ASSERT_EQ(r.status, 0);
  Bytes expected = content;
  expected.insert(expected.end(), {1, 2, 3, 4});
  EXPECT_EQ(r.data, expected);

  // A new key A in sector 1's trailer; the old key no longer opens it.
  Bytes trailer = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xFF, 0x07, 0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Block 7 is the trailer of sector 1, blocks 4 to 7. The write itself is still made with the old
  // key; the new one counts from the next request on.
  EXPECT_EQ(Answer(f, WriteRequest(7, trailer, kFF)).status, 0);
  EXPECT_EQ(Answer(f, ReadRequest(4, kFF)).status, kStatusAuthFailed);
  r = Answer(f, ReadRequest(7, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(Bytes(r.data.begin(), r.data.begin() + 6), Bytes(6, 0));  // key A reads as zeros
  EXPECT_EQ(r.data[6], 0xFF);

  // A 1K card ends at block 63. Block 0 can be read but not written.
  EXPECT_EQ(Answer(f, ReadRequest(64, kFF)).status, kStatusNoSuchBlock);
  EXPECT_EQ(Answer(f, WriteRequest(0, content, kFF)).status, kStatusReadOnlyBlock);
  // Replaces the earlier card, so the all-FF key works again. Blocks 200 and 255 lie in the upper
  // part of a 4K card, where sectors have 16 blocks instead of 4, so the trailer has to be found
  // differently; 255 is itself a trailer.
  f.InsertCard(CardType::k4K, {1, 2, 3, 4});
  EXPECT_EQ(Answer(f, ReadRequest(255, kFF)).status, 0);
  EXPECT_EQ(Answer(f, ReadRequest(200, kFF)).status, 0);
}

TEST(KesloSimulatorTest, TablesFromTheEnvironmentUnscrambleKeys) {
  korvan::testing::ScopedEnv env;
  env.Set("KESLO_SCRAMBLE_XOR", "010203040506");
  env.Set("KESLO_SCRAMBLE_ADD", "FFFEFDFCFBFA");
  // The tables are read once, here. Clearing the variables before PlainKey runs shows that the
  // firmware keeps its own copy.
  EncoderFirmware f(KeyTablesFromEnvironment());
  env.Unset("KESLO_SCRAMBLE_XOR");
  env.Unset("KESLO_SCRAMBLE_ADD");
  // plain 80 00 00 00 00 01 -> bits reversed 01 00 00 00 00 80 -> bytes
  // reversed 80 00 00 00 00 01 -> XOR 81 02 03 04 05 07 -> add
  // 80 00 00 00 00 01.
  const uint8_t scrambled[6] = {0x80, 0x00, 0x00, 0x00, 0x00, 0x01};
  // Going back from the scrambled bytes, modulo 256: 80 - FF = 81, 00 - FE = 02, and so on to 01 -
  // FA = 07. The XOR then gives 80 00 00 00 00 01, and the two reversals return the plain key.
  EXPECT_EQ(f.PlainKey(scrambled), (Key{0x80, 0, 0, 0, 0, 0x01}));
}

// `after` counts the proper replies let through before the fault starts, and `remaining` how many
// replies it then spoils. With 1 and 1 the second of three requests goes unanswered.
TEST(KesloSimulatorTest, FaultsShapeTheReply) {
  EncoderFirmware f(kPlainTables);
  f.SetFault({.fault = Fault::kSilent, .status = 0, .remaining = 1, .after = 1});
  EXPECT_FALSE(f.Handle(Request(0x8D, {}), {}).empty());  // first reply still proper
  EXPECT_TRUE(f.Handle(Request(0x8D, {}), {}).empty());
  EXPECT_FALSE(f.Handle(Request(0x8D, {}), {}).empty());  // fault used up
  f.SetFault({.fault = Fault::kStatus, .status = 0x99, .remaining = 1});
  EXPECT_EQ(Answer(f, Request(0x8D, {})).status, 0x99);
  EXPECT_EQ(Answer(f, Request(0x8D, {})).status, 0);
  f.SetFault({.fault = Fault::kEmptyFrame});
  // Compared as raw bytes, because an empty frame has no status byte for Answer to pick out.
  EXPECT_EQ(f.Handle(Request(0x8D, {}), {}), (Bytes{0x7E, 0x7E}));
}

}  // namespace
}  // namespace keslo::sim
