// The request text sent to the payment front server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenoby {

enum class TransactionKind { kPay, kRefund };

inline constexpr std::size_t kRequestPrefixLength = 12;
// Longest request, line feed included.
inline constexpr std::size_t kRequestMaxLength = 254;

// The merchant code filled with spaces to 12 characters; a longer code is
// returned whole.
std::string PadMerchantCode(std::string_view merchant_code);

// The request prefix of `kind`: the padded merchant code for a pay
// transaction, 12 spaces for a refund.
std::string RequestPrefix(TransactionKind kind, std::string_view merchant_code);

// Prefix, host text and line feed; nullopt when that is longer than
// kRequestMaxLength bytes.
std::optional<std::string> BuildRequest(std::string_view prefix, std::string_view host_text);

}  // namespace zenoby
