#include "membercard/data/scrambler.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/testing/scoped_env.h"

using namespace sobrel;

namespace sobrel::testing {

// The inverse, written from the rule: input = output XOR high byte of the key,
// and the key moves on with the output byte.
static std::string Unscramble(const std::string& scrambled, const ScrambleConstants& c) {
  std::string out;
  std::uint16_t key = c.seed;
  for (char ch : scrambled) {
    auto output = static_cast<std::uint8_t>(ch);
    out += static_cast<char>(output ^ (key >> 8));
    key = static_cast<std::uint16_t>((static_cast<std::uint32_t>(key) + output) * c.multiplier + c.increment);
  }
  return out;
}

TEST(Scrambler, FollowsTheRunningKeyRule) {
  ScrambleConstants unit{0x0100, 1, 0};
  // 'A' ^ 0x01 = 0x40; key = 0x0100 + 0x40 = 0x0140; 'B' ^ 0x01 = 0x43.
  EXPECT_EQ(ScrambleToHex("AB", unit), "4043");
  ScrambleConstants c = ScrambleConstants::FromEnvironment();
  EXPECT_EQ(ScrambleToHex("", c), "");
  std::string hex = ScrambleToHex("12.50", c);
  EXPECT_EQ(hex.size(), 10u);
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(Unscramble(ScrambleText("A001\xC4\xD0", c.seed, c), c), "A001\xC4\xD0");
}

// Stored shadow-log rows were written with the default constants; a change to
// them (or to the rule) would make every existing row unreadable.
TEST(Scrambler, DefaultConstantsGiveTheKnownValue) {
  ::korvan::testing::ScopedEnv env;
  for (const char* name : {"SOBREL_SCRAMBLE_SEED", "SOBREL_SCRAMBLE_M", "SOBREL_SCRAMBLE_A"}) env.Unset(name);
  EXPECT_EQ(ScrambleToHex("12.50", ScrambleConstants::FromEnvironment()), "0B869CCA8F");
}

TEST(Scrambler, ConstantsAreSettings) {
  ::korvan::testing::ScopedEnv env;
  env.Set("SOBREL_SCRAMBLE_SEED", "0x0100");
  env.Set("SOBREL_SCRAMBLE_M", "1");
  env.Set("SOBREL_SCRAMBLE_A", "0");
  EXPECT_EQ(ScrambleToHex("AB", ScrambleConstants::FromEnvironment()), "4043");
}

}  // namespace sobrel::testing
