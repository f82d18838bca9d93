// The library's own DES, its exported toolbox and the text conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "icreader/include/ostrel.h"
#include "icreader/tests/crypto_reference.h"

namespace ostrel_test {
namespace {

Bytes EcbThroughExports(const Bytes& key, Bytes data) {
  uint32_t schedule[64];
  des_key(schedule, key.data());
  des_enc(schedule, data.data(), static_cast<int32_t>(data.size() / 8));
  return data;
}

TEST(DesTest, KnownAnswers) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      // ECB example of FIPS 81: "Now is the time for all ".
      {"0123456789ABCDEF", "4E6F77206973207468652074696D6520666F7220616C6C20",
       "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
      // First variable-plaintext row of NIST SP 800-17.
      {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
      {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
  };
  for (const Case& c : cases) {
    const Bytes key = Hex(c.key);
    EXPECT_EQ(EcbThroughExports(key, Hex(c.plain)), Hex(c.cipher)) << c.key;
    Bytes out(Hex(c.plain).size());
    ASSERT_EQ(ic_encrypt(key.data(), Hex(c.plain).data(), static_cast<int32_t>(out.size()), out.data()), 0);
    EXPECT_EQ(out, Hex(c.cipher)) << c.key;
    ASSERT_EQ(ic_decrypt(key.data(), out.data(), static_cast<int32_t>(out.size()), out.data()), 0);
    EXPECT_EQ(out, Hex(c.plain)) << c.key;
  }
  // The two-key triple DES answer, from the reference.
  EXPECT_EQ(RefTripleDes(Hex("0123456789ABCDEFFEDCBA9876543210"), Hex("4E6F772069732074"), true),
            Hex("D80A0D8B2BAE5E4E"));
}

TEST(DesTest, ScheduleLayoutHoldsSixBitGroups) {
  uint32_t schedule[64];
  des_key(schedule, Hex("133457799BBCDFF1").data());
  // Round 1 and round 16 of the worked example, g1 g3 g5 g7 then g2 g4 g6 g8.
  EXPECT_EQ(schedule[0], 0x060B3F01u);
  EXPECT_EQ(schedule[1], 0x302F0732u);
  EXPECT_EQ(schedule[30], 0x3236031Fu);
  EXPECT_EQ(schedule[31], 0x330B2135u);
  // The decryption half starts with round 16.
  EXPECT_EQ(schedule[32], 0x3236031Fu);
  EXPECT_EQ(schedule[33], 0x330B2135u);
  EXPECT_EQ(schedule[62], 0x060B3F01u);
  EXPECT_EQ(schedule[63], 0x302F0732u);
}

TEST(DesTest, AgreesWithLibcryptoOnRandomKeysAndBlocks) {
  std::mt19937 random(20261214);
  for (int i = 0; i < 3000; ++i) {
    Bytes key(8), block(8);
    for (uint8_t& b : key) b = static_cast<uint8_t>(random());
    for (uint8_t& b : block) b = static_cast<uint8_t>(random());
    uint32_t schedule[64];
    des_key(schedule, key.data());
    Bytes data = block;
    des_enc(schedule, data.data(), 1);
    ASSERT_EQ(data, RefDes(key, block, true)) << i;
    des_dec(schedule, data.data(), 1);
    ASSERT_EQ(data, block) << i;
    data = block;
    des_dec(schedule, data.data(), 1);
    ASSERT_EQ(data, RefDes(key, block, false)) << i;
  }
}

TEST(DesTest, OneCallLengthsAreWholeBlocks) {
  const Bytes key = Hex("0123456789ABCDEF");
  Bytes input(16, 0x11);
  Bytes output(16, 0xAA);
  EXPECT_EQ(ic_encrypt(key.data(), input.data(), 0, output.data()), 0);
  EXPECT_EQ(output, Bytes(16, 0xAA));
  EXPECT_EQ(ic_encrypt(key.data(), input.data(), 12, output.data()), -1);
  EXPECT_EQ(ic_decrypt(key.data(), input.data(), 12, output.data()), -1);
  EXPECT_EQ(output, Bytes(16, 0xAA));
  // The length counts as unsigned 16 bits: 0x10010 is 16.
  EXPECT_EQ(ic_encrypt(key.data(), input.data(), 0x10010, output.data()), 0);
  EXPECT_EQ(output, EcbThroughExports(key, input));
}

TEST(DesTest, TextConversions) {
  uint8_t bytes[4] = {0x55, 0x55, 0x55, 0x55};
  EXPECT_EQ(asc_hex("0aFf", bytes, 0), 0);
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0x55);
  // Odd length or a character that is no hexadecimal digit: nothing is
  // converted.
  for (const char* bad : {"abc", "0g12", "1 23"}) {
    uint8_t out[2] = {0x55, 0x55};
    EXPECT_EQ(asc_hex(bad, out, 0), -1) << bad;
    EXPECT_EQ(out[0], 0x55) << bad;
    EXPECT_EQ(out[1], 0x55) << bad;
  }
  char text[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  const uint8_t input[2] = {0x0A, 0xFF};
  EXPECT_EQ(hex_asc(input, text, 2), 0);
  EXPECT_EQ(std::string(text, 6), "0AFFxx");
  char copy[8] = {};
  EXPECT_EQ(asc_asc("card", copy, 99), 0);
  EXPECT_STREQ(copy, "card");
}

}  // namespace
}  // namespace ostrel_test
