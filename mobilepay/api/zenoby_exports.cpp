// The library's exported calls.
#include "mobilepay/include/zenoby.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "mobilepay/exchange/payment_exchange.h"

namespace {

// Settings kept between calls (the merchant name and code survive a reload
// whose file lacks them). Calls are serialised by the host.
struct ModuleState {
  zenoby::PaymentConfig config;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

std::string AnswerText(const zenoby::ExchangeOutcome& outcome) {
  if (outcome.failure == zenoby::LocalFailure::kNone) return outcome.answer;
  return zenoby::LocalFailureAnswer(outcome.failure, std::time(nullptr));
}

}  // namespace

KORVAN_EXTERN_C KORVAN_EXPORT char* KORVAN_CDECL ParvoPay(const char* transaction) {
  const std::string_view host_text = transaction != nullptr ? transaction : "";
  const std::string text = AnswerText(
      zenoby::RunExchange(&State().config, zenoby::TransactionKind::kPay, host_text, zenoby::kPayAnswerCapacity));
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

#if defined(__GNUC__) && !defined(_WIN32)
KORVAN_EXTERN_C KORVAN_EXPORT char* KORVAN_CDECL ParvoQuery(const char* transaction) __attribute__((alias("ParvoPay")));
#else
KORVAN_EXTERN_C KORVAN_EXPORT char* KORVAN_CDECL ParvoQuery(const char* transaction) { return ParvoPay(transaction); }
#endif

KORVAN_EXTERN_C KORVAN_EXPORT int32_t KORVAN_CDECL refundChat(const char* transaction, char* answer) {
  const std::string_view host_text = transaction != nullptr ? transaction : "";
  const zenoby::ExchangeOutcome outcome =
      zenoby::RunExchange(&State().config, zenoby::TransactionKind::kRefund, host_text, zenoby::kRefundAnswerCapacity);
  const std::string text = AnswerText(outcome);
  if (answer != nullptr) {
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(ZENOBY_REFUND_ANSWER_SIZE - 1));
    std::memcpy(answer, text.data(), length);
    answer[length] = '\0';
  }
  return zenoby::RefundResult(outcome.failure, outcome.config_result);
}
