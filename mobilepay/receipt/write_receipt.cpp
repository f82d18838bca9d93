/*
 * Recreates the file before appending, since the lines would otherwise follow an earlier receipt.
 */
#include "mobilepay/receipt/receipt.h"
#include "mobilepay/receipt/receipt_file.h"

namespace zenoby {

void WriteReceipt(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  CreateReceiptFile(path);
  for (const auto& line : lines) AppendReceiptLine(path, line);
}

}  // namespace zenoby
