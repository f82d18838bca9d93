/*
 * Table-driven tests of four helpers for a travel document's machine-readable lines: check digits,
 * the allowed character set, digits misread for letters, and counting name groups. Each test walks
 * its own table and prints the failing input, so a new case is one more row. The EXPECT macros let
 * the remaining rows run after a failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "recognition/travel/document/code_line_decoding.h"

namespace mirrit::travel {
namespace {

// Weights 7, 3, 1 repeat from the left and the sum is taken modulo 10: "740812" gives 49 + 12 + 0
// + 56 + 3 + 2 = 122, so '2'.
TEST(CheckDigitMatches, FollowsTheWeightedRule) {
  const struct {
    const char* field;
    char check;
    bool holds;
  } cases[] = {
      // Fields of the ICAO specimen "L898902C36UTO7408122F1204159ZE184226B<<<<<10".
      {"L898902C3", '6', true},
      {"740812", '2', true},
      {"120415", '9', true},
      {"ZE184226B<<<<<", '1', true},
      {"L898902C3", '7', false},
      // "<" counts 0; letters 10-35 ("A" 10 x 7 = 70, "Z" 35 x 7 = 245).
      {"<<<<<<", '0', true},
      {"A", '0', true},
      {"Z", '5', true},
      {"B", '7', true},     // 11 x 7 = 77
      {"1<1", '8', true},   // 7 + 0 + 1
      {"111", '1', true},   // 7 + 3 + 1 = 11
      {"1111", '8', true},  // 11 + 7
      {"", '0', true},
      {"<<<", '<', false},  // a filler is not the digit 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckDigitMatches(c.field, static_cast<int>(std::strlen(c.field)), c.check), c.holds)
        << c.field << " " << c.check;
  }
}

TEST(IsCodeLineText, AcceptsDigitsCapitalsAndFillers) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"P<CHN0123456789", true}, {"P<chn", false}, {"AB CD", false}, {"", true}, {"ABC-", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsCodeLineText(c.text, static_cast<int>(std::strlen(c.text))), c.expected) << c.text;
  }
}

// A space is passed over, but the first other non-capital without a letter lookalike ends the
// work: "AB3DE0" stops at 3, leaving its final 0 unchanged.
TEST(DigitsToLetters, MapsLookalikesAndStopsAtOtherCharacters) {
  const struct {
    const char* in;
    const char* out;
    bool all_letters;
  } cases[] = {
      {"Z0U", "ZOU", true},        {"L1 M5NG", "LI MSNG", true}, {"8E6", "BEG", true},
      {"AB3DE0", "AB3DE0", false}, {"A0-B0", "AO-B0", false},    {"", "", true},
      {"abc", "abc", false},
  };
  for (const auto& c : cases) {
    // The conversion writes in place, so it needs a mutable copy of the literal.
    std::string text = c.in;
    EXPECT_EQ(DigitsToLetters(text.data()), c.all_letters) << c.in;
    // Checked after a false result too: changes made before the stop remain, as in "A0-B0"
    // becoming "AO-B0".
    EXPECT_EQ(text, c.out);
  }
}

TEST(CountNameGroups, SkipsOneLetterGroupsAfterTheFirst) {
  const struct {
    const char* text;
    // Index 5 skips the "P<CHN" prefix, so counting starts at the surname.
    int from;
    int expected;
  } cases[] = {
      {"P<CHNZHANG<<SAN<<<<", 5, 2}, {"P<CHNLI<<XIAO<MING<<", 5, 3}, {"P<CHNLI<<X<MING<<<<", 5, 2},
      {"P<CHNA<<B<<<<<<<<<<", 5, 1}, {"P<CHN<<<<<<<<<<<<<<", 5, 0},  {"P<CHNA<BB<CC<DD<<<<", 5, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountNameGroups(c.text, c.from, static_cast<int>(std::strlen(c.text))), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace mirrit::travel
