/*
 * Exercises the exported number, XOR, text-append and version helpers through their public calls.
 * Each test states the expected result for normal input and for edge cases such as empty strings
 * or too little data. Where a result depends on a setting, the test first checks the default, then
 * changes the setting through the fixture's env_ and calls again, so a new value has to take
 * effect without a reload.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/testing/temp_dir.h"
#include "lockcard/include/keslo.h"
#include "lockcard/tests/encoder_fixture.h"

namespace keslo::test {
namespace {

class KesloUtilityTest : public KesloEnvironmentTest {};

TEST_F(KesloUtilityTest, HexToDec) {
  EXPECT_EQ(HexToDec("1A"), 26u);
  EXPECT_EQ(HexToDec("ff"), 255u);
  EXPECT_EQ(HexToDec("FFFFFFFF"), 0xFFFFFFFFu);
  // Parsing ends at the first character that is not a hex digit, so only the 12 before the space
  // counts.
  EXPECT_EQ(HexToDec("12 34"), 0x12u);
  EXPECT_EQ(HexToDec(""), 0u);
}

TEST_F(KesloUtilityTest, XorssUsesTheKeySetting) {
  // Eight hex digits and the terminating zero.
  char out[9] = {};
  ASSERT_EQ(XORSS("89ABCDEF", "89abcdef", out), 0);
  EXPECT_STREQ(out, "5AC3E19F");
  // Both texts are the number 1 and cancel out, which leaves the key itself and shows that numbers
  // are compared, not strings.
  ASSERT_EQ(XORSS("1", "01", out), 0);
  EXPECT_STREQ(out, "5AC3E19F");
  // 0F0F0F0F ^ F0F0F0F0 is FFFFFFFF, so the result is the key with every bit inverted.
  ASSERT_EQ(XORSS("0F0F0F0F", "F0F0F0F0", out), 0);
  EXPECT_STREQ(out, "A53C1E60");
  ASSERT_EQ(XORSS("", "", out), 0);
  EXPECT_STREQ(out, "5AC3E19F");
  env_.Set("KESLO_XORSS_KEY", "00000001");
  ASSERT_EQ(XORSS("1234", "1", out), 0);
  EXPECT_STREQ(out, "00001234");
}

TEST_F(KesloUtilityTest, XorDataCheck) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Seed A5.
  const std::vector<Case> cases = {
      {"123", "-1"},    {"", "-1"}, {"1234", "83"},  // A5 ^ 12 ^ 34
      {"12345", "C2"},                               // 01 23 45
      {"abcdef", "2C"},                              // A5 ^ AB ^ CD ^ EF
  };
  for (const auto& c : cases) {
    // XORDataCheck writes its result over its argument, so each case is copied into a writable
    // buffer first.
    char text[16];
    std::snprintf(text, sizeof text, "%s", c.in);
    ASSERT_EQ(XORDataCheck(text), 0);
    EXPECT_STREQ(text, c.out) << c.in;
  }
  // With seed 00 only the data counts: 12 ^ 34 = 26.
  env_.Set("KESLO_CHECK_SEED", "00");
  char text[8] = "1234";
  XORDataCheck(text);
  EXPECT_STREQ(text, "26");
}

TEST_F(KesloUtilityTest, NumberAndXor) {
  EXPECT_EQ(NumberAnd(12, 10), 8);
  EXPECT_EQ(NumberXOR(12, 10), 6);
  // Negative input is taken as two's complement: -1 has all bits set, so the mask comes back
  // unchanged.
  EXPECT_EQ(NumberAnd(-1, 0x7F), 0x7F);
  EXPECT_EQ(NumberXOR(-1, 0), -1);
}

TEST_F(KesloUtilityTest, AppendTexCreatesAndAppends) {
  korvan::testing::TempDir folder("keslo-append");
  const auto& dir = folder.path();
  const std::string path = (dir / "log.txt").string();
  EXPECT_EQ(AppendTex(path.c_str(), "first"), 0);
  EXPECT_EQ(AppendTex(path.c_str(), "-second"), 0);
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "first-second");
  EXPECT_EQ(AppendTex((dir / "missing" / "x.txt").c_str(), "lost"), 0);  // failure is not reported
}

TEST_F(KesloUtilityTest, DllVersion) {
  char out[32] = {};
  ASSERT_EQ(GetDllVersion(out), 0);
  EXPECT_STREQ(out, "Keslo 1.0.0");
  env_.Set("KESLO_DLL_VERSION", "Hotel build 7");
  ASSERT_EQ(GetDllVersion(out), 0);
  EXPECT_STREQ(out, "Hotel build 7");
}

}  // namespace
}  // namespace keslo::test
