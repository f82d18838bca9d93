// Receipts written by the exported calls after exchanges with a server on
// 127.0.0.1, compared with golden GBK files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "mobilepay/include/zenoby.h"
#include "mobilepay/tests/fake_payment_server.h"
#include "mobilepay/tests/host_folder_fixture.h"
#include "mobilepay/tests/payment_answers.h"

namespace zenoby::testing {
namespace {

// A missing file reads as empty, and a missing receipt does too, so without this check the two
// would compare equal.
std::string Golden(const std::string& name) {
  const auto path = std::filesystem::path(ZENOBY_GOLDEN_DIR) / name;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return ReadFileBytes(path);
}

// The call returns a malloc'ed answer that the caller frees; these tests look only at the receipt.
void Pay(const std::string& text) { std::free(ParvoPay(text.c_str())); }

int32_t Refund(const std::string& text) {
  char buffer[ZENOBY_REFUND_ANSWER_SIZE];
  return refundChat(text.c_str(), buffer);
}

// The receipt's lines, line feeds dropped.
std::vector<std::string> Lines(const std::string& text) {
  // Text after the last line feed is dropped, so an unfinished last line would not be counted.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// server_ is built before SetUp runs, so its port is known when the configuration is written.
class ReceiptTest : public HostFolderTest {
 protected:
  void SetUp() override {
    HostFolderTest::SetUp();
    WriteStandardConfig(server_.port());
  }
  std::string Receipt() const { return ReadFileBytes(PathOf("print.txt")); }
  FakePaymentServer server_;
};

// Each call needs its own Serve beforehand, as one Serve takes one connection. The sale's receipt
// is compared before the refund, which writes to the same `print.txt`.
TEST_F(ReceiptTest, SaleAndRefundReceiptsOfEachChannel) {
  for (const std::string channel : {"01", "02", "03", "04"}) {
    SCOPED_TRACE(channel);
    server_.Serve({.segments = {SaleAnswer("00", channel)}});
    Pay(kSaleText);
    server_.Finish();
    EXPECT_EQ(Receipt(), Golden("sale_" + channel + ".txt"));

    server_.Serve({.segments = {RefundAnswer("00", channel)}});
    EXPECT_EQ(Refund(kRefundText), 0);
    server_.Finish();
    EXPECT_EQ(Receipt(), Golden("refund_" + channel + ".txt"));
  }
}

// The filler and then the refund's receipt must be gone entirely: a write without truncation could
// leave their tail behind the new text.
TEST_F(ReceiptTest, NextReceiptReplacesTheWholeFile) {
  WriteFileBytes(PathOf("print.txt"), std::string(2000, 'P'));
  server_.Serve({.segments = {RefundAnswer("00", "01")}});
  Refund(kRefundText);
  server_.Finish();
  server_.Serve({.segments = {SaleAnswer("00", "01")}});
  Pay(kSaleText);
  server_.Finish();
  EXPECT_EQ(Receipt(), Golden("sale_01.txt"));
}

// A failure must neither create a receipt nor touch an earlier one.
TEST_F(ReceiptTest, FailedAnswerWritesNoReceipt) {
  server_.Serve({.segments = {SaleAnswer("01", "01")}});
  Pay(kSaleText);
  server_.Finish();
  EXPECT_FALSE(std::filesystem::exists(PathOf("print.txt")));

  WriteFileBytes(PathOf("print.txt"), "earlier receipt");
  // The one-digit code shifts the answer by a byte, so the first two bytes are "0" and the start
  // of the message, not "00".
  server_.Serve({.segments = {RefundAnswer("0", "01")}});
  Refund(kRefundText);
  server_.Finish();
  EXPECT_EQ(Receipt(), "earlier receipt");
}

// The code "00" alone counts as success, so receipts are printed although nearly all fields are
// missing. Labels, padding and line counts must stay the same; missing amounts print as 0.00 and a
// missing date as bare separators.
TEST_F(ReceiptTest, FieldsPastTheEndOfShortTextsPrintEmpty) {
  server_.Serve({.segments = {"00"}});
  Pay("PY");
  server_.Finish();
  std::vector<std::string> sale = Lines(Receipt());
  // Stops the test here, as the lines below index into the vector.
  ASSERT_EQ(sale.size(), 23u);
  EXPECT_EQ(sale[0], std::string(15, ' ') + Gbk("签购单"));
  EXPECT_EQ(sale[6], Gbk("终端编号：") + std::string(22, ' '));
  EXPECT_EQ(sale[7], Gbk("操作员号：") + std::string(22, ' '));
  EXPECT_EQ(sale[10], Gbk("日期/时间：") + std::string(16, ' ') + "// ::");
  EXPECT_EQ(sale[12], std::string(7 + 24, ' '));
  EXPECT_EQ(sale[13], Gbk("金额RMB：") + std::string(19, ' ') + "0.00");

  // A refund request that ends inside the reference number.
  server_.Serve({.segments = {RefundAnswer("00", "02").substr(0, 57)}});
  // Kind (2) and order number (32) leave 6 of the 40 bytes for the reference number, hence
  // "420000" below. The answer's 57 bytes are its 56-byte head and one byte of the channel.
  Refund(kRefundText.substr(0, 40));
  server_.Finish();
  std::vector<std::string> refund = Lines(Receipt());
  ASSERT_EQ(refund.size(), 25u);
  EXPECT_EQ(refund[0], std::string(15, ' ') + Gbk("退款单"));  // channel cut to "0"
  EXPECT_EQ(refund[6], Gbk("操作员号：") + std::string(22, ' '));
  EXPECT_EQ(refund[11], std::string(7 + 10, ' ') + "RF202612140001");
  EXPECT_EQ(refund[13], std::string(7 + 18, ' ') + "420000");
  EXPECT_EQ(refund[14], Gbk("总金额RMB：   ") + std::string(14, ' ') + "0.00");
}

}  // namespace
}  // namespace zenoby::testing
