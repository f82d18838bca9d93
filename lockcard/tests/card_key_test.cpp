/*
 * Checks how card keys are derived and where data blocks lie on a card. Hex text becomes six key
 * bytes, which are either scrambled with an XOR and an add table or mixed with bits of the card
 * serial. The scramble tables are looked up in the environment on each call, with built-in
 * defaults as the fallback, so a variable takes effect at the next call. The block tests cover the
 * sector geometry that multi-block writes have to follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/scoped_env.h"
#include "lockcard/card/block_layout.h"
#include "lockcard/card/card_key.h"
#include "lockcard/settings/keslo_settings.h"

namespace keslo {
namespace {

ScrambleTables Defaults() { return *ParseScrambleTables(kDefaultScrambleXor, kDefaultScrambleAdd); }

TEST(KesloKeyTextTest, FillsShortTextsAndIgnoresExtraDigits) {
  EXPECT_EQ(ParseKeyText("12"), (KeyBytes{0x12, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ParseKeyText("FFFFFFFFFFFF"), ParseKeyText("FFFFFFFFFFFF1234"));
  EXPECT_EQ(ParseKeyText("a0B1c2D3e4F5"), (KeyBytes{0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}));
  EXPECT_EQ(ParseKeyText(""), KeyBytes{});
  EXPECT_EQ(ParseKeyText(nullptr), KeyBytes{});
}

TEST(KesloKeyTextTest, ReadsNoFurtherThanTwelveCharacters) {
  // A 12-character buffer with no terminator: reading stops at its end.
  const char buffer[12] = {'0', '1', '0', '2', '0', '3', '0', '4', '0', '5', '0', '6'};
  EXPECT_EQ(ParseKeyText(buffer), (KeyBytes{1, 2, 3, 4, 5, 6}));
}

// Each byte is added on its own and its carry dropped: the fourth is 0x96 + 0x6D = 0x103, kept as
// 03, and nothing moves into its neighbour.
TEST(KesloScrambleTest, ReversesBitsAndBytesThenXorsAndAdds) {
  // 12 00 00 00 00 00 -> bits reversed 48 00.. -> bytes reversed 00 .. 48
  // -> XOR 3A5C0F96E1B7 -> + 17294B6D8FA1 (mod 256 each).
  EXPECT_EQ(ScrambleKey({0x12, 0, 0, 0, 0, 0}, Defaults()), (KeyBytes{0x51, 0x85, 0x5A, 0x03, 0x70, 0xA0}));
}

TEST(KesloScrambleTest, UnscrambleIsTheExactInverse) {
  const ScrambleTables t = Defaults();
  for (int seed = 0; seed < 256; ++seed) {
    const KeyBytes key = {static_cast<uint8_t>(seed),      static_cast<uint8_t>(seed * 7),
                          static_cast<uint8_t>(~seed),     static_cast<uint8_t>(seed ^ 0x5A),
                          static_cast<uint8_t>(seed * 31), static_cast<uint8_t>(255 - seed)};
    ASSERT_EQ(UnscrambleKey(ScrambleKey(key, t), t), key);
  }
}

TEST(KesloDiversifyTest, DefaultBitMapping) {
  const DiversifyMap map = *ParseDiversifyMap(kDefaultDiversifyMap);
  // The last value is the check byte, the XOR of the four serial bytes: 80 ^ 40 ^ 01 ^ FF = 3E.
  CardSerial serial{{0x80, 0x40, 0x01, 0xFF}, 0x3E};
  EXPECT_EQ(Diversifier(serial, map), (std::array<uint8_t, 6>{0xD6, 0x04, 0x00, 0x40, 0x31, 0x07}));
  // The diversifier is XORed onto the key, so the first byte is FF ^ D6 = 29.
  EXPECT_EQ(DiversifyKey({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, serial, map),
            (KeyBytes{0x29, 0xFB, 0xFF, 0xBF, 0xCE, 0xF8}));
}

// A map needs eight characters: three w in either case and five different bit digits from 0 to 7.
// A table needs all twelve hex digits, whereas ParseKeyText fills up short texts.
TEST(KesloSettingsTest, MalformedValuesAreRefused) {
  EXPECT_FALSE(ParseDiversifyMap("6w14w7w"));   // too short
  EXPECT_FALSE(ParseDiversifyMap("66w4w7w2"));  // digit used twice
  EXPECT_FALSE(ParseDiversifyMap("6w14w782"));  // 8 is no bit
  EXPECT_FALSE(ParseDiversifyMap("6w14w732"));  // two word bits only
  EXPECT_TRUE(ParseDiversifyMap("wWw01234"));
  EXPECT_FALSE(ParseScrambleTables("3A5C0F96E1B", kDefaultScrambleAdd));
  EXPECT_FALSE(ParseScrambleTables(kDefaultScrambleXor, "17294B6D8FAG"));
}

TEST(KesloSettingsTest, EnvironmentOverridesAndFallsBack) {
  korvan::testing::ScopedEnv env;
  env.Set("KESLO_SCRAMBLE_XOR", "000000000000");
  env.Set("KESLO_SCRAMBLE_ADD", "000000000000");
  // Zero tables leave only the two reversals. Bit reversal turns 01 into 80 and 80 into 01, and
  // byte reversal swaps them back, so this key comes out unchanged.
  EXPECT_EQ(ScrambleKey({0x01, 0, 0, 0, 0, 0x80}, ScrambleSetting()), (KeyBytes{0x01, 0, 0, 0, 0, 0x80}));
  env.Set("KESLO_SCRAMBLE_ADD", "nonsense");
  EXPECT_EQ(ScrambleSetting().a, Defaults().a);
  // The two tables stand or fall together: a malformed add text also discards the valid XOR text
  // set above.
  EXPECT_EQ(ScrambleSetting().x, Defaults().x);
  env.Unset("KESLO_SCRAMBLE_XOR");
  env.Unset("KESLO_SCRAMBLE_ADD");
  env.Set("KESLO_DLL_VERSION", std::string(50, 'v'));
  EXPECT_EQ(DllVersionSetting().size(), kMaxVersionTextLength);
  env.Unset("KESLO_DLL_VERSION");
  EXPECT_EQ(DllVersionSetting(), kDefaultDllVersion);
}

TEST(KesloBlockLayoutTest, TrailersOfBothSectorSizes) {
  EXPECT_EQ(SectorTrailer(0), 3);
  EXPECT_EQ(SectorTrailer(15), 63);
  EXPECT_EQ(SectorTrailer(31), 127);
  // The first 32 sectors have four blocks and the last eight have sixteen, so sector 32 ends at
  // 128 + 15 = 143.
  EXPECT_EQ(SectorTrailer(32), 143);
  EXPECT_EQ(SectorTrailer(39), 255);
  for (int b = 0; b < 256; ++b) {
    const bool trailer = b < 128 ? b % 4 == 3 : b % 16 == 15;
    EXPECT_EQ(IsSectorTrailer(static_cast<uint8_t>(b)), trailer) << b;
  }
}

TEST(KesloBlockLayoutTest, RunsStepOverTrailers) {
  // A run that starts on a trailer begins one block later (143 gives 144), and block numbers wrap
  // after 255, so 254 is followed by 0.
  const std::vector<std::tuple<int, int, std::vector<uint8_t>>> cases = {
      {1, 3, {1, 2, 4}}, {126, 3, {126, 128, 129}}, {143, 2, {144, 145}},
      {4, 2, {4, 5}},    {6, 3, {6, 8, 9}},         {254, 3, {254, 0, 1}},
  };
  for (const auto& [first, count, blocks] : cases) {
    EXPECT_EQ(DataBlockRun(static_cast<uint8_t>(first), count), blocks) << first;
  }
  EXPECT_EQ(BlockAfterRun(4, 2), 6);
  EXPECT_EQ(BlockAfterRun(5, 2), 8);  // 7 is a trailer
  EXPECT_EQ(BlockAfterRun(1, 2), 4);
}

}  // namespace
}  // namespace keslo
