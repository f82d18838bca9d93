/*
 * Builds a package's path from the prefix, the departure stamp and a room text that is cleaned and
 * then converted to GBK.
 */
#include "guestbridge/core/package_name.h"

#include "common/text/gbk.h"
#include "guestbridge/core/date_time.h"

namespace tavik {

std::string RoomForFileName(std::string_view room_utf8) {
  // Replace in UTF-8 first: a GBK trail byte can equal '\\', never '/'.
  std::string cleaned;
  cleaned.reserve(room_utf8.size());
  for (char c : room_utf8) {
    // As unsigned values, bytes from 0x80 up stay clear of the < 0x20 test, so multi-byte
    // characters survive; "8/1" becomes "8_1".
    auto byte = static_cast<unsigned char>(c);
    bool unsafe = c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    cleaned.push_back(unsafe ? '_' : c);
  }
  return korvan::text::Utf8ToGbkLossy(cleaned);
}

std::string PackageFileName(std::string_view prefix, const korvan::db::Timestamp& departure,
                            std::string_view room_utf8) {
  std::string name(prefix);
  name += "LGY";
  name += FormatPackageStamp(departure);
  name += '-';
  name += RoomForFileName(room_utf8);
  name += ".XML";
  return name;
}

}  // namespace tavik
