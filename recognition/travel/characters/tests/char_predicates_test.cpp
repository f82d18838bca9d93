/*
 * Checks the character predicates and text tests against tables of inputs and expected answers.
 * The set predicates share one parameterised test, which compares each with a spelled-out member
 * list over a range wider than a byte; the case mappers and text tests have their own case tables,
 * chosen around byte limits, lengths and pair alignment.
 */
#include "recognition/travel/characters/char_predicates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace mirrit::travel {
namespace {

struct SetCase {
  const char* name;
  int (*predicate)(int);
  std::string members;
};

// Both ends are included. hi must stay below the largest char value, since c <= hi would otherwise
// never turn false.
std::string Range(char lo, char hi) {
  std::string s;
  for (char c = lo; c <= hi; ++c) s += c;
  return s;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class CharSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(CharSetTest, AnswersOneExactlyForItsMembers) {
  const SetCase& c = GetParam();
  for (int v = -300; v <= 600; ++v) {
    // The bounds come before the cast because the cast keeps only the low byte: 0x161 would turn
    // into 'a' and be expected as a member.
    const bool member = v > 0 && v < 256 && c.members.find(static_cast<char>(v)) != std::string::npos;
    EXPECT_EQ(c.predicate(v), member ? 1 : 0) << c.name << " of " << v;
  }
}

// The last argument names each test after its predicate; GoogleTest needs these names unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Predicates, CharSetTest,
    ::testing::Values(
        SetCase{"IsAlnumChar", IsAlnumChar, Range('a', 'z') + Range('A', 'Z') + Range('0', '9')},
        SetCase{"IsLetterChar", IsLetterChar, Range('a', 'z') + Range('A', 'Z')},
        SetCase{"IsDigitChar", IsDigitChar, Range('0', '9')}, SetCase{"IsLowerChar", IsLowerChar, Range('a', 'z')},
        SetCase{"IsUpperChar", IsUpperChar, Range('A', 'Z')},
        SetCase{"IsCapWithDistinctSmall", IsCapWithDistinctSmall, "ABDEFGHMNQRTY"},
        SetCase{"IsSmallWithDistinctCap", IsSmallWithDistinctCap, "abdefghkmnqty"},
        SetCase{"IsAscenderSmall", IsAscenderSmall, "bdfhijkl"}, SetCase{"IsShortSmall", IsShortSmall, "aemnr"},
        SetCase{"IsDescenderSmall", IsDescenderSmall, "gjqy"}, SetCase{"IsSmallLikeCap", IsSmallLikeCap, "cosuvwxz"},
        SetCase{"IsCapLikeSmall", IsCapLikeSmall, "COSUVWXZ"},
        SetCase{"IsWideCapChar", IsWideCapChar, "#0" + Range('2', '9') + "@" + Range('A', 'H') + Range('K', 'Z')}),
    [](const auto& info) { return std::string(info.param.name); });

// 0x161 and 0x141 have the low bytes of 'a' and 'A', which shows that higher bits are dropped;
// 0xE9 shows the signed result.
TEST(CaseConversion, MapsOnlyLettersOfTheLowByte) {
  struct Case {
    int in;
    int upper;
    int lower;
  } cases[] = {
      {'a', 'A', 'a'}, {'z', 'Z', 'z'},   {'A', 'A', 'a'},   {'Z', 'Z', 'z'},  {'5', '5', '5'},
      {'<', '<', '<'}, {0x161, 'A', 'a'}, {0x141, 'A', 'a'}, {0xE9, -23, -23}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpperChar(c.in), c.upper) << c.in;
    EXPECT_EQ(ToLowerChar(c.in), c.lower) << c.in;
  }
}

TEST(StartsWithText, ComparesPrefixBytes) {
  struct Case {
    const char* text;
    const char* prefix;
    int expected;
  } cases[] = {
      {"P<CHN", "P<", 1}, {"P<CHN", "", 1},  {"", "", 1},        {"P", "P<", 0},
      {"p<CHN", "P<", 0}, {"ABC", "ABC", 1}, {"ABC", "ABCD", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsWithText(c.text, c.prefix), c.expected) << c.text;
}

// "abX" with n = 2 passes because the capital lies past the counted bytes.
TEST(IsSmallWordText, AcceptsSmallLettersAndItsMarks) {
  struct Case {
    const char* text;
    int n;
    int expected;
  } cases[] = {
      {"a1:b", 4, 1},       {"a2", 2, 0},  {"abc", 0, 0},  {"ab C", 4, 0}, {"a \"#,-./01:=@_z", 15, 1},
      {"ab\xB0\xA1", 4, 0}, {"abX", 2, 1}, {"abc", -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSmallWordText(c.text, c.n), c.expected) << c.text << " n=" << c.n;
  }
}

// "\0A" is accepted for its zero byte, and " A.B" because only the first byte of each unit must be
// a separator.
TEST(AreAsciiPairsSeparators, LooksAtTwoByteUnits) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"  ..", 1},  {"//  ", 1}, {"AA  ", 0}, {"  AA", 0}, {"\xB0\xA1  ", 1}, {"\xB0\xA1\xB0\xA1", 1},
      {"\0A  ", 1}, {" A.B", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(AreAsciiPairsSeparators(c.text, 4), c.expected) << c.text;
}

// In "A((B" the pair starts at offset 1, across the units "A(" and "(B", so it doesn't count.
TEST(ContainsCharPair, FindsPairsAtEvenOffsetsOnly) {
  struct Case {
    const char* text;
    int n;
    int expected;
  } cases[] = {
      {"((AB", 4, 1}, {"AB((", 4, 1}, {"A((B", 4, 0}, {"AB((", 2, 0}, {"((", 0, 0}, {"((", -3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainsCharPair(c.text, c.n, "(("), c.expected) << c.text;
}

}  // namespace
}  // namespace mirrit::travel
