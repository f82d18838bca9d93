// A query script split into the batches sent to the server one by one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sqltool/core/batch/batch_splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  lunvar::SplitBatches(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
