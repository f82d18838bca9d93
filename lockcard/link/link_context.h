// State the library keeps between calls: the port every exchange uses and
// the link speed. One instance lives in the loaded library; the host calls
// one export at a time, so it is not guarded.
#pragma once

#include <cstdint>

namespace keslo {

inline constexpr int32_t kLinkBaud = 57600;

struct LinkContext {
  int32_t current_port = 0;
  int32_t link_baud = kLinkBaud;
};

}  // namespace keslo
