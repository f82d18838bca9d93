// Fixed-width hexadecimal texts from the host (keys and block data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace keslo {

// Reads the first 2 * out.size() characters of `text` as hexadecimal byte
// pairs, first pair first. A text that ends early is filled on the right
// with '0'; a character that is no hexadecimal digit counts as 0. Never
// reads past the terminator or past those characters.
void ParseHexDigits(const char* text, std::span<uint8_t> out);

}  // namespace keslo
