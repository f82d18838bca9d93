// Exchanges through the exported calls against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "mobilepay/include/zenoby.h"
#include "mobilepay/tests/fake_payment_server.h"
#include "mobilepay/tests/host_folder_fixture.h"
#include "mobilepay/tests/payment_answers.h"

namespace zenoby::testing {
namespace {

// Copies the answer and frees the original, which belongs to the caller. A null answer fails the
// test and gives an empty string instead of being read.
std::string Pay(const std::string& text) {
  char* answer = ParvoPay(text.c_str());
  EXPECT_NE(answer, nullptr);
  if (answer == nullptr) return {};
  std::string copy = answer;
  std::free(answer);
  return copy;
}

int32_t Refund(const std::string& text, std::string* answer) {
  char buffer[ZENOBY_REFUND_ANSWER_SIZE];
  // With no zero byte in the buffer beforehand, a terminator found later must come from the call.
  std::memset(buffer, '#', sizeof buffer);
  int32_t result = refundChat(text.c_str(), buffer);
  *answer = buffer;  // the call must have terminated it
  return result;
}

// GoogleTest builds a new fixture, and with it a new server_, for each test. The library's
// settings are module state and carry over between tests in the same process.
class ExchangeTest : public HostFolderTest {
 protected:
  std::string ConfigPath() const { return PathOf("wec.ini").string(); }
  FakePaymentServer server_;
};

// Sends the same text with different merchant codes and compares the whole request the server
// received, so both the prefix and the closing line feed are checked.
TEST_F(ExchangeTest, RequestIsPrefixTextAndLineFeed) {
  struct Case {
    const char* name;
    bool pay;
    std::string merchant_code;
    std::string prefix;
  };
  const Case cases[] = {
      {"short code filled to 12", true, "M12345", "M12345      "},
      {"code of exactly 12", true, "M12345678901", "M12345678901"},
      {"longer code sent whole", true, "M12345678901234", "M12345678901234"},
      {"refund prefix is 12 spaces", false, "M12345", "            "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStandardConfig(server_.port(), c.merchant_code);
    // Code "01" is not success, so these cases stop short of the receipt.
    server_.Serve({.segments = {SaleAnswer("01", "01")}});
    std::string answer;
    if (c.pay) {
      answer = Pay(kSaleText);
    } else {
      EXPECT_EQ(Refund(kSaleText, &answer), 0);
    }
    EXPECT_EQ(server_.Finish(), c.prefix + kSaleText + "\n");
    EXPECT_EQ(answer, SaleAnswer("01", "01"));
  }
}

TEST_F(ExchangeTest, AnswerInSeveralSegmentsIsJoinedPrintedAndReturned) {
  WriteStandardConfig(server_.port());
  const std::string answer = SaleAnswer("00", "02");
  // The first cut falls inside the two-byte result code and the second one byte before the end of
  // the message field. The pauses keep the pieces apart, so reading just once would return only
  // part of the answer.
  server_.Serve({.segments = {answer.substr(0, 1), answer.substr(1, 40), answer.substr(41)},
                 .pause = std::chrono::milliseconds(50)});
  ::testing::internal::CaptureStdout();
  const std::string returned = Pay(kSaleText);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  server_.Finish();
  EXPECT_EQ(returned, answer);
  EXPECT_EQ(printed, answer);
  // Equality needs an answer at least as long as the settings path written first; otherwise the
  // end of the path would still follow it.
  EXPECT_EQ(ReadFileBytes(PathOf("ans.txt")), answer);
}

TEST_F(ExchangeTest, ParvoQueryIsTheSameRoutine) {
  // Compares addresses: both names must lead to one function, not just to equal behaviour.
  EXPECT_EQ(reinterpret_cast<void*>(&ParvoQuery), reinterpret_cast<void*>(&ParvoPay));
  WriteStandardConfig(server_.port());
  server_.Serve({.segments = {SaleAnswer("00", "01")}});
  char* answer = ParvoQuery(kSaleText.c_str());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::string(answer), SaleAnswer("00", "01"));
  std::free(answer);
  EXPECT_EQ(server_.Finish(), "M12345      " + kSaleText + "\n");
}

TEST_F(ExchangeTest, AnswerFileIsOverwrittenFromTheStartOnly) {
  WriteStandardConfig(server_.port());
  // Serves as old content whose tail should outlast both shorter writes.
  const std::string earlier(400, 'X');
  WriteFileBytes(PathOf("ans.txt"), earlier);
  const std::string answer = AnswerHead("01", "余额不足", "20261214", "093015");
  server_.Serve({.segments = {answer}});
  std::string received;
  EXPECT_EQ(Refund(kRefundText, &received), 0);  // an exchange, whatever its code
  server_.Finish();
  EXPECT_EQ(received, answer);

  // The settings path went in first, then the shorter answer over it.
  std::string expected = earlier;
  // Replays the two writes in their order. Replacing as many bytes as are put in leaves the rest
  // of the text where it was.
  expected.replace(0, ConfigPath().size(), ConfigPath());
  expected.replace(0, answer.size(), answer);
  EXPECT_EQ(ReadFileBytes(PathOf("ans.txt")), expected);
}

TEST_F(ExchangeTest, ClosedPortGivesTheConnectFailure) {
  WriteStandardConfig(ClosedPort());
  const std::string connect_failed = Gbk("链接服务器失败");
  // ASSERT_EQ needs a function returning void and leaves only this lambda. It also guards the
  // substr calls below, which would throw on an answer that is too short.
  const auto check = [&](const std::string& answer) {
    ASSERT_EQ(answer.size(), 56u);
    EXPECT_EQ(answer.substr(0, 2), "05");
    EXPECT_EQ(answer.substr(2, 40), Padded(connect_failed, 40));
    EXPECT_EQ(answer.substr(42).find_first_not_of("0123456789"), std::string::npos);
    // The timestamp starts with the year, so its first two digits are the century.
    EXPECT_EQ(answer.substr(42, 2), "20");
  };
  check(Pay(kSaleText));
  std::string refund_answer;
  EXPECT_EQ(Refund(kRefundText, &refund_answer), -5);
  check(refund_answer);
  // Local answers are not stored: the file still holds the settings path.
  EXPECT_EQ(ReadFileBytes(PathOf("ans.txt")), ConfigPath());
  EXPECT_FALSE(std::filesystem::exists(PathOf("print.txt")));
}

// The loader stops at the first bad key, so each case names the setting at fault by its result:
// port 70000 exceeds 65535 and gives -2, although the merchant keys after it are fine.
TEST_F(ExchangeTest, MissingOrIncompleteSettingsGiveTheConfigFailure) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no wec.ini at all
    int32_t result;
  };
  const Case cases[] = {
      {"no file", nullptr, -1},
      {"no port", "SERVER_IP 127.0.0.1\nMCH_NAME Inn\nMCH_CODE M1\n", -2},
      {"port out of range", "SERVER_IP 127.0.0.1\nSERVERPORT 70000\nMCH_NAME Inn\nMCH_CODE M1\n", -2},
      // A merchant key missing now keeps the value of an earlier call in this
      // process; a key without a value fails whatever ran before.
      {"merchant name without value", "SERVER_IP 127.0.0.1\nSERVERPORT 9100\nMCH_NAME\nMCH_CODE M1\n", -3},
      {"merchant code without value", "SERVER_IP 127.0.0.1\nSERVERPORT 9100\nMCH_NAME Inn\nMCH_CODE\n", -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a case with no content would find the file of an earlier run.
    std::filesystem::remove(PathOf("wec.ini"));
    if (c.content != nullptr) WriteConfig(c.content);
    std::string answer;
    EXPECT_EQ(Refund(kRefundText, &answer), c.result);
    EXPECT_EQ(answer.substr(0, 42), "02" + Padded(Gbk("获取配置信息失败"), 40));
    EXPECT_EQ(answer.size(), 56u);
    // ParvoPay has no number to return, so the code in its answer is the only sign of the failure.
    EXPECT_EQ(Pay(kSaleText).substr(0, 2), "02");
  }
}

TEST_F(ExchangeTest, SilentServerEndsAtTheTimeout) {
  WriteStandardConfig(server_.port(), "M12345", 300);
  ServerScript silent;
  silent.never_answer = true;
  server_.Serve(silent);
  const auto start = std::chrono::steady_clock::now();
  std::string answer = "unset";
  // The request went out, so silence counts as an exchange and returns 0 with an empty answer, not
  // a failure code.
  EXPECT_EQ(Refund(kRefundText, &answer), 0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(server_.Finish(), std::string(12, ' ') + kRefundText + "\n");
  EXPECT_EQ(answer, "");
  // The lower bound lies a little under the 300 ms timeout, to allow for timer differences; the
  // upper one leaves room for a slow machine.
  EXPECT_GE(elapsed, std::chrono::milliseconds(250));
  EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
  // Storing an empty answer writes no bytes, so the settings path remains.
  EXPECT_EQ(ReadFileBytes(PathOf("ans.txt")), ConfigPath());
}

TEST_F(ExchangeTest, OverlongRequestIsNotSent) {
  WriteStandardConfig(server_.port());
  const std::string text(243, 'A');  // with the prefix and line feed: 256 bytes
  const std::string pay_answer = Pay(text);
  EXPECT_EQ(pay_answer.substr(0, 42), "06" + Padded(Gbk("发送数据至服务器失败"), 40));
  std::string refund_answer;
  EXPECT_EQ(Refund(text, &refund_answer), -6);
  EXPECT_EQ(refund_answer.substr(0, 2), "06");
  // The length is checked before connecting, so the server must not see even a connection that
  // carries no data.
  EXPECT_FALSE(server_.HasPendingConnection());

  // 241 bytes of text make a request of exactly 254 bytes, which goes.
  server_.Serve({.segments = {SaleAnswer("01", "01")}});
  Pay(std::string(241, 'A'));
  EXPECT_EQ(server_.Finish().size(), 254u);
}

TEST_F(ExchangeTest, OverlongAnswerIsBounded) {
  WriteStandardConfig(server_.port());
  // The 300 extra bytes alone exceed both limits, 254 for pay and 255 for refund.
  const std::string answer = SaleAnswer("01", "01") + std::string(300, 'Z');
  server_.Serve({.segments = {answer}});
  EXPECT_EQ(Pay(kSaleText), answer.substr(0, 254));
  server_.Finish();

  server_.Serve({.segments = {answer}});
  // The 16 bytes past the required size show an overrun. The Refund helper has a buffer of exactly
  // 256 bytes and could not, so refundChat is called directly.
  char buffer[ZENOBY_REFUND_ANSWER_SIZE + 16];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(refundChat(kRefundText.c_str(), buffer), 0);
  server_.Finish();
  EXPECT_EQ(std::string(buffer), answer.substr(0, 255));
  // Index 255 may hold the terminating zero; from 256 on the filler must be untouched.
  for (std::size_t i = ZENOBY_REFUND_ANSWER_SIZE; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
  // Only the first 255 bytes are compared, because a longer settings path would leave its tail
  // behind them.
  EXPECT_EQ(ReadFileBytes(PathOf("ans.txt")).substr(0, 255), answer.substr(0, 255));
}

}  // namespace
}  // namespace zenoby::testing
