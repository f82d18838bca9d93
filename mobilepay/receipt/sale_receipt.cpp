/*
 * Lays out the sale receipt as a list of finished lines. Only the terminal and operator numbers
 * come from the request; channel, date, time, reference and amount are the server's, and the
 * merchant's name and code come from the settings.
 */
#include "mobilepay/protocol/answer_layout.h"
#include "mobilepay/receipt/receipt.h"
#include "mobilepay/receipt/receipt_fields.h"
#include "mobilepay/receipt/receipt_lines.h"

namespace zenoby {
namespace {

// Fields of the request text (prefix included) that the sale receipt shows.
constexpr TextField kTerminalNumber{14, 6};
// Offsets include the prefix: behind 12 bytes of prefix, this is byte 8 of the host text.
constexpr TextField kOperatorNumber{20, 6};

}  // namespace

// A changed label needs a changed width: the amount label is 9 bytes in GBK, and 9 + 23 gives the
// 32 columns of the rule.
std::vector<std::string> SaleReceiptLines(const ReceiptSource& source) {
  using namespace receipt_lines;
  const std::string_view answer = source.answer;
  return {
      RightAlign(ReceiptTitle(TransactionKind::kPay, Take(answer, answer::kPayChannel)), 21) + "\n",
      StubHeader(),
      Plain(kRule),
      Plain(Label("商户名称：")),
      Plain(source.merchant_name),
      LabelValue(Label("商户编号："), TrimSpaces(source.merchant_code), 22),
      LabelValue(Label("终端编号："), TrimSpaces(Take(source.request, kTerminalNumber)), 22),
      LabelValue(Label("操作员号："), TrimSpaces(Take(source.request, kOperatorNumber)), 22),
      Plain(Label("交易类别：")),
      RightAlign(Label("消费"), 20) + "\n",
      LabelValue(Label("日期/时间："), FormatDateTime(Take(answer, answer::kDate), Take(answer, answer::kTime)), 21),
      Plain(Label("参考号：")),
      LabelValue("       ", Take(answer, answer::kPayReference), 24),
      LabelValue(Label("金额RMB："), FormatAmount(Take(answer, answer::kPayAmount)), 23),
      std::string(kRule) + std::string(kFeed),
  };
}

}  // namespace zenoby
