/*
 * Checks the lookup of one key in a settings file: each case writes `wec.ini` into the test's
 * folder, reads a key and compares both the result code and the output string.
 */
#include "mobilepay/config/ini_value.h"

#include <gtest/gtest.h>

#include "mobilepay/tests/host_folder_fixture.h"

namespace zenoby {
namespace {

using testing::HostFolderTest;

// `value` is what the output string holds after the call, which is "unchanged" where the key is
// not found.
struct IniCase {
  const char* name;
  std::string content;
  const char* key;
  int result;
  std::string value;
};

class ReadIniValueTest : public HostFolderTest {};

// The key must match as a whole word and in case, and the value ends at a blank, a '#' or the
// line's end. In the split case the 79 x's fill the first piece, so "TIMEOUT 7" starts the next
// one and is found.
TEST_F(ReadIniValueTest, FindsTheFirstExactKeyAndItsWord) {
  const IniCase cases[] = {
      {"trailing comment", "SERVER_IP 10.1.2.3#front server\n", "SERVER_IP", kIniFound, "10.1.2.3"},
      {"comment line", "# SERVER_IP 1.1.1.1\nSERVER_IP 2.2.2.2\n", "SERVER_IP", kIniFound, "2.2.2.2"},
      {"lower-case key", "server_ip 10.1.2.3\n", "SERVER_IP", kIniNotFound, "unchanged"},
      {"first line wins", "MCH_CODE A1\nMCH_CODE B2\n", "MCH_CODE", kIniFound, "A1"},
      {"tabs and CRLF", "\tTIMEOUT\t\t2500\r\n", "TIMEOUT", kIniFound, "2500"},
      {"third word ignored", "MCH_NAME Hotel Grand\n", "MCH_NAME", kIniFound, "Hotel"},
      {"key without value", "MCH_NAME\n", "MCH_NAME", kIniFound, ""},
      {"key as a prefix", "SERVER_IPX 1.2.3.4\n", "SERVER_IP", kIniNotFound, "unchanged"},
      {"no final line feed", "SERVERPORT 9000", "SERVERPORT", kIniFound, "9000"},
      // A line longer than 79 bytes is read in pieces: its tail is a line
      // of its own.
      {"long line split", std::string(79, 'x') + "TIMEOUT 7\n", "TIMEOUT", kIniFound, "7"},
      {"empty file", "", "SERVER_IP", kIniNotFound, "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteConfig(c.content);
    // The preset tells an untouched output from one set to empty, as a key without value does.
    std::string value = "unchanged";
    EXPECT_EQ(ReadIniValue(PathOf("wec.ini"), c.key, &value), c.result);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(ReadIniValueTest, ReportsMissingFileAndMissingOutput) {
  std::string value = "unchanged";
  EXPECT_EQ(ReadIniValue(PathOf("wec.ini"), "SERVER_IP", &value), kIniCannotOpen);
  EXPECT_EQ(value, "unchanged");
  WriteConfig("SERVER_IP 1.2.3.4\n");
  // The key is present here, so the result comes from the null output alone.
  EXPECT_EQ(ReadIniValue(PathOf("wec.ini"), "SERVER_IP", nullptr), kIniNotFound);
}

}  // namespace
}  // namespace zenoby
