// Copies a result text into a caller buffer of a documented size.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace keslo {

// Writes at most size - 1 characters and a terminator; nothing when `out` is
// null.
inline void CopyText(char* out, std::size_t size, std::string_view text) {
  if (out == nullptr || size == 0) return;
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace keslo
