/*
 * Exports small text and number helpers to the host. XORSS brings both inputs to eight digits with
 * LeftFilled before HexXor pairs them up, while XORDataCheck folds its text byte by byte and
 * overwrites it with the result. The key, the check seed and the version text are fetched from the
 * settings on each call, so nothing is kept here between calls.
 */
#include "lockcard/include/keslo.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "lockcard/exports/text_out.h"
#include "lockcard/layout/hex_number.h"
#include "lockcard/settings/keslo_settings.h"

namespace {

constexpr std::size_t kXorssDigits = 8;
constexpr std::size_t kMaxCheckText = 4096;
constexpr std::size_t kMaxAppendText = 4096;

// A character with no hexadecimal value counts as 0, so bad input alters the result without being
// reported.
int Nibble(char c) {
  const int v = keslo::HexDigitValue(c);
  return v < 0 ? 0 : v;
}

// Digit pairs of `a` XOR the pairs at the same positions of `b`, as
// upper-case digits; both texts have the same even length.
std::string HexXor(const std::string& a, const std::string& b) {
  std::string out;
  char pair[3];
  for (std::size_t i = 0; i + 1 < a.size() && i + 1 < b.size(); i += 2) {
    const int x = (Nibble(a[i]) << 4 | Nibble(a[i + 1])) ^ (Nibble(b[i]) << 4 | Nibble(b[i + 1]));
    std::snprintf(pair, sizeof pair, "%02X", x);
    out += pair;
  }
  return out;
}

std::string LeftFilled(const char* text, std::size_t digits) {
  // Only the first `digits` characters are read, which keeps the subtraction below from wrapping;
  // a null text becomes all zeros.
  std::string s = text == nullptr ? std::string() : std::string(text, ::strnlen(text, digits));
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::string(digits - s.size(), '0') + s;
}

}  // namespace

extern "C" {

KORVAN_EXPORT uint32_t KORVAN_STDCALL HexToDec(const char* text) { return keslo::HexTextToNumber(text); }

KORVAN_EXPORT int32_t KORVAN_STDCALL XORSS(const char* a, const char* b, char* out) {
  char key[kXorssDigits + 1];
  std::snprintf(key, sizeof key, "%08X", keslo::XorssKeySetting());
  // For "1" and "2" the inner XOR gives 00000003; with key 5AC3E19F the result is 5AC3E19C.
  const std::string r = HexXor(HexXor(LeftFilled(a, kXorssDigits), LeftFilled(b, kXorssDigits)), key);
  keslo::CopyText(out, kXorssDigits + 1, r);
  return 0;
}

KORVAN_EXPORT int32_t KORVAN_STDCALL XORDataCheck(char* text) {
  if (text == nullptr) return 0;
  std::string s(text, ::strnlen(text, kMaxCheckText));
  if (s.size() < 4) {
    std::memcpy(text, "-1", 3);
    return 0;
  }
  // The added digit aligns the pairs from the right: "12345" is read as 01 23 45, and from seed A5
  // the check runs A4, 87, C2.
  if (s.size() % 2 != 0) s.insert(s.begin(), '0');
  unsigned check = keslo::CheckSeedSetting();
  for (std::size_t i = 0; i < s.size(); i += 2) {
    check ^= static_cast<unsigned>(Nibble(s[i]) << 4 | Nibble(s[i + 1]));
  }
  // At least four characters were there, so two digits and the terminator fit in place.
  std::snprintf(text, 3, "%02X", check & 0xFF);
  return 0;
}

KORVAN_EXPORT int32_t KORVAN_STDCALL NumberAnd(int32_t a, int32_t b) { return a & b; }

KORVAN_EXPORT int32_t KORVAN_STDCALL NumberXOR(int32_t a, int32_t b) { return a ^ b; }

KORVAN_EXPORT int32_t KORVAN_STDCALL AppendTex(const char* path, const char* text) {
  if (path == nullptr || text == nullptr) return 0;
  // Binary mode keeps line breaks as given, and text past kMaxAppendText is dropped.
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file.write(text, static_cast<std::streamsize>(::strnlen(text, kMaxAppendText)));
  return 0;  // a file that cannot be written is not reported
}

KORVAN_EXPORT int32_t KORVAN_STDCALL GetDllVersion(char* out) {
  const std::string version = keslo::DllVersionSetting();
  keslo::CopyText(out, version.size() + 1, version);
  return 0;
}

}  // extern "C"
