// The payment client's settings file wec.ini, read key by key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "mobilepay/config/payment_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = korvan::fuzzing::WriteScratchFile(zenoby::kConfigFileName, data, size);
  zenoby::PaymentConfig config;
  zenoby::LoadPaymentConfig(path, &config);
  return 0;
}
