#include "guestbridge/core/log_text.h"

#include "guestbridge/core/date_time.h"

namespace korvan::guestbridge {

std::string StampedLine(const db::Timestamp& now, std::string_view text) {
  std::string line = FormatLogStamp(now);
  line += text;
  return line;
}

}  // namespace korvan::guestbridge
