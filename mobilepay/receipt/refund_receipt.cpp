/*
 * Lays out the refund receipt as a list of finished lines. Order number, reference, amounts and
 * operator come from the request as sent, because the refund answer adds only a channel to the
 * common head; date and time come from the answer.
 */
#include "mobilepay/protocol/answer_layout.h"
#include "mobilepay/receipt/receipt.h"
#include "mobilepay/receipt/receipt_fields.h"
#include "mobilepay/receipt/receipt_lines.h"

namespace zenoby {
namespace {

// Fields of the request text (prefix included) that the refund receipt shows.
constexpr TextField kRefundOrderNumber{14, 32};
// The fields adjoin: 14 + 32 = 46, 46 + 30 = 76, 76 + 12 = 88 and 88 + 12 = 100, so changing one
// length moves those after it.
constexpr TextField kReferenceNumber{46, 30};
constexpr TextField kTotalAmount{76, 12};
constexpr TextField kRefundAmount{88, 12};
constexpr TextField kOperatorNumber{100, 12};

}  // namespace

// Label and value widths add up to 32 columns where both share a line: the 10-byte merchant code
// label takes 22, the 14-byte amount labels take 18.
std::vector<std::string> RefundReceiptLines(const ReceiptSource& source) {
  using namespace receipt_lines;
  const std::string_view answer = source.answer;
  const std::string_view request = source.request;
  return {
      RightAlign(ReceiptTitle(TransactionKind::kRefund, Take(answer, answer::kRefundChannel)), 21) + "\n",
      StubHeader(),
      Plain(kRule),
      Plain(Label("商户名称：")),
      Plain(source.merchant_name),
      LabelValue(Label("商户编号："), source.merchant_code, 22),
      LabelValue(Label("操作员号："), TrimSpaces(Take(request, kOperatorNumber)), 22),
      Plain(Label("交易类别：")),
      RightAlign(Label("退款"), 20) + "\n",
      LabelValue(Label("日期/时间："), FormatDateTime(Take(answer, answer::kDate), Take(answer, answer::kTime)), 21),
      Plain(Label("退款单号：")),
      LabelValue("       ", TrimSpaces(Take(request, kRefundOrderNumber)), 24),
      Plain(Label("参考号：")),
      LabelValue("       ", TrimSpaces(Take(request, kReferenceNumber)), 24),
      LabelValue(Label("总金额RMB：   "), FormatAmount(Take(request, kTotalAmount)), 18),
      LabelValue(Label("退款金额RMB： "), FormatAmount(Take(request, kRefundAmount)), 18),
      std::string(kRule) + std::string(kFeed),
  };
}

}  // namespace zenoby
