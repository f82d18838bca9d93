// Checksums and packet layout of the packet framing.
#include <gtest/gtest.h>

#include <vector>

#include "icreader/link/checksum.h"
#include "icreader/link/packet.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel {
namespace {

TEST(HeaderChecksumTest, SumsBigEndianWordsWithOddLastByteAsHighByte) {
  // The result is the complement of the folded sum, so no bytes at all give 0xFFFF. In the carry
  // case 0xFFFF + 0x0001 = 0x10000 folds to 0x0001, whose complement is 0xFFFE.
  struct Case {
    std::vector<uint8_t> bytes;
    uint16_t expected;
  } cases[] = {
      {{}, 0xFFFF},
      {{0x01, 0x02}, 0xFEFD},
      {{0x01, 0x02, 0x03}, 0xFBFD},        // 0x0102 + 0x0300
      {{0xFF, 0xFF, 0x00, 0x01}, 0xFFFE},  // end-around carry
      // RFC 1071's example words 0001 f203 f4f5 f6f7 sum to ddf2.
      {{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, static_cast<uint16_t>(~0xDDF2)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeaderChecksum(c.bytes.data(), c.bytes.size()), c.expected);
    // The second comparison uses a separate implementation, so a mistyped constant in the table
    // cannot pass unnoticed.
    EXPECT_EQ(HeaderChecksum(c.bytes.data(), c.bytes.size()), ostrel_test::ReferenceChecksum(c.bytes));
  }
}

TEST(BuildPacketTest, MatchesTheWireLayoutByteForByte) {
  PacketHeaders headers;
  // The reset has to come before the fields are set, because it puts the identification back to 0.
  ResetHeaders(&headers);
  headers.ip.identification = 1;
  // 20 bytes of IP header, 20 of TCP header and a 6-byte frame without data make 46, which appears
  // as 0x2E in the packet.
  headers.ip.total_length = 46;
  headers.tcp.sequence = 0x12345678;
  headers.tcp.flags = kFlagsCommand;
  const std::vector<uint8_t> packet = BuildPacket(&headers, BuildFrame(1, 5, 0, nullptr, 0));
  const std::vector<uint8_t> expected = {0x45, 0x00, 0x00, 0x2E, 0x00, 0x01, 0x00, 0x00, 0x20, 0x06, 0xDA, 0x20,
                                         0xC0, 0xA8, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x01, 0x50, 0x01, 0xFF, 0xFF,
                                         0x85, 0x82, 0x00, 0x00, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(packet, expected);
  // BuildPacket also stores both checksums in the caller's headers, which is why it takes them by
  // pointer.
  EXPECT_EQ(headers.ip.checksum, 0xDA20);
  EXPECT_EQ(headers.tcp.checksum, 0x8582);
  // A packet that carries correct checksums sums to 0 both ways.
  EXPECT_EQ(HeaderChecksum(packet.data(), 20), 0);
  // The pointer is to the whole packet because the pseudo header takes fields from the IP header,
  // but the length counts just what follows those 20 bytes.
  EXPECT_EQ(PseudoHeaderChecksum(packet.data(), packet.size() - 20), 0);
}

TEST(BuildPacketTest, LongOddFramesStayValid) {
  PacketHeaders headers;
  ResetHeaders(&headers);
  // An odd length leaves the last byte without a partner, so it is summed as a high byte. The fill
  // counts down from 0xFF and wraps after 256 bytes.
  std::vector<uint8_t> data(977);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xFF - i);
  const std::vector<uint8_t> frame = BuildFrame(9, 0x50, 1, data.data(), data.size());
  headers.ip.total_length = static_cast<uint16_t>(40 + frame.size());
  const std::vector<uint8_t> packet = BuildPacket(&headers, frame);
  EXPECT_TRUE(ostrel_test::ReferencePacketValid(packet));
  std::vector<uint8_t> damaged = packet;
  // Flips one bit in that unpaired last byte, which both checks must notice.
  damaged.back() ^= 1;
  EXPECT_FALSE(ostrel_test::ReferencePacketValid(damaged));
  EXPECT_NE(PseudoHeaderChecksum(damaged.data(), damaged.size() - 20), 0);
}

TEST(ResetHeadersTest, RestoresFixedFieldsAndKeepsTheRest) {
  PacketHeaders headers;
  // The fields get values unlike their defaults, so each check below tells a reset field from a
  // kept one. The source address is not set here and has to come from ResetHeaders.
  headers.ip.identification = 77;
  headers.ip.destination = 5;
  headers.ip.total_length = 99;
  headers.tcp.sequence = 1234;
  headers.tcp.flags = kFlagsDownload;
  ResetHeaders(&headers);
  EXPECT_EQ(headers.ip.identification, 0);
  EXPECT_EQ(headers.ip.destination, 0u);
  EXPECT_EQ(headers.ip.source, kHostAddress);
  EXPECT_EQ(headers.tcp.flags, kFlagsDiscovery);
  EXPECT_EQ(headers.ip.total_length, 99);
  EXPECT_EQ(headers.tcp.sequence, 1234u);
}

}  // namespace
}  // namespace ostrel
