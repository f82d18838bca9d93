// Linux-only settings of the encoder library, read from the environment on
// every use so that a host (or a test) may change them between calls.
//
// Each value that must agree with the encoder firmware and the locks in use
// (the key scramble tables, the diversification bit mapping, the utilities'
// constants) has a documented default here. A variable that is unset, empty or
// malformed yields the default; the library never reports a bad setting.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keslo {

// KESLO_PORT_PATTERN: how "COMn" becomes a device path (see port_path.h).
inline constexpr std::string_view kDefaultPortPattern = "/dev/ttyS{n-1}";
// KESLO_SCRAMBLE_XOR / KESLO_SCRAMBLE_ADD: 12 hexadecimal digits each, the
// six XOR bytes and six addend bytes of the key scramble, first byte first.
inline constexpr std::string_view kDefaultScrambleXor = "3A5C0F96E1B7";
inline constexpr std::string_view kDefaultScrambleAdd = "17294B6D8FA1";
// KESLO_DIVERSIFY_MAP: eight characters, one per UID bit from bit 7 down to
// bit 0. A digit d sends that bit to bit d of the diversifier byte; 'w' feeds
// the bit into the 12-bit word. Exactly five distinct digits and three 'w'.
inline constexpr std::string_view kDefaultDiversifyMap = "6w14w7w2";
// KESLO_XORSS_KEY: 8 hexadecimal digits XORed into every XORSS result.
inline constexpr std::string_view kDefaultXorssKey = "5AC3E19F";
// KESLO_CHECK_SEED: 2 hexadecimal digits, the start value of XORDataCheck.
inline constexpr std::string_view kDefaultCheckSeed = "A5";
// KESLO_DLL_VERSION: the text GetDllVersion returns (at most
// kMaxVersionTextLength characters; longer values are cut).
inline constexpr std::string_view kDefaultDllVersion = "Keslo 1.0.0";
inline constexpr std::size_t kMaxVersionTextLength = 31;

struct ScrambleTables {
  std::array<uint8_t, 6> x;
  std::array<uint8_t, 6> a;
};

// For UID bit b (index 0 = bit 0), the diversifier bit it moves to (0-7), or
// -1 when the bit feeds the 12-bit word.
struct DiversifyMap {
  std::array<int8_t, 8> target;
};

// Parsers, public for tests; nullopt when the text is malformed.
std::optional<ScrambleTables> ParseScrambleTables(std::string_view xor_text, std::string_view add_text);
std::optional<DiversifyMap> ParseDiversifyMap(std::string_view text);
// Exactly 2 * N hexadecimal digits into N bytes.
template <std::size_t N>
std::optional<std::array<uint8_t, N>> ParseExactHex(std::string_view text);

std::string PortPatternSetting();
ScrambleTables ScrambleSetting();
DiversifyMap DiversifySetting();
uint32_t XorssKeySetting();
uint8_t CheckSeedSetting();
std::string DllVersionSetting();

// ---- implementation of the template ----
int HexDigitValue(char c);  // 0-15, or -1 for a character that is no hex digit

template <std::size_t N>
std::optional<std::array<uint8_t, N>> ParseExactHex(std::string_view text) {
  if (text.size() != 2 * N) return std::nullopt;
  std::array<uint8_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const int hi = HexDigitValue(text[2 * i]);
    const int lo = HexDigitValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return out;
}

}  // namespace keslo
