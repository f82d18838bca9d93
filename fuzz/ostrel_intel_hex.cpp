// Intel-HEX card programs, as the reader library turns them into the image
// it downloads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "icreader/program/intel_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ostrel::ParseIntelHex(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
