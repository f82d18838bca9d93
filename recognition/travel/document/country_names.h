// The nationality table of the code-line decoding: three-letter codes and
// the Chinese short names shown for them.
//
// Each row is 64 bytes as the engine stores it: the code zero-terminated in
// the first 32 bytes, the GBK name zero-terminated in the last 32. Lookups
// take the first row whose code equals the three letters. The table is
// built once, on first use, and never changes.
#pragma once

#include <cstddef>

namespace mirrit::travel {

inline constexpr int kCountryRowCount = 247;
inline constexpr std::size_t kCountryCodeField = 32;
inline constexpr std::size_t kCountryNameField = 32;

struct CountryRow {
  char code[kCountryCodeField];
  char name[kCountryNameField];  // GBK
};
static_assert(sizeof(CountryRow) == 64);

// The rows in table order.
const CountryRow* CountryNames();

// GBK name of the first row whose code equals code[0..2], or nullptr when no
// row has that code. `code` must hold at least three bytes.
const char* CountryNameOfCode(const char* code);

}  // namespace mirrit::travel
