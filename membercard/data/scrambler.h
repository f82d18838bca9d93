// The scrambler of the shadow log (CSEMPO) and of stored member passwords.
//
// A 16-bit running key starts at a seed; each output byte is the input byte
// XOR the key's high byte, then key = (key + output) * M + A (mod 65536). The
// seed, M and A must match the installation's existing data, so they are
// settings: SOBREL_SCRAMBLE_SEED, SOBREL_SCRAMBLE_M, SOBREL_SCRAMBLE_A
// (decimal or 0x-hexadecimal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sobrel {

struct ScrambleConstants {
  std::uint16_t seed;
  std::uint16_t multiplier;
  std::uint16_t increment;
  static ScrambleConstants FromEnvironment();
};

std::string ScrambleText(std::string_view text, std::uint16_t seed, const ScrambleConstants& constants);
// ScrambleText with the configured seed, as upper-case hexadecimal (2n digits).
std::string ScrambleToHex(std::string_view text, const ScrambleConstants& constants);

}  // namespace sobrel
