/*
 * Checks how the payment settings are loaded and validated. Load writes a file and reads it into
 * the fixture's config_, which lives through the whole test, so a second Load shows what is kept,
 * cleared or replaced. Server keys must be present and usable in each file, merchant keys may keep
 * an earlier value, and a bad timeout falls back to a default instead of failing.
 */
#include "mobilepay/config/payment_config.h"

#include <gtest/gtest.h>

#include "mobilepay/tests/host_folder_fixture.h"

namespace zenoby {
namespace {

using testing::HostFolderTest;

class PaymentConfigTest : public HostFolderTest {
 protected:
  // Replaces the whole file but not config_, so values from an earlier call can show through.
  int Load(const std::string& content) {
    WriteConfig(content);
    return LoadPaymentConfig(PathOf("wec.ini"), &config_);
  }
  PaymentConfig config_;
};

// Has no TIMEOUT and ends in a line feed, so that a test can append its own line.
const std::string kComplete = "SERVER_IP 127.0.0.1\nSERVERPORT 9100\nMCH_NAME Inn\nMCH_CODE M1\n";

TEST_F(PaymentConfigTest, LoadsEveryKey) {
  ASSERT_EQ(Load(kComplete + "TIMEOUT 2500\n"), kConfigOk);
  EXPECT_EQ(config_.server_ip, "127.0.0.1");
  EXPECT_EQ(config_.server_port, 9100);
  EXPECT_EQ(config_.merchant_name, "Inn");
  EXPECT_EQ(config_.merchant_code, "M1");
  EXPECT_EQ(config_.timeout_ms, 2500);
}

// Each case spoils one key and expects that key's code; an unusable value counts as a missing one.
// "91a" must not pass as port 91, and the overlong server has 16 characters where dotted IPv4
// needs at most 15.
TEST_F(PaymentConfigTest, ReportsTheFirstMissingOrUnusableKey) {
  struct Case {
    const char* name;
    std::string content;
    int result;
  };
  const Case cases[] = {
      {"no server", "SERVERPORT 9100\nMCH_NAME Inn\nMCH_CODE M1\n", kConfigNoServerIp},
      {"server not dotted IPv4", "SERVER_IP pay.example\nSERVERPORT 9100\nMCH_NAME Inn\nMCH_CODE M1\n",
       kConfigNoServerIp},
      {"server too long", "SERVER_IP 127.000.000.0001\nSERVERPORT 9100\nMCH_NAME Inn\nMCH_CODE M1\n",
       kConfigNoServerIp},
      {"no port", "SERVER_IP 127.0.0.1\nMCH_NAME Inn\nMCH_CODE M1\n", kConfigNoServerPort},
      {"port 0", "SERVER_IP 127.0.0.1\nSERVERPORT 0\nMCH_NAME Inn\nMCH_CODE M1\n", kConfigNoServerPort},
      {"port 65536", "SERVER_IP 127.0.0.1\nSERVERPORT 65536\nMCH_NAME Inn\nMCH_CODE M1\n", kConfigNoServerPort},
      {"port not a number", "SERVER_IP 127.0.0.1\nSERVERPORT 91a\nMCH_NAME Inn\nMCH_CODE M1\n", kConfigNoServerPort},
      {"port with sign", "SERVER_IP 127.0.0.1\nSERVERPORT +91\nMCH_NAME Inn\nMCH_CODE M1\n", kConfigNoServerPort},
      {"name without value", "SERVER_IP 127.0.0.1\nSERVERPORT 9100\nMCH_NAME\nMCH_CODE M1\n", kConfigNoMerchantName},
      {"no code", "SERVER_IP 127.0.0.1\nSERVERPORT 9100\nMCH_NAME Inn\n", kConfigNoMerchantCode},
      {"code of 20 bytes", "SERVER_IP 127.0.0.1\nSERVERPORT 9100\nMCH_NAME Inn\nMCH_CODE 12345678901234567890\n",
       kConfigNoMerchantCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Merchant keys keep earlier values, so without this reset a code left by a previous case
    // could hide a missing one.
    config_ = PaymentConfig{};
    EXPECT_EQ(Load(c.content), c.result);
  }
}

// Takes both ends of the port range, and a merchant code of 19 bytes, the longest accepted: 20
// bytes are refused above.
TEST_F(PaymentConfigTest, AcceptsTheWholePortRange) {
  EXPECT_EQ(Load("SERVER_IP 127.0.0.1\nSERVERPORT 1\nMCH_NAME Inn\nMCH_CODE M1\n"), kConfigOk);
  EXPECT_EQ(config_.server_port, 1);
  EXPECT_EQ(Load("SERVER_IP 127.0.0.1\nSERVERPORT 65535\nMCH_NAME Inn\nMCH_CODE 1234567890123456789\n"), kConfigOk);
  EXPECT_EQ(config_.server_port, 65535);
  EXPECT_EQ(config_.merchant_code, "1234567890123456789");
}

// A file that cannot be opened reports the first key, and the old server must not stay usable.
TEST_F(PaymentConfigTest, MissingFileClearsTheServer) {
  ASSERT_EQ(Load(kComplete), kConfigOk);
  std::filesystem::remove(PathOf("wec.ini"));
  EXPECT_EQ(LoadPaymentConfig(PathOf("wec.ini"), &config_), kConfigNoServerIp);
  EXPECT_TRUE(config_.server_ip.empty());
  EXPECT_EQ(config_.server_port, 0);
}

// The second file names only the server, so name and code can come only from the first.
TEST_F(PaymentConfigTest, MerchantKeysKeepAnEarlierValueWhenMissing) {
  ASSERT_EQ(Load(kComplete), kConfigOk);
  ASSERT_EQ(Load("SERVER_IP 127.0.0.2\nSERVERPORT 9200\n"), kConfigOk);
  EXPECT_EQ(config_.server_ip, "127.0.0.2");
  EXPECT_EQ(config_.merchant_name, "Inn");
  EXPECT_EQ(config_.merchant_code, "M1");
}

// Missing, empty, zero, negative, non-numeric and too large values all give 1000; 99999999999 does
// not fit in a 32-bit int.
TEST_F(PaymentConfigTest, TimeoutFallsBackTo1000) {
  const std::pair<const char*, int> cases[] = {
      {"", 1000},
      {"TIMEOUT\n", 1000},
      {"TIMEOUT 0\n", 1000},
      {"TIMEOUT -5\n", 1000},
      {"TIMEOUT soon\n", 1000},
      {"TIMEOUT 99999999999\n", 1000},
      {"TIMEOUT 300\n", 300},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    // 42 is none of the expected values, so a load that left the timeout alone would fail.
    config_.timeout_ms = 42;
    ASSERT_EQ(Load(kComplete + line), kConfigOk);
    EXPECT_EQ(config_.timeout_ms, expected);
  }
}

}  // namespace
}  // namespace zenoby
