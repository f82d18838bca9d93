/*
 * Checks the answers made up locally when no exchange with the server took place, and the layout
 * of outgoing requests. Each failure has a two-digit code, a GBK message and a refund result; the
 * answer joins code, padded message and local time. The request tests cover the merchant prefix
 * and the length limit.
 */
#include "mobilepay/protocol/local_failure.h"

#include <gtest/gtest.h>

#include "mobilepay/protocol/request.h"

namespace zenoby {
namespace {

// GBK bytes of each message, written out independently of the library's
// UTF-8 sources so that a copying mistake shows.
TEST(LocalFailure, AnswerTableInGbk) {
  struct Case {
    LocalFailure failure;
    const char* code;
    const char* gbk;
    std::int32_t refund_result;
  };
  const Case cases[] = {
      {LocalFailure::kConfig, "02", "\xbb\xf1\xc8\xa1\xc5\xe4\xd6\xc3\xd0\xc5\xcf\xa2\xca\xa7\xb0\xdc", -2},
      {LocalFailure::kSocketLibrary, "03",
       "\xb3\xf5\xca\xbc\xbb\xaf\xcc\xd7\xbd\xe1\xd7\xd6\xb6\xaf\xcc\xac\xbf\xe2\xca\xa7\xb0\xdc", -3},
      {LocalFailure::kSocket, "04", "\xb4\xb4\xbd\xa8\xcc\xd7\xbd\xd3\xd7\xd6\xca\xa7\xb0\xdc", -4},
      {LocalFailure::kConnect, "05", "\xc1\xb4\xbd\xd3\xb7\xfe\xce\xf1\xc6\xf7\xca\xa7\xb0\xdc", -5},
      {LocalFailure::kSend, "06", "\xb7\xa2\xcb\xcd\xca\xfd\xbe\xdd\xd6\xc1\xb7\xfe\xce\xf1\xc6\xf7\xca\xa7\xb0\xdc",
       -6},
  };
  // Months count from 0, so 11 is December. With tm_isdst at -1 mktime settles daylight saving
  // itself, so the local time reads 07:05:09 in the zone of the test machine.
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 14;
  local.tm_hour = 7;
  local.tm_min = 5;
  local.tm_sec = 9;
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string message = c.gbk;
    EXPECT_EQ(FailureMessage(c.failure), message);
    const std::string answer = LocalFailureAnswer(c.failure, when);
    // Code 2, message 40 and time 14 bytes make 56. The 16-byte kConfig message, for one, gets 24
    // spaces.
    EXPECT_EQ(answer, c.code + message + std::string(40 - message.size(), ' ') + "20261214070509");
    EXPECT_EQ(answer.size(), 56u);
    // A configuration failure passes the loader's own result on.
    EXPECT_EQ(RefundResult(c.failure, -2), c.refund_result);
  }
  // Without a failure the loader's result is ignored.
  EXPECT_EQ(RefundResult(LocalFailure::kNone, -2), 0);
}

// Codes are padded to 12 bytes but not cut: 13 bytes stay 13. A refund's prefix is blank whatever
// the code.
TEST(Request, PrefixAndBounds) {
  EXPECT_EQ(PadMerchantCode("12345"), "12345       ");
  EXPECT_EQ(PadMerchantCode("123456789012"), "123456789012");
  EXPECT_EQ(PadMerchantCode("1234567890123"), "1234567890123");
  EXPECT_EQ(RequestPrefix(TransactionKind::kRefund, "12345"), std::string(12, ' '));

  const std::string prefix(12, ' ');
  // The longest request is 12 + 241 + 1 = 254 bytes with its line feed; one byte more gives no
  // request.
  EXPECT_EQ(BuildRequest(prefix, std::string(241, 'a')), prefix + std::string(241, 'a') + "\n");
  EXPECT_EQ(BuildRequest(prefix, std::string(242, 'a')), std::nullopt);
}

}  // namespace
}  // namespace zenoby
