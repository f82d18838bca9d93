/*
 * Turns text into upper-case hex through a running 16-bit key whose constants come from the
 * environment. ScrambleToHex runs ScrambleText with the configured seed and then spells out each
 * byte; ScrambleText can also be called with another seed. No state is kept between calls, so
 * equal text, seed and constants give equal output.
 */
#include "membercard/data/scrambler.h"

#include <cstdlib>

namespace sobrel {
namespace {

std::uint16_t EnvWord(const char* name, std::uint16_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || v[0] == '\0') return fallback;
  char* end = nullptr;
  // Base 0 accepts 0x for hexadecimal and also reads a leading zero as octal, so "010" means 8.
  unsigned long n = std::strtoul(v, &end, 0);
  // Trailing characters or a value above 65535 select the fallback instead of a truncated number.
  return (*end == '\0' && n <= 0xFFFF) ? static_cast<std::uint16_t>(n) : fallback;
}

}  // namespace

ScrambleConstants ScrambleConstants::FromEnvironment() {
  return ScrambleConstants{EnvWord("SOBREL_SCRAMBLE_SEED", 0x3A7D), EnvWord("SOBREL_SCRAMBLE_M", 52845),
                           EnvWord("SOBREL_SCRAMBLE_A", 22719)};
}

std::string ScrambleText(std::string_view text, std::uint16_t seed, const ScrambleConstants& constants) {
  std::string out(text.size(), '\0');
  std::uint16_t key = seed;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto output = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ (key >> 8));
    out[i] = static_cast<char>(output);
    // The output byte, not the input, feeds the next key, so the key sequence can be rebuilt from
    // scrambled text. With the default constants "00" starts at key 3A7D: 30 ^ 3A = 0A, the key
    // becomes E63A, and 30 ^ E6 = D6. The product needs unsigned arithmetic because it can exceed
    // a signed int; wrapping does not disturb the low 16 bits that are kept.
    key = static_cast<std::uint16_t>(
        (static_cast<std::uint32_t>(key + output) * constants.multiplier + constants.increment) & 0xFFFF);
  }
  return out;
}

std::string ScrambleToHex(std::string_view text, const ScrambleConstants& constants) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string scrambled = ScrambleText(text, constants.seed, constants);
  std::string hex;
  hex.reserve(scrambled.size() * 2);
  for (char c : scrambled) {
    // Without this cast a byte from 80 up could be a negative char and index outside the digits.
    auto b = static_cast<std::uint8_t>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

}  // namespace sobrel
