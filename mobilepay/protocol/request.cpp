/*
 * Puts the request together from prefix, host text and line feed, checking the length before
 * building anything.
 */
#include "mobilepay/protocol/request.h"

#include "mobilepay/protocol/local_failure.h"

namespace zenoby {

std::string PadMerchantCode(std::string_view merchant_code) { return PadRight(merchant_code, kRequestPrefixLength); }

std::string RequestPrefix(TransactionKind kind, std::string_view merchant_code) {
  return kind == TransactionKind::kPay ? PadMerchantCode(merchant_code) : std::string(kRequestPrefixLength, ' ');
}

std::optional<std::string> BuildRequest(std::string_view prefix, std::string_view host_text) {
  // The 1 is the line feed: after a 12-byte prefix, 241 bytes of text give 254 and pass, while 242
  // give 255 and are refused.
  if (prefix.size() + host_text.size() + 1 > kRequestMaxLength) return std::nullopt;
  std::string request;
  request.reserve(prefix.size() + host_text.size() + 1);
  request.append(prefix).append(host_text).push_back('\n');
  return request;
}

}  // namespace zenoby
