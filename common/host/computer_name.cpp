/*
 * Reads the host name into a larger buffer first, then keeps at most its leading 49 bytes.
 */
#include "common/host/computer_name.h"

#include <unistd.h>

#include <cstring>

namespace korvan::host {

std::string ComputerName() {
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
  buffer[sizeof buffer - 1] = '\0';
  std::size_t n = std::strlen(buffer);
  if (n > kComputerNameBufferSize - 1) n = kComputerNameBufferSize - 1;
  return std::string(buffer, n);
}

}  // namespace korvan::host
