// Byte-level helpers the field rules share. The rules work on a field's
// text as a std::string (GBK, no zero inside) and store it back cut at a
// character boundary to the field's width.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/gbk_literal.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard {

// GBK of a UTF-8 literal.
inline const char* G(const char* utf8_literal) { return GbkOf(utf8_literal); }

inline bool IsWide(char c) { return static_cast<unsigned char>(c) >= 0x80; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Byte i of s, or 0 past its end.
inline char At(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

// Whether the GBK text `gbk` stands at byte `at` of s (never past its end,
// however large `at`: a position one before the start wraps to the
// largest).
inline bool HasAt(const std::string& s, std::size_t at, const char* gbk) {
  const std::size_t n = std::strlen(gbk);
  return at <= s.size() && n <= s.size() - at && s.compare(at, n, gbk) == 0;
}
inline bool StartsWith(const std::string& s, const char* gbk) { return HasAt(s, 0, gbk); }

// FindGbkText / FindByteText as offsets, -1 when not found.
inline int FindGbk(const std::string& s, const char* gbk) {
  const char* p = shared::FindGbkText(s.c_str(), gbk);
  return p ? static_cast<int>(p - s.c_str()) : -1;
}
inline int FindBytes(const std::string& s, const char* gbk) {
  const char* p = shared::FindByteText(s.c_str(), gbk);
  return p ? static_cast<int>(p - s.c_str()) : -1;
}
inline bool ContainsGbk(const std::string& s, const char* gbk) { return FindGbk(s, gbk) >= 0; }

// Overwrites the bytes at `at` with `gbk`, growing s where it runs past the
// end.
inline void PutAt(std::string& s, std::size_t at, const char* gbk) {
  const std::size_t n = std::strlen(gbk);
  if (at > s.size()) return;
  if (at + n > s.size()) s.resize(at + n);
  s.replace(at, n, gbk);
}

// Character k (from 1) of a text of two-byte characters.
inline bool CharIs(const std::string& s, int k, const char* gbk) {
  return k >= 1 && HasAt(s, 2 * static_cast<std::size_t>(k - 1), gbk);
}
// Sets character k when the text reaches it.
inline void SetChar(std::string& s, int k, const char* gbk) {
  const std::size_t at = 2 * static_cast<std::size_t>(k - 1);
  if (k >= 1 && at + 2 <= s.size()) s.replace(at, 2, gbk, 2);
}

// The text of a zero-terminated field of N bytes.
template <std::size_t N>
std::string Load(const char (&field)[N]) {
  return std::string(korvan::text::FieldText(field, N));
}
// Stores s into the field, cut at a character boundary, zero-filled.
template <std::size_t N>
void Store(char (&field)[N], const std::string& s) {
  std::memset(field, 0, N);
  korvan::text::CopyGbkField(field, N, s);
}

}  // namespace mirrit::idcard
