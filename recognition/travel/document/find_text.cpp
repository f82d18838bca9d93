/*
 * Searches two-byte codes by preparing an upper and a lower form of the pattern once, then
 * comparing both at each code position.
 */
#include "recognition/travel/document/find_text.h"

#include <cstring>

#include "recognition/travel/characters/char_predicates.h"

namespace mirrit::travel {
namespace {

inline constexpr int kMaxPatternBytes = 120;

bool IsAsciiCode(unsigned char a, unsigned char b) { return a < 0x80 && b < 0x80; }

// The pattern with its ASCII codes mapped by `map`; GBK codes copied.
void CaseForm(const char* pattern, int length, int (*map)(int), char* out) {
  for (int i = 0; i < length; i += 2) {
    const auto a = static_cast<unsigned char>(pattern[i]);
    const auto b = i + 1 < length ? static_cast<unsigned char>(pattern[i + 1]) : 0;
    // Both bytes must be ASCII before mapping: the second byte of a GBK pair can fall in the
    // letter range, and changing it would make another character.
    if (IsAsciiCode(a, static_cast<unsigned char>(b))) {
      out[i] = static_cast<char>(map(a));
      if (i + 1 < length) out[i + 1] = static_cast<char>(map(b));
    } else {
      out[i] = pattern[i];
      if (i + 1 < length) out[i + 1] = pattern[i + 1];
    }
  }
}

bool CodeMatches(const char* code, const char* upper, const char* lower, int k, int length) {
  const int bytes = k + 1 < length ? 2 : 1;
  // Case is chosen per code, so "EEmm" matches "EEMM", but a code of mixed case such as "Em"
  // matches neither form. An odd pattern's last code compares one byte.
  return std::memcmp(code, upper + k, bytes) == 0 || std::memcmp(code, lower + k, bytes) == 0;
}

}  // namespace

int FindTextIgnoreCase(const char* codes, const char* pattern) {
  if (codes == nullptr || pattern == nullptr) return -1;
  // Counting stops at 121 bytes, enough to tell a pattern too long for the buffers below.
  const int length = static_cast<int>(strnlen(pattern, kMaxPatternBytes + 1));
  if (length < 2 || length > kMaxPatternBytes) return -1;
  char upper[kMaxPatternBytes];
  char lower[kMaxPatternBytes];
  CaseForm(pattern, length, ToUpperChar, upper);
  CaseForm(pattern, length, ToLowerChar, lower);

  // Steps of two keep a match from starting on a character's second byte. In "AAeemm", "EEMM"
  // fails at 0 and is found at 2.
  for (int start = 0; codes[start] != '\0' && codes[start + 1] != '\0'; start += 2) {
    int k = 0;
    for (; k < length; k += 2) {
      const char* code = codes + start + k;
      // The haystack ends at its first zero byte; a code cut by it fails.
      if (code[0] == '\0' || (k + 1 < length && code[1] == '\0')) break;
      if (!CodeMatches(code, upper, lower, k, length)) break;
    }
    if (k >= length) return start;
  }
  return -1;
}

}  // namespace mirrit::travel
