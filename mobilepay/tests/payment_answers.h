// Requests and answers of the test transactions.
#pragma once

#include <string>

#include "common/text/gbk.h"

namespace zenoby::testing {

using korvan::text::Gbk;

inline std::string Padded(const std::string& text, std::size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// Host text of a sale: kind, terminal "  T001", operator "OP01  ", more.
inline const std::string kSaleText = "PY  T001OP01  AUTH0001";

// Host text of a refund: kind, order number, reference number, total and
// refund amounts, operator.
inline const std::string kRefundText = "RF" + Padded("  RF202612140001", 32) + Padded("4200001234567890", 30) +
                                       "000000050000" + "000000012345" + Padded("OP01", 12);

inline std::string AnswerHead(const std::string& code, const char* message_utf8, const std::string& date,
                              const std::string& time) {
  return code + Padded(korvan::text::Gbk(message_utf8), 40) + date + time;
}

inline std::string SaleAnswer(const std::string& code, const std::string& channel) {
  return AnswerHead(code, "交易成功", "20261214", "093015") + "4200001234567890ABCDEFGH12    " + "000000012345" +
         channel;
}

inline std::string RefundAnswer(const std::string& code, const std::string& channel) {
  return AnswerHead(code, "退款成功", "20261215", "180559") + channel;
}

}  // namespace zenoby::testing
