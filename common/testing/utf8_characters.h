// Test helper: a UTF-8 text taken apart into its characters, each its own
// UTF-8 string, so tests can name a line's cells by the text they print.
#pragma once

#include <string>
#include <vector>

namespace korvan::testing {

inline std::vector<std::string> Utf8Characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(utf8.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace korvan::testing
