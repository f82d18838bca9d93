// The payment server's answer as the payment client reads it: the answer's
// fields on both receipt kinds, with the request text they are printed
// beside. The input holds the request text, then the answer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "mobilepay/receipt/receipt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string request = input.ConsumeRandomLengthString(300);
  const std::string answer = input.ConsumeRemainingBytesAsString();
  const zenoby::ReceiptSource source{
      .request = request, .answer = answer, .merchant_name = "merchant", .merchant_code = "0123456789"};
  zenoby::SaleReceiptLines(source);
  zenoby::RefundReceiptLines(source);
  return 0;
}
