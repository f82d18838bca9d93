// File names of police packages.
#pragma once

#include <string>
#include <string_view>

#include "common/db/value.h"

namespace tavik {

// The room number as it may appear inside a file name, in GBK: path
// separators ('/', '\\') and control characters become '_', so that a room
// number can neither leave the drop folder nor split the name. Characters
// GBK cannot hold become '?'.
std::string RoomForFileName(std::string_view room_utf8);

// prefix + "LGY" + departure as YYYYMMDDHHNNSSZZZ + "-" + room + ".XML".
// `prefix` is taken as it stands (bytes of the settings file); the result is
// the file's path in GBK bytes.
std::string PackageFileName(std::string_view prefix, const korvan::db::Timestamp& departure,
                            std::string_view room_utf8);

}  // namespace tavik
