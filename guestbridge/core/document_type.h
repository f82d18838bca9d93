// Document-type codes of police check-ins as the hotel stores them.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// The hotel's code for a police document-type code: the first matching entry
// of the mapping table wins; a code the table does not name stays as it is.
std::string HotelDocumentType(std::string_view police_code);

}  // namespace tavik
