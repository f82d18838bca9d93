#include "guestbridge/core/document_type.h"

namespace tavik {
namespace {

struct Mapping {
  std::string_view police;
  std::string_view hotel;
};

// Order matters only in that the first match wins; the police codes are
// distinct, so each code maps once (no chaining: "11" gives "91", not "98").
constexpr Mapping kMappings[] = {
    {"99", "90"}, {"13", "90"}, {"11", "91"}, {"92", "94"}, {"97", "93"}, {"90", "98"}, {"91", "98"},
};

}  // namespace

std::string HotelDocumentType(std::string_view police_code) {
  for (const Mapping& m : kMappings) {
    if (m.police == police_code) return std::string(m.hotel);
  }
  return std::string(police_code);
}

}  // namespace tavik
