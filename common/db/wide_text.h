// UTF-8 <-> SQLWCHAR (UTF-16) for the wide ODBC calls. Internal to the layer.
#pragma once

#include <sqltypes.h>

#include <string>
#include <string_view>

namespace korvan::db::internal {

using WideString = std::basic_string<SQLWCHAR>;

// Invalid UTF-8 bytes become U+FFFD; never fails.
WideString ToWide(std::string_view utf8);
// `length` in SQLWCHAR units; invalid units become U+FFFD.
std::string FromWide(const SQLWCHAR* text, std::size_t length);

}  // namespace korvan::db::internal
