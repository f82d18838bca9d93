/*
 * Checks the byte-level link layer without a device: the CRC, request framing, reply parsing, and
 * the mapping of status bytes and version numbers to what callers see. Requests are encoded by the
 * library and taken apart by hand, while replies are built by ReplyWire and fed to the library's
 * parser through Read. Both directions share one layout: a flag, four header bytes, a command or
 * status byte, a length byte, the data, the CRC with its high byte first, and a closing flag. The
 * CRC covers the plain bytes, so escaping comes after it when sending and is undone before it when
 * receiving.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "lockcard/link/crc16.h"
#include "lockcard/link/exchange.h"
#include "lockcard/link/frame.h"
#include "lockcard/link/status_map.h"

namespace keslo {
namespace {

using Bytes = std::vector<uint8_t>;

// The second body is the buzzer request of the next test without flags and CRC. Its result 0x8A55
// appears there on the wire as 8A 55, which ties the byte order to the value.
TEST(KesloCrc16Test, PublishedCheckValueAndBuzzerExample) {
  const char* digits = "123456789";
  EXPECT_EQ(Crc16Mcrf4xx({reinterpret_cast<const uint8_t*>(digits), 9}), 0x6F91);
  const Bytes body = {0xFF, 0x03, 0x80, 0x31, 0x8C, 0x01, 0x01};
  EXPECT_EQ(Crc16Mcrf4xx(body), 0x8A55);
}

TEST(KesloRequestFrameTest, BuzzerFrameIsByteExact) {
  const Bytes data = {0x01};
  EXPECT_EQ(EncodeRequestFrame(0x8C, data), (Bytes{0x7E, 0xFF, 0x03, 0x80, 0x31, 0x8C, 0x01, 0x01, 0x8A, 0x55, 0x7E}));
}

// Any body byte that equals a flag or the escape byte travels as two bytes,
// the CRC bytes included.
TEST(KesloRequestFrameTest, EscapesFlagAndEscapeBytesInDataAndCrc) {
  // With the bytes before it fixed, running the last data byte through all 256 values gives the
  // CRC's high byte each value once. So 0x7E and 0x7D both turn up in the CRC and have to be
  // escaped there too.
  for (int v = 0; v < 256; ++v) {
    const Bytes data = {0x7E, 0x7D, static_cast<uint8_t>(v)};
    const Bytes frame = EncodeRequestFrame(0x94, data);
    ASSERT_EQ(frame.front(), 0x7E);
    ASSERT_EQ(frame.back(), 0x7E);
    Bytes body;
    // Starts after the opening flag and stops before the closing one. An escape byte is dropped
    // and 0x20 added to the byte behind it, so 7D 5E becomes 7E and 7D 5D becomes 7D.
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) {
      ASSERT_NE(frame[i], 0x7E) << "unescaped flag inside frame for v=" << v;
      if (frame[i] == 0x7D) {
        body.push_back(static_cast<uint8_t>(frame[++i] + 0x20));
      } else {
        body.push_back(frame[i]);
      }
    }
    // Header 4, command and length 2, data 3, CRC 2: eleven bytes once unescaped. Data therefore
    // starts at index 6, which the last two checks rely on.
    ASSERT_EQ(body.size(), 4u + 2u + 3u + 2u);
    const uint16_t crc = Crc16Mcrf4xx({body.data(), body.size() - 2});
    EXPECT_EQ(body[body.size() - 2], crc >> 8);
    EXPECT_EQ(body[body.size() - 1], crc & 0xFF);
    EXPECT_EQ(body[6], 0x7E);
    EXPECT_EQ(body[7], 0x7D);
  }
}

// A reply body as the encoder would frame it.
Bytes ReplyWire(uint8_t status, const Bytes& data) {
  Bytes body = {0xFF, 0x03, 0x80, 0x31, status, static_cast<uint8_t>(data.size())};
  body.insert(body.end(), data.begin(), data.end());
  // Computed before the escaping loop below, since the receiver checks it against unescaped bytes.
  // The length byte likewise counts plain data bytes.
  const uint16_t crc = Crc16Mcrf4xx(body);
  body.push_back(static_cast<uint8_t>(crc >> 8));
  body.push_back(static_cast<uint8_t>(crc));
  Bytes wire = {0x7E};
  for (uint8_t b : body) {
    if (b == 0x7E || b == 0x7D) {
      wire.push_back(0x7D);
      wire.push_back(static_cast<uint8_t>(b - 0x20));
    } else {
      wire.push_back(b);
    }
  }
  wire.push_back(0x7E);
  return wire;
}

// Plays the wire from a queue. Once it is empty the byte source returns false, which stands for a
// line gone quiet, so a frame cut short ends the read instead of blocking it.
int32_t Read(const Bytes& wire, Reply* reply) {
  std::deque<uint8_t> pending(wire.begin(), wire.end());
  return ReadReplyFrame(
      [&pending](uint8_t& b) {
        if (pending.empty()) return false;
        b = pending.front();
        pending.pop_front();
        return true;
      },
      reply);
}

struct WireCase {
  const char* name;
  Bytes wire;
  int32_t expected;
};

Bytes WithBadCrc() {
  Bytes w = ReplyWire(0, {0x12, 0x34});
  // The byte before the closing flag belongs to the CRC's low byte. Flipping one bit there leaves
  // header, length and data intact, so the CRC is the one thing wrong.
  w[w.size() - 2] ^= 0x01;
  return w;
}

Bytes LengthByteTooHigh() {
  // Length byte 3 but two data bytes carried; the CRC covers what was sent.
  Bytes body = {0xFF, 0x03, 0x80, 0x31, 0x00, 0x03, 0x12, 0x34};
  // A matching CRC is needed here, otherwise the frame could be turned down for its CRC and the
  // length check would go untested.
  const uint16_t crc = Crc16Mcrf4xx(body);
  body.push_back(static_cast<uint8_t>(crc >> 8));
  body.push_back(static_cast<uint8_t>(crc));
  body.insert(body.begin(), 0x7E);  // no byte here needs escaping
  body.push_back(0x7E);
  return body;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The size limit counts the unescaped body from header to CRC. With 92 data bytes that is 4 + 2 +
// 92 + 2 = 100, the largest accepted; 95 data bytes make 103 and are refused. Two adjacent flags
// count as a frame with a bad header, not as silence, whereas a frame that never closes within the
// supplied bytes is no reply unless it outgrows the limit first.
TEST(KesloReplyFrameTest, LinkCodesOfMalformedReplies) {
  const std::vector<WireCase> cases = {
      {"good", ReplyWire(0, {0x69, 0x00}), kLinkOk},
      {"bytes before the opening flag", Concat({0x00, 0x31, 0xFF}, ReplyWire(0, {1, 2})), kLinkOk},
      {"nothing", {}, kLinkNoReply},
      {"junk without flags", {0x11, 0x22, 0x33}, kLinkNoReply},
      {"no closing flag", {0x7E, 0xFF, 0x03, 0x80, 0x31, 0x00}, kLinkNoReply},
      {"empty frame", {0x7E, 0x7E}, kLinkBadHeader},
      {"wrong header", {0x7E, 0xFF, 0x03, 0x80, 0x30, 0x00, 0x00, 0x12, 0x34, 0x7E}, kLinkBadHeader},
      {"short header", {0x7E, 0xFF, 0x03, 0x7E}, kLinkBadHeader},
      {"bad crc", WithBadCrc(), kLinkBadCrc},
      {"no room for status and crc", {0x7E, 0xFF, 0x03, 0x80, 0x31, 0x00, 0x7E}, kLinkBadLength},
      {"length byte above data", LengthByteTooHigh(), kLinkBadLength},
      {"body over 100 bytes", ReplyWire(0, Bytes(95, 0x11)), kLinkBadLength},
      {"endless body", Concat({0x7E, 0xFF, 0x03, 0x80, 0x31}, Bytes(5000, 0x11)), kLinkBadLength},
      {"exactly 100 bytes", ReplyWire(0, Bytes(92, 0x11)), kLinkOk},
      {"noise without end", Bytes(5000, 0x55), kLinkNoReply},
  };
  for (const auto& c : cases) {
    Reply reply;
    EXPECT_EQ(Read(c.wire, &reply), c.expected) << c.name;
  }
}

TEST(KesloReplyFrameTest, UnescapesDataBeforeCheckingCrc) {
  // 5E and 5D are what escaped flags look like after the escape byte. Standing alone they must
  // come through unchanged, so this catches a parser that converts them without a preceding 7D.
  const Bytes data = {0x7E, 0x7D, 0x5E, 0x5D, 0x00};
  Reply reply;
  ASSERT_EQ(Read(ReplyWire(0x00, data), &reply), kLinkOk);
  ASSERT_EQ(reply.data_size, data.size());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), reply.data.begin()));
}

// kLinkOk says only that the frame was well formed. A caller has to look at reply.status as well
// and pass it through MapDeviceStatus.
TEST(KesloReplyFrameTest, StatusByteIsReportedNotJudged) {
  Reply reply;
  ASSERT_EQ(Read(ReplyWire(146, {}), &reply), kLinkOk);
  EXPECT_EQ(reply.status, 146);
  EXPECT_EQ(MapDeviceStatus(reply.status), 253);  // the same code as a timeout
}

TEST(KesloStatusMapTest, EveryListedStatusAndTheRest) {
  const std::vector<std::pair<std::vector<int>, int32_t>> table = {
      {{0}, 0},          {{10}, 211},       {{128, 161}, 235}, {{129, 160}, 236},      {{130, 253}, 230}, {{131}, 233},
      {{132, 157}, 240}, {{133}, 215},      {{134}, 216},      {{138, 155, 156}, 242}, {{144}, 2},        {{145}, 254},
      {{146}, 253},      {{147}, 252},      {{148}, 251},      {{149}, 250},           {{150}, 249},      {{151}, 248},
      {{152}, 247},      {{153, 163}, 246}, {{154}, 244},      {{158}, 238},           {{159}, 237},      {{162}, 234},
      {{164}, 222},      {{165}, 212},      {{166}, 219},      {{167}, 208},           {{168}, 207},      {{249}, 239},
      {{250}, 243},      {{251}, 209},      {{252}, 210},      {{254}, 232},
  };
  bool listed[256] = {};
  for (const auto& [statuses, code] : table) {
    for (int s : statuses) {
      EXPECT_EQ(MapDeviceStatus(static_cast<uint8_t>(s)), code) << "status " << s;
      listed[s] = true;
    }
  }
  // Every status without a row above must give 6, so a newly mapped status fails here until it
  // gets its own row.
  for (int s = 0; s < 256; ++s) {
    if (!listed[s]) {
      EXPECT_EQ(MapDeviceStatus(static_cast<uint8_t>(s)), 6) << "status " << s;
    }
  }
}

// The top two bits pick the letters (00 EN, 01 UD, 10 DR, 11 UD) and the low 14 bits are the
// number in hundredths: 0x0069 is 105, hence 1.05. The largest, 0x3FFF, is 16383 and gives 163.83,
// whose ten characters and terminator fill the 11-byte buffer exactly.
TEST(KesloVersionTextTest, ModelLettersAndNumber) {
  const std::vector<std::pair<uint16_t, std::string>> cases = {
      {0x0069, "57EN1.05"},       {0x4000 | 1234, "57UD12.34"}, {0x8000 | 7, "57DR0.07"},
      {0xC000 | 100, "57UD1.00"}, {0xFFFF, "57UD163.83"},
  };
  for (const auto& [v, text] : cases) {
    char out[11];
    FormatVersionText(v, out);
    EXPECT_STREQ(out, text.c_str());
  }
}

}  // namespace
}  // namespace keslo
