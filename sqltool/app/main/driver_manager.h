// The ODBC driver manager's version, shown in the about box; from 2.0 on the
// bound fetch is used.
#pragma once

#include <string>

namespace lunvar {

// SQL_DM_VER, e.g. "03.52.0017.0000"; "" when it cannot be read.
std::string DriverManagerVersion();

// The "major.minor" part of a version text, as FetchPathForVersion reads it.
std::string MajorMinor(const std::string& version);

}  // namespace lunvar
