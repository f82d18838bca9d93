// The merchant-copy receipts written after a successful exchange.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zenoby {

// What a receipt is made from. `request` is the request text as sent,
// prefix included, without its closing line feed; `answer` is the server's
// answer. Fields past the end of either print empty.
struct ReceiptSource {
  std::string_view request;
  std::string_view answer;
  std::string_view merchant_name;
  std::string_view merchant_code;
};

// The lines of the sale (pay) receipt, each ending in its line feeds.
std::vector<std::string> SaleReceiptLines(const ReceiptSource& source);

// The lines of the refund receipt, each ending in its line feeds.
std::vector<std::string> RefundReceiptLines(const ReceiptSource& source);

// Replaces the receipt file at `path` with `lines`. File errors skip the line
// concerned and are not reported.
void WriteReceipt(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace zenoby
