// One pay or refund exchange with the payment front server.
#pragma once

#include <string>
#include <string_view>

#include "mobilepay/config/payment_config.h"
#include "mobilepay/protocol/local_failure.h"
#include "mobilepay/protocol/request.h"

namespace zenoby {

// Connection attempts in a row, without pause, before giving up.
inline constexpr int kConnectAttempts = 6;

// Longest answer kept: a pay answer is returned as a copy of at most 254
// bytes, a refund answer fills a caller buffer of 256 bytes.
inline constexpr std::size_t kPayAnswerCapacity = 254;
inline constexpr std::size_t kRefundAnswerCapacity = 255;

struct ExchangeOutcome {
  LocalFailure failure = LocalFailure::kNone;
  int config_result = kConfigOk;  // LoadPaymentConfig's result
  std::string answer;             // the server's answer; empty after a failure
};

// Runs one exchange in the host folder: writes the settings file's path into
// `ans.txt`, reloads *config from `wec.ini`, sends the request of `kind` for
// `host_text` on a new connection and reads the answer (at most
// `answer_capacity` bytes) until the server closes the connection or the
// configured timeout passes. The answer then overwrites the start of
// `ans.txt`, and an answer with code "00" replaces `print.txt` with the
// receipt of `kind`. After a failure nothing more is written.
//
// *config must stay alive during the call and keeps the loaded settings.
ExchangeOutcome RunExchange(PaymentConfig* config, TransactionKind kind, std::string_view host_text,
                            std::size_t answer_capacity);

}  // namespace zenoby
