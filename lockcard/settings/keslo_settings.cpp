/*
 * Reads settings from environment variables and parses them strictly. Each getter looks its
 * variable up again on every call and falls back to the built-in default when the parser rejects
 * the text. The version and port pattern are free text and are not checked.
 */
#include "lockcard/settings/keslo_settings.h"

#include <cstdlib>

namespace keslo {
namespace {

// The view points into the environment's own storage, which a later change may invalidate, so
// callers parse or copy it at once.
std::string_view EnvOr(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return value;
}

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Both tables must parse or neither is used, so a custom table is never paired with a default one.
std::optional<ScrambleTables> ParseScrambleTables(std::string_view xor_text, std::string_view add_text) {
  auto x = ParseExactHex<6>(xor_text);
  auto a = ParseExactHex<6>(add_text);
  if (!x || !a) return std::nullopt;
  return ScrambleTables{*x, *a};
}

std::optional<DiversifyMap> ParseDiversifyMap(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  DiversifyMap map{};
  bool used[8] = {};
  int word_bits = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    // The text starts at bit 7: a first character '6' sends UID bit 7 to bit 6, and the last
    // character describes UID bit 0.
    const int uid_bit = 7 - static_cast<int>(i);
    const char c = text[i];
    if (c == 'w' || c == 'W') {
      map.target[uid_bit] = -1;
      ++word_bits;
    } else if (c >= '0' && c <= '7' && !used[c - '0']) {
      used[c - '0'] = true;
      map.target[uid_bit] = static_cast<int8_t>(c - '0');
    } else {
      return std::nullopt;
    }
  }
  // Three 'w' among eight characters leave five digits, which the used array has already shown to
  // be distinct.
  if (word_bits != 3) return std::nullopt;
  return map;
}

std::string PortPatternSetting() { return std::string(EnvOr("KESLO_PORT_PATTERN", kDefaultPortPattern)); }

ScrambleTables ScrambleSetting() {
  if (auto t = ParseScrambleTables(EnvOr("KESLO_SCRAMBLE_XOR", kDefaultScrambleXor),
                                   EnvOr("KESLO_SCRAMBLE_ADD", kDefaultScrambleAdd))) {
    return *t;
  }
  // Dereferenced without a check, so the default texts must themselves parse; an edited default
  // needs 12 hexadecimal digits.
  return *ParseScrambleTables(kDefaultScrambleXor, kDefaultScrambleAdd);
}

DiversifyMap DiversifySetting() {
  if (auto m = ParseDiversifyMap(EnvOr("KESLO_DIVERSIFY_MAP", kDefaultDiversifyMap))) return *m;
  return *ParseDiversifyMap(kDefaultDiversifyMap);
}

uint32_t XorssKeySetting() {
  auto bytes = ParseExactHex<4>(EnvOr("KESLO_XORSS_KEY", kDefaultXorssKey));
  if (!bytes) bytes = ParseExactHex<4>(kDefaultXorssKey);
  const auto& b = *bytes;
  // The first digit pair becomes the highest byte: "01020304" gives 0x01020304.
  return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

uint8_t CheckSeedSetting() {
  auto bytes = ParseExactHex<1>(EnvOr("KESLO_CHECK_SEED", kDefaultCheckSeed));
  if (!bytes) bytes = ParseExactHex<1>(kDefaultCheckSeed);
  return (*bytes)[0];
}

std::string DllVersionSetting() {
  std::string text(EnvOr("KESLO_DLL_VERSION", kDefaultDllVersion));
  if (text.size() > kMaxVersionTextLength) text.resize(kMaxVersionTextLength);
  return text;
}

}  // namespace keslo
