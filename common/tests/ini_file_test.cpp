/*
 * Pins down how IniFile finds sections and keys and turns values into text, numbers and flags.
 * Most tests parse text held in memory; those for GBK names and for a missing file go through
 * Load, where Loaded tells whether a file was read. Lookups that should succeed pass a default
 * unlike the stored value, so a fallback cannot pass for a hit.
 */
#include "common/ini/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"

using korvan::ini::IniFile;
using korvan::text::Gbk;

TEST(IniFile, ReadsLikeWindowsProfiles) {
  std::string text =
      "; comment\r\n[Main]\r\n  Path =  /srv/drop  \r\nport=0x1F\r\n"
      "Port=99\r\nquoted=\"a b\"\r\nneg=-5\r\nbad=12x\r\n[main]\r\nextra=1\r\n";
  IniFile ini = IniFile::Parse(text);
  EXPECT_EQ(ini.ReadString("MAIN", "path", "x"), "/srv/drop");
  // Key case is ignored, so port=0x1F and Port=99 are the same key; the earlier one gives 16 + 15
  // = 31.
  EXPECT_EQ(ini.ReadInteger("main", "PORT", 0), 31);  // first match wins
  EXPECT_EQ(ini.ReadString("main", "quoted", ""), "a b");
  EXPECT_EQ(ini.ReadInteger("main", "neg", 0), -5);
  EXPECT_EQ(ini.ReadInteger("main", "bad", 7), 12);   // the leading digits
  // This key stands under the second [main] head, so the default 0 would mean that only the first
  // was searched.
  EXPECT_EQ(ini.ReadInteger("main", "extra", 0), 1);  // repeated section merges
  EXPECT_EQ(ini.ReadString("other", "path", "dflt"), "dflt");
  EXPECT_TRUE(ini.ReadBool("main", "extra", false));
  EXPECT_FALSE(ini.ReadBool("main", "missing", false));
}

// One sign may come before the digits, and 0x or $ selects hexadecimal. Reading stops at the first
// character that does not fit, so "0x-5" gives the 0 before the x. A second sign, no leading digit
// or a value outside the signed 64-bit range gives the default.
TEST(IniFile, NumbersTakeOneSignAndTheLeadingDigits) {
  struct Case {
    const char* value;
    long long expected;
  } cases[] = {
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"0x1f", 31},
      {"-0x10", -16},
      {"$FF", 255},
      {"12 34", 12},
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", -9223372036854775807LL - 1},
      {"0x", 0},  // the leading "0"
      {"0x-5", 0},
      {"--5", 7},
      {"+-5", 7},
      {"--9223372036854775808", 7},
      {"9223372036854775808", 7},
      {"-9223372036854775809", 7},
      {"$", 7},
      {"x12", 7},
      {"", 7},
  };
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse(std::string("[s]\nk=") + c.value + "\n");
    // No case parses to 7, so an expected 7 means that the value was refused.
    EXPECT_EQ(ini.ReadInteger("s", "k", 7), c.expected) << c.value;
  }
}

TEST(IniFile, GbkSectionsAndKeysMatchAsBytes) {
  // "基地址" (base address) as a GBK key in a GBK section.
  std::string text = "[" + Gbk("会员卡") + "]\n" + Gbk("基地址") + "=http://h/\n";
  korvan::testing::TempDir dir("korvan-ini");
  auto path = dir.path() / "gbk.ini";
  {
    // Leaving this block flushes and closes the stream; otherwise Load could find the file still
    // empty.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  IniFile ini = IniFile::Load(path);
  EXPECT_TRUE(ini.Loaded());
  EXPECT_EQ(ini.ReadString(Gbk("会员卡"), Gbk("基地址"), ""), "http://h/");
  // This key is the stored one without its middle character, so it must not match on its shared
  // first and last characters.
  EXPECT_EQ(ini.ReadString(Gbk("会员卡"), Gbk("基址"), "none"), "none");
}

TEST(IniFile, MissingFileGivesDefaults) {
  IniFile ini = IniFile::Load("/nonexistent/korvan/x.ini");
  EXPECT_FALSE(ini.Loaded());
  EXPECT_EQ(ini.ReadString("a", "b", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("a", "b", 42), 42);
}
