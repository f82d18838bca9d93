/*
 * Carries one transaction through a fixed table of step functions that share a single context.
 * Each step reads what earlier ones left there: the settings give the request prefix and the
 * server address, the connection gives the answer, and the answer decides whether a receipt is
 * written. A step returns kNone to let the next one run or a failure that ends the loop, so the
 * order of the table is part of the logic.
 */
#include "mobilepay/exchange/payment_exchange.h"

#include <filesystem>

#include "common/host/host_folder.h"
#include "mobilepay/files/answer_file.h"
#include "mobilepay/protocol/answer_layout.h"
#include "mobilepay/receipt/receipt.h"
#include "mobilepay/receipt/receipt_file.h"
#include "mobilepay/transport/tcp_connection.h"

namespace zenoby {
namespace {

// Lives for one RunExchange call. `config` and `host_text` belong to the caller and must outlive
// it; request, connection and outcome are owned here.
struct ExchangeContext {
  PaymentConfig* config;
  TransactionKind kind;
  std::string_view host_text;
  std::size_t answer_capacity;
  std::filesystem::path host_folder;
  std::string request;  // as sent, line feed included
  TcpConnection connection;
  ExchangeOutcome outcome;
};

LocalFailure LoadSettings(ExchangeContext& context) {
  const std::filesystem::path config_path = context.host_folder / kConfigFileName;
  // Readers of ans.txt have always found the settings path there when a call
  // failed before the exchange.
  WriteAnswerFile(context.host_folder / kAnswerFileName, config_path.native());
  // The loader's own code is kept beside the general kConfig failure, because RefundResult passes
  // it on as -1 to -4.
  context.outcome.config_result = LoadPaymentConfig(config_path, context.config);
  return context.outcome.config_result == kConfigOk ? LocalFailure::kNone : LocalFailure::kConfig;
}

// Built before connecting so that a request too long to send reaches no
// server at all.
LocalFailure ComposeRequest(ExchangeContext& context) {
  // Needs the merchant code of this call's settings, so LoadSettings has to run first.
  auto request = BuildRequest(RequestPrefix(context.kind, context.config->merchant_code), context.host_text);
  if (!request) return LocalFailure::kSend;
  context.request = std::move(*request);
  return LocalFailure::kNone;
}

LocalFailure ConnectToServer(ExchangeContext& context) {
  TcpConnection::OpenError error = TcpConnection::OpenError::kNone;
  context.connection = TcpConnection::Open(context.config->server_ip, context.config->server_port, kConnectAttempts,
                                           context.config->timeout_ms, &error);
  switch (error) {
    case TcpConnection::OpenError::kNone: return LocalFailure::kNone;
    case TcpConnection::OpenError::kNoSocket: return LocalFailure::kSocket;
    case TcpConnection::OpenError::kNotConnected: break;
  }
  return LocalFailure::kConnect;
}

LocalFailure SendRequest(ExchangeContext& context) {
  return context.connection.SendAll(context.request) ? LocalFailure::kNone : LocalFailure::kSend;
}

LocalFailure ReceiveAnswer(ExchangeContext& context) {
  context.outcome.answer = context.connection.ReceiveUntilClosed(context.answer_capacity);
  // Closed before the file steps, so the connection is not held while `ans.txt` and the receipt
  // are written. An empty answer is no failure here.
  context.connection.Close();
  return LocalFailure::kNone;
}

LocalFailure StoreAnswer(ExchangeContext& context) {
  WriteAnswerFile(context.host_folder / kAnswerFileName, context.outcome.answer);
  return LocalFailure::kNone;
}

LocalFailure PrintReceipt(ExchangeContext& context) {
  const std::string& answer = context.outcome.answer;
  // An answer shorter than two bytes, even an empty one, compares unequal and prints nothing.
  if (answer.compare(0, answer::kResultCode.length, answer::kSuccessCode) != 0) return LocalFailure::kNone;
  // Dropping the last byte removes the line feed. The subtraction cannot wrap, since BuildRequest
  // ends each request it returns with one.
  ReceiptSource source{
      .request = std::string_view(context.request).substr(0, context.request.size() - 1),
      .answer = answer,
      .merchant_name = context.config->merchant_name,
      .merchant_code = context.config->merchant_code,
  };
  WriteReceipt(context.host_folder / kReceiptFileName,
               context.kind == TransactionKind::kPay ? SaleReceiptLines(source) : RefundReceiptLines(source));
  return LocalFailure::kNone;
}

using ExchangeStep = LocalFailure (*)(ExchangeContext&);

// In the order they run; the first failure ends the exchange.
constexpr ExchangeStep kSteps[] = {
    LoadSettings, ComposeRequest, ConnectToServer, SendRequest, ReceiveAnswer, StoreAnswer, PrintReceipt,
};

}  // namespace

ExchangeOutcome RunExchange(PaymentConfig* config, TransactionKind kind, std::string_view host_text,
                            std::size_t answer_capacity) {
  ExchangeContext context{
      .config = config,
      .kind = kind,
      .host_text = host_text,
      .answer_capacity = answer_capacity,
      .host_folder = korvan::host::HostFolder(),
      .request = {},
      .connection = {},
      .outcome = {},
  };
  for (ExchangeStep step : kSteps) {
    LocalFailure failure = step(context);
    if (failure != LocalFailure::kNone) {
      context.outcome.failure = failure;
      // The steps from ReceiveAnswer on return only kNone, so the answer is still empty here;
      // clearing it keeps that promise should a later step start to fail.
      context.outcome.answer.clear();
      break;
    }
  }
  // A member is not moved on return by itself; without std::move the answer text would be copied.
  return std::move(context.outcome);
}

}  // namespace zenoby
