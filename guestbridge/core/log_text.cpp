/*
 * Joins the formatted time and a log text, adding a space only where the text brings none.
 */
#include "guestbridge/core/log_text.h"

#include "guestbridge/core/date_time.h"

namespace tavik {

std::string StampedLine(const korvan::db::Timestamp& now, std::string_view text) {
  std::string line = FormatLogStamp(now);
  if (!text.starts_with(' ')) line += ' ';
  line += text;
  return line;
}

}  // namespace tavik
