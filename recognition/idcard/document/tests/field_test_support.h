// Test support: IdCardFields filled from UTF-8 texts and read back as UTF-8,
// and UTF-8 texts taken apart into characters.
#pragma once

#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard::testing {

template <std::size_t N>
void SetUtf8(char (&field)[N], const std::string& utf8) {
  korvan::text::CopyGbkField(field, N, korvan::text::Gbk(utf8));
}

template <std::size_t N>
std::string Utf8Of(const char (&field)[N]) {
  return korvan::text::GbkToUtf8Lossy(korvan::text::FieldText(field, N));
}

// The characters of a UTF-8 text, each its own string.
inline std::vector<std::string> Utf8Characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace mirrit::idcard::testing
